#pragma once
// Soft word wrap: how a line of an EditorModel's text is shown on rows of a
// given width. Only the screen is wrapped; the text keeps its own line ends.
//
// A line is cut after the last blank (or tab) that lets its row fit the
// width, or, in a word longer than the row, right at the width. Blanks at a
// cut stay at the end of their row, past the width if need be, so that every
// row but a line's first starts with a character of a word. Columns count
// from each row's start, tabs expanding to the next multiple of kTabSize.
//
// A position at the start of a row (not the line's first) belongs to that
// row; the line end belongs to the last row. Every function walks the one
// line it is given, so the cost never depends on the size of the text.

#include <cstddef>
#include <vector>

#include "ui/editor/editor_model.h"

namespace ui {

// The positions where the rows of the line that starts at `lineStart` begin,
// `lineStart` first; `width` below 1 counts as 1.
std::vector<size_t> RowStarts(const EditorModel& model, size_t lineStart, int width);

// The same into `rows` (what it held is dropped, its memory kept for the
// next line), in one pass over the line; returns the line's end, as
// EditorModel::LineEnd would. The walks of a screen's rows call it per
// line, so that a keystroke reads each line once and allocates nothing.
size_t FillRowStarts(const EditorModel& model, size_t lineStart, int width,
                     std::vector<size_t>& rows);

// Where the line after the one ending at `lineEnd` starts (its line end
// passed over, CR LF or a lone CR), as EditorModel::NextLine would.
size_t AfterLineEnd(const EditorModel& model, size_t lineEnd);

// The row of `rows` (RowStarts of a line) that shows `pos`, a position of
// that line.
size_t RowOf(const std::vector<size_t>& rows, size_t pos);

// Where row `row` of `rows` ends: the position before the next row's start,
// or the line end for the last row. The cursor may stand there.
size_t RowEnd(const EditorModel& model, const std::vector<size_t>& rows, size_t row);

// The screen column of `pos` on the row that starts at `rowStart`.
int RowColumn(const EditorModel& model, size_t rowStart, size_t pos);

// The position on the row [rowStart, rowEnd] nearest to screen column
// `column` (never past rowEnd).
size_t RowPosAtColumn(const EditorModel& model, size_t rowStart, size_t rowEnd, int column);

}  // namespace ui
