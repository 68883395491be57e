#pragma once
// What the backend decides from the terminal description and the
// environment, kept apart as plain functions so that each rule can be tested
// without a terminal.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// The smallest terminal the screen is laid out for.
inline constexpr int kMinTerminalWidth = 80;
inline constexpr int kMinTerminalHeight = 25;

// The Esc delay in milliseconds from the value of ESCDELAY: a whole number
// of milliseconds up to 10 seconds, else `fallback`.
int EscDelayFrom(const char* value, int fallback);

// Whether NO_COLOR (its value given, nullptr when unset) asks for the
// monochrome look: any value but the empty one does.
bool NoColorAsked(const char* value);

// Whether LINES and COLUMNS (their values given, nullptr when unset) may
// stand for the terminal's size: each unset, empty, or a whole number of
// cells from 1 to 1000. A larger one (COLUMNS=100000) would make ncurses
// refuse the terminal, so the terminal's own size is asked for instead.
inline constexpr int kMaxSizeFromEnvironment = 1000;
bool SizeVariablesUsable(const char* linesValue, const char* columnsValue);

// Mouse reporting as ncurses itself decides it: where the description names
// the mouse key (kmous), or where the terminal's name says xterm.
bool TerminalHasMouse(std::string_view termName, std::string_view kmous);

// The letter of the terminal's line-drawing set (the VT100 alternate
// characters, as terminfo's acsc names them) that stands in for a CP 437
// graphic where the locale cannot show it; 0 for none. Double and mixed
// lines become single ones, blocks and shades the nearest the set has.
char LineDrawingFor(uint8_t code);

// The lines of the notice a too small terminal shows, each centred in
// `width` and the block centred in `height`: row and text of each. A
// terminal too narrow for the sentence gets it broken between words.
struct NoticeLine {
  int row = 0;
  int column = 0;
  std::string text;
};
std::vector<NoticeLine> SmallTerminalNotice(int width, int height);

}  // namespace ui
