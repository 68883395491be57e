/*
 * Holds the editor's text as one run of bytes and does all cursor, selection, line and undo work
 * on it. Positions are byte offsets; a line ends at a CR, and a CR LF pair counts as one character
 * that the cursor never rests inside after a move. The current line and line count are kept up to
 * date by counting CRs in the stretch that changes. Typing, deleting, pasting, undo and redo all
 * go through Replace, which alters text, counts, cursor and undo record together. The selection is
 * the span between anchor and cursor.
 */
#include "ui/editor/editor_model.h"

namespace ui {

bool EditorModel::SetBufSize(size_t newLength) {
  if (newLength > ceiling_) return false;
  return GrowStore(newLength);
}

// An empty text still has one line, hence lineCount_ 1. The history must go too, because its
// records hold offsets into the released text.
void EditorModel::ReleaseStore() {
  buf_.Release();
  cursor_ = anchor_ = curLine_ = 0;
  lineCount_ = 1;
  ForgetHistory();
}

std::string EditorModel::TextRange(size_t from, size_t to) const {
  if (to <= from) return {};
  return buf_.Substr(from, to - from);
}

// Puts a CR before each LF that lacks one and leaves a lone CR alone: "a\nb\r\n" becomes
// "a\r\nb\r\n". The result can be longer than the input, so limits have to be checked against the
// converted size.
std::string EditorModel::ToCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == static_cast<char>(kLf) && (i == 0 || text[i - 1] != static_cast<char>(kCr)))
      out += static_cast<char>(kCr);
    out += c;
  }
  return out;
}

// The old text and history are dropped before room is sought, so a failure leaves an empty,
// unmodified text.
bool EditorModel::SetText(std::string_view text) {
  std::string converted = ToCrLf(text);
  buf_.Erase(0, buf_.Size());
  cursor_ = anchor_ = curLine_ = 0;
  lineCount_ = 1;
  ForgetHistory();
  modified_ = false;
  if (!SetBufSize(converted.size()) || !buf_.Reserve(converted.size())) {
    OutOfRoom(converted.size());
    return false;
  }
  buf_.Insert(0, converted);
  lineCount_ = 1 + CountLineEnds(0, buf_.Size());
  return true;
}

// --- Line arithmetic ----------------------------------------------------

size_t EditorModel::Normalize(size_t pos) const {
  size_t len = Length();
  if (pos > len) pos = len;
  if (pos > 0 && pos < len && buf_.At(pos) == kLf && buf_.At(pos - 1) == kCr) --pos;
  return pos;
}

size_t EditorModel::CountLineEnds(size_t from, size_t to) const {
  size_t n = 0;
  for (size_t i = from; i < to; ++i)
    if (buf_.At(i) == kCr) ++n;
  return n;
}

size_t EditorModel::LineStart(size_t pos) const {
  pos = Normalize(pos);
  size_t i = pos;
  while (i > 0 && buf_.At(i - 1) != kCr) --i;
  // Stopped on the LF of the previous line's CR LF: the line starts after it.
  if (i < pos && buf_.At(i) == kLf && i > 0 && buf_.At(i - 1) == kCr) ++i;
  return i;
}

size_t EditorModel::LineEnd(size_t pos) const {
  size_t i = Normalize(pos);
  size_t len = Length();
  while (i < len && buf_.At(i) != kCr) ++i;
  return i;
}

// Gives the text length when there is no further line, so the result alone does not tell an empty
// last line from the end of the last line; LineMove tells them apart.
size_t EditorModel::NextLine(size_t pos) const {
  size_t e = LineEnd(pos);
  size_t len = Length();
  if (e < len) ++e;
  if (e < len && buf_.At(e) == kLf) ++e;
  return e;
}

// s - 1 lies on the line end of the previous line, and LineStart normalizes it back to the CR
// before searching.
size_t EditorModel::PrevLine(size_t pos) const {
  size_t s = LineStart(pos);
  return s == 0 ? 0 : LineStart(s - 1);
}

