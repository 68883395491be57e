#pragma once
// DrawBuffer: one line of cells assembled before a view writes it with
// View::WriteLine. Attributes here are PC attribute bytes (already mapped with
// View::MapColor/GetColor). Writes past the end are dropped.

#include <array>
#include <cstdint>
#include <string_view>

#include "ui/screen/screen_buffer.h"

namespace ui {

class DrawBuffer {
 public:
  static constexpr int kMaxWidth = 512;

  // Fills `count` cells from `indent` with `ch` and `attr`; a `ch` of 0 keeps
  // the characters and an `attr` of 0 keeps the attributes.
  void MoveChar(int indent, uint8_t ch, uint8_t attr, int count);
  // Copies `text` (CP 437) from `indent`; an `attr` of 0 keeps the attributes.
  // Returns the number of cells written.
  int MoveStr(int indent, std::string_view text, uint8_t attr);
  // Like MoveStr, but `~` switches between the low byte of `attrs` (normal)
  // and the high byte (highlight) and is not shown: "~F~ile".
  int MoveCStr(int indent, std::string_view text, uint16_t attrs);
  void MoveBuf(int indent, const Cell* cells, int count);
  void PutAttribute(int indent, uint8_t attr);
  void PutChar(int indent, uint8_t ch);

  const Cell* Data() const { return cells_.data(); }
  Cell& operator[](int i) { return cells_[static_cast<size_t>(i)]; }
  const Cell& operator[](int i) const { return cells_[static_cast<size_t>(i)]; }

 private:
  std::array<Cell, kMaxWidth> cells_{};
};

// Number of cells a `~`-marked text takes on screen.
int CStrLen(std::string_view text);

}  // namespace ui
