/*
 * Checks how message boxes are sized, laid out, drawn and answered, and how the device prompt
 * borrows the bottom screen line. The layout functions are called directly with plain numbers. For
 * the rest, BoxRun and PromptRun start the modal call inside a script on an 80 x 25 screen; the
 * test then sends keys or clicks, reads screen cells and finally asks for the answer. An answer
 * counts only once Ended() or Answered() is true, since both classes hold a preset value until
 * then.
 */
#include "ui/dialogs/message_box.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/controls/static_text.h"
#include "ui/dialogs/device_prompt.h"
#include "ui/sample_app.h"
#include "ui/script.h"

namespace ui {
namespace {

// Buttons are 10 wide with 1 column between them, and the right and bottom edges are exclusive.
// Three take 3 * 10 + 2 = 32 of 40 columns, so the first starts at (40 - 32) / 2 = 4. The top is
// the box height less 3: row 6 of 9, row 4 of 7.
TEST(MessageBoxLayoutTest, ButtonsAreCentredOnTheRowAboveTheBottomFrame) {
  EXPECT_EQ(MessageBoxButtonBounds(40, 9, 1), (std::vector<Rect>{{15, 6, 25, 8}}));
  EXPECT_EQ(MessageBoxButtonBounds(40, 9, 3),
            (std::vector<Rect>{{4, 6, 14, 8}, {15, 6, 25, 8}, {26, 6, 36, 8}}));
  EXPECT_EQ(MessageBoxButtonBounds(40, 7, 2), (std::vector<Rect>{{9, 4, 19, 6}, {20, 4, 30, 6}}));
  // Four do not fit at full width inside the frame: they narrow and close up.
  std::vector<Rect> four = MessageBoxButtonBounds(40, 9, 4);
  // Has to stop the test on failure, because front() and back() of an empty vector are undefined.
  ASSERT_EQ(four.size(), 4u);
  // Four full buttons would need 4 * 10 + 3 = 43 columns, while only columns 1 to 38 lie inside
  // the frame.
  EXPECT_GE(four.front().a.x, 1);
  EXPECT_LE(four.back().b.x, 39);
  EXPECT_TRUE(MessageBoxButtonBounds(40, 9, 0).empty());
}

// The title depends on the kind alone; the button flags combined with it make no difference.
TEST(MessageBoxLayoutTest, TitlesByKind) {
  EXPECT_EQ(MessageBoxTitle(kMfWarning | kMfOKButton), "Warning");
  EXPECT_EQ(MessageBoxTitle(kMfError), "Error");
  EXPECT_EQ(MessageBoxTitle(kMfInformation | kMfYesNoCancel), "Information");
  EXPECT_EQ(MessageBoxTitle(kMfConfirmation), "Confirm");
}

// Runs one message box in the sample application and keeps its answer.
class BoxRun {
 public:
  // The box is already on screen when the constructor returns, and the lambda is still waiting in
  // MessageBox. It therefore keeps its own copies of text and flags.
  BoxRun(std::string text, uint16_t flags)
      : script_(test::Make<test::SampleApp>(), {80, 25}, [this, text, flags](Program& p) {
          result_ = MessageBox(p, text, flags);
          ended_ = true;
        }) {}
  test::Script& S() { return script_; }
  // Reads 0 until the box has been answered.
  Command Result() const { return result_; }
  bool Ended() const { return ended_; }

