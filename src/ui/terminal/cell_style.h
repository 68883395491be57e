#pragma once
// How a PC attribute byte looks on the terminal at hand. The 16 PC colours go
// onto the terminal's 16 ANSI colours (the two orders differ: PC blue is 1,
// ANSI blue is 4); a terminal with only 8 colours shows a bright foreground
// as bold; a terminal without colours gets bold, underline and reverse from
// the attribute the way a monochrome PC adapter draws it. Colour pairs are
// allocated on first use, through the callback, so the mapping can be tested
// without a terminal. (No curses header here: its macros would reach every
// file that includes the backend.)

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "ui/screen/backend.h"

namespace ui {

enum StyleFlag : uint8_t {
  kStyleNormal = 0,
  kStyleBold = 1,
  kStyleUnderline = 2,
  kStyleReverse = 4,
  kStyleBlink = 8,
};

struct CellStyle {
  uint8_t flags = kStyleNormal;  // StyleFlag bits
  short pair = 0;
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

class CellStyles {
 public:
  // Asks the terminal for colour pair `pair` = (fg, bg) in ANSI numbers;
  // false when it cannot have it.
  using InitPair = std::function<bool(short pair, short fg, short bg)>;

  // `colors` and `pairs` as the terminal reports them (0 without colours).
  // Pair 0 must already show ANSI white on black.
  CellStyles(int colors, int pairs, InitPair initPair);

  ScreenKind Kind() const { return colors_ >= 8 ? ScreenKind::Color : ScreenKind::Monochrome; }
  CellStyle For(uint8_t pcAttr);

  // The ANSI number of PC colour 0-15.
  static short AnsiColor(int pcColor);

 private:
  CellStyle Compute(uint8_t pcAttr);
  short PairFor(short fg, short bg);

  int colors_;
  int pairs_;
  InitPair initPair_;
  short nextPair_ = 1;
  std::array<short, 256> pairOf_{};  // fg * 16 + bg -> pair, 0 = not yet (or the default pair)
  std::array<bool, 256> pairKnown_{};
  std::array<std::optional<CellStyle>, 256> cache_{};
};

}  // namespace ui