size_t EditorModel::LineMove(size_t pos, long count) const {
  size_t p = LineStart(pos);
  for (; count > 0; --count) {
    size_t n = NextLine(p);
    // The last line has no successor: stay on it.
    if (n == p || (n == Length() && LineEnd(p) == Length())) break;
    p = n;
  }
  for (; count < 0 && p > 0; ++count) p = PrevLine(p);
  return p;
}

// A tab advances to the next multiple of kTabSize, and a full kTabSize when already on one.
// PosAtColumn must use the same rule, or moving up and down would drift.
int EditorModel::ColumnOf(size_t pos) const {
  pos = Normalize(pos);
  int col = 0;
  for (size_t i = LineStart(pos); i < pos; ++i)
    col = buf_.At(i) == '\t' ? (col / kTabSize + 1) * kTabSize : col + 1;
  return col;
}

size_t EditorModel::PosAtColumn(size_t lineStart, int column) const {
  size_t i = lineStart;
  size_t len = Length();
  int col = 0;
  while (i < len && buf_.At(i) != kCr) {
    int next = buf_.At(i) == '\t' ? (col / kTabSize + 1) * kTabSize : col + 1;
    // A column inside a tab's width gives the tab itself, and one past the line's end gives the
    // line end.
    if (next > column) break;
    col = next;
    ++i;
  }
  return i;
}

size_t EditorModel::LineStartOf(size_t line) const {
  // Walks from the cursor, not from the top of the text, so lines near the cursor are cheap to
  // find. This relies on curLine_ matching cursor_.
  return LineMove(cursor_, static_cast<long>(line) - static_cast<long>(curLine_));
}

bool EditorModel::IsWordChar(uint8_t ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
         ch == '_' || (ch >= 0x80 && ch <= 0x9A) || (ch >= 0xA0 && ch <= 0xA5) || ch == 0xE1;
}

// Leaves the current word, then skips to the next: in "foo, bar" 1 gives 5. CR and LF are not word
// characters, so the search crosses lines.
size_t EditorModel::NextWord(size_t pos) const {
  size_t len = Length();
  while (pos < len && IsWordChar(buf_.At(pos))) ++pos;
  while (pos < len && !IsWordChar(buf_.At(pos))) ++pos;
  return pos;
}

size_t EditorModel::PrevWord(size_t pos) const {
  while (pos > 0 && !IsWordChar(buf_.At(pos - 1))) --pos;
  while (pos > 0 && IsWordChar(buf_.At(pos - 1))) --pos;
  return pos;
}

size_t EditorModel::NextChar(size_t pos) const {
  size_t len = Length();
  if (pos >= len) return len;
  if (buf_.At(pos) == kCr && pos + 1 < len && buf_.At(pos + 1) == kLf) return pos + 2;
  return pos + 1;
}

size_t EditorModel::PrevChar(size_t pos) const {
  if (pos == 0) return 0;
  --pos;
  if (pos > 0 && buf_.At(pos) == kLf && buf_.At(pos - 1) == kCr) --pos;
  return pos;
}

// --- Cursor -------------------------------------------------------------

void EditorModel::SetCursorRaw(size_t pos) {
  if (pos > cursor_)
    curLine_ += CountLineEnds(cursor_, pos);
  else
    curLine_ -= CountLineEnds(pos, cursor_);
  cursor_ = pos;
}

void EditorModel::MoveCursor(size_t pos, bool extend) {
  pos = Normalize(pos);
  SetCursorRaw(pos);
  if (!extend) anchor_ = pos;
  // Moving the cursor ends the run of typing, so what is typed next becomes an undo step of its
  // own.
  undoOpen_ = false;
}

void EditorModel::SetSelection(size_t from, size_t to) {
  MoveCursor(from, false);
  MoveCursor(to, true);
}

void EditorModel::LinesDown(long lines, bool extend) {
  int col = CursorColumn();
  MoveCursor(PosAtColumn(LineMove(cursor_, lines), col), extend);
}

