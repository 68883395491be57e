// The calculator window on a bare desktop: drawing, keys, on-screen buttons.
#include "accessories/calculator_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "accessory_test_app.h"
#include "ui/script.h"

namespace accessories {
namespace {

using ui::test::Script;

// The window sits at 5, 3 on the desktop, which starts below the menu bar.
constexpr int kLeft = 5;
constexpr int kTop = 4;
// The display is the third row of the window, after the frame and a blank row.
constexpr int kDisplayRow = kTop + 2;

// Each test gets its own scripted application. Positions passed to the script are screen cells,
// while a window's bounds are relative to the desktop, one row lower.
class CalculatorWindowTest : public ::testing::Test {
 protected:
  // The application takes over the window, so the returned pointer is good just while the window
  // stays open. The refresh puts it on the screen before a test reads cells or clicks.
  CalculatorWindow* Open() {
    auto* w = s.App().InsertWindow(std::make_unique<CalculatorWindow>());
    s.Refresh();
    return static_cast<CalculatorWindow*>(w);
  }
  // Reads the 18 display cells from the screen, so the tests check what was drawn and not just
  // what the engine holds.
  std::string Display() const { return s.Text(kLeft + 3, kDisplayRow, 18); }
  // Clicks the face of button i.
  void ClickButton(int i) { s.Click(kLeft + (i % 4) * 5 + 2 + 1, kTop + (i / 4) * 2 + 4); }

