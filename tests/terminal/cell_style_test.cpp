/*
 * These tests feed PC text attributes (background in the high half, foreground in the low half) to
 * CellStyles and check the colour pair and style flags that come back. A callback stands in for
 * the terminal's pair setup, so no real terminal is needed. The colour and pair counts given to
 * the constructor choose the behaviour under test.
 */
#include "ui/terminal/cell_style.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

namespace ui {
namespace {

struct PairLog {
  std::map<short, std::pair<short, short>> pairs;
  // The callback keeps a pointer to this log, so the log must outlive the CellStyles that holds
  // it. Setting a pair again overwrites its entry, so the map's size counts distinct pair numbers.
  CellStyles::InitPair Init() {
    return [this](short pair, short fg, short bg) {
      pairs[pair] = {fg, bg};
      return true;
    };
  }
};

TEST(CellStyleTest, PcColoursGoOntoAnsiOrder) {
  // PC: 0 black 1 blue 2 green 3 cyan 4 red 5 magenta 6 brown 7 grey, +8 bright.
  const std::vector<short> expected{0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  // The two orders differ by swapping bits 0 and 2: PC 6 (110) becomes 3 (011), while the bright
  // bit 8 stays.
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(CellStyles::AnsiColor(pc), expected[pc]) << pc;
}

TEST(CellStyleTest, SixteenColourTerminalUsesBrightColoursAndAllocatesPairsOnce) {
  PairLog log;
  CellStyles styles(256, 256, log.Init());
  EXPECT_EQ(styles.Kind(), ScreenKind::Color);
  // 0x1E is foreground 14 on background 1, which in ANSI order is 11 on 4.
  CellStyle yellowOnBlue = styles.For(0x1E);
  EXPECT_EQ(yellowOnBlue.flags, kStyleNormal);
  ASSERT_NE(yellowOnBlue.pair, 0);
  EXPECT_EQ(log.pairs[yellowOnBlue.pair], (std::pair<short, short>{11, 4}));
  EXPECT_EQ(styles.For(0x1E), yellowOnBlue);
  EXPECT_EQ(styles.For(0x07).pair, 0);  // grey on black is the default pair
  // 0x9E is 0x1E with bit 7 set: it blinks but needs no pair of its own.
  EXPECT_EQ(styles.For(0x9E).flags, kStyleBlink);
  EXPECT_EQ(styles.For(0x9E).pair, yellowOnBlue.pair);
  EXPECT_EQ(log.pairs.size(), 1u);
}

TEST(CellStyleTest, EightColourTerminalShowsBrightForegroundAsBold) {
  PairLog log;
  CellStyles styles(8, 64, log.Init());
  // 0x4F is foreground 15 on background 4: bold stands for the bright bit, leaving 7 on 1.
  CellStyle whiteOnRed = styles.For(0x4F);
  EXPECT_EQ(whiteOnRed.flags, kStyleBold);
  EXPECT_EQ(log.pairs[whiteOnRed.pair], (std::pair<short, short>{7, 1}));
  EXPECT_EQ(styles.For(0x0F), (CellStyle{kStyleBold, 0}));
  // All 64 combinations fit into 63 pairs plus the default one.
  for (int a = 0; a < 128; ++a) styles.For(static_cast<uint8_t>(a));
  EXPECT_EQ(log.pairs.size(), 63u);
  for (int a = 0; a < 128; ++a) {
    if (a != 0x07 && a != 0x0F) {
      EXPECT_NE(styles.For(static_cast<uint8_t>(a)).pair, 0) << a;
    }
  }
}

TEST(CellStyleTest, RunningOutOfPairsFallsBackToTheDefaultPair) {
  // Pair 0 counts among the three, so just 1 and 2 can be handed out.
  CellStyles styles(16, 3, [](short, short, short) { return true; });
  EXPECT_EQ(styles.For(0x1F).pair, 1);
  EXPECT_EQ(styles.For(0x2F).pair, 2);
  EXPECT_EQ(styles.For(0x3F).pair, 0);
  CellStyles refusing(16, 256, [](short, short, short) { return false; });
  EXPECT_EQ(refusing.For(0x1F).pair, 0);
}

TEST(CellStyleTest, MonochromeTerminalDrawsLikeAMonochromeAdapter) {
  CellStyles styles(0, 0, [](short, short, short) { return false; });
  EXPECT_EQ(styles.Kind(), ScreenKind::Monochrome);
  const std::vector<std::tuple<uint8_t, uint8_t>> cases{
      {0x07, kStyleNormal},
      {0x0F, kStyleBold},
      {0x70, kStyleReverse},
      {0x01, kStyleUnderline},
      {0x09, kStyleUnderline | kStyleBold},
      {0x78, kStyleReverse | kStyleBold},
      {0x87, kStyleBlink},
  };
  for (auto [attr, expected] : cases) {
    EXPECT_EQ(styles.For(attr).flags, expected) << int(attr);
    EXPECT_EQ(styles.For(attr).pair, 0);
  }
}

}  // namespace
}  // namespace ui
