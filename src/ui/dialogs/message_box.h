#pragma once
// Message boxes: a small modal dialog with a title by kind, a text centred
// and word-wrapped, and a chosen set of buttons centred on its bottom row.
// The first button shown is the default one (Enter); Esc gives CmdCancel.
// A text that does not fit the box it is given grows the box (wider, then
// taller, up to the desktop) so that no message is cut; a text longer than
// the whole desktop scrolls inside it (Up, Down, PgUp, PgDn, Home, End and
// the wheel; an arrow beside the text shows that more lies above or below).
//
//   MessageBox(program, "Recipe Name is required.", kMfError | kMfOKButton);
//   MessageBox(view, "Save Log Entry?", kMfInformation | kMfYesNoCancel);
//
// The result is the command of the button pressed: CmdYes 12, CmdNo 13,
// CmdOK 10, CmdCancel 11; CmdCancel too when there is no program to run it.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "ui/core/dialog.h"

namespace ui {

class Program;

enum MessageBoxFlag : uint16_t {
  // Kind: the low byte.
  kMfWarning = 0x0000,
  kMfError = 0x0001,
  kMfInformation = 0x0002,
  kMfConfirmation = 0x0003,
  // Buttons, shown in this order.
  kMfYesButton = 0x0100,
  kMfNoButton = 0x0200,
  kMfOKButton = 0x0400,
  kMfCancelButton = 0x0800,
  kMfYesNoCancel = kMfYesButton | kMfNoButton | kMfCancelButton,
  kMfOKCancel = kMfOKButton | kMfCancelButton,
};

inline constexpr int kMessageBoxWidth = 40;
inline constexpr int kMessageBoxHeight = 9;

// The title of a kind: "Warning", "Error", "Information", "Confirm".
std::string_view MessageBoxTitle(uint16_t flags);

// Where the buttons of a box `boxWidth` x `boxHeight` go: `count` buttons of
// width 10 (narrower when they would not fit inside the frame) and height 2,
// one blank apart, centred on the row above the bottom frame line.
std::vector<Rect> MessageBoxButtonBounds(int boxWidth, int boxHeight, int count);

// The size of a box for `text`: `least` when the text fits in it (its rows
// between the title line and the buttons, every word whole on one row);
// otherwise wide enough for its longest word and, while that leaves the
// text taller than a quarter of its width, wider, never past the width its
// longest line needs; then as tall as its rows. Never larger than `most`.
Point MessageBoxSize(std::string_view text, Point least, Point most);

// Builds the dialog (not run): `bounds` relative to the desktop, or centred
// on the desktop when `centred`.
std::unique_ptr<Dialog> MakeMessageBox(const Rect& bounds, std::string_view text, uint16_t flags,
                                       bool centred);

// A 40 x 9 box centred on the desktop, run modally; larger (MessageBoxSize)
// when the text needs it.
Command MessageBox(Program& program, std::string_view text, uint16_t flags);
// The same through any view of the program's tree.
Command MessageBox(View& anyView, std::string_view text, uint16_t flags);
// A box with the given bounds (relative to the desktop), run modally; when
// the text does not fit in them, a larger box centred on the desktop.
Command MessageBoxRect(Program& program, const Rect& bounds, std::string_view text, uint16_t flags);

}  // namespace ui
