/*
 * Turns a month into the text grid a view can paint, and converts between dates and positions in
 * that grid. MonthRows, DayCell and DayAt all count from FirstCellDay, so the cell painted for a
 * day is also the one found for it. The functions keep no state, and AddDays and AddMonths walk
 * through Next and Previous to cross year ends. Months must be 1 to 12.
 */
#include "accessories/calendar_month.h"

#include <algorithm>
#include <cstdio>

#include "base/calendar.h"

namespace accessories {

namespace {

constexpr int kMonthNameWidth = 10;
constexpr int kCellWidth = 3;
constexpr int kFirstWeekRow = 2;

constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};

// The day number the first cell of the first week row shows: 1 when the
// month starts on a Sunday, down to -5 when it starts on a Saturday.
int FirstCellDay(const CalendarMonth& shown) {
  return 1 - base::Weekday(shown.year, shown.month, 1);
}

}  // namespace

CalendarMonth CalendarMonth::Next() const {
  if (month == 12) return {year + 1, 1};
  return {year, month + 1};
}

CalendarMonth CalendarMonth::Previous() const {
  if (month == 1) return {year - 1, 12};
  return {year, month - 1};
}

std::array<std::string, kCalendarRows> MonthRows(const CalendarMonth& shown) {
  std::array<std::string, kCalendarRows> rows;
  for (auto& row : rows) row.assign(kCalendarColumns, ' ');

  std::string title = kMonthNames[shown.month - 1];
  // The padding fixes the columns: name in 0 to 9, year in 10 to 13, arrows at 15 and 18, where
  // kNextMonthMarkColumn and kPreviousMonthMarkColumn expect them. Changing a width here means
  // changing those constants too.
  title.resize(kMonthNameWidth, ' ');
  char year[16];
  std::snprintf(year, sizeof year, "%4d", shown.year);
  title += year;
  title += ' ';
  title += static_cast<char>(kUpArrowChar);
  title += "  ";
  title += static_cast<char>(kDownArrowChar);
  title.resize(kCalendarColumns, ' ');
  rows[0] = title;

  rows[1] = "Su Mo Tu We Th Fr Sa";

  const int lastDay = DaysInMonth(shown.year, shown.month);
  int day = FirstCellDay(shown);
  for (int week = 0; week < kCalendarRows - kFirstWeekRow; ++week) {
    std::string& row = rows[kFirstWeekRow + week];
    for (size_t j = 0; j < 7; ++j, ++day) {
      if (day < 1 || day > lastDay) continue;
      // Days are 1 to 31, so two digit columns always suffice.
      row[j * kCellWidth] = day >= 10 ? static_cast<char>('0' + day / 10) : ' ';
      row[j * kCellWidth + 1] = static_cast<char>('0' + day % 10);
    }
  }
  return rows;
}

bool DayCell(const CalendarMonth& shown, const CalendarDate& date, int& row, int& column) {
  // On false, row and column keep the caller's values; CalendarView::Draw relies on this with its
  // -1 defaults.
  if (date.year != shown.year || date.month != shown.month) return false;
  if (date.day < 1 || date.day > DaysInMonth(shown.year, shown.month)) return false;
  // January 1992 starts on a Wednesday, so its first cell is day -2: the 31st has index 33, which
  // gives row 6, column 15.
  const int index = date.day - FirstCellDay(shown);
  row = kFirstWeekRow + index / 7;
  column = (index % 7) * kCellWidth;
  return true;
}

std::optional<CalendarDate> DayAt(const CalendarMonth& shown, int row, int column) {
  if (row < kFirstWeekRow || row >= kCalendarRows || column < 0 || column >= 7 * kCellWidth)
    return std::nullopt;
  if (column % kCellWidth == kCellWidth - 1) return std::nullopt;  // the blank between cells
  const int day = FirstCellDay(shown) + (row - kFirstWeekRow) * 7 + column / kCellWidth;
  if (day < 1 || day > DaysInMonth(shown.year, shown.month)) return std::nullopt;
  return CalendarDate{shown.year, shown.month, day};
}

CalendarDate AddDays(const CalendarDate& date, int days) {
  CalendarDate d = date;
  d.day += days;
  while (d.day < 1) {
    // Going back, the earlier month's length is added: 1 March 1992 less 7 days is day -6, then -6
    // + 29 = 23 February.
    const CalendarMonth before = CalendarMonth{d.year, d.month}.Previous();
    d.year = before.year;
    d.month = before.month;
    d.day += DaysInMonth(d.year, d.month);
  }
  while (d.day > DaysInMonth(d.year, d.month)) {
    d.day -= DaysInMonth(d.year, d.month);
    const CalendarMonth after = CalendarMonth{d.year, d.month}.Next();
    d.year = after.year;
    d.month = after.month;
  }
  return d;
}

CalendarDate AddMonths(const CalendarDate& date, int months) {
  CalendarMonth m{date.year, date.month};
  for (; months > 0; --months) m = m.Next();
  for (; months < 0; ++months) m = m.Previous();
  // The day is cut once, in the final month: 31 January plus two months is 31 March, though two
  // single steps would give 29 March.
  return {m.year, m.month, std::min(date.day, DaysInMonth(m.year, m.month))};
}

}  // namespace accessories
