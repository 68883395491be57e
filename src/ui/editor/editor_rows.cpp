// The editor with soft word wrap: the view walks rows (editor_wrap.h) rather
// than lines. Every walk starts at the top row or at the cursor and goes at
// most a screen's height, so a keystroke costs the same in a long text.
#include <algorithm>

#include "ui/editor/editor.h"
#include "ui/editor/editor_wrap.h"
#include "ui/screen/draw_buffer.h"

namespace ui {

// Maps between text positions and wrapped screen rows to draw the text, scroll it, place the
// cursor and handle vertical keys and points. A Row pairs a line number with a row index inside
// that line, and topLine_ with topRow_ is the shared scroll position the view is measured from.
// Row starts are worked out from the model on demand at the current width, so nothing here caches
// a layout. StepRows walks by a number of rows, RowsFromTop measures a distance, and
// TrackCursorRows uses both to bring the cursor's row into view.
std::vector<size_t> Editor::RowsOf(size_t lineStart) const {
  return RowStarts(*model_, lineStart, Size().x);
}

Editor::Row Editor::CursorRow() const {
  const size_t cursor = model_->CursorPos();
  return {model_->CursorLine(), RowOf(RowsOf(model_->LineStart(cursor)), cursor)};
}

// Returns -1 for a target above the top row, and at most limit + 1 for one far below, so the walk
// can stop early. With topRow_ 1 in a top line of 3 rows, row 0 of the next line is 3 - 1 = 2 rows
// down.
long Editor::RowsFromTop(Row target, long limit) const {
  if (target.line < topLine_ || (target.line == topLine_ && target.row < topRow_)) return -1;
  long count = 0;
  size_t pos = model_->LineStartOf(topLine_);
  size_t row = topRow_;
  std::vector<size_t> rows;
  for (size_t line = topLine_; line < target.line; ++line) {
    const size_t end = FillRowStarts(*model_, pos, Size().x, rows);
    count += static_cast<long>(rows.size() - row);
    if (count > limit) return limit + 1;
    row = 0;
    pos = AfterLineEnd(*model_, end);
  }
  // On the top line itself row is still topRow_, so the rows scrolled off are subtracted; on a
  // later line it is 0.
  count += static_cast<long>(target.row - row);
  return std::min(count, limit + 1);
}

// Stops at the first or last row of the text when count reaches past it, so callers need not check
// the range. Stepping -1 from row 0 of a line whose predecessor has 2 rows gives row 1 of that
// predecessor.
Editor::Row Editor::StepRows(Row from, long count) const {
  const EditorModel& m = *model_;
  size_t pos = m.LineStartOf(from.line);
  Row at = from;
  std::vector<size_t> rows;
  // Only a downward walk needs the starting line's layout; going up, a line is laid out when the
  // walk enters it from below.
  size_t end = count > 0 ? FillRowStarts(m, pos, Size().x, rows) : 0;
  for (; count > 0; --count) {
    if (at.row + 1 < rows.size()) {
      ++at.row;
    } else if (end < m.Length()) {
      pos = AfterLineEnd(m, end);
      end = FillRowStarts(m, pos, Size().x, rows);
      ++at.line;
      at.row = 0;
    } else {
      break;  // the last row of the text
    }
  }
  for (; count < 0; ++count) {
    if (at.row > 0) {
      --at.row;
    } else if (pos > 0) {
      pos = m.PrevLine(pos);
      --at.line;
      at.row = RowsOf(pos).size() - 1;
    } else {
      break;
    }
  }
  return at;
}

void Editor::FillView() {
  const long height = std::max(1, Size().y);
  const EditorModel& m = *model_;
  // Every line shows at least one row (the top one from topRow_ on): with a
  // screen of lines below the top the view is full, nothing to walk.
  if (topLine_ < m.LineCount() && m.LineCount() - topLine_ >= static_cast<size_t>(height)) return;
  // Rows from the top to the text's last row, counted up to a screen.
  long rows = 0;
  size_t pos = m.LineStartOf(topLine_);
  size_t row = topRow_;
  std::vector<size_t> lineRows;
  for (;;) {
    const size_t end = FillRowStarts(m, pos, Size().x, lineRows);
    rows += static_cast<long>(lineRows.size() - row);
    if (rows >= height || end >= m.Length()) break;
    row = 0;
    pos = AfterLineEnd(m, end);
  }
  if (rows >= height) return;
  // With a height of 10 and 7 rows left, the top moves up 3 rows, or fewer if the text starts
  // sooner.
  Row top = StepRows({topLine_, topRow_}, -(height - rows));
  topLine_ = top.line;
  topRow_ = top.row;
}

// Clamps the top to the current text and layout before measuring from it, as RowsFromTop subtracts
// topRow_ from the top line's row count. A cursor above the view becomes the top row, and one
// below it lands on the last row. Centring skips FillView, which could pull the cursor's row off
// the middle.
void Editor::TrackCursorRows(bool center) {
  const long height = std::max(1, Size().y);
  const Row cursor = CursorRow();
  // Rows are wrapped to the view's width, so there is no sideways scroll.
  leftCol_ = 0;
  // A wider view gives the top line fewer rows.
  topLine_ = std::min(topLine_, model_->LineCount() - 1);
  topRow_ = std::min(topRow_, RowsOf(model_->LineStartOf(topLine_)).size() - 1);
  Row top{topLine_, topRow_};
  if (center) {
    top = StepRows(cursor, -(height / 2));
  } else {
    long below = RowsFromTop(cursor, height);
    if (below < 0)
      top = cursor;
    else if (below >= height)
      top = StepRows(cursor, -(height - 1));
  }
  topLine_ = top.line;
  topRow_ = top.row;
  if (!center) FillView();
}

// The y is -1 when the cursor is above the view and at least the view's height when it is below,
// so it can lie outside the screen.
Point Editor::CursorCellOnRows() const {
  const EditorModel& m = *model_;
  const size_t cursor = m.CursorPos();
  const std::vector<size_t> rows = RowsOf(m.LineStart(cursor));
  const size_t row = RowOf(rows, cursor);
  const long y = RowsFromTop({m.CursorLine(), row}, Size().y);
  return {RowColumn(m, rows[row], cursor), static_cast<int>(y)};
}

void Editor::DrawRows() {
  const EditorModel& m = *model_;
  const int width = Size().x;
  const uint8_t normal = MapColor(1);
  const uint8_t selected = MapColor(2);
  const size_t selStart = m.SelStart();
  const size_t selEnd = m.SelEnd();
  size_t pos = m.LineStartOf(topLine_);
  std::vector<size_t> rows;
  size_t lineEnd = FillRowStarts(m, pos, width, rows);
  size_t row = std::min(topRow_, rows.size() - 1);
  bool more = true;
  for (int y = 0; y < Size().y; ++y) {
    DrawBuffer b;
    b.MoveChar(0, ' ', normal, width);
    if (more) {
      const bool lastRow = row + 1 == rows.size();
      const size_t end = lastRow ? lineEnd : rows[row + 1] - 1;
      // A wrapped row is drawn up to the start of the next one, while a line's last row stops
      // before its line end.
      const size_t stop = lastRow ? end : rows[row + 1];
      int col = 0;
      for (size_t i = rows[row]; i < stop && col < width; ++i) {
        const uint8_t ch = m.CharAt(i);
        // Tab stops count from the row's left edge: a tab at column 3 runs to column 8 and fills
        // five cells, cut off at the width.
        const int next = ch == '\t' ? (col / kTabSize + 1) * kTabSize : col + 1;
        const uint8_t attr = (i >= selStart && i < selEnd) ? selected : normal;
        for (int c = col; c < next && c < width; ++c) b.MoveChar(c, ch == '\t' ? ' ' : ch, attr, 1);
        col = next;
      }
      // A selected line end shows as one selected cell after the text.
      if (lastRow && end < m.Length() && end >= selStart && end < selEnd && col < width)
        b.MoveChar(col, ' ', selected, 1);
      if (!lastRow) {
        ++row;
      } else if (end < m.Length()) {
        pos = AfterLineEnd(m, lineEnd);
        lineEnd = FillRowStarts(m, pos, width, rows);
        row = 0;
      } else {
        more = false;
      }
    }
    WriteLine(0, y, width, 1, b);
  }
}

bool Editor::RowKey(const KeyEvent& key) {
  EditorModel& m = *model_;
  const bool shift = (key.mods & kShift) != 0;
  // Any modifier besides Shift leaves the key unhandled.
  if ((key.mods & ~kShift) != 0) return false;
  long count = 0;
  switch (key.key) {
    case Key::Up:
      count = -1;
      break;
    case Key::Down:
      count = 1;
      break;
    case Key::PageUp:
      // A page is one row less than the height, so a row of context stays: 24 rows in a view of
      // 25.
      count = -std::max(1, Size().y - 1);
      break;
    case Key::PageDown:
      count = std::max(1, Size().y - 1);
      break;
    default:
      return false;
  }
  const size_t cursor = m.CursorPos();
  const std::vector<size_t> rows = RowsOf(m.LineStart(cursor));
  const Row from{m.CursorLine(), RowOf(rows, cursor)};
  // The column is measured within the row and taken afresh from the cursor at each key; none is
  // remembered from earlier moves.
  const int column = RowColumn(m, rows[from.row], cursor);
  const Row to = StepRows(from, count);
  const size_t lineStart = m.LineStartOf(to.line);
  const std::vector<size_t> target = RowsOf(lineStart);
  const size_t row = std::min(to.row, target.size() - 1);
  m.MoveCursor(RowPosAtColumn(m, target[row], RowEnd(m, target, row), column), shift);
  if (key.key == Key::PageUp || key.key == Key::PageDown) {
    // The view moves with the cursor, so the text slides by one page.
    const Row top = StepRows({topLine_, topRow_}, count);
    topLine_ = top.line;
    topRow_ = top.row;
  }
  return true;
}

// Points outside the view are pulled to its nearest row, and those below the text to its last row,
// so a valid position always results.
size_t Editor::PosAtRow(Point local) const {
  const EditorModel& m = *model_;
  const int y = std::clamp(local.y, 0, std::max(0, Size().y - 1));
  const Row at = StepRows({topLine_, topRow_}, y);
  const std::vector<size_t> rows = RowsOf(m.LineStartOf(at.line));
  const size_t row = std::min(at.row, rows.size() - 1);
  return RowPosAtColumn(m, rows[row], RowEnd(m, rows, row), std::max(0, local.x));
}

}  // namespace ui
