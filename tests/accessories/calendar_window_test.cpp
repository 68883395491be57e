// The calendar window on a bare desktop: month drawing, today's mark, keys
// and the two arrow marks with the mouse held.
#include "accessories/calendar_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "accessory_test_app.h"
#include "ui/script.h"

namespace accessories {
namespace {

using ui::test::Script;

// The interior starts one cell inside the window at 1, 1 on the desktop,
// which itself starts below the menu bar.
constexpr int kViewLeft = 2;
// The menu bar takes screen row 0, so desktop row 1 is screen row 2 and the interior below the
// frame starts at row 3. Columns have no such shift, which is why kViewLeft is one less.
constexpr int kViewTop = 3;
// The mark columns count from the left edge of the view. The mouse calls take screen cells, so the
// view's own column is added.
constexpr int kNextMarkX = kViewLeft + kNextMonthMarkColumn;
constexpr int kPreviousMarkX = kViewLeft + kPreviousMonthMarkColumn;

class CalendarWindowTest : public ::testing::Test {
 protected:
  // The application takes ownership of the window through the unique_ptr; the returned pointer is
  // only for looking at it and is valid while the window stays inserted. The refresh puts the new
  // window on the screen before a test reads text or attributes.
  CalendarWindow* Open(CalendarDate today) {
    auto* w = s.App().InsertWindow(std::make_unique<CalendarWindow>(today));
    s.Refresh();
    return static_cast<CalendarWindow*>(w);
  }
  // Joins the rows of the month view as they stand on the screen. Each row ends in a bar so that
  // trailing blanks count in the comparison and show up in a failure.
  std::string Month() const {
    std::string text;
    for (int y = kViewTop; y < kViewTop + kCalendarRows; ++y) {
      text += s.Text(kViewLeft, y, kCalendarColumns) + "|\n";
    }
    return text;
  }
  // Fourteen cells hold the month name padded to nine, a blank and the four digits of the year, as
  // in "January   1993". The year therefore starts at offset 10, which the holding test relies on.
  std::string Title() const { return s.Text(kViewLeft, kViewTop, 14); }

