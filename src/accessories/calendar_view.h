#pragma once
// CalendarView: the month grid inside the calendar window. It shows one month
// (MonthRows) in its normal colour and the day it was opened in the selected
// colour, and steps months while it is selected:
//  - "+" or Down: next month; "-" or Up: previous month (other keys pass on);
//  - a press on the up-arrow mark (row 0, column 15) steps forward, on the
//    down-arrow mark (row 0, column 18) back, once per press and once more for
//    every auto-repeat while the button stays down on the mark.
// Colours: its table maps 1 (normal) and 2 (today) to the window's scroller
// entries 6 and 7.
//
// Picking a day (the calendar opened from a date field): the day picked is
// marked in place of today and moves with Left/Right (a day), Up/Down (a
// week), PgUp/PgDn or "-"/"+" (a month), Home/End (the month's first and
// last day), a click on a day; Enter or a double click on a day sends CmdOK
// to the owner, which reads Picked().

#include "accessories/calendar_month.h"
#include "ui/core/view.h"

namespace accessories {

class CalendarView : public ui::View {
 public:
  // Shows the month of `today` and marks `today`, which never changes later.
  CalendarView(const ui::Rect& bounds, const CalendarDate& today);

  const CalendarMonth& Shown() const { return shown_; }
  const CalendarDate& Today() const { return today_; }
  // Shows another month (for the window's owner and for tests).
  void Show(const CalendarMonth& month);

  // Starts picking at `day`, showing its month.
  void StartPicking(const CalendarDate& day);
  bool Picking() const { return picking_; }
  const CalendarDate& Picked() const { return picked_; }

  void Draw() override;
  void HandleEvent(ui::Event& ev) override;
  ui::Palette GetPalette() const override;

 private:
  // Steps by the mark under `ev`'s mouse position, if any; true when it did.
  bool StepByMark(const ui::Event& ev);
  bool OnMark(const ui::Event& ev) const;
  void Pick(const CalendarDate& day);
  bool PickingKey(const ui::KeyEvent& key);
  // A press while picking: on a day it picks it (and a double click ends).
  void PickByMouse(const ui::Event& ev);

  CalendarMonth shown_;
  CalendarDate today_;
  bool picking_ = false;
  CalendarDate picked_;
};

}  // namespace accessories
