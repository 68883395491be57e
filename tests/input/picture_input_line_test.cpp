#include "input/picture_input_line.h"

#include <gtest/gtest.h>

#include <string>

#include "input_dialog.h"

namespace input {
namespace {

using test::InputDialog;
using test::kLineX;

constexpr base::ClockReading kToday{2026, 12, 20, 0};

TEST(PictureInputLineScript, TypingFillsAndFiltersThroughThePicture) {
  InputDialog d(kToday);
  d.S().Type("1.050");
  EXPECT_EQ(d.gravity->Text(), "1.050");
  EXPECT_EQ(d.S().Text(kLineX + 1, InputDialog::Row(test::kGravityRow), 5), "1.050");
  // The sixth character finds the line full: ignored, without a beep.
  d.S().Type("5");
  EXPECT_EQ(d.gravity->Text(), "1.050");
  EXPECT_EQ(d.Beeps(), 0);

  // A blank becomes the fixed character due; the date's slashes come by
  // themselves and the cursor stands after them.
  d.S().Press("Tab");
  d.S().Type("12");
  EXPECT_EQ(d.date->Text(), "12/");
  EXPECT_EQ(d.S().CursorPos().x, kLineX + 1 + 3);
  d.S().Type("3120");
  EXPECT_EQ(d.date->Text(), "12/31/20");
}

TEST(PictureInputLineScript, SpaceFill) {
  InputDialog d(kToday);
  d.S().Type(" ");
  EXPECT_EQ(d.gravity->Text(), "1");
  d.S().Type(" ");
  EXPECT_EQ(d.gravity->Text(), "1.");
  // In the name a blank stays a blank.
  d.S().Press({"Tab", "Tab", "Tab"});
  d.S().Type("  Old Ale");
  EXPECT_EQ(d.name->Text(), "  Old Ale");
  EXPECT_EQ(d.Beeps(), 0);
}

TEST(PictureInputLineScript, RefusedKeyBeepsAndLeavesTheText) {
  InputDialog d(kToday);
  d.S().Type("0.");
  EXPECT_EQ(d.gravity->Text(), "0");
  EXPECT_EQ(d.Beeps(), 1);
  d.S().Press("Tab");
  d.S().Type("12/");
  EXPECT_EQ(d.date->Text(), "12/");
  EXPECT_EQ(d.Beeps(), 2);
  d.S().Type("n");
  EXPECT_EQ(d.date->Text(), "12/");
  EXPECT_EQ(d.Beeps(), 3);
}

TEST(PictureInputLineScript, EditingKeysAreTheInputLinesOwn) {
  InputDialog d(kToday);
  d.S().Type("1.05");
  // Inserting in the middle: the text is matched again and the cursor goes to
  // its end.
  d.S().Press({"Home", "Right", "Right"});
  d.S().Type("1");
  EXPECT_EQ(d.gravity->Text(), "1.105");
  EXPECT_EQ(d.gravity->Edit().CurPos(), 5);
  // Overwrite replaces the character after the cursor.
  d.S().Press({"Insert", "Home", "Right", "Right"});
  d.S().Type("0");
  EXPECT_EQ(d.gravity->Text(), "1.005");
  // Backspace is not filtered: it may leave a text the picture would not build.
  d.S().Press({"Home", "Delete"});
  EXPECT_EQ(d.gravity->Text(), ".005");
}

TEST(PictureInputLineScript, SelectionIsReplaced) {
  InputDialog d(kToday);
  d.S().Press("Tab");
  d.S().Type("12312026");
  EXPECT_EQ(d.date->Text(), "12/31/2026");
  // Coming back into the line selects its text; the next digit replaces it.
  d.S().Press({"Tab", "Shift+Tab"});
  EXPECT_TRUE(d.date->Edit().HasSelection());
  d.S().Type("0");
  EXPECT_EQ(d.date->Text(), "0");
  EXPECT_EQ(d.date->Edit().CurPos(), 1);
}

TEST(PictureInputLineScript, ValidityRefusalShowsThePictureAndSelectsTheLine) {
  InputDialog d(kToday);
  d.S().Press("Tab");
  d.S().Type("123120");
  d.S().Press("Tab");
  d.S().Type("N");
  d.S().Press({"Tab", "Tab"});  // on to OK
  EXPECT_NE(d.Focused(), d.date);
  d.S().Press("Enter");
  EXPECT_TRUE(d.Shows("Error in Formatted Input Line"));
  EXPECT_TRUE(d.Shows("##/##/####,N/A"));
  EXPECT_TRUE(d.Shows("(Using Paradox Picture Format)"));
  d.S().Press("Enter");
  EXPECT_FALSE(d.Shows("Error in Formatted Input Line"));
  EXPECT_FALSE(d.ended);
  EXPECT_EQ(d.Focused(), d.date);
  // The cursor waits where matching stopped; the year can be finished.
  EXPECT_EQ(d.date->Edit().CurPos(), 8);
  d.S().Type("26");
  EXPECT_EQ(d.date->Text(), "12/31/2026");
  d.S().Press("Enter");
  EXPECT_TRUE(d.ended);
  EXPECT_EQ(d.result, ui::CmdOK);
}

TEST(PictureInputLineScript, CancelIsNotValidated) {
  InputDialog d(kToday);
  d.S().Press("Tab");
  d.S().Type("12");
  d.S().Press("Esc");
  EXPECT_TRUE(d.ended);
  EXPECT_EQ(d.result, ui::CmdCancel);
  EXPECT_FALSE(d.Shows("Error in Formatted Input Line"));
}

TEST(PictureErrorText, PictureStandsBetweenTwentyTwoBlanks) {
  EXPECT_EQ(PictureErrorText("[{#, }][#]"), "Error in Formatted Input Line" + std::string(22, ' ') +
                                                "[{#, }][#]" + std::string(22, ' ') +
                                                "(Using Paradox Picture Format)");
}

TEST(PictureInputLine, PictureIsCutToItsLongestLength) {
  PictureInputLine line(ui::Rect{0, 0, 10, 1}, 5, std::string(300, '#'));
  EXPECT_EQ(line.Picture(), std::string(kMaxPictureLength, '#'));
}

}  // namespace
}  // namespace input
