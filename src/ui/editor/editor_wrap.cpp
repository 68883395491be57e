#include "ui/editor/editor_wrap.h"

#include <algorithm>

namespace ui {
namespace {

bool IsBlank(uint8_t ch) {
  return ch == ' ' || ch == '\t';
}

int Advance(uint8_t ch, int col) {
  return ch == '\t' ? (col / kTabSize + 1) * kTabSize : col + 1;
}

}  // namespace

std::vector<size_t> RowStarts(const EditorModel& m, size_t lineStart, int width) {
  std::vector<size_t> rows;
  FillRowStarts(m, lineStart, width, rows);
  return rows;
}

size_t FillRowStarts(const EditorModel& m, size_t lineStart, int width, std::vector<size_t>& rows) {
  width = std::max(1, width);
  rows.assign(1, lineStart);
  const size_t length = m.Length();
  size_t rowStart = lineStart;
  size_t afterBlank = lineStart;  // just after the row's last blank; rowStart when none
  int col = 0;
  size_t i = lineStart;
  for (; i < length; ++i) {
    const uint8_t ch = m.CharAt(i);
    if (ch == kCr) break;
    if (IsBlank(ch)) {
      // Blanks may hang past the width: the cut comes after them.
      col = Advance(ch, col);
      afterBlank = i + 1;
      continue;
    }
    int next = Advance(ch, col);
    while (next > width && i > rowStart) {
      // Cut after the last blank of the row, or within a word too long for
      // it (then a second turn cuts right here).
      rowStart = afterBlank > rowStart ? afterBlank : i;
      rows.push_back(rowStart);
      afterBlank = rowStart;
      col = 0;
      for (size_t j = rowStart; j < i; ++j) col = Advance(m.CharAt(j), col);
      next = Advance(ch, col);
    }
    col = next;
  }
  return i;
}

size_t AfterLineEnd(const EditorModel& m, size_t lineEnd) {
  const size_t length = m.Length();
  if (lineEnd < length) ++lineEnd;
  if (lineEnd < length && m.CharAt(lineEnd) == kLf) ++lineEnd;
  return lineEnd;
}

size_t RowOf(const std::vector<size_t>& rows, size_t pos) {
  auto after = std::upper_bound(rows.begin(), rows.end(), pos);
  return after == rows.begin() ? 0 : static_cast<size_t>(after - rows.begin()) - 1;
}

size_t RowEnd(const EditorModel& m, const std::vector<size_t>& rows, size_t row) {
  if (row + 1 < rows.size()) return rows[row + 1] - 1;
  return m.LineEnd(rows.front());
}

int RowColumn(const EditorModel& m, size_t rowStart, size_t pos) {
  int col = 0;
  for (size_t i = rowStart; i < pos; ++i) col = Advance(m.CharAt(i), col);
  return col;
}

size_t RowPosAtColumn(const EditorModel& m, size_t rowStart, size_t rowEnd, int column) {
  int col = 0;
  size_t i = rowStart;
  while (i < rowEnd) {
    int next = Advance(m.CharAt(i), col);
    if (next > column) break;
    col = next;
    ++i;
  }
  return i;
}

}  // namespace ui
