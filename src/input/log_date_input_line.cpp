/*
 * Steps the date by a day or sends the calendar command, then passes the event on to the date
 * line.
 */
#include "input/log_date_input_line.h"

#include "ui/core/program.h"

namespace input {
namespace {

int DayStep(const ui::KeyEvent& key) {
  if (key.key != ui::Key::Char || (key.mods & (ui::kAlt | ui::kCtrl)) != 0) return 0;
  if (key.ch == '+') return 1;
  if (key.ch == '-') return -1;
  return 0;
}

}  // namespace

void LogDateInputLine::HandleEvent(ui::Event& ev) {
  if (ev.what == ui::kEvKeyDown && DayStep(ev.key) != 0) {
    SetText(StepDate(Text(), DayStep(ev.key), Dates()));
    ClearEvent(ev);
  } else if (ev.what == ui::kEvMouseDown && (ev.mouse.buttons & ui::kButtonRight) != 0) {
    if (ui::Program* program = GetProgram()) {
      ui::Message(program, ui::kEvCommand, kCalendarCommand);
    }
    ClearEvent(ev);
  }
  // Even a cleared event goes on: its key fields still tell the date check to run on the stepped
  // text.
  DateInputLine::HandleEvent(ev);
}

}  // namespace input
