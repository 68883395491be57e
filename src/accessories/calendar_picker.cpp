/*
 * Runs a CalendarView in picking mode inside a modal dialog and hands back the day it ends on, or
 * nothing for any result but CmdOK.
 */
#include "accessories/calendar_picker.h"

#include <memory>

#include "accessories/calendar_window.h"

namespace accessories {

namespace {

const ui::Rect kPickerBounds{0, 0, 22, 10};

}  // namespace

CalendarPicker::CalendarPicker(const CalendarDate& today, const std::optional<CalendarDate>& start)
    : ui::Dialog(kPickerBounds, "Calendar") {
  options |= ui::kOfCentered;
  helpCtx = kHcCalendarWindow;
  const ui::Rect extent = GetExtent();
  // Inside the frame 20 by 8 cells remain, exactly the grid of MonthRows.
  const ui::Rect interior{extent.a.x + 1, extent.a.y + 1, extent.b.x - 1, extent.b.y - 1};
  view_ = Insert(std::make_unique<CalendarView>(interior, today));
  view_->StartPicking(start.value_or(today));
}

std::optional<CalendarDate> PickDate(ui::Program& program, const CalendarDate& today,
                                     const std::optional<CalendarDate>& start) {
  CalendarPicker picker(today, start);
  if (program.ExecView(picker) != ui::CmdOK) return std::nullopt;
  // Picked() refers into the view, so the day is copied out before the local picker is destroyed.
  return picker.MonthView()->Picked();
}

}  // namespace accessories
