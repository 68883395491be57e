/*
 * Calls the terminal helpers directly with plain values and checks the answers, so it opens no
 * terminal and its tests share no state and need no order.
 */
#include "ui/terminal/terminal_facts.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(TerminalFacts, EscDelayFromTheEnvironment) {
  struct Case {
    const char* value;
    int want;
  } cases[] = {{nullptr, 25}, {"", 25},   {"0", 0},     {"100", 100}, {"10000", 10000},
               {"10001", 25}, {"-5", 25}, {"50ms", 25}, {" 50", 25},  {"99999999999", 25}};
  // Only a plain number from 0 to 10000 counts; a sign, a unit, a leading space or an overflow
  // gives the fallback of 25.
  for (const Case& c : cases)
    EXPECT_EQ(EscDelayFrom(c.value, 25), c.want) << (c.value ? c.value : "unset");
}

TEST(TerminalFacts, MouseWhereTheDescriptionNamesOneOrTheTerminalIsAnXterm) {
  EXPECT_TRUE(TerminalHasMouse("tmux-256color", "\x1b[M"));
  EXPECT_TRUE(TerminalHasMouse("xterm-mono", ""));
  EXPECT_FALSE(TerminalHasMouse("vt220", ""));
  EXPECT_FALSE(TerminalHasMouse("linux", ""));
}

TEST(TerminalFacts, LineDrawingStandsInForFramesAndGraphics) {
  std::string got;
  for (uint8_t code :
       {0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC, 0xDA, 0xC4, 0xC5, 0xB1, 0xDB, 0x18, 0x1F})
    got += LineDrawingFor(code);
  EXPECT_EQ(got, "lqkxmjlqna0-.");
  EXPECT_EQ(LineDrawingFor('A'), 0);
  EXPECT_EQ(LineDrawingFor(0x82), 0);
}

TEST(TerminalFacts, SmallTerminalNoticeIsCentredAndBrokenBetweenWords) {
  auto wide = SmallTerminalNotice(79, 24);
  ASSERT_EQ(wide.size(), 1u);
  EXPECT_EQ(wide[0].text, "ZYMO needs a terminal of at least 80 x 25 (now 79 x 24).");
  // One line in 24 rows starts at (24 - 1) / 2 = 11.
  EXPECT_EQ(wide[0].row, 11);
  EXPECT_EQ(wide[0].column, (79 - 56) / 2);

  auto narrow = SmallTerminalNotice(20, 5);
  std::vector<std::string> lines;
  for (const auto& line : narrow) lines.push_back(line.text);
  // The second line fills all 20 columns; the third would need 21 with "5)." added, so that wraps.
  EXPECT_EQ(lines, (std::vector<std::string>{"ZYMO needs a", "terminal of at least",
                                             "80 x 25 (now 20 x", "5)."}));
  // Four lines in five rows leave (5 - 4) / 2 = 0.
  EXPECT_EQ(narrow[0].row, 0);
  EXPECT_EQ(narrow[0].column, 4);

  auto tiny = SmallTerminalNotice(4, 2);
  ASSERT_EQ(tiny.size(), 2u) << "no more lines than the terminal has";
  EXPECT_EQ(tiny[0].text, "ZYMO");
}

}  // namespace
}  // namespace ui
