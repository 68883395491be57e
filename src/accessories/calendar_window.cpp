/*
 * Builds a fixed-size window around one CalendarView and supplies the local date it opens on.
 */
#include "accessories/calendar_window.h"

#include <ctime>
#include <memory>

namespace accessories {

namespace {

// 22 by 10 cells; less the one-cell frame on each side, the interior is 20 by 8, exactly the text
// of MonthRows.
const ui::Rect kCalendarBounds{1, 1, 23, 11};

}  // namespace

CalendarDate TodayFromSystemClock() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

CalendarWindow::CalendarWindow(const CalendarDate& today)
    : ui::Window(kCalendarBounds, "Calendar", ui::kWnNoNumber) {
  flags &= static_cast<uint8_t>(~(ui::kWfZoom | ui::kWfGrow));
  growMode = 0;
  palette = ui::kWpCyanWindow;
  helpCtx = kHcCalendarWindow;
  const ui::Rect extent = GetExtent();
  const ui::Rect interior{extent.a.x + 1, extent.a.y + 1, extent.b.x - 1, extent.b.y - 1};
  view_ = Insert(std::make_unique<CalendarView>(interior, today));
}

}  // namespace accessories