  Script s{ui::test::Make<test::AccessoryTestApp>()};
  // Gives the program under its test type, needed to reach unhandledKeys.
  test::AccessoryTestApp& App() { return s.As<test::AccessoryTestApp>(); }
};

TEST_F(CalendarWindowTest, DrawsTheMonthOfTodayInACyanWindow) {
  CalendarWindow* w = Open({1992, 2, 10});
  // The lower right corner is exclusive: 23 - 1 gives 22 columns and 11 - 1 gives 10 rows. Without
  // the frame that leaves the 20 by 8 cells of the month.
  EXPECT_EQ(w->GetBounds(), ui::Rect(1, 1, 23, 11));
  std::string frame;
  // Screen rows 2 to 11 are the ten rows of the window, frame included.
  for (int y = 2; y < 12; ++y) frame += s.Text(1, y, 22) + "\n";
  EXPECT_EQ(frame,
            "╔═[■]═ Calendar ═════╗\n"
            "║February  1992 ▲  ▼ ║\n"
            "║Su Mo Tu We Th Fr Sa║\n"
            "║                   1║\n"
            "║ 2  3  4  5  6  7  8║\n"
            "║ 9 10 11 12 13 14 15║\n"
            "║16 17 18 19 20 21 22║\n"
            "║23 24 25 26 27 28 29║\n"
            "║                    ║\n"
            "╚════════════════════╝\n");
  EXPECT_EQ(s.Attr(1, 2), s.App().MapColor(16 + ui::kWcFrameActive - 1));
  EXPECT_EQ(w->Number(), ui::kWnNoNumber);
  // The window has one fixed size: it can be neither zoomed nor resized, and a growMode of 0 keeps
  // it where it is when the desktop changes, as the resizing test below confirms.
  EXPECT_FALSE(w->flags & ui::kWfZoom);
  EXPECT_FALSE(w->flags & ui::kWfGrow);
  EXPECT_EQ(w->growMode, 0);
  EXPECT_EQ(s.App().GetHelpCtx(), kHcCalendarWindow);
}

TEST_F(CalendarWindowTest, TodayInTheSelectedColour) {
  Open({1992, 2, 10});
  // The 10th is Monday of the third week row: row 4, columns 3 and 4.
  const int y = kViewTop + 4;
  const uint8_t normal = s.App().MapColor(16 + ui::kWcScrollerNormal - 1);
  const uint8_t selected = s.App().MapColor(16 + ui::kWcScrollerSelected - 1);
  // If both colours mapped to the same attribute, the checks below could not tell a marked day
  // from an unmarked one.
  ASSERT_NE(normal, selected);
  EXPECT_EQ(s.Attr(kViewLeft + 3, y), selected);
  EXPECT_EQ(s.Attr(kViewLeft + 4, y), selected);
  // Columns 2 and 5 are the blanks on either side of the 10 and column 6 is the first cell of the
  // 11, so the mark covers exactly the two digits.
  EXPECT_EQ(s.Attr(kViewLeft + 2, y), normal);
  EXPECT_EQ(s.Attr(kViewLeft + 5, y), normal);
  EXPECT_EQ(s.Attr(kViewLeft + 6, y), normal);
  EXPECT_EQ(s.Attr(kViewLeft, kViewTop), normal);
  // The mark belongs to the opening day only, not the same day of another month.
  s.Press("Down");
  EXPECT_EQ(s.Attr(kViewLeft + 3, y), normal);
  s.Press("Up");
  EXPECT_EQ(s.Attr(kViewLeft + 3, y), selected);
}

// A year divisible by 100 is a leap year only if 400 divides it too: February has 28 days in 1900
// and 29 in 2000.
TEST_F(CalendarWindowTest, CenturyFebruariesFollowTheGregorianRule) {
  Open({1900, 2, 1});
  EXPECT_EQ(Month(),
            "February  1900 ▲  ▼ |\n"
            "Su Mo Tu We Th Fr Sa|\n"
            "             1  2  3|\n"
            " 4  5  6  7  8  9 10|\n"
            "11 12 13 14 15 16 17|\n"
            "18 19 20 21 22 23 24|\n"
            "25 26 27 28         |\n"
            "                    |\n");
  // Goes through all 1200 months between, so an error in any year's length would shift the
  // weekday. The hundred years hold 36524 days, five more than whole weeks, which moves the 1st
  // from Thursday to Tuesday.
  for (int i = 0; i < 100 * 12; ++i) s.Press("+");
  EXPECT_EQ(Month(),
            "February  2000 ▲  ▼ |\n"
            "Su Mo Tu We Th Fr Sa|\n"
            "       1  2  3  4  5|\n"
            " 6  7  8  9 10 11 12|\n"
            "13 14 15 16 17 18 19|\n"
            "20 21 22 23 24 25 26|\n"
            "27 28 29            |\n"
            "                    |\n");
}

// The largest layout: two days in the first week, four full weeks and the 31st alone make six week
// rows. With the title and the weekday names they use all eight rows of the view.
TEST_F(CalendarWindowTest, SixWeekMonthFillsTheLastRow) {
  Open({1993, 1, 31});  // January 1993 starts on a Friday
  EXPECT_EQ(Month(),
            "January   1993 ▲  ▼ |\n"
            "Su Mo Tu We Th Fr Sa|\n"
            "                1  2|\n"
            " 3  4  5  6  7  8  9|\n"
            "10 11 12 13 14 15 16|\n"
            "17 18 19 20 21 22 23|\n"
            "24 25 26 27 28 29 30|\n"
            "31                  |\n");
}

TEST_F(CalendarWindowTest, KeysStepAcrossYearEnds) {
  CalendarWindow* w = Open({1992, 12, 25});
  s.Press("+");
  EXPECT_EQ(Title(), "January   1993");
  s.Press("-");
  s.Press("Up");
  EXPECT_EQ(Title(), "November  1992");
  s.Press({"Down", "Down", "Down"});
  EXPECT_EQ(Title(), "February  1993");
  for (int i = 0; i < 2; ++i) s.Press("-");
  EXPECT_EQ(Title(), "December  1992");
  // Stepping changes only the month shown; the date the window was opened with stays as it was.
  EXPECT_EQ(w->MonthView()->Today(), (CalendarDate{1992, 12, 25}));
}

TEST_F(CalendarWindowTest, ClickingTheMarksStepsOnce) {
  Open({1992, 12, 25});
  s.Click(kNextMarkX, kViewTop);
  EXPECT_EQ(Title(), "January   1993");
  s.Click(kPreviousMarkX, kViewTop);
  s.Click(kPreviousMarkX, kViewTop);
  EXPECT_EQ(Title(), "November  1992");
  // A mark is a single cell. The next column and the row below must not step, so the title stays
  // at November.
  s.Click(kNextMarkX + 1, kViewTop);  // beside the mark
  s.Click(kNextMarkX, kViewTop + 1);  // below it
  EXPECT_EQ(Title(), "November  1992");
}

TEST_F(CalendarWindowTest, HoldingTheMouseOnAMarkStepsMonthAfterMonth) {
  CalendarWindow* w = Open({1992, 1, 1});
  // The press steps once; auto-repeat starts after the delay and then steps
  // once per repeat interval for as long as the button stays down.
  const int repeats = 10;
  s.Hold(kNextMarkX, kViewTop, ui::Program::kAutoDelayMs + repeats * ui::Program::kAutoRepeatMs);
  const CalendarMonth afterNext = w->MonthView()->Shown();
  // Months since January 1992, where the hold began. January 1993 would give 1 * 12 + 1 - 1 = 12.
  const int stepped = (afterNext.year - 1992) * 12 + afterNext.month - 1;
  // The bounds leave room for the step of the press itself and for one more repeat at the edge of
  // the held time, so the test doesn't hang on exact timing.
  EXPECT_GE(stepped, repeats);
  EXPECT_LE(stepped, repeats + 2);
  EXPECT_EQ(Title().substr(10), std::to_string(afterNext.year));

  s.Hold(kPreviousMarkX, kViewTop,
         ui::Program::kAutoDelayMs + 2 * repeats * ui::Program::kAutoRepeatMs);
  const CalendarMonth afterBack = w->MonthView()->Shown();
  const int back = (afterNext.year - afterBack.year) * 12 + afterNext.month - afterBack.month;
  EXPECT_GE(back, 2 * repeats);
  EXPECT_LE(back, 2 * repeats + 2);
  // The first hold went at most 12 months ahead, to January 1993, and the second goes at least 20
  // back, so May 1991 is the latest month possible here.
  EXPECT_LT(afterBack.year, 1992) << "stepping back crossed the year end";
}

TEST_F(CalendarWindowTest, OtherKeysPassOn) {
  CalendarWindow* w = Open({1992, 5, 5});
  s.Type("x*");
  // The last two plain stepping keys carry a modifier here: with Alt or Ctrl held, plus and Down
  // are not the calendar's. The two typed characters and these four presses make the six keys that
  // reach the application unhandled.
  s.Press({"Right", "Alt++", "Ctrl+Down", "Alt+X"});
  EXPECT_EQ(w->MonthView()->Shown(), (CalendarMonth{1992, 5}));
  EXPECT_EQ(App().unhandledKeys.size(), 6u);
}

TEST_F(CalendarWindowTest, KeepsItsPlaceWhenTheDesktopGrows) {
  CalendarWindow* w = Open({1992, 5, 5});
  s.Resize({100, 40});
  EXPECT_EQ(w->GetBounds(), ui::Rect(1, 1, 23, 11));
}

TEST_F(CalendarWindowTest, SeveralCalendarsStepIndependently) {
  CalendarWindow* first = Open({1992, 5, 5});
  CalendarWindow* second = Open({1992, 5, 5});
  // The window opened last has the focus and alone gets the key. Both start from the same month,
  // so any state shared between them would show in the first.
  s.Press("+");
  EXPECT_EQ(first->MonthView()->Shown(), (CalendarMonth{1992, 5}));
  EXPECT_EQ(second->MonthView()->Shown(), (CalendarMonth{1992, 6}));
}

}  // namespace
}  // namespace accessories
