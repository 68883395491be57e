#pragma once
// A bare application for the accessory windows: the framework's default
// desktop, menu bar and status line, plus a record of the keys that no view
// took, so tests can tell a key that passed on from one that was swallowed.

#include <memory>
#include <vector>

#include "ui/core/program.h"

namespace accessories::test {

class AccessoryTestApp : public ui::Program {
 public:
  explicit AccessoryTestApp(std::unique_ptr<ui::Backend> backend)
      : ui::Program(std::move(backend)) {
    Initialize();
  }

  void HandleCommand(ui::Event& ev) override {
    ui::Program::HandleCommand(ev);
    if (ev.what == ui::kEvKeyDown) {
      unhandledKeys.push_back(ev.key);
      ClearEvent(ev);
    }
  }

  std::vector<ui::KeyEvent> unhandledKeys;
};

}  // namespace accessories::test