 private:
  Command result_ = 0;
  bool ended_ = false;
  // Declared last, so the two fields the lambda writes are initialised before the script starts
  // and outlive it at destruction.
  test::Script script_;
};

// On an 80 x 23 desktop a 40 x 9 box covers columns 20..59 and screen rows 8..16.
TEST(MessageBoxTest, CentredBoxWithTitleCentredWrappedTextAndButtons) {
  BoxRun run("Log entry to be deleted.  Proceed with deletion?", kMfConfirmation | kMfYesNoCancel);
  EXPECT_EQ(run.S().Text(19, 8, 1), "\u2592");  // desktop left of the box
  EXPECT_EQ(run.S().Text(20, 8, 1), "\u2554");
  EXPECT_EQ(run.S().Text(59, 8, 1), "\u2557");
  EXPECT_EQ(run.S().Text(35, 8, 9), " Confirm ");
  EXPECT_EQ(run.S().Text(59, 16, 1), "\u255D");
  // The text area is 35 cells wide from the box's column 3; each row is centred.
  EXPECT_EQ(run.S().Text(23, 10, 35), " Log entry to be deleted.  Proceed ");
  // "with deletion?" has 14 characters, so (35 - 14) / 2 = 10 blanks go in front and the odd one
  // goes behind.
  EXPECT_EQ(run.S().Text(23, 11, 35), "          with deletion?           ");
  // The first button starts at column 20 + 4 = 24 on row 8 + 6 = 14. Each one's ten cells end in
  // the half block, with one blank before the next.
  EXPECT_EQ(run.S().Text(24, 14, 32), "   Yes   \u2584    No    \u2584  Cancel  \u2584");
  EXPECT_FALSE(run.Ended());
}

TEST(MessageBoxTest, AnswersByButtonKeyAndMouse) {
  struct Case {
    const char* name;
    uint16_t flags;
    std::function<void(test::Script&)> act;
    Command result;
  };
  // Cancel covers columns 46 to 55 of row 14, so the click at column 50 hits it. The last click
  // lands on the top frame row; closing that way answers CmdCancel even where OK is the only
  // button.
  const Case cases[] = {
      {"Enter: the first button", kMfInformation | kMfYesNoCancel,
       [](test::Script& s) { s.Press("Enter"); }, CmdYes},
      {"Esc", kMfInformation | kMfYesNoCancel, [](test::Script& s) { s.Press("Esc"); }, CmdCancel},
      {"plain hot letter", kMfInformation | kMfYesNoCancel, [](test::Script& s) { s.Press("n"); },
       CmdNo},
      {"Alt+hot letter", kMfInformation | kMfYesNoCancel, [](test::Script& s) { s.Press("Alt+Y"); },
       CmdYes},
      {"Tab then Enter", kMfInformation | kMfYesNoCancel,
       [](test::Script& s) {
         // The focus starts on Yes, so two Tabs pass No and reach Cancel.
         s.Press({"Tab", "Tab", "Enter"});
       },
       CmdCancel},
      {"click on Cancel", kMfInformation | kMfYesNoCancel, [](test::Script& s) { s.Click(50, 14); },
       CmdCancel},
      {"error box: OK alone", kMfError | kMfOKButton, [](test::Script& s) { s.Press("Enter"); },
       CmdOK},
      {"the close icon", kMfError | kMfOKButton, [](test::Script& s) { s.Click(23, 8); },
       CmdCancel},
  };
  // An answer ends the box, so each case needs a new one.
  for (const Case& c : cases) {
    BoxRun run("Save Log Entry?", c.flags);
    c.act(run.S());
    EXPECT_TRUE(run.Ended()) << c.name;
    EXPECT_EQ(run.Result(), c.result) << c.name;
  }
}

TEST(MessageBoxTest, ErrorBoxShowsOneCentredOkButton) {
  BoxRun run("Recipe Name is required.", kMfError | kMfOKButton);
  // A single button starts at column 15 of the box, which is screen column 35.
  EXPECT_EQ(run.S().Text(35, 14, 10), "   OK    \u2584");
  EXPECT_EQ(run.S().Text(36, 8, 7), " Error ");
}

// A line break in the text starts a new row, and each row is centred by its own length: 12 blanks
// before "First line", 14 before "Second".
TEST(MessageBoxTest, EveryLineOfTheTextIsCentred) {
  BoxRun run("First line\nSecond", kMfWarning | kMfOKButton);
  EXPECT_EQ(run.S().Text(23, 10, 35), "            First line             ");
  EXPECT_EQ(run.S().Text(23, 11, 35), "              Second               ");
  EXPECT_EQ(run.S().Text(35, 8, 9), " Warning ");
}

// A box grows to its text instead of cutting it: wide enough for its
// longest word, wider while the text stays tall, taller for its rows, and
// never larger than the desktop (80 x 23 here).
TEST(MessageBoxSizeTest, GrowsToTheTextUpToTheDesktop) {
  const std::string paragraph =
      "The log entries of Pale Ale, Irish Stout, Brown Porter, Dunkelweizen, "
      "Oatmeal Stout, Vienna Lager, Scottish Export, Munich Helles, Kolsch and "
      "Bavarian Hefeweizen could not be imported: each names a recipe that is not "
      "in the cookbook (Bavarian Hefeweizen and 8 more).";
  std::string tall;
  for (int i = 1; i <= 30; ++i) tall += "Line " + std::to_string(i) + "\n";
  std::string novel;
  for (int i = 0; i < 12; ++i) novel += paragraph + " ";
  struct Case {
    const char* name;
    std::string text;
    Point size;
  };
  // The text area is the box less 5 columns and 5 rows. Six short lines need 6 + 5 = 11 rows, and
  // the path of 51 characters needs 51 + 5 = 56 columns. The thirty short lines would save no rows
  // in a wider box, so it stays at 40 columns and stops at the desktop's 23 rows.
  const Case cases[] = {
      {"short", "Recipe Name is required.", {40, 9}},
      {"four rows exactly",
       "Log entry to be deleted.  Proceed with deletion? Yes, No or Cancel.",
       {40, 9}},
      {"a word longer than the text area",
       "Cannot open /home/brewer/.local/share/zymo/exports/BAVARIAN.ZEX",
       {56, 9}},
      {"many short lines", "One\nTwo\nThree\nFour\nFive\nSix", {40, 11}},
      {"lines of an engine error",
       "Error # 216 (Invalid size)\nIncorrect key length returned by user defined key "
       "maker.\nExpected Length= 5, Returned Length= 7",
       {40, 10}},
      {"a long paragraph", paragraph, {40, 13}},
      {"a longer one: wider", paragraph + " " + paragraph, {53, 17}},
      {"more rows than the desktop, short lines", tall, {40, 23}},
      {"more text than the desktop holds", novel, {80, 23}},
  };
  for (const Case& c : cases) {
    const Point got = MessageBoxSize(c.text, {kMessageBoxWidth, kMessageBoxHeight}, {80, 23});
    EXPECT_EQ(got.x, c.size.x) << c.name;
    EXPECT_EQ(got.y, c.size.y) << c.name;
    // Unless the desktop stops it, every row of the text is inside the box.
    const auto rows = static_cast<int>(WrapText(c.text, got.x - 5).size());
    // At 23 rows the box can grow no further and its text may have more rows than fit, so the
    // check applies only below that.
    if (got.y < 23) {
      EXPECT_LE(rows, got.y - 5) << c.name;
    }
  }
  // A box given larger bounds keeps them for a text that fits.
  EXPECT_EQ(MessageBoxSize("Disk full.", {60, 11}, {80, 23}), (Point{60, 11}));
}

// The text wraps to five rows, which makes the box 5 + 5 = 10 high. Its top is screen row 1 + (23
// - 10) / 2 = 7, rounded down.
TEST(MessageBoxTest, ALongTextIsShownWholeInALargerCentredBox) {
  BoxRun run(
      "Error # 216 (Invalid size)\nIncorrect key length returned by user defined key "
      "maker.\nExpected Length= 5, Returned Length= 7",
      kMfError | kMfOKButton);
  // 40 x 10 on the 80 x 23 desktop: columns 20..59, screen rows 7..16.
  EXPECT_EQ(run.S().Text(20, 7, 1), "\u2554");
  EXPECT_EQ(run.S().Text(59, 16, 1), "\u255D");
  EXPECT_EQ(run.S().Text(23, 9, 35), "    Error # 216 (Invalid size)     ");
  EXPECT_EQ(run.S().Text(23, 10, 35), " Incorrect key length returned by  ");
  EXPECT_EQ(run.S().Text(23, 11, 35), "      user defined key maker.      ");
  EXPECT_EQ(run.S().Text(23, 12, 35), "   Expected Length= 5, Returned    ");
  EXPECT_EQ(run.S().Text(23, 13, 35), "             Length= 7             ");
  // The button row follows directly on the last text row, 13: the extra height went to the text.
  EXPECT_EQ(run.S().Text(35, 14, 10), "   OK    \u2584");
  run.S().Press("Enter");
  EXPECT_EQ(run.Result(), CmdOK);
}

// A text the whole desktop cannot hold scrolls inside the box, which takes
// the desktop's height (23 rows from screen row 1; 64 columns from column 8
// for its longest line): text rows 3..20, an arrow in column 70, beside the
// frame, while more lies that way.
TEST(MessageBoxTest, ATextLongerThanTheDesktopScrolls) {
  std::string text;
  // With the last line this makes 41 rows, of which 18 show at a time. The longest lines have 59
  // characters, hence a box of 59 + 5 = 64 columns.
  for (int i = 1; i <= 40; ++i)
    text += "Recipe " + std::to_string(i) + " of the import names a category that is not known.\n";
  text += "The end.";
  BoxRun run(text, kMfWarning | kMfOKButton);
  EXPECT_EQ(run.S().Text(8, 1, 1), "\u2554");
  EXPECT_EQ(run.S().Text(71, 23, 1), "\u255D");
  EXPECT_NE(run.S().Row(3).find("Recipe 1 of the import"), std::string::npos) << run.S().Screen();
  // At the top there is nothing above, so only the down arrow shows. One Down hides the first row
  // and brings up the other arrow.
  EXPECT_EQ(run.S().Text(70, 3, 1), " ");
  EXPECT_EQ(run.S().Text(70, 20, 1), "\u2193");
  run.S().Press("Down");
  EXPECT_NE(run.S().Row(3).find("Recipe 2 of the import"), std::string::npos) << run.S().Screen();
  EXPECT_EQ(run.S().Text(70, 3, 1), "\u2191");
  run.S().Press("End");
  EXPECT_NE(run.S().Row(20).find("The end."), std::string::npos) << run.S().Screen();
  EXPECT_EQ(run.S().Text(70, 20, 1), " ");
  run.S().Press("Down");  // past the end: nothing moves
  EXPECT_NE(run.S().Row(20).find("The end."), std::string::npos) << run.S().Screen();
  run.S().Press("Home");
  EXPECT_NE(run.S().Row(3).find("Recipe 1 of the import"), std::string::npos) << run.S().Screen();
  // One wheel step moves three rows, from Recipe 1 to Recipe 4.
  run.S().Wheel(40, 10, 1);
  EXPECT_NE(run.S().Row(3).find("Recipe 4 of the import"), std::string::npos) << run.S().Screen();
  // The scrolling keys and the wheel must not answer the box, while Enter afterwards still presses
  // OK.
  EXPECT_FALSE(run.Ended());
  run.S().Press("Enter");
  EXPECT_EQ(run.Result(), CmdOK);
}

TEST(MessageBoxTest, WithoutAProgramTheAnswerIsCancel) {
  // Belongs to no running application, so there is no event loop to wait in. The call has to
  // return at once, with Cancel even though the flags offer only OK.
  StaticText orphan(Rect{0, 0, 5, 1}, "x");
  EXPECT_EQ(MessageBox(orphan, "nobody to ask", kMfError | kMfOKButton), CmdCancel);
}

// ---- The device error prompt ------------------------------------------------

class PromptRun {
 public:
  PromptRun()
      : script_(test::Make<test::SampleApp>(), {80, 25}, [this](Program& p) {
          answer_ = DevicePrompt(p, "Printer not ready.");
          answered_ = true;
        }) {}
  test::Script& S() { return script_; }
  bool Answered() const { return answered_; }
  DeviceAnswer Answer() const { return answer_; }

