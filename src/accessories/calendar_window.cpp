/*
 * Sets up a fixed-size window around a CalendarView, which does all the month stepping and
 * painting itself.
 */
#include "accessories/calendar_window.h"

#include <memory>

namespace accessories {

namespace {

const ui::Rect kCalendarBounds{1, 1, 23, 11};

}  // namespace

CalendarWindow::CalendarWindow(const CalendarDate& today)
    : ui::Window(kCalendarBounds, "Calendar", ui::kWnNoNumber) {
  flags &= static_cast<uint8_t>(~(ui::kWfZoom | ui::kWfGrow));
  growMode = 0;
  palette = ui::kWpCyanWindow;
  helpCtx = kHcCalendarWindow;
  const ui::Rect extent = GetExtent();
  // One cell of frame on each side leaves 20 by 8, the size of the MonthRows grid.
  const ui::Rect interior{extent.a.x + 1, extent.a.y + 1, extent.b.x - 1, extent.b.y - 1};
  view_ = Insert(std::make_unique<CalendarView>(interior, today));
}

}  // namespace accessories