// --- Editing -------------------------------------------------------------

bool EditorModel::Replace(size_t from, size_t to, std::string_view text, size_t cursorOffset,
                          bool selectIt, bool record) {
  // Nothing to do is not an edit: it must neither mark the text modified
  // nor replace the edit that undo would take back.
  if (from == to && text.empty()) return true;
  size_t len = Length();
  size_t newLen = len - (to - from) + text.size();
  // Only growth can fail, and it is tried before anything changes, so a refusal leaves text,
  // cursor and history as they were.
  if (newLen > len && (!SetBufSize(newLen) || !buf_.Reserve(newLen))) {
    OutOfRoom(newLen);
    return false;
  }
  // The cursor goes to the edit's start while the old text is still there; counting lines after
  // the change would put curLine_ wrong. The removed line ends and removed text are likewise taken
  // before the erase.
  SetCursorRaw(from);
  size_t removedEnds = CountLineEnds(from, to);
  if (record && undoEnabled_) RecordUndo(from, to, buf_.Substr(from, to - from), text.size());
  buf_.Erase(from, to - from);
  buf_.Insert(from, text);
  size_t insertedEnds = 0;
  for (char c : text)
    if (c == static_cast<char>(kCr)) ++insertedEnds;
  lineCount_ = lineCount_ + insertedEnds - removedEnds;
  size_t target = Normalize(from + cursorOffset);
  SetCursorRaw(target);
  anchor_ = selectIt ? from : target;
  modified_ = true;
  undoOpen_ = true;
  return true;
}

// Joins an edit to the last record while the run is open. Typing "abc" at 10 gives one record with
// pos 10 and inserted 3. Backspacing four times then takes inserted to 0, puts the character from
// 9 in deleted and moves pos to 9.
void EditorModel::RecordUndo(size_t from, size_t to, std::string_view removed,
                             size_t insertedLength) {
  // A new edit ends what Redo could bring back.
  redo_.clear();
  if (undoOpen_ && !undo_.empty()) {
    UndoRecord& u = undo_.back();
    size_t runEnd = u.pos + u.inserted;
    if (from == runEnd) {
      // Typing, overwriting or deleting forward where the last edit ended.
      u.deleted.append(removed);
      undoBytes_ += removed.size();
      u.inserted += insertedLength;
      TrimUndo();
      return;
    }
    if (insertedLength == 0 && to == runEnd && from < to) {
      // Backspacing: first over what the edit typed, then over older text.
      size_t fromRun = std::min(to - from, u.inserted);
      size_t before = (to - from) - fromRun;
      u.inserted -= fromRun;
      if (before > 0) {
        u.deleted.insert(0, removed.substr(0, before));
        undoBytes_ += before;
        u.pos -= before;
      }
      TrimUndo();
      return;
    }
  }
  undo_.push_back(UndoRecord{from, std::string(removed), insertedLength});
  undoBytes_ += removed.size();
  TrimUndo();
}

void EditorModel::TrimUndo() {
  // The newest edit stays even when it alone passes the byte limit: undoing
  // the one thing just done must always work.
  size_t drop = 0;
  while (undo_.size() - drop > 1 && (undo_.size() - drop > kUndoSteps || undoBytes_ > kUndoBytes)) {
    undoBytes_ -= undo_[drop].deleted.size();
    ++drop;
  }
  undo_.erase(undo_.begin(), undo_.begin() + static_cast<std::ptrdiff_t>(drop));
}

void EditorModel::ForgetHistory() {
  undo_.clear();
  redo_.clear();
  undoBytes_ = 0;
  undoOpen_ = false;
}

bool EditorModel::InsertText(std::string_view text, bool selectIt) {
  // Closing the run on both sides makes the insertion a single undo step, joined to neither the
  // typing before nor after it.
  undoOpen_ = false;
  bool ok = Replace(SelStart(), SelEnd(), text, text.size(), selectIt, true);
  undoOpen_ = false;
  return ok;
}

