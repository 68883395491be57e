#pragma once
// The month the calendar shows, as plain data: the eight rows of text the month
// view paints and stepping a month forward or back across year ends, on the
// shared calendar rules of base/calendar.h. No view or clock in here, so every
// rule can be checked on its own.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "base/calendar.h"

namespace accessories {

inline constexpr int kCalendarColumns = 20;
inline constexpr int kCalendarRows = 8;
// Where the two marks sit on row 0: the up arrow steps to the next month, the
// down arrow to the previous one.
inline constexpr int kNextMonthMarkColumn = 15;
inline constexpr int kPreviousMonthMarkColumn = 18;
inline constexpr uint8_t kUpArrowChar = 30;
inline constexpr uint8_t kDownArrowChar = 31;

struct CalendarDate {
  int year = 0;
  int month = 1;  // 1 to 12
  int day = 1;
  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// The month view's calendar rules are the shared ones.
using base::DaysInMonth;
using base::IsLeapYear;
inline int DayOfWeek(int year, int month, int day) {
  return base::Weekday(year, month, day);
}

struct CalendarMonth {
  int year = 0;
  int month = 1;  // 1 to 12

  // December steps to January of the next year, January back to December.
  CalendarMonth Next() const;
  CalendarMonth Previous() const;
  friend bool operator==(const CalendarMonth&, const CalendarMonth&) = default;
};

// The month view's text, CP 437, each row exactly kCalendarColumns long:
// row 0 the month name (10 columns), the year (4 columns, right-aligned), a
// blank, the up arrow, two blanks, the down arrow; row 1 the weekday heads;
// rows 2 to 7 six weeks of three-column cells, blank outside the month.
std::array<std::string, kCalendarRows> MonthRows(const CalendarMonth& shown);

// Where `date` falls in MonthRows(shown): the row and the column of its day
// number's first cell (two columns wide). False when the date is not in the
// month shown.
bool DayCell(const CalendarMonth& shown, const CalendarDate& date, int& row, int& column);

// The day whose cell (either of its two columns) is at row, column of
// MonthRows(shown); nothing for the heads, the blanks between cells and the
// cells outside the month.
std::optional<CalendarDate> DayAt(const CalendarMonth& shown, int row, int column);

// `date` moved by `days` (either way), across month and year ends.
CalendarDate AddDays(const CalendarDate& date, int days);

// The same day in the month `months` later (or earlier), its last day when
// the month is shorter (31 January and one month on: 29 February 1992).
CalendarDate AddMonths(const CalendarDate& date, int months);

}  // namespace accessories
