#pragma once
// LogDateInputLine: the date line of the log entry window, with two editing
// keys and a shortcut to the calendar:
//   "+"  the next day of a valid date, today's date otherwise;
//   "-"  the previous day of a valid date, today's date otherwise;
//   right mouse button on the line: the Calendar command to the application,
//   with the line as its info, so the calendar can put a day into it.
// The new text of "+" and "-" is not matched against the picture; the date
// check that follows at once warns when it is out of range. Every event,
// treated or not, then goes through the date line's own handling.

#include "input/date_input_line.h"

namespace input {

// The Tools menu's Calendar command.
inline constexpr ui::Command CmdCalendar = 118;

class LogDateInputLine : public DateInputLine {
 public:
  using DateInputLine::DateInputLine;

  void HandleEvent(ui::Event& ev) override;

  // The day the line holds, when it holds a calendar day.
  bool ShownDay(int& year, int& month, int& day) const;
  // Puts the day into the line in the date form in use, checked as typed.
  void TakeDay(int year, int month, int day);
};

}  // namespace input
