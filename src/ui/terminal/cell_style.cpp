#include "ui/terminal/cell_style.h"

namespace ui {
namespace {

constexpr std::array<short, 8> kPcToAnsi{0, 4, 2, 6, 1, 5, 3, 7};
constexpr short kAnsiWhite = 7;
constexpr short kAnsiBlack = 0;

}  // namespace

CellStyles::CellStyles(int colors, int pairs, InitPair initPair)
    : colors_(colors), pairs_(pairs), initPair_(std::move(initPair)) {}

short CellStyles::AnsiColor(int pcColor) {
  return static_cast<short>(kPcToAnsi[pcColor & 7] + ((pcColor & 8) ? 8 : 0));
}

CellStyle CellStyles::For(uint8_t pcAttr) {
  auto& slot = cache_[pcAttr];
  if (!slot) slot = Compute(pcAttr);
  return *slot;
}

CellStyle CellStyles::Compute(uint8_t pcAttr) {
  int fg = pcAttr & 0x0F;
  int bg = (pcAttr >> 4) & 0x07;
  CellStyle style;
  if (pcAttr & 0x80) style.flags |= kStyleBlink;
  if (colors_ < 8) {
    // A monochrome adapter: dark on light is reverse video, foreground 1 is
    // underlined, the intensity bit is bold.
    if (bg > (fg & 7))
      style.flags |= kStyleReverse;
    else if ((fg & 7) == 1)
      style.flags |= kStyleUnderline;
    if (fg & 8) style.flags |= kStyleBold;
    return style;
  }
  short ansiFg;
  if (colors_ >= 16) {
    ansiFg = AnsiColor(fg);
  } else {
    ansiFg = kPcToAnsi[fg & 7];
    if (fg & 8) style.flags |= kStyleBold;
  }
  style.pair = PairFor(ansiFg, kPcToAnsi[bg]);
  return style;
}

short CellStyles::PairFor(short fg, short bg) {
  if (fg == kAnsiWhite && bg == kAnsiBlack) return 0;
  size_t key = static_cast<size_t>(fg) * 16 + static_cast<size_t>(bg);
  if (pairKnown_[key]) return pairOf_[key];
  pairKnown_[key] = true;
  // When the terminal runs out of pairs the cell falls back to the default
  // pair: readable, if not in its colour.
  if (nextPair_ < pairs_ && initPair_(nextPair_, fg, bg)) pairOf_[key] = nextPair_++;
  return pairOf_[key];
}

}  // namespace ui