bool EditorModel::TypeChar(uint8_t ch) {
  std::string_view one(reinterpret_cast<const char*>(&ch), 1);
  if (HasSelection()) {
    undoOpen_ = false;
    return Replace(SelStart(), SelEnd(), one, 1, false, true);
  }
  size_t to = cursor_;
  // Overwriting stops at a line end: there the character is inserted, so lines are not joined by
  // typing.
  if (overwrite && cursor_ < Length() && buf_.At(cursor_) != kCr) to = cursor_ + 1;
  return Replace(cursor_, to, one, 1, false, true);
}

bool EditorModel::NewLine() {
  size_t from = SelStart();
  std::string text = "\r\n";
  if (autoIndent) {
    size_t s = LineStart(from);
    // Copies the leading blanks only up to the break, so Enter within the indent does not add more
    // than stands before the cursor.
    size_t i = s;
    while (i < from && (buf_.At(i) == ' ' || buf_.At(i) == '\t')) ++i;
    text += buf_.Substr(s, i - s);
  }
  if (HasSelection()) undoOpen_ = false;
  return Replace(from, SelEnd(), text, text.size(), false, true);
}

bool EditorModel::Backspace() {
  if (HasSelection()) return DeleteSelection();
  if (cursor_ == 0) return false;
  return Replace(PrevChar(cursor_), cursor_, {}, 0, false, true);
}

bool EditorModel::DeleteChar() {
  if (HasSelection()) return DeleteSelection();
  if (cursor_ >= Length()) return false;
  return Replace(cursor_, NextChar(cursor_), {}, 0, false, true);
}

bool EditorModel::DeleteSelection() {
  if (!HasSelection()) return false;
  undoOpen_ = false;
  bool ok = Replace(SelStart(), SelEnd(), {}, 0, false, true);
  undoOpen_ = false;
  return ok;
}

// --- Clipboard -----------------------------------------------------------

bool EditorModel::CopyTo(EditorModel& clipboard) const {
  if (!HasSelection()) return false;
  return clipboard.InsertText(SelectedText(), true);
}

bool EditorModel::CutTo(EditorModel& clipboard) {
  if (&clipboard == this) return false;
  // The text is deleted only once the clipboard has taken it, so a full clipboard loses nothing.
  if (!CopyTo(clipboard)) return false;
  return DeleteSelection();
}

bool EditorModel::PasteFrom(const EditorModel& clipboard) {
  if (!clipboard.HasSelection()) return false;
  return InsertText(clipboard.SelectedText(), false);
}

// --- Undo ----------------------------------------------------------------

bool EditorModel::Revert(std::vector<UndoRecord>& from, std::vector<UndoRecord>& to) {
  UndoRecord step = from.back();
  UndoRecord inverse{step.pos, buf_.Substr(step.pos, step.inserted), step.deleted.size()};
  if (!Replace(step.pos, step.pos + step.inserted, step.deleted, step.deleted.size(), false, false))
    return false;
  from.pop_back();
  to.push_back(std::move(inverse));
  undoOpen_ = false;
  return true;
}

bool EditorModel::Undo() {
  if (!CanUndo()) return false;
  // Subtracted first because Revert pops the record; undoBytes_ covers the undo list only, so Redo
  // adds the bytes on the way back.
  undoBytes_ -= undo_.back().deleted.size();
  if (!Revert(undo_, redo_)) {
    undoBytes_ += undo_.back().deleted.size();
    return false;
  }
  return true;
}

bool EditorModel::Redo() {
  if (!CanRedo()) return false;
  if (!Revert(redo_, undo_)) return false;
  undoBytes_ += undo_.back().deleted.size();
  TrimUndo();
  return true;
}

void EditorModel::SetUndoEnabled(bool on) {
  undoEnabled_ = on;
  if (!on) ForgetHistory();
  undoOpen_ = false;
}

}  // namespace ui
