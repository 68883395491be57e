/*
 * Paints one month and turns keys and mouse presses into month steps or, while picking, into moves
 * of the picked day. HandleEvent sorts the events; Pick and StepByMark change the state and end in
 * Show, which redraws. While picking, these paths keep shown_ on the month of picked_, so the
 * marked day stays in sight. The owner learns of a finished choice through CmdOK and then reads
 * picked_.
 */
#include "accessories/calendar_view.h"

#include <array>

#include "ui/core/group.h"
#include "ui/screen/commands.h"
#include "ui/screen/draw_buffer.h"

namespace accessories {

namespace {

constexpr uint8_t kNormalColor = 1;
constexpr uint8_t kTodayColor = 2;
constexpr std::array<uint8_t, 2> kCalendarViewPalette{ui::kWcScrollerNormal,
                                                      ui::kWcScrollerSelected};

}  // namespace

CalendarView::CalendarView(const ui::Rect& bounds, const CalendarDate& today)
    : ui::View(bounds), shown_{today.year, today.month}, today_(today) {
  options |= ui::kOfSelectable;
  // Asks for the auto-repeat events that HandleEvent uses to keep stepping while the button is
  // held.
  eventMask |= ui::kEvMouseAuto;
}

void CalendarView::Show(const CalendarMonth& month) {
  shown_ = month;
  DrawView();
}

void CalendarView::Draw() {
  const uint8_t normal = MapColor(kNormalColor);
  const uint8_t today = MapColor(kTodayColor);
  const auto rows = MonthRows(shown_);
  // -1 matches no line, so nothing is highlighted when DayCell finds the date outside the month
  // shown.
  int todayRow = -1;
  int todayColumn = -1;
  DayCell(shown_, picking_ ? picked_ : today_, todayRow, todayColumn);
  for (int y = 0; y < Size().y; ++y) {
    ui::DrawBuffer line;
    line.MoveChar(0, ' ', normal, Size().x);
    // A view taller than the grid gets blank lines below it; the test also keeps the index inside
    // rows.
    if (y < kCalendarRows) line.MoveStr(0, rows[y], normal);
    if (y == todayRow) {
      line.PutAttribute(todayColumn, today);
      line.PutAttribute(todayColumn + 1, today);
    }
    WriteLine(0, y, Size().x, 1, line);
  }
}

bool CalendarView::OnMark(const ui::Event& ev) const {
  const ui::Point p = MakeLocal(ev.mouse.where);
  return p.y == 0 && (p.x == kNextMonthMarkColumn || p.x == kPreviousMonthMarkColumn);
}

bool CalendarView::StepByMark(const ui::Event& ev) {
  const ui::Point p = MakeLocal(ev.mouse.where);
  if (p.y != 0) return false;
  if (p.x == kNextMonthMarkColumn) {
    // Moved before Show, which redraws with picked_. AddMonths cuts the day to the new month's
    // length, so it lands in the month shown next.
    if (picking_) picked_ = AddMonths(picked_, 1);
    Show(shown_.Next());
    return true;
  }
  if (p.x == kPreviousMonthMarkColumn) {
    if (picking_) picked_ = AddMonths(picked_, -1);
    Show(shown_.Previous());
    return true;
  }
  return false;
}

void CalendarView::StartPicking(const CalendarDate& day) {
  picking_ = true;
  Pick(day);
}

void CalendarView::Pick(const CalendarDate& day) {
  picked_ = day;
  // Showing the day's own month lets a move across a month end turn the page.
  Show({day.year, day.month});
}

bool CalendarView::PickingKey(const ui::KeyEvent& k) {
  const bool plain = k.mods == ui::kNoMod;
  // Picking refuses a key with any modifier, while plain month stepping rules out only Ctrl and
  // Alt for "+" and "-".
  if (!plain) return false;
  const int lastDay = DaysInMonth(picked_.year, picked_.month);
  switch (k.key) {
    case ui::Key::Left:
      Pick(AddDays(picked_, -1));
      return true;
    case ui::Key::Right:
      Pick(AddDays(picked_, 1));
      return true;
    case ui::Key::Up:
      Pick(AddDays(picked_, -7));
      return true;
    case ui::Key::Down:
      Pick(AddDays(picked_, 7));
      return true;
    case ui::Key::PageUp:
      Pick(AddMonths(picked_, -1));
      return true;
    case ui::Key::PageDown:
      Pick(AddMonths(picked_, 1));
      return true;
    case ui::Key::Home:
      Pick({picked_.year, picked_.month, 1});
      return true;
    case ui::Key::End:
      Pick({picked_.year, picked_.month, lastDay});
      return true;
    case ui::Key::Enter:
      ui::Message(Owner(), ui::kEvCommand, ui::CmdOK, this);
      return true;
    case ui::Key::Char:
      if (k.ch == '+' || k.ch == '-') {
        Pick(AddMonths(picked_, k.ch == '+' ? 1 : -1));
        return true;
      }
      return false;
    default:
      return false;
  }
}

void CalendarView::PickByMouse(const ui::Event& ev) {
  const ui::Point p = MakeLocal(ev.mouse.where);
  std::optional<CalendarDate> day = DayAt(shown_, p.y, p.x);
  // A press on the heads, a gap or an empty cell leaves the picked day as it was.
  if (!day) return;
  Pick(*day);
  // Sent after Pick, so the owner reads the day just clicked.
  if (ev.mouse.doubleClick) ui::Message(Owner(), ui::kEvCommand, ui::CmdOK, this);
}

void CalendarView::HandleEvent(ui::Event& ev) {
  ui::View::HandleEvent(ev);
  if (!GetState(ui::kSfSelected)) return;
  // Presses on a mark are left to the next branch, so the arrows step and repeat while picking
  // too.
  if (ev.what == ui::kEvMouseDown && picking_ && !OnMark(ev)) {
    PickByMouse(ev);
    ClearEvent(ev);
  } else if (ev.what == ui::kEvMouseDown) {
    // Follow the held button here: each auto-repeat that arrives while the
    // mouse rests on a mark steps once more.
    do {
      // MouseEvent refills ev, so each pass tests the current position: sliding off the mark
      // pauses the stepping, and sliding back resumes it.
      StepByMark(ev);
    } while (MouseEvent(ev, ui::kEvMouseAuto));
    ClearEvent(ev);
  } else if (ev.what == ui::kEvMouseAuto) {
    // Repeats that reach the view outside the loop above step the same way.
    if (StepByMark(ev)) ClearEvent(ev);
  } else if (ev.what == ui::kEvKeyDown && picking_) {
    // Keys that PickingKey refuses, such as Esc, stay uncleared for others to handle.
    if (PickingKey(ev.key)) ClearEvent(ev);
  } else if (ev.what == ui::kEvKeyDown) {
    const ui::KeyEvent& k = ev.key;
    const bool plain = (k.mods & (ui::kCtrl | ui::kAlt)) == 0;
    if ((k.key == ui::Key::Char && plain && k.ch == '+') || k.Is(ui::Key::Down)) {
      Show(shown_.Next());
      ClearEvent(ev);
    } else if ((k.key == ui::Key::Char && plain && k.ch == '-') || k.Is(ui::Key::Up)) {
      Show(shown_.Previous());
      ClearEvent(ev);
    }
  }
}

ui::Palette CalendarView::GetPalette() const {
  return kCalendarViewPalette;
}

}  // namespace accessories
