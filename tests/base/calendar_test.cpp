/*
 * Holds the calendar arithmetic to tables of known dates: how long a month is and whether its year
 * is a leap year, which weekday a date falls on, and which triples of numbers are dates. Each row
 * streams its date into the failure message, so a broken row names itself. Months outside 1 to 12
 * belong to the contract: 0 and 13 have no days and hold no date.
 */
#include "base/calendar.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(Calendar, LeapYearsAndMonthLengths) {
  struct Case {
    int year, month, days;
  };
  // 1900 and 2100 divide by 100 but not by 400, so February keeps 28 days; 2000 divides by 400 and
  // has 29.
  for (const Case& c : {Case{1900, 2, 28}, Case{2000, 2, 29}, Case{2024, 2, 29}, Case{2100, 2, 28},
                        Case{2023, 2, 28}, Case{2024, 1, 31}, Case{2024, 4, 30}, Case{2024, 12, 31},
                        Case{2024, 0, 0}, Case{2024, 13, 0}}) {
    EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
    if (c.month == 2) {
      EXPECT_EQ(IsLeapYear(c.year), c.days == 29) << c.year;
    }
  }
}

TEST(Calendar, WeekdaysCountFromSunday) {
  struct Case {
    int year, month, day, weekday;
  };
  for (const Case& c : {Case{1970, 1, 1, 4}, Case{2028, 2, 29, 2}, Case{2000, 3, 1, 3},
                        Case{1900, 2, 28, 3}, Case{2026, 12, 20, 0}, Case{2027, 1, 2, 6}}) {
    EXPECT_EQ(Weekday(c.year, c.month, c.day), c.weekday)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(Calendar, CalendarDatesAreDaysTheirMonthHas) {
  struct Case {
    int year, month, day;
    bool date;
  };
  for (const Case& c : {Case{2028, 2, 29, true}, Case{2027, 2, 29, false}, Case{2028, 2, 30, false},
                        Case{2027, 4, 31, false}, Case{2027, 12, 31, true}, Case{2027, 1, 0, false},
                        Case{2027, 0, 1, false}, Case{2027, 13, 1, false}}) {
    EXPECT_EQ(IsCalendarDate(c.year, c.month, c.day), c.date)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

}  // namespace
}  // namespace base
