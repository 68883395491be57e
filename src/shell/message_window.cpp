/*
 * Sizes a framed window to fit one line of text and draws that line inside the frame.
 */
#include "shell/message_window.h"

namespace shell {

ui::Rect MessageWindow::BoundsFor(const ui::Rect& owner, int length) {
  int left = (owner.b.x - owner.a.x - length) / 2 + owner.a.x - 2;
  int top = (owner.b.y - owner.a.y) / 2 - 1;
  return {left, top, left + length + 2, top + 3};
}

// The base class is initialised first, so the length is read before the text is moved away.
MessageWindow::MessageWindow(const ui::Rect& ownerExtent, std::string text)
    : ui::Window(BoundsFor(ownerExtent, static_cast<int>(text.size())), "", ui::kWnNoNumber),
      text_(std::move(text)) {
  options = ui::kOfFramed | ui::kOfCentered;
  flags = 0;
}

void MessageWindow::Draw() {
  ui::Window::Draw();
  // Drawn after the base window, which would otherwise paint over it.
  WriteStr(1, 1, text_, 2);
}

}  // namespace shell
