#include "input/date_input_line.h"

#include "ui/dialogs/message_box.h"

namespace input {
namespace {

// Whether the date check follows an event. A line derived from this one may
// have handled the event already: what it was is still in its fields.
bool ChecksAfter(const ui::Event& ev) {
  const bool command = ev.message.command != 0 && ev.message.command != ui::CmdCancel;
  if (ev.what & ui::kEvMessage) return command;
  if (ev.what & ui::kEvKeyDown) return ev.key.key != ui::Key::None;
  if (ev.what & ui::kEvMouse) return ev.mouse.buttons != 0 || ev.mouse.doubleClick;
  return ev.key.key != ui::Key::None || ev.mouse.buttons != 0 || command;
}

}  // namespace

DateInputLine::DateInputLine(const ui::Rect& bounds, const store::DateTexts& dates)
    : PictureInputLine(bounds, kDateLength, DatePicture(dates.Settings().form)), dates_(dates) {}

void DateInputLine::HandleEvent(ui::Event& ev) {
  const bool check = ChecksAfter(ev);
  PictureInputLine::HandleEvent(ev);
  if (check) CheckDate();
}

bool DateInputLine::CheckDate() {
  if (check_.Passes(Text(), dates_)) return true;
  Warn();
  return false;
}

void DateInputLine::Warn() {
  Select();
  ui::MessageBox(*this, DateWarningText(Text()), ui::kMfError | ui::kMfOKButton);
  SelectAll(true);
}

bool DateInputLine::Valid(ui::Command command) {
  if (command != ui::CmdCancel && command != ui::CmdValid && !CheckDate()) {
    Warn();
    return false;
  }
  return PictureInputLine::Valid(command);
}

}  // namespace input