 private:
  // The preset equals a real answer, so a test expecting Cancel must check Answered() as well.
  DeviceAnswer answer_ = DeviceAnswer::Cancel;
  bool answered_ = false;
  // Last for the same reason as in BoxRun: the script's lambda writes the two fields above.
  test::Script script_;
};

TEST(DevicePromptTest, AsksOnTheBottomLineAndGivesItBack) {
  PromptRun run;
  EXPECT_EQ(run.S().Row(24).substr(0, 37), " Printer not ready.  Retry  Cancel   ");
  // The question fills columns 1 to 18 and two blanks follow, so column 21 is the R of Retry.
  EXPECT_EQ(run.S().Attr(21, 24), 0x74);  // hot letters as on the status line
  // Keys that are no answer, status-line keys included, do nothing.
  run.S().Press({"x", "F3", "Tab"});
  EXPECT_FALSE(run.Answered());
  // The prompt must swallow the keys it does not use: F3 reaching the status line could otherwise
  // send the application a command.
  EXPECT_TRUE(run.S().As<test::SampleApp>().received.empty());
  run.S().Press("r");
  EXPECT_TRUE(run.Answered());
  EXPECT_EQ(run.Answer(), DeviceAnswer::Retry);
  // Once answered, the prompt has to leave the line to the status line again.
  EXPECT_EQ(run.S().Row(24).substr(0, 9), " F1 Help ");
}

TEST(DevicePromptTest, AnswersByKeyAndMouse) {
  struct Case {
    const char* name;
    std::function<void(test::Script&)> act;
    DeviceAnswer answer;
  };
  // Retry covers columns 21 to 25 and Cancel columns 28 to 33 of the bottom row, so the clicks at
  // 23 and 30 land inside them.
  const Case cases[] = {
      {"Enter", [](test::Script& s) { s.Press("Enter"); }, DeviceAnswer::Retry},
      {"R", [](test::Script& s) { s.Press("R"); }, DeviceAnswer::Retry},
      {"Esc", [](test::Script& s) { s.Press("Esc"); }, DeviceAnswer::Cancel},
      {"Alt+C", [](test::Script& s) { s.Press("Alt+C"); }, DeviceAnswer::Cancel},
      {"click on Retry", [](test::Script& s) { s.Click(23, 24); }, DeviceAnswer::Retry},
      {"click on Cancel", [](test::Script& s) { s.Click(30, 24); }, DeviceAnswer::Cancel},
  };
  for (const Case& c : cases) {
    PromptRun run;
    // Shows that the prompt is still waiting, so the answer checked below can only come from the
    // case's own action.
    run.S().Click(5, 24);  // on the question: no answer
    EXPECT_FALSE(run.Answered()) << c.name;
    c.act(run.S());
    EXPECT_TRUE(run.Answered()) << c.name;
    EXPECT_EQ(run.Answer(), c.answer) << c.name;
  }
}

}  // namespace
}  // namespace ui
