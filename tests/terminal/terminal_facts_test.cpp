/*
 * Tests the decisions drawn from a terminal's name, description, size and environment values. Each
 * test passes its inputs as plain arguments, with nullptr for an unset variable, so the tests
 * themselves set no variable and open no terminal.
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
  // The fallback of 25 comes back for unset, empty, negative, padded or suffixed text, and for
  // numbers above 10000: 10001 is not cut down to the limit.
  for (const Case& c : cases)
    EXPECT_EQ(EscDelayFrom(c.value, 25), c.want) << (c.value ? c.value : "unset");
}

TEST(TerminalFacts, NoColorAsksForMonochromeWithAnyValueButTheEmptyOne) {
  EXPECT_FALSE(NoColorAsked(nullptr));
  EXPECT_FALSE(NoColorAsked(""));
  EXPECT_TRUE(NoColorAsked("1"));
  EXPECT_TRUE(NoColorAsked("0"));
}

TEST(TerminalFacts, AbsurdLinesOrColumnsLeaveTheSizeToTheTerminal) {
  struct Case {
    const char* lines;
    const char* columns;
    bool usable;
  } cases[] = {{nullptr, nullptr, true},    {"", "", true},
               {"25", "80", true},          {"1000", "1", true},
               {nullptr, "100000", false},  {"1001", nullptr, false},
               {"0", nullptr, false},       {nullptr, "-80", false},
               {"25x", "80", false},        {"30", " 80", false},
               {"99999999999", "80", false}};
  // Unset and empty values are usable. One bad value spoils the pair: 30 lines would do, but not
  // beside columns of " 80" with its blank.
  for (const Case& c : cases)
    EXPECT_EQ(SizeVariablesUsable(c.lines, c.columns), c.usable)
        << "LINES=" << (c.lines ? c.lines : "unset")
        << " COLUMNS=" << (c.columns ? c.columns : "unset");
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
  EXPECT_EQ(wide[0].row, 11);
  EXPECT_EQ(wide[0].column, (79 - 56) / 2);

  auto narrow = SmallTerminalNotice(20, 5);
  std::vector<std::string> lines;
  for (const auto& line : narrow) lines.push_back(line.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"ZYMO needs a", "terminal of at least",
                                             "80 x 25 (now 20 x", "5)."}));
  // Four lines in five rows start at row (5 - 4) / 2 = 0; the first line's 12 characters start at
  // column (20 - 12) / 2 = 4.
  EXPECT_EQ(narrow[0].row, 0);
  EXPECT_EQ(narrow[0].column, 4);

  auto tiny = SmallTerminalNotice(4, 2);
  ASSERT_EQ(tiny.size(), 2u) << "no more lines than the terminal has";
  EXPECT_EQ(tiny[0].text, "ZYMO");
}

}  // namespace
}  // namespace ui