  Script s{ui::test::Make<test::AccessoryTestApp>()};
  test::AccessoryTestApp& App() { return s.As<test::AccessoryTestApp>(); }
};

TEST_F(CalculatorWindowTest, DrawsFrameDisplayAndButtons) {
  CalculatorWindow* w = Open();
  // Bounds are in desktop coordinates: 24 columns by 15 rows with the top at 3, which is screen
  // row 4.
  EXPECT_EQ(w->GetBounds(), ui::Rect(5, 3, 29, 18));
  std::string window;
  for (int y = kTop; y < kTop + 15; ++y) window += s.Text(kLeft, y, 24) + "\n";
  EXPECT_EQ(window,
            "╔═[■]═ Calculator ═════╗\n"
            "║                      ║\n"
            "║                  0   ║\n"
            "║                      ║\n"
            "║  C  ▄ ←  ▄ %  ▄ ±  ▄ ║\n"
            "║  ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ║\n"
            "║  7  ▄ 8  ▄ 9  ▄ /  ▄ ║\n"
            "║  ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ║\n"
            "║  4  ▄ 5  ▄ 6  ▄ *  ▄ ║\n"
            "║  ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ║\n"
            "║  1  ▄ 2  ▄ 3  ▄ -  ▄ ║\n"
            "║  ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ║\n"
            "║  0  ▄ .  ▄ =  ▄ +  ▄ ║\n"
            "║  ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ║\n"
            "╚══════════════════════╝\n");
  // The display is the window's entry 19: the dialog's input line colour.
  // The application's dialog range starts at entry 32.
  for (int x = kLeft + 3; x < kLeft + 21; ++x) {
    EXPECT_EQ(s.Attr(x, kDisplayRow), s.App().MapColor(32 + ui::kDcInputNormal - 1)) << x;
  }
  // The display has the focus from the start, so typing works without a click.
  EXPECT_TRUE(w->Display()->GetState(ui::kSfFocused));
  EXPECT_EQ(w->Number(), ui::kWnNoNumber);
  EXPECT_EQ(s.App().GetHelpCtx(), kHcCalculatorWindow);
}

TEST_F(CalculatorWindowTest, KeysDriveTheDisplay) {
  Open();
  s.Type("7+5=");
  EXPECT_EQ(Display(), "               12 ");
  // The operator picks up the result 12, so Enter gives 24.
  s.Type("*2");
  s.Press("Enter");
  EXPECT_EQ(Display(), "               24 ");
  // After a result, digits start a new number; 123 does not extend 24.
  s.Type("123");
  s.Press("Backspace");
  EXPECT_EQ(Display(), "               12 ");
  // Esc rubs out like Backspace: 12 becomes 1, then 0.
  s.Press("Esc");
  s.Press("Backspace");
  EXPECT_EQ(Display(), "                0 ");
  // The two UTF-8 bytes must arrive as a single plus-minus key, which negates the 5.
  s.Type("5\xC2\xB1");  // UTF-8 plus-minus
  EXPECT_EQ(Display(), "               -5 ");
  s.Type("1/0=");
  EXPECT_EQ(Display(), "            Error ");
  s.Type("c");
  EXPECT_EQ(Display(), "                0 ");
}

// Esc belongs to the calculator here, so the window must still be current afterwards.
TEST_F(CalculatorWindowTest, EscDoesNotCloseTheWindow) {
  CalculatorWindow* w = Open();
  s.Press("Esc");
  EXPECT_EQ(s.App().GetDesktop()->Current(), w);
}

TEST_F(CalculatorWindowTest, KeysOutsideTheKeyTablePassOn) {
  Open();
  s.Type("12");
  // A plain c clears the display, but with Ctrl or Alt it must pass on and leave the 12 alone. Tab
  // is pressed as well, yet is missing from the list of unhandled keys because the dialog takes
  // it.
  s.Press({"Alt+X", "Ctrl+C", "Alt+C", "x", "Tab"});
  EXPECT_EQ(Display(), "               12 ");
  std::vector<std::string> passed;
  for (const ui::KeyEvent& k : App().unhandledKeys) passed.push_back(ui::KeyName(k));
  EXPECT_EQ(passed, (std::vector<std::string>{"Alt+X", "Ctrl+C", "Alt+C", "x"}))
      << "Tab is the dialog's";
}

TEST_F(CalculatorWindowTest, ButtonsByMouse) {
  CalculatorWindow* w = Open();
  // Buttons count from 0 at C, left to right, four to a row. Button 13 is therefore row 3, column
  // 1, the 2 key, and is clicked at screen cell 13, 14.
  for (int i : {12, 13, 19, 12, 18}) ClickButton(i);  // 1 2 + 1 =
  EXPECT_EQ(Display(), "               13 ");
  for (int i : {4, 17, 5}) ClickButton(i);  // 7 . 8
  ClickButton(3);                           // plus-minus
  EXPECT_EQ(Display(), "             -7.8 ");
  ClickButton(1);  // left arrow rubs out
  EXPECT_EQ(Display(), "              -7. ");
  // A negative number times zero must come out without a sign.
  for (int i : {11, 16, 2}) ClickButton(i);  // * 0 %: no "-0"
  EXPECT_EQ(Display(), "                0 ");
  ClickButton(7);  // /
  // Zero divided by zero is an error too, and the C button clears it.
  ClickButton(16);
  ClickButton(18);
  EXPECT_EQ(Display(), "            Error ");
  ClickButton(0);  // C
  EXPECT_EQ(Display(), "                0 ");
  EXPECT_TRUE(w->Display()->GetState(ui::kSfFocused)) << "buttons never take the focus";
}

// Both windows open at the same place and the newer one gets the keys, so the 7 must not reach the
// first engine.
TEST_F(CalculatorWindowTest, TwoCalculatorsKeepTheirOwnState) {
  CalculatorWindow* first = Open();
  s.Type("42");
  CalculatorWindow* second = Open();
  s.Type("7");
  EXPECT_EQ(first->Display()->Engine().Number(), "42");
  EXPECT_EQ(second->Display()->Engine().Number(), "7");
}

TEST_F(CalculatorWindowTest, FirstClickOnAnInactiveCalculatorPressesTheButton) {
  CalculatorWindow* w = Open();
  // This window starts at column 40, clear of the calculator, which ends before column 29. Being
  // inserted last, it is current, and the calculator's buttons can still be clicked.
  auto* other =
      s.App().InsertWindow(std::make_unique<ui::Window>(ui::Rect{40, 2, 70, 12}, "Other", 1));
  s.Refresh();
  ASSERT_EQ(s.App().GetDesktop()->Current(), other);
  // One click must both make the calculator current and enter the 2.
  ClickButton(13);  // 2
  EXPECT_EQ(s.App().GetDesktop()->Current(), w);
  EXPECT_EQ(Display(), "                2 ");
}

TEST_F(CalculatorWindowTest, ClosesFromItsFrame) {
  Open();
  // Column 3 of the frame is the square between the brackets.
  s.Click(kLeft + 3, kTop);  // close icon
  EXPECT_EQ(s.App().GetDesktop()->Current(), nullptr);
  // The desktop pattern has to show where the frame was, so closing also repaints the area.
  EXPECT_EQ(s.Text(kLeft, kTop, 3), "\u2592\u2592\u2592");
}

}  // namespace
}  // namespace accessories
