/*
 * Fills and patches one row of cells, clipping each write to columns 0 to kMaxWidth - 1. A
 * negative indent drops the columns left of 0 and leaves the rest in place. Text bytes are stored
 * as they come, one per cell.
 */
#include "ui/screen/draw_buffer.h"

namespace ui {

void DrawBuffer::MoveChar(int indent, uint8_t ch, uint8_t attr, int count) {
  for (int i = indent; i < indent + count && i < kMaxWidth; ++i) {
    if (i < 0) continue;
    if (ch != 0) cells_[static_cast<size_t>(i)].ch = ch;
    if (attr != 0) cells_[static_cast<size_t>(i)].attr = attr;
  }
}

// The result counts columns passed, clipped ones on the left included: "abc" at indent -2 stores
// only 'c', in column 0, and returns 3.
int DrawBuffer::MoveStr(int indent, std::string_view text, uint8_t attr) {
  int i = indent;
  for (char c : text) {
    if (i >= kMaxWidth) break;
    if (i >= 0) {
      cells_[static_cast<size_t>(i)].ch = static_cast<uint8_t>(c);
      if (attr != 0) cells_[static_cast<size_t>(i)].attr = attr;
    }
    ++i;
  }
  return i - indent;
}

int DrawBuffer::MoveCStr(int indent, std::string_view text, uint16_t attrs) {
  bool high = false;
  int i = indent;
  for (char c : text) {
    if (c == '~') {
      high = !high;
      continue;
    }
    if (i >= kMaxWidth) break;
    if (i >= 0) {
      Cell& cell = cells_[static_cast<size_t>(i)];
      cell.ch = static_cast<uint8_t>(c);
      // With attrs 0x1F07, "~F~ile" gives F 0x1F and "ile" 0x07; a zero half leaves the cell's
      // attribute alone.
      uint8_t attr = high ? static_cast<uint8_t>(attrs >> 8) : static_cast<uint8_t>(attrs & 0xFF);
      if (attr != 0) cell.attr = attr;
    }
    ++i;
  }
  return i - indent;
}

void DrawBuffer::MoveBuf(int indent, const Cell* cells, int count) {
  for (int k = 0; k < count; ++k) {
    int i = indent + k;
    if (i >= kMaxWidth) break;
    if (i >= 0) cells_[static_cast<size_t>(i)] = cells[k];
  }
}

void DrawBuffer::PutAttribute(int indent, uint8_t attr) {
  if (indent >= 0 && indent < kMaxWidth) cells_[static_cast<size_t>(indent)].attr = attr;
}

void DrawBuffer::PutChar(int indent, uint8_t ch) {
  if (indent >= 0 && indent < kMaxWidth) cells_[static_cast<size_t>(indent)].ch = ch;
}

// Not clipped, unlike MoveCStr's result: "~F~ile" gives 4.
int CStrLen(std::string_view text) {
  int n = 0;
  for (char c : text)
    if (c != '~') ++n;
  return n;
}

}  // namespace ui
