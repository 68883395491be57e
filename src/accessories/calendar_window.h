#pragma once
// CalendarWindow: the desk calendar, a small cyan window titled "Calendar" at
// 1, 1, 23, 11 on the desktop with a CalendarView filling its interior. It has
// no window number, cannot be zoomed or resized (it can be moved and closed)
// and keeps its place when the desktop changes size. Any number may be open;
// each remembers the day it was opened.
//
// The owner creates it, validates it and inserts it into the desktop, which
// owns it from then on; closing destroys it.

#include "accessories/calendar_month.h"
#include "accessories/calendar_view.h"
#include "ui/core/window.h"

namespace accessories {

// Help topic of the calendar window.
inline constexpr uint16_t kHcCalendarWindow = 3;

class CalendarWindow : public ui::Window {
 public:
  // Opens on the month of `today` (from the program's clock), marking it.
  explicit CalendarWindow(const CalendarDate& today);

  CalendarView* MonthView() const { return view_; }

 private:
  CalendarView* view_ = nullptr;
};

}  // namespace accessories
