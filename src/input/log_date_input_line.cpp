/*
 * Turns plus, minus and the right mouse button into day steps and a calendar command, and passes
 * days between the line and its caller as numbers.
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
      ui::Message(program, ui::kEvCommand, CmdCalendar, this);
    }
    ClearEvent(ev);
  }
  // Needed for a cleared event too: its key field still makes the base class check the stepped
  // date.
  DateInputLine::HandleEvent(ev);
}

bool LogDateInputLine::ShownDay(int& year, int& month, int& day) const {
  const std::string& text = Text();
  if (!CalendarDate(text, Dates())) return false;
  year = Dates().DateYear(text);
  month = Dates().DateMonth(text);
  day = Dates().DateDay(text);
  return true;
}

void LogDateInputLine::TakeDay(int year, int month, int day) {
  SetText(Dates().DateFrom(year, month, day, nullptr, nullptr));
  SelectAll(false);
  // Comes last because the warning selects the whole text, which SelectAll(false) would undo.
  CheckDate();
}

}  // namespace input
