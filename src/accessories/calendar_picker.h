#pragma once
// CalendarPicker: the calendar opened from a date field, to put a day into
// it. A modal dialog titled "Calendar", as large as the calendar window, its
// month view picking (calendar_view.h) from the field's date; Enter or a
// double click on a day ends it with CmdOK, Esc with CmdCancel.

#include <optional>

#include "accessories/calendar_month.h"
#include "accessories/calendar_view.h"
#include "ui/core/dialog.h"
#include "ui/core/program.h"

namespace accessories {

class CalendarPicker : public ui::Dialog {
 public:
  // `today` marks nothing but is where picking starts without `start`.
  CalendarPicker(const CalendarDate& today, const std::optional<CalendarDate>& start);

  CalendarView* MonthView() const { return view_; }

 private:
  CalendarView* view_ = nullptr;
};

// Runs a picker centred on the desktop; the day picked, or nothing when the
// brewer cancelled.
std::optional<CalendarDate> PickDate(ui::Program& program, const CalendarDate& today,
                                     const std::optional<CalendarDate>& start);

}  // namespace accessories
