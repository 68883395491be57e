/*
 * Checks arithmetic, validation and conversion of dates held as text. A test puts a reading made
 * by At into a fixed clock and asks a DateTexts built on that clock; the object consults the clock
 * at the time of a call, so setting the clock again changes its answers. Failures are reported
 * through an error number and a message passed by pointer, and tests that need neither pass null.
 * Canonical texts, day numbers and country codes come from free functions without a clock.
 */
#include "store/engine/date_text.h"

#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <string>

#include "io/errors.h"

namespace store {
namespace {

base::ClockReading At(int year, int month, int day, int seconds = 0) {
  base::ClockReading reading;
  reading.year = year;
  reading.month = month;
  reading.day = day;
  reading.secondsSinceMidnight = seconds;
  return reading;
}

class DateTextTest : public ::testing::Test {
 protected:
  // Declared before american_, which is constructed from it: members are initialised in this order
  // and destroyed in reverse.
  base::FixedDateClock clock_{At(1992, 6, 15)};
  DateTexts american_{DateSettings{kDateAmerican, true}, clock_};
};

TEST_F(DateTextTest, ValidDateTable) {
  struct Case {
    const char* text;
    bool valid;
  };
  // Separators may be '/', '-', '.' or absent, and one-digit months and days pass, but 12/31/92 is
  // accepted while the three-digit year of 12/31/199 is not. A blank month or day makes the whole
  // date invalid.
  const Case cases[] = {
      {"02/29/1992", true},  {"02/29/2000", true},  {"02/29/1900", false}, {"02/30/1992", false},
      {"04/31/1992", false}, {"13/01/1992", false}, {"00/10/1992", false}, {"  /  /    ", false},
      {"12/31/1992", true},  {"1/5/1992", true},    {"06/31/1992", false}, {"07/31/1992", true},
      {"12/32/1992", false}, {"12/31/92", true},    {"12/31/199", false},  {"", false},
      {"12311992", true},    {"12-31-1992", true},  {"12.31.1992", true},  {"  /15/1992", false},
      {"01/  /1992", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(american_.ValidDate(c.text), c.valid) << c.text;
  }
}

TEST_F(DateTextTest, EightCharacterYearTakesTodaysCentury) {
  // 29 February 1900 is no leap day, 2000 is: the century of the clock decides.
  EXPECT_FALSE(american_.ValidDate("02/29/00"));
  clock_.Set(At(2026, 12, 20));
  EXPECT_TRUE(american_.ValidDate("02/29/00"));
  EXPECT_EQ(american_.CenturyOfToday(), 2000);
}

TEST_F(DateTextTest, DatePlusAcrossMonthsYearsAndLeapDays) {
  struct Case {
    const char* text;
    int n;
    const char* expected;
  };
  // The day after 10/04/1582 is 10/15/1582, so one day back crosses ten missing dates. 12/31/92
  // keeps a two-digit year in its result, 1/5/1992 gains zeros, and the last two rows use the
  // largest and smallest int16_t.
  const Case cases[] = {
      {"12/31/1999", 1, "01/01/2000"},     {"03/01/1992", -1, "02/29/1992"},
      {"03/01/1900", -1, "02/28/1900"},    {"02/28/2000", 1, "02/29/2000"},
      {"01/01/1992", 366, "01/01/1993"},   {"1/5/1992", 1, "01/06/1992"},
      {"12/31/92", 1, "01/01/93"},         {"10/15/1582", -1, "10/04/1582"},
      {"06/15/1992", 32767, "03/02/2082"}, {"06/15/1992", -32768, "09/28/1902"},
  };
  for (const Case& c : cases) {
    // Starts at -1 so that the 0 expected below proves a successful call writes the error number.
    int error = -1;
    std::string message;
    EXPECT_EQ(american_.DatePlus(c.text, static_cast<int16_t>(c.n), &error, &message), c.expected)
        << c.text << " + " << c.n;
    EXPECT_EQ(error, 0) << c.text;
  }
}

TEST_F(DateTextTest, DatePlusZeroSkipsTheCheck) {
  // A blank date fails with -1 days but passes with 0: its empty parts are written as zeros and
  // the error number is cleared.
  int error = -1;
  EXPECT_EQ(american_.DatePlus("  /  /    ", 0, &error, nullptr), "00/00/0000");
  EXPECT_EQ(error, 0);
}

TEST_F(DateTextTest, DatePlusOnAnInvalidDateReports220) {
  int error = 0;
  std::string message;
  // The rejected date comes back in canonical form, while the message quotes the argument as
  // typed: a blank date turns into 00/00/0000 in the result but keeps its spaces in the message.
  EXPECT_EQ(american_.DatePlus("02/30/1992", 1, &error, &message), "02/30/1992");
  EXPECT_EQ(error, io::kErrInvalidParameter);
  EXPECT_EQ(message, "[DatePlus(02/30/1992,1)]");
  EXPECT_EQ(american_.DatePlus("  /  /    ", -1, &error, &message), "00/00/0000");
  EXPECT_EQ(message, "[DatePlus(  /  /    ,-1)]");
}

TEST_F(DateTextTest, DateFromChecksOnlyMonthDayAndFebruary) {
  int error = -1;
  std::string message;
  EXPECT_EQ(american_.DateFrom(92, 4, 31, &error, &message), "04/31/1992");
  EXPECT_EQ(error, 0);
  EXPECT_EQ(american_.DateFrom(1992, 2, 29, &error, &message), "02/29/1992");
  EXPECT_EQ(error, 0);
  struct Bad {
    int y, m, d;
    const char* message;
  };
  // 1993 is no leap year, so its 29 February fails; the other rows break the limits of month 1 to
  // 12 or day 1 to 31. The message repeats the year as passed, 92, not 1992.
  const Bad bad[] = {{1993, 2, 29, "[DateFrom(1993,2,29)]"},
                     {1992, 13, 1, "[DateFrom(1992,13,1)]"},
                     {1992, 0, 1, "[DateFrom(1992,0,1)]"},
                     {1992, 1, 32, "[DateFrom(1992,1,32)]"},
                     {92, 1, 0, "[DateFrom(92,1,0)]"}};
  for (const Bad& b : bad) {
    american_.DateFrom(b.y, b.m, b.d, &error, &message);
    EXPECT_EQ(error, io::kErrInvalidParameter) << b.message;
    EXPECT_EQ(message, b.message);
  }
}

TEST_F(DateTextTest, TodayAndTimeComeFromTheClock) {
  clock_.Set(At(1992, 12, 31, 9 * 3600 + 5 * 60 + 3));
  EXPECT_EQ(american_.TodayDate(), "12/31/1992");
  EXPECT_EQ(american_.TimeOfDay(), "09:05:03");
  clock_.Set(At(2026, 1, 2, 23 * 3600 + 59 * 60 + 59));
  EXPECT_EQ(american_.TimeOfDay(), "23:59:59");
  // Shares clock_ with american_, so it sees the 2026 reading; the false setting cuts the year to
  // two digits.
  DateTexts shortYears(DateSettings{kDateAmerican, false}, clock_);
  EXPECT_EQ(shortYears.TodayDate(), "01/02/26");
  DateTexts german(DateSettings{kDateGerman, true}, clock_);
  EXPECT_EQ(german.TodayDate(), "02.01.2026");
}

TEST_F(DateTextTest, PartsAndSortText) {
  EXPECT_EQ(american_.DateYear("12/31/1992"), 1992);
  EXPECT_EQ(american_.DateMonth("1/5/1992"), 1);
  EXPECT_EQ(american_.DateDay("1/5/1992"), 5);
  EXPECT_EQ(american_.DateMonth("  /  /    "), 0);
  // One bad character voids the whole part: the result is 0, not the 19 before the x.
  EXPECT_EQ(american_.DateYear("12/31/19x2"), 0);
  EXPECT_EQ(american_.DateSortText("12/31/1992"), "1992.12.31");
  EXPECT_EQ(american_.DateSortText("01/05/1993"), "1993.01.05");
  // Year, month, day order makes a plain text comparison follow time; as American texts,
  // 01/05/1993 would sort before 12/31/1992.
  EXPECT_GT(american_.DateSortText("01/05/1993"), american_.DateSortText("12/31/1992"));
  EXPECT_EQ(american_.DateSortText("  /  /    "), "    .  .  ");
  EXPECT_LT(american_.DateSortText("  /  /    "), american_.DateSortText("01/01/0001"));
  // Short texts never read past their end.
  EXPECT_EQ(american_.DateSortText("1/5"), ".1/.  ");
}

TEST(DateCanonical, EveryFormReadsIntoMonthDayYear) {
  struct Case {
    DateForm form;
    const char* text;
    const char* canonical;
  };
  // The German row reads as day 1, month 2. A text of digits alone is left as it is, a missing
  // year becomes 00, and a fourth part is kept.
  const Case cases[] = {
      {kDateAmerican, "12/31/1992", "12/31/1992"}, {kDateAnsi, "1992.12.31", "12/31/1992"},
      {kDateBritish, "31/12/1992", "12/31/1992"},  {kDateItalian, "31-12-1992", "12/31/1992"},
      {kDateFrench, "31.12.1992", "12/31/1992"},   {kDateGerman, "1.2.1992", "02/01/1992"},
      {kDateAmerican, "19921231", "19921231"},     {kDateAmerican, "1/2/3/4", "01/02/3/4"},
      {kDateAmerican, "12/31", "12/31/00"},        {kDateAmerican, "1/5-1992", "1/5/1992/0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CanonicalDate(c.text, c.form), c.canonical) << c.text;
  }
}

TEST(DateForms, DatePlusAndDateFromWriteTheForm) {
  base::FixedDateClock clock(At(1992, 1, 1));
  // Each form maps to 31 December 1992 and the day after. The 31 cannot be a month, so confusing
  // day and month would show, whereas 1 January reads the same in either order.
  const std::map<DateForm, std::pair<const char*, const char*>> cases = {
      {kDateAmerican, {"12/31/1992", "01/01/1993"}}, {kDateAnsi, {"1992.12.31", "1993.01.01"}},
      {kDateBritish, {"31/12/1992", "01/01/1993"}},  {kDateItalian, {"31-12-1992", "01-01-1993"}},
      {kDateFrench, {"31.12.1992", "01.01.1993"}},   {kDateSpanish, {"31.12.1992", "01.01.1993"}},
      {kDateGerman, {"31.12.1992", "01.01.1993"}},
  };
  for (const auto& [form, texts] : cases) {
    DateTexts dates(DateSettings{form, true}, clock);
    EXPECT_EQ(dates.DatePlus(texts.first, 1, nullptr, nullptr), texts.second) << form;
    EXPECT_EQ(dates.DateFrom(1993, 1, 1, nullptr, nullptr), texts.second) << form;
    EXPECT_EQ(dates.DateYear(texts.first), 1992) << form;
    EXPECT_EQ(dates.DateDay(texts.first), 31) << form;
    // What "+" and today's date make reads back like a stored date.
    EXPECT_EQ(dates.TodayDate(), dates.StoredToDate("19920101")) << form;
    EXPECT_EQ(dates.DatePlus(texts.first, 1, nullptr, nullptr), dates.StoredToDate("19930101"))
        << form;
  }
}

TEST(DateStored, ConvertsBothWaysInEveryForm) {
  base::FixedDateClock clock(At(1992, 1, 1));
  struct Case {
    DateForm form;
    bool century;
    const char* text;
    const char* blank;
  };
  // Stored dates are eight characters: year, month, day. The last two rows show no century, so 92
  // must regain its 19 on the way back.
  const Case cases[] = {
      {kDateAmerican, true, "12/31/1992", "  /  /    "},
      {kDateAnsi, true, "1992.12.31", "  .  .    "},
      {kDateBritish, true, "31/12/1992", "  /  /    "},
      {kDateItalian, true, "31-12-1992", "  -  -    "},
      {kDateGerman, true, "31.12.1992", "  .  .    "},
      {kDateAmerican, false, "12/31/92", "  /  /  "},
      {kDateAnsi, false, "92.12.31", "  .  .  "},
  };
  for (const Case& c : cases) {
    DateTexts dates(DateSettings{c.form, c.century}, clock);
    EXPECT_EQ(dates.StoredToDate("19921231"), c.text) << c.text;
    EXPECT_EQ(dates.StoredToDate("        "), c.blank) << c.text;
    EXPECT_EQ(dates.DateToStored(c.text), "19921231") << c.text;
    EXPECT_EQ(dates.DateToStored(c.blank), "        ") << c.text;
    EXPECT_EQ(BlankDate(DateSettings{c.form, c.century}), c.blank);
  }
  DateTexts american(DateSettings{kDateAmerican, true}, clock);
  EXPECT_EQ(american.DateToStored(""), "        ");
  EXPECT_EQ(american.DateToStored("  -  -    "), "        ");
  // Characters move by position, unchecked, and a short text cannot overrun.
  EXPECT_EQ(american.StoredToDate("1992"), "  /  /1992");
  // The missing year leaves no gap: "1/" from the month's place moves to the front and spaces fill
  // the rest up to eight.
  EXPECT_EQ(american.DateToStored("1/5"), "1/      ");
}

TEST(DateDayNumbers, AgreeWithKnownJulianDays) {
  EXPECT_EQ(DayNumber(2000, 1, 1), 2451545);
  EXPECT_EQ(DayNumber(1582, 10, 15), 2299161);
  // 4 and 15 October 1582 have consecutive numbers: the count runs on across the change from the
  // Julian to the Gregorian calendar.
  EXPECT_EQ(DayNumber(1582, 10, 4), 2299160);
  EXPECT_EQ(DayNumber(-4712, 1, 1), 0);
  for (int64_t jd : {0L, 1721424L, 2299160L, 2299161L, 2451545L, 2460000L, 3000000L}) {
    int y, m, d;
    FromDayNumber(jd, &y, &m, &d);
    EXPECT_EQ(DayNumber(y, m, d), jd) << jd;
  }
}

TEST(DateClockTest, SystemClockGivesALocalDateAndTime) {
  // Whatever the day: the reading is the system's local time at one of the
  // seconds around it (a second may tick over between the calls).
  base::SystemDateClock clock;
  // Sampled before and after the reading, the system time bounds it, so the loop below has just
  // the seconds in between to try.
  const std::time_t before = std::time(nullptr);
  const base::ClockReading now = clock.Now();
  const std::time_t after = std::time(nullptr);
  bool matched = false;
  for (std::time_t t = before; t <= after && !matched; ++t) {
    std::tm local{};
    localtime_r(&t, &local);
    matched = now.year == local.tm_year + 1900 && now.month == local.tm_mon + 1 &&
              now.day == local.tm_mday &&
              now.secondsSinceMidnight == local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  }
  EXPECT_TRUE(matched) << now.year << "-" << now.month << "-" << now.day << " "
                       << now.secondsSinceMidnight << " s";
  DateTexts dates(DateSettings{}, clock);
  EXPECT_TRUE(dates.ValidDate(dates.TodayDate()));
  EXPECT_EQ(dates.TimeOfDay().size(), 8u);
}

TEST(DateCountry, FormFromCountryCodes) {
  // 0 and 81 have no form of their own and fall back to American.
  const std::map<int, DateForm> cases = {{33, kDateFrench},  {34, kDateSpanish}, {39, kDateItalian},
                                         {44, kDateBritish}, {49, kDateGerman},  {1, kDateAmerican},
                                         {0, kDateAmerican}, {81, kDateAmerican}};
  for (const auto& [code, form] : cases) EXPECT_EQ(FormFromCountry(code), form) << code;
}

}  // namespace
}  // namespace store
