/*
 * Checks the calendar arithmetic and the text grid built on it. The first tests pin leap years,
 * weekdays and month steps; the next compare whole rendered months, chosen so that the days fill
 * four, five or six week rows. The last ones go between dates and grid cells in both directions,
 * so that DayCell, DayAt and the rows of MonthRows must agree on one layout.
 */
#include "accessories/calendar_month.h"

#include <gtest/gtest.h>

#include <string>

#include "base/cp437.h"

namespace accessories {
namespace {

// The bar closing each row makes trailing blanks count in the comparison, so a row that is too
// short or too long fails.
std::string Screen(const CalendarMonth& month) {
  std::string text;
  for (const std::string& row : MonthRows(month)) text += base::Cp437ToUtf8(row) + "|\n";
  return text;
}

TEST(CalendarMonth, LeapYearsAreGregorian) {
  struct Case {
    int year;
    bool leap;
  };
  // 1900 and 2100 divide by 100 but not by 400 and are common years; 1600 and 2000 divide by 400
  // and are leap years.
  for (const Case& c : {Case{1992, true}, Case{1900, false}, Case{2000, true}, Case{2100, false},
                        Case{2024, true}, Case{2023, false}, Case{1600, true}}) {
    EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
    EXPECT_EQ(DaysInMonth(c.year, 2), c.leap ? 29 : 28) << c.year;
  }
  EXPECT_EQ(DaysInMonth(1999, 4), 30);
  EXPECT_EQ(DaysInMonth(1999, 12), 31);
}

TEST(CalendarMonth, WeekdayOfKnownDates) {
  struct Case {
    int year, month, day, weekday;
  };
  // Weekdays count from Sunday as 0. Two pairs lie 28 days apart and so share a weekday: 1
  // February and 1 March 1900, which leaves no room for a 29th, and 1 and 29 February 2000.
  for (const Case& c : {Case{1992, 2, 1, 6}, Case{1900, 2, 1, 4}, Case{2000, 2, 1, 2},
                        Case{2000, 1, 1, 6}, Case{1970, 1, 1, 4}, Case{2026, 12, 20, 0},
                        Case{1999, 12, 31, 5}, Case{1900, 3, 1, 4}, Case{2000, 2, 29, 2}}) {
    EXPECT_EQ(DayOfWeek(c.year, c.month, c.day), c.weekday)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(CalendarMonth, StepsAcrossYearEnds) {
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((CalendarMonth{1992, 12}.Next()), (CalendarMonth{1993, 1}));
  EXPECT_EQ((CalendarMonth{1993, 1}.Previous()), (CalendarMonth{1992, 12}));
  EXPECT_EQ((CalendarMonth{1992, 6}.Next()), (CalendarMonth{1992, 7}));
  EXPECT_EQ((CalendarMonth{1992, 6}.Previous()), (CalendarMonth{1992, 5}));
  CalendarMonth m{1999, 11};
  // Two steps reach January 2000 and twelve more January 2001, so the walk crosses two year ends.
  for (int i = 0; i < 14; ++i) m = m.Next();
  EXPECT_EQ(m, (CalendarMonth{2001, 1}));
}

// Six blanks and 29 days make 35 cells, exactly five weeks, so the last row stays blank but is
// still there.
TEST(CalendarMonth, February1992StartsOnSaturdayWith29Days) {
  EXPECT_EQ(Screen({1992, 2}),
            "February  1992 \u25B2  \u25BC |\n"
            "Su Mo Tu We Th Fr Sa|\n"
            "                   1|\n"
            " 2  3  4  5  6  7  8|\n"
            " 9 10 11 12 13 14 15|\n"
            "16 17 18 19 20 21 22|\n"
            "23 24 25 26 27 28 29|\n"
            "                    |\n");
}

// Four blanks and 28 days make 32 cells; a wrong 29th would show up in the fifth week.
TEST(CalendarMonth, February1900Has28Days) {
  EXPECT_EQ(Screen({1900, 2}),
            "February  1900 \u25B2  \u25BC |\n"
            "Su Mo Tu We Th Fr Sa|\n"
            "             1  2  3|\n"
            " 4  5  6  7  8  9 10|\n"
            "11 12 13 14 15 16 17|\n"
            "18 19 20 21 22 23 24|\n"
            "25 26 27 28         |\n"
            "                    |\n");
}

TEST(CalendarMonth, February2000Has29Days) {
  EXPECT_EQ(Screen({2000, 2}),
            "February  2000 \u25B2  \u25BC |\n"
            "Su Mo Tu We Th Fr Sa|\n"
            "       1  2  3  4  5|\n"
            " 6  7  8  9 10 11 12|\n"
            "13 14 15 16 17 18 19|\n"
            "20 21 22 23 24 25 26|\n"
            "27 28 29            |\n"
            "                    |\n");
}

// Six blanks and 31 days make 37 cells, two more than five weeks hold.
TEST(CalendarMonth, SixWeekMonthFillsLastRow) {
  // August 1992: 31 days starting on a Saturday.
  EXPECT_EQ(Screen({1992, 8}),
            "August    1992 \u25B2  \u25BC |\n"
            "Su Mo Tu We Th Fr Sa|\n"
            "                   1|\n"
            " 2  3  4  5  6  7  8|\n"
            " 9 10 11 12 13 14 15|\n"
            "16 17 18 19 20 21 22|\n"
            "23 24 25 26 27 28 29|\n"
            "30 31               |\n");
}

TEST(CalendarMonth, FourWeekFebruaryLeavesTwoRowsBlank) {
  // February 2026 starts on a Sunday and has 28 days.
  const auto rows = MonthRows({2026, 2});
  // Row 0 is the title and row 1 the weekday heads, so weeks start at row 2 and the four of this
  // month end at row 5.
  EXPECT_EQ(rows[2], " 1  2  3  4  5  6  7");
  EXPECT_EQ(rows[5], "22 23 24 25 26 27 28");
  EXPECT_EQ(rows[6], std::string(20, ' '));
  EXPECT_EQ(rows[7], std::string(20, ' '));
}

TEST(CalendarMonth, MarksSitWhereTheMouseLooksForThem) {
  const std::string title = MonthRows({1992, 9})[0];
  EXPECT_EQ(static_cast<uint8_t>(title[kNextMonthMarkColumn]), kUpArrowChar);
  EXPECT_EQ(static_cast<uint8_t>(title[kPreviousMonthMarkColumn]), kDownArrowChar);
  // September, the longest month name, leaves a single space before the year; shorter names are
  // padded so that the year and marks stay in place.
  EXPECT_EQ(title.substr(0, 14), "September 1992");
}

// A cell is three columns wide and weeks start at row 2. For 31 August 1992, six blanks and 30
// earlier days give index 36: week 5, weekday 1, hence row 7, column 3.
TEST(CalendarMonth, DayCellLocatesTheDayNumber) {
  int row = -1, column = -1;
  ASSERT_TRUE(DayCell({1992, 2}, {1992, 2, 1}, row, column));
  EXPECT_EQ(row, 2);
  EXPECT_EQ(column, 18);
  ASSERT_TRUE(DayCell({1992, 2}, {1992, 2, 29}, row, column));
  EXPECT_EQ(row, 6);
  EXPECT_EQ(column, 18);
  ASSERT_TRUE(DayCell({1992, 8}, {1992, 8, 31}, row, column));
  EXPECT_EQ(row, 7);
  EXPECT_EQ(column, 3);
  // A date outside the shown month has no cell, be it the same month of another year, another
  // month, or a day the month lacks.
  EXPECT_FALSE(DayCell({1992, 2}, {1993, 2, 1}, row, column));
  EXPECT_FALSE(DayCell({1992, 2}, {1992, 3, 1}, row, column));
  EXPECT_FALSE(DayCell({1900, 2}, {1900, 2, 29}, row, column));
}

}  // namespace
}  // namespace accessories

namespace accessories {
namespace {

TEST(CalendarMonth, DaysAndMonthsStepAcrossMonthAndYearEnds) {
  struct Case {
    CalendarDate from;
    int days;
    int months;
    CalendarDate to;
  } cases[] = {
      {{1992, 2, 28}, 1, 0, {1992, 2, 29}},  // a leap year's February
      {{1900, 2, 28}, 1, 0, {1900, 3, 1}},   // a century that is none
      {{1992, 12, 31}, 1, 0, {1993, 1, 1}},
      {{1993, 1, 3}, -7, 0, {1992, 12, 27}},
      {{2000, 3, 1}, -1, 0, {2000, 2, 29}},
      {{1992, 1, 31}, 0, 1, {1992, 2, 29}},  // the month's last day when shorter
      {{1992, 3, 31}, 0, -13, {1991, 2, 28}},
      {{1992, 12, 15}, 0, 1, {1993, 1, 15}},
  };
  for (const Case& c : cases) {
    // Each case sets either days or months; a nonzero months picks AddMonths and leaves days
    // unused.
    CalendarDate got = c.months != 0 ? AddMonths(c.from, c.months) : AddDays(c.from, c.days);
    EXPECT_EQ(got, c.to) << c.from.year << "-" << c.from.month << "-" << c.from.day;
  }
}

TEST(CalendarMonth, DayAtReadsBackEveryCellAndNothingBeside) {
  const CalendarMonth feb{1992, 2};  // starts on a Saturday
  for (int day = 1; day <= 29; ++day) {
    int row = 0, column = 0;
    ASSERT_TRUE(DayCell(feb, {1992, 2, day}, row, column));
    EXPECT_EQ(DayAt(feb, row, column), (CalendarDate{1992, 2, day}));
    // Both columns of a two-digit cell belong to the day, including the leading blank of a
    // one-digit day.
    EXPECT_EQ(DayAt(feb, row, column + 1), (CalendarDate{1992, 2, day}));
  }
  EXPECT_FALSE(DayAt(feb, 2, 0));   // the blank before the 1st
  EXPECT_FALSE(DayAt(feb, 2, 20));  // past the Saturday
  EXPECT_FALSE(DayAt(feb, 3, 2));   // between two cells
  EXPECT_FALSE(DayAt(feb, 1, 0));   // the weekday heads
  EXPECT_FALSE(DayAt(feb, 7, 0));   // the sixth week February 1992 has not
}

}  // namespace
}  // namespace accessories
