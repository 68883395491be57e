#pragma once
// The cell grid every view paints into. Characters are CP 437 codes, attributes
// are PC attribute bytes (foreground in the low nibble, background in bits 4-6,
// bit 7 blink). Only a backend copies the grid to a real device.

#include <cstdint>
#include <vector>

#include "ui/screen/geometry.h"

namespace ui {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

enum class CursorShape : uint8_t { Hidden, Underline, Block };

class ScreenBuffer {
 public:
  ScreenBuffer() = default;
  ScreenBuffer(int width, int height) { Resize(width, height); }

  void Resize(int width, int height) {
    width_ = width;
    height_ = height;
    cells_.assign(static_cast<size_t>(width) * height, Cell{});
  }
  int Width() const { return width_; }
  int Height() const { return height_; }
  Rect Extent() const { return {0, 0, width_, height_}; }

  Cell& At(int x, int y) { return cells_[static_cast<size_t>(y) * width_ + x]; }
  const Cell& At(int x, int y) const { return cells_[static_cast<size_t>(y) * width_ + x]; }

  Point cursor;  // where the text cursor shows, when shape is not Hidden
  CursorShape cursorShape = CursorShape::Hidden;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Cell> cells_;
};

}  // namespace ui
