#include "ui/core/dialog.h"

#include "ui/core/group.h"

namespace ui {

Dialog::Dialog(const Rect& bounds, std::string title)
    : Window(bounds, std::move(title), kWnNoNumber) {
  growMode = 0;
  flags = kWfMove | kWfClose;
  palette = kWpGrayWindow;
}

Palette Dialog::GetPalette() const {
  return kDialogPalette;
}

bool Dialog::EndsModal(Command command) const {
  return command == CmdOK || command == CmdCancel || command == CmdYes || command == CmdNo;
}

bool Dialog::Valid(Command command) {
  if (command == CmdCancel) return true;
  return Window::Valid(command);
}

void Dialog::HandleEvent(Event& ev) {
  // The window's own handling takes Tab / Shift+Tab and turns the close icon
  // of a modal dialog into CmdCancel.
  Window::HandleEvent(ev);

  if (ev.what == kEvKeyDown) {
    if (ev.key.Is(Key::Esc)) {
      ClearEvent(ev);
      if (GetState(kSfModal))
        EndModal(CmdCancel);
      else
        Close();
    } else if (ev.key.Is(Key::Enter)) {
      ClearEvent(ev);
      Message(this, kEvBroadcast, CmdDefault, this);
    }
  } else if (ev.what == kEvCommand && EndsModal(ev.message.command)) {
    // The modal loop asks Valid(command) before it lets the dialog go.
    if (GetState(kSfModal)) {
      Command c = ev.message.command;
      ClearEvent(ev);
      EndModal(c);
    } else if (ev.message.command == CmdCancel) {
      ClearEvent(ev);
      Close();
    }
  }
}

}  // namespace ui
