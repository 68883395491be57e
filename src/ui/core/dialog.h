#pragma once
// Dialog: a gray window of controls, usually run modally through
// Program::ExecView / ExecuteDialog, which return the command that ended it.
//
// Keys and commands, after the controls had their turn:
//  - Esc and the close icon end a modal dialog with CmdCancel (a dialog that
//    is not modal closes instead);
//  - Enter broadcasts CmdDefault, which the default button answers by
//    pressing itself;
//  - Tab / Shift+Tab move the focus forward / back through the selectable
//    controls in insertion order;
//  - a command for which EndsModal() holds (CmdOK, CmdCancel, CmdYes, CmdNo)
//    ends a modal dialog with that command.
// The modal loop asks Valid(command) before it ends, which asks every control
// for any command but CmdCancel; a control that refuses keeps the dialog open.
//
// Controls are inserted in Tab order; as the last selectable control inserted
// ends up focused, builders select the first one afterwards (SelectNext(true)
// from the last one wraps around to it).
//
// Data: the concatenation of the controls' data in insertion order (Group).
// Colours: the 32-entry dialog table mapping into application entries 32..63;
// controls name entries of DialogColor.

#include <string>

#include "ui/core/window.h"

namespace ui {

class Dialog : public Window {
 public:
  Dialog(const Rect& bounds, std::string title);

  void HandleEvent(Event& ev) override;
  Palette GetPalette() const override;
  // CmdCancel is always accepted; anything else goes to the controls.
  bool Valid(Command command) override;

 protected:
  // Commands that end the modal loop; derived dialogs may add their own.
  virtual bool EndsModal(Command command) const;
};

}  // namespace ui
