/*
 * Tests the rules for a typed date without any dialog: whether it looks out of range, whether it
 * may be stored, when a warning is due and what a step by days gives. The texts are read through a
 * DateTexts built on a fixed clock, so results that fall back to today can be repeated. The
 * warning check remembers the last text it looked at, so the order of calls matters in its tests.
 * Range and storing are separate rules: 12/31/9999 may be stored, while 01/01/2100 already counts
 * as out of range.
 */
#include "input/date_check.h"

#include <gtest/gtest.h>

#include <string>

namespace input {
namespace {

base::ClockReading Day(int year, int month, int day) {
  base::ClockReading r;
  r.year = year;
  r.month = month;
  r.day = day;
  return r;
}

class DateCheckTest : public ::testing::Test {
 protected:
  // Declared before dates_, because members are initialised in this order and dates_ is built from
  // the clock.
  base::FixedDateClock clock_{Day(2026, 12, 20)};
  store::DateTexts dates_{store::DateSettings{store::kDateAmerican, true}, clock_};
};

TEST_F(DateCheckTest, OutOfRangeTable) {
  struct Case {
    const char* text;
    bool bad;
  };
  // The plausible years run from 1901 to 2099, both included, so 12/31/1900 and 01/01/2100 are bad
  // although they are real days. The rows 02/29/1900 and 02/29/2100 are bad on both counts, year
  // and day. Ten characters without a digit are bad too.
  const Case cases[] = {
      {"02/29/1992", false}, {"02/29/1993", true},  {"02/30/1992", true},  {"04/31/1992", true},
      {"13/01/1992", true},  {"00/10/1992", true},  {"12/00/1992", true},  {"12/32/1992", true},
      {"06/31/1992", true},  {"09/31/1992", true},  {"11/31/1992", true},  {"07/31/1992", false},
      {"12/31/2026", false}, {"01/01/2000", false}, {"12/31/2099", false}, {"01/01/2100", true},
      {"12/31/1900", true},  {"01/01/1901", false}, {"02/29/1900", true},  {"02/29/2000", false},
      {"02/29/2024", false}, {"02/29/2100", true},  {"ab/cd/efgh", true},
  };
  for (const Case& c : cases) EXPECT_EQ(DateOutOfRange(c.text, dates_), c.bad) << c.text;
}

// 02/30/2027 was warned about and then stored, and other readers of the log
// table could no longer read it. Implausible years are real days: stored.
TEST_F(DateCheckTest, OnlyCalendarDaysCanBeStored) {
  const std::string today = ", as 12/20/2026, or leave it empty.";
  struct Case {
    const char* text;
    std::string problem;
  };
  // An empty problem means the text may be stored, which holds for an empty field, N/A and the
  // blank date. A date blank only in part, 02/  /2027, is refused as no day, and 02/28/20 is
  // refused for its 8 characters.
  const Case cases[] = {
      {"", ""},
      {"N/A", ""},
      {"  /  /    ", ""},
      {"02/29/2024", ""},
      {"01/01/1850", ""},
      {"12/31/9999", ""},
      {"02/30/2027",
       "Date Started 02/30/2027 is no day of the calendar: type a day its month has" + today},
      {"02/29/2027",
       "Date Started 02/29/2027 is no day of the calendar: type a day its month has" + today},
      {"13/01/2027",
       "Date Started 13/01/2027 is no day of the calendar: type a day its month has" + today},
      {"01/01/0000",
       "Date Started 01/01/0000 is no day of the calendar: type a day its month has" + today},
      {"02/  /2027",
       "Date Started 02/  /2027 is no day of the calendar: type a day its month has" + today},
      {"02/28/20", "Date Started 02/28/20 is not a whole date: type all 10 characters" + today},
  };
  for (const Case& c : cases) EXPECT_EQ(DateProblem("Date Started", c.text, dates_), c.problem);
  // The sample date in the message follows the settings too: day first, with points.
  store::DateTexts german{store::DateSettings{store::kDateGerman, true}, clock_};
  EXPECT_EQ(DateProblem("Date Bottled", "30.02.2027", german),
            "Date Bottled 30.02.2027 is no day of the calendar: type a day its month has, as "
            "20.12.2026, or leave it empty.");
  EXPECT_EQ(DateProblem("Date Bottled", "28.02.2027", german), "");
}

TEST_F(DateCheckTest, EachDistinctTextIsWarnedAboutOnce) {
  DateCheck check;
  EXPECT_FALSE(check.Passes("02/30/1992", dates_));
  EXPECT_EQ(check.LastChecked(), "02/30/1992");
  // Leaving the field and coming back unchanged: no second warning.
  EXPECT_TRUE(check.Passes("02/30/1992", dates_));
  // A changed digit is a new text; changing it back is new again.
  EXPECT_TRUE(check.Passes("02/20/1992", dates_));
  // 02/20/1992 passed but replaced the remembered text, so 02/30/1992 is new again and warns a
  // second time.
  EXPECT_FALSE(check.Passes("02/30/1992", dates_));
  EXPECT_TRUE(check.Passes("02/30/1992", dates_));
}

TEST_F(DateCheckTest, NoDateAndIncompleteTextsNeverWarn) {
  DateCheck check;
  // One check object runs through the whole list, and none of these texts may be remembered:
  // 02/30/199 has 9 characters and is left alone.
  for (const char* text : {"N/A", "12/31/19", "12/31/", "", "1", "02/30/199", "  /  /    "}) {
    EXPECT_TRUE(check.Passes(text, dates_)) << text;
    EXPECT_EQ(check.LastChecked(), "") << text;
  }
}

// An entry saved before it was bottled loads its bottling date as the blank
// date, ten characters long; it used to be warned about on every opening.
TEST_F(DateCheckTest, BlankDateOfTheFormIsNoDate) {
  store::DateTexts german(store::DateSettings{store::kDateGerman, true}, clock_);
  DateCheck check;
  EXPECT_TRUE(check.Passes("  .  .    ", german));
  // With slashes these ten characters are not the German blank date, nor a day, so they warn.
  EXPECT_FALSE(check.Passes("  /  /    ", german));
}

TEST_F(DateCheckTest, WarningText) {
  EXPECT_EQ(DateWarningText("02/30/1992"),
            "WARNING: Date entry invalid or out of range(02/30/1992).");
}

TEST_F(DateCheckTest, StepDateTable) {
  struct Case {
    const char* text;
    int n;
    const char* stepped;
  };
  // A text that is no calendar day gives today whatever the sign of n, so N/A with -1 is
  // 12/20/2026 and not the day before. A two-digit year stays two digits wide, and 12/31/9999
  // stays put, as the next day would need a fifth year digit.
  const Case cases[] = {
      {"12/31/1999", 1, "01/01/2000"}, {"03/01/1992", -1, "02/29/1992"},
      {"02/28/2026", 1, "03/01/2026"}, {"03/01/2100", -1, "02/28/2100"},
      {"", 1, "12/20/2026"},           {"N/A", 1, "12/20/2026"},
      {"N/A", -1, "12/20/2026"},       {"12/31/20", 1, "01/01/21"},
      {"02/30/1992", 1, "12/20/2026"}, {"12/31/9999", 1, "12/31/9999"},
  };
  for (const Case& c : cases) EXPECT_EQ(StepDate(c.text, c.n, dates_), c.stepped) << c.text;
}

TEST_F(DateCheckTest, TodayIsTheClocksDate) {
  // Set after dates_ was built: today has to come from the clock at the time of the call, not from
  // construction.
  clock_.Set(Day(2031, 2, 3));
  EXPECT_EQ(StepDate("", 1, dates_), "02/03/2031");
  EXPECT_FALSE(DateOutOfRange(StepDate("", 1, dates_), dates_));
}

}  // namespace
}  // namespace input
