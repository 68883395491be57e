/*
 * Turns Esc, Enter, Tab and the closing commands into ending, closing or moving around a dialog.
 * Except for CmdClose in a modal dialog, the window's handler sees each event first, and the code
 * here acts on what is left of it. A modal dialog ends through EndModal with the command as its
 * result; a modeless one closes itself on Esc or CmdCancel.
 */
#include "ui/dialog.h"

#include "ui/group.h"

namespace ui {

Dialog::Dialog(const Rect& bounds, std::string title) : Window(bounds, std::move(title), kWnNoNumber) {
  growMode = 0;
  flags = kWfMove | kWfClose;
  palette = kWpGrayWindow;
}

Palette Dialog::GetPalette() const { return kDialogPalette; }

bool Dialog::EndsModal(Command command) const {
  return command == CmdOK || command == CmdCancel || command == CmdYes || command == CmdNo;
}

bool Dialog::Valid(Command command) {
  if (command == CmdCancel) return true;
  return Window::Valid(command);
}

void Dialog::HandleEvent(Event& ev) {
  // The close icon of a modal dialog cancels it; the window's own handling
  // would try to destroy a view that its caller still owns.
  if (ev.what == kEvCommand && ev.message.command == CmdClose && GetState(kSfModal)) {
    EndModal(CmdCancel);
    ClearEvent(ev);
    return;
  }
  Window::HandleEvent(ev);

  if (ev.what == kEvKeyDown) {
    const KeyEvent& k = ev.key;
    if (k.Is(Key::Esc)) {
      ClearEvent(ev);
      if (GetState(kSfModal)) EndModal(CmdCancel);
      else Close();
    } else if (k.Is(Key::Enter)) {
      ClearEvent(ev);
      Message(this, kEvBroadcast, CmdDefault, this);
    } else if (k.Is(Key::Tab)) {
      SelectNext(true);
      ClearEvent(ev);
    } else if (k.Is(Key::Tab, kShift)) {
      SelectNext(false);
      ClearEvent(ev);
    }
  } else if (ev.what == kEvCommand && EndsModal(ev.message.command)) {
    if (GetState(kSfModal)) {
      Command c = ev.message.command;
      ClearEvent(ev);
      // Cancel skips Valid altogether, so an override that refuses bad input cannot keep the user
      // in the dialog.
      if (c == CmdCancel || Valid(c)) EndModal(c);
    } else if (ev.message.command == CmdCancel) {
      ClearEvent(ev);
      Close();
    }
  }
}

}  // namespace ui
