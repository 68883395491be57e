#pragma once
// StatusLine: the bottom line. It shows the items of the first StatusDef whose
// help-context range holds the current help context; "~F1~ Help" shows "F1"
// highlighted. An item's key is translated into its command wherever the
// program fetches events (also while a dialog is modal), and a click on the
// item sends it too; an item with an empty text is not shown but its key still
// works. An item whose command is disabled is drawn dimmed and does nothing.

#include <string>
#include <vector>

#include "ui/core/view.h"
#include "ui/screen/keys.h"

namespace ui {

struct StatusItem {
  std::string text;  // "~F2~ Save"; empty: hidden
  KeyEvent key;
  Command command = 0;
};

struct StatusDef {
  uint16_t minCtx = 0;
  uint16_t maxCtx = 0xFFFF;
  std::vector<StatusItem> items;
};

class StatusLine : public View {
 public:
  StatusLine(const Rect& bounds, std::vector<StatusDef> defs);

  // Picks the items for the program's current help context; redraws when
  // they changed. Called by the idle step.
  void Update();
  // Turns a key or click meant for the status line into its command event.
  // Returns true when `ev` was changed.
  bool Translate(Event& ev);
  // Hint shown right of the items for a help context (none by default).
  virtual std::string Hint(uint16_t helpCtx) const;

  void Draw() override;
  void HandleEvent(Event& ev) override;
  Palette GetPalette() const override;

 private:
  const StatusItem* ItemAt(int col) const;  // col: local column

  std::vector<StatusDef> defs_;
  const std::vector<StatusItem>* items_ = nullptr;
  uint16_t lastCtx_ = 0xFFFF;
  const StatusItem* pressed_ = nullptr;
};

}  // namespace ui
