/*
 * Drives the date line and the log date line with scripted keys and clicks in a running dialog,
 * then looks at their texts, the screen and the commands sent. The dialog opens on its gravity
 * line, so one Tab leads to the date line and two to the log date line. A warning opens as a box
 * over the dialog and takes the next Enter, so that Enter does not reach the OK button.
 */
#include "input/date_input_line.h"

#include <gtest/gtest.h>

#include <string>

#include "input/log_date_input_line.h"
#include "input_dialog.h"

namespace input {
namespace {

using test::InputDialog;
using test::kLineX;

constexpr base::ClockReading kToday{2026, 12, 20, 0};

// Only the tail of the message, because Shows needs its text within one screen row. With the
// closing bracket, a warning about 02/30/1992 cannot pass for one about 02/30/199.
std::string Warning(const std::string& text) {
  return "range(" + text + ").";
}

TEST(DateInputLineScript, BadCompleteDateWarnsOncePerDistinctText) {
  InputDialog d(kToday);
  d.S().Press("Tab");
  // Seven digits give 02/30/199, as the slashes come by themselves; at nine characters nothing is
  // checked yet.
  d.S().Type("0230199");
  EXPECT_FALSE(d.Shows(Warning("02/30/199")));
  d.S().Type("2");
  EXPECT_TRUE(d.Shows(Warning("02/30/1992")));
  EXPECT_EQ(d.date->LastChecked(), "02/30/1992");
  d.S().Press("Enter");
  EXPECT_FALSE(d.Shows(Warning("02/30/1992")));
  // The text stays, wholly selected, so the next key replaces it.
  EXPECT_EQ(d.date->Text(), "02/30/1992");
  EXPECT_EQ(d.date->Edit().SelEnd(), 10);
  // Leaving and coming back unchanged warns no more.
  d.S().Press({"Tab", "Shift+Tab"});
  EXPECT_FALSE(d.Shows("WARNING"));
  // One digit changed and back: a new text each time, but only the bad one warns.
  d.S().Press({"Home", "Right", "Right", "Right", "Delete"});
  d.S().Type("2");
  EXPECT_EQ(d.date->Text(), "02/20/1992");
  EXPECT_FALSE(d.Shows("WARNING"));
  d.S().Press({"Home", "Right", "Right", "Right", "Delete"});
  d.S().Type("3");
  EXPECT_TRUE(d.Shows(Warning("02/30/1992")));
  d.S().Press("Enter");
}

TEST(DateInputLineScript, DatesOfThisCenturyAndLeapDays) {
  struct Case {
    const char* digits;
    const char* text;
    bool warns;
  };
  const Case cases[] = {
      {"12202026", "12/20/2026", false}, {"02292000", "02/29/2000", false},
      {"02291900", "02/29/1900", true},  {"02291993", "02/29/1993", true},
      {"04311992", "04/31/1992", true},  {"13011992", "13/01/1992", true},
      {"00101992", "00/10/1992", true},  {"12001992", "12/00/1992", true},
      {"01012100", "01/01/2100", true},  {"12311900", "12/31/1900", true},
  };
  for (const Case& c : cases) {
    // A new dialog for each case, so no remembered text or open warning box carries over.
    InputDialog d(kToday);
    d.S().Press("Tab");
    d.S().Type(c.digits);
    EXPECT_EQ(d.date->Text(), c.text);
    EXPECT_EQ(d.Shows(Warning(c.text)), c.warns) << c.text;
  }
}

TEST(DateInputLineScript, NoDateAndIncompleteDatesNeverWarn) {
  InputDialog d(kToday);
  d.S().Press("Tab");
  d.S().Type("N");
  EXPECT_EQ(d.date->Text(), "N/A");
  d.S().Press({"Tab", "Shift+Tab"});
  // Coming back selected the N/A, so the first digit replaces it.
  d.S().Type("123119");
  EXPECT_EQ(d.date->Text(), "12/31/19");
  d.S().Press({"Tab", "Shift+Tab"});
  d.date->Edit().SetText("  /  /    ");
  d.S().Press({"Tab", "Shift+Tab"});
  EXPECT_FALSE(d.Shows("WARNING"));
  EXPECT_EQ(d.date->LastChecked(), "");
}

TEST(DateInputLineScript, WarningNeverBlocksTheDialog) {
  InputDialog d(kToday);
  d.S().Press("Tab");
  d.S().Type("N");
  d.S().Press("Tab");
  d.S().Type("N");
  d.S().Press({"Tab", "Tab"});
  // A text put in behind the line's back is checked on the way out.
  d.date->Edit().SetText("02/30/1992");
  // Focus is on OK, so this Enter tries to end the dialog and the check runs then. The next Enter
  // only closes the box, and the dialog still ends with OK.
  d.S().Press("Enter");
  EXPECT_TRUE(d.Shows(Warning("02/30/1992")));
  d.S().Press("Enter");
  EXPECT_FALSE(d.Shows("WARNING"));
  EXPECT_TRUE(d.ended);
  EXPECT_EQ(d.result, ui::CmdOK);
  EXPECT_EQ(d.date->Text(), "02/30/1992");
}

TEST(LogDateInputLineScript, PlusAndMinusStepTheDayOrGiveToday) {
  InputDialog d(kToday);
  d.S().Press({"Tab", "Tab"});
  // An empty line gives today itself, not the day after.
  d.S().Type("+");
  EXPECT_EQ(d.logDate->Text(), "12/20/2026");
  EXPECT_EQ(d.logDate->Edit().SelEnd(), 10);
  d.S().Type("+");
  EXPECT_EQ(d.logDate->Text(), "12/21/2026");
  d.S().Type("--");
  EXPECT_EQ(d.logDate->Text(), "12/19/2026");

  // The stepped date is left selected, so these digits replace it. The minus then steps back from
  // 03/01/1992 to the leap day.
  d.S().Type("03011992-");
  EXPECT_EQ(d.logDate->Text(), "02/29/1992");
  d.S().Type("N");
  EXPECT_EQ(d.logDate->Text(), "N/A");
  d.S().Type("-");
  EXPECT_EQ(d.logDate->Text(), "12/20/2026");
  EXPECT_FALSE(d.Shows("WARNING"));

  // A step out of the plausible years warns at once.
  d.S().Type("12312099+");
  EXPECT_EQ(d.logDate->Text(), "01/01/2100");
  EXPECT_TRUE(d.Shows(Warning("01/01/2100")));
  d.S().Press("Enter");
}

TEST(LogDateInputLineScript, TodayFollowsTheClock) {
  InputDialog d(base::ClockReading{2031, 2, 3, 0});
  d.S().Press({"Tab", "Tab"});
  d.S().Type("+");
  EXPECT_EQ(d.logDate->Text(), "02/03/2031");
  EXPECT_FALSE(d.Shows("WARNING"));
}

TEST(LogDateInputLineScript, RightClickAsksForTheCalendar) {
  InputDialog d(kToday);
  d.S().RightClick(kLineX + 3, InputDialog::Row(test::kLogDateRow));
  // An assertion that stops the test, because back() on an empty vector is undefined.
  ASSERT_FALSE(d.App().received.empty());
  EXPECT_EQ(d.App().received.back(), CmdCalendar);
  // The plain date line leaves a right click alone.
  d.App().received.clear();
  d.S().RightClick(kLineX + 3, InputDialog::Row(test::kDateRow));
  EXPECT_TRUE(d.App().received.empty());
}

}  // namespace
}  // namespace input
