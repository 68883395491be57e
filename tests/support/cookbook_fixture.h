#pragma once
// The recipe book running headless, for the tests of the layers above store/.
//
// BookProgram is a bare program holding the brewer's state as the application
// does: a Cookbook over the tables it is lent, with its own history and editor
// services. It opens the tables when it starts and, when it goes, closes its
// windows first (they use the Cookbook and the tables) and the tables last.
// A layer's test program derives from it to wire the hooks and commands it
// needs.
//
// CookbookTest<AppT> runs an AppT (a BookProgram constructed from the backend,
// the fixture's Tables and its file system) under the script on the fixture's scratch data
// directory; Restart ends the run and starts a new one on a new engine, as a
// new run of the program would. Between script actions the test may seed and
// read the tables with the TablesTest helpers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "recipes/cookbook.h"
#include "store/tables.h"
#include "support/tables_fixture.h"
#include "ui/controls/history_store.h"
#include "ui/controls/static_text.h"
#include "ui/core/desktop.h"
#include "ui/core/program.h"
#include "ui/editor/editor_services.h"
#include "ui/script.h"

namespace test_support {

// The text of the message box `app` now runs, as it was given, before the
// box wrapped it to its width (empty when no box runs).
inline std::string MessageBoxText(ui::Program& app) {
  auto* box = dynamic_cast<ui::Group*>(app.ModalView());
  if (!box || box == &app) return {};
  for (ui::View* v : box->Children())
    if (auto* t = dynamic_cast<ui::StaticText*>(v)) return t->GetText();
  return {};
}

class BookProgram : public ui::Program {
 public:
  BookProgram(std::unique_ptr<ui::Backend> backend, store::Tables& tables, io::FileSystem& files)
      : ui::Program(std::move(backend)),
        tables_(tables),
        editor_(files),
        cookbook_(*this, tables, history_, editor_) {
    Initialize();
    tables_.OpenTables();
    DisableCommands(recipes::Cookbook::WindowCommands());
  }
  ~BookProgram() override {
    if (auto* desktop = GetDesktop()) {
      std::vector<ui::View*> windows(desktop->Children().begin(), desktop->Children().end());
      for (ui::View* view : windows)
        if (view != desktop->GetBackground()) desktop->Remove(view).reset();
    }
    tables_.CloseTables();
  }

  recipes::Cookbook& Book() { return cookbook_; }
  store::Tables& Tables() { return tables_; }
  store::Engine& Engine() { return tables_.GetEngine(); }

 protected:
  store::Tables& tables_;
  ui::HistoryStore history_;
  ui::EditorServices editor_;
  recipes::Cookbook cookbook_;
};

template <class AppT>
class CookbookTest : public TablesTest {
 protected:
  using TablesTest::TablesTest;
  ~CookbookTest() override { script_.reset(); }

  ui::test::Script& Start() {
    script_.reset();
    MakeEngine();
    script_ = std::make_unique<ui::test::Script>(
        [this](std::unique_ptr<ui::Backend> b) -> std::unique_ptr<ui::Program> {
          return std::make_unique<AppT>(std::move(b), *tables_, files_);
        });
    return *script_;
  }
  // Ends the run (as at the end of a session) and starts a new one.
  ui::test::Script& Restart() { return Start(); }

  ui::test::Script& S() { return *script_; }
  AppT& App() { return script_->As<AppT>(); }
  recipes::Cookbook& Book() { return App().Book(); }
  // Posts a command as a menu would; `info` goes in infoLong.
  void Command(ui::Command command, long info = 0) {
    ui::Event ev = ui::Event::CommandEvent(command);
    ev.message.infoLong = info;
    script_->Post(ev);
  }
  // Whether some screen row contains `text`.
  bool OnScreen(const std::string& text) const {
    return script_->Screen().find(text) != std::string::npos;
  }
  // The text of the message box now running (empty when none).
  std::string BoxText() const { return MessageBoxText(script_->App()); }
  bool Said(const std::string& text) const { return BoxText().find(text) != std::string::npos; }

  std::unique_ptr<ui::test::Script> script_;
};

}  // namespace test_support
