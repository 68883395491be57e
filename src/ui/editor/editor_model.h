#pragma once
// EditorModel: everything an editor does to its text, free of any view, so
// that it can be driven and checked alone.
//
// The text is 8-bit (CP 437) in a GapBuffer. A carriage return (13) ends a
// line; a line feed right after it belongs to that line end, so Enter inserts
// CR LF and the cursor never rests between the two. A line feed elsewhere is
// an ordinary character. SetText converts LF-only line ends to CR LF.
//
// Positions count bytes from 0. The cursor is one end of the selection, the
// anchor the other; the selection is [SelStart(), SelEnd()) and empty when
// they are equal. Every operation keeps 0 <= anchor, cursor <= Length().
// Line and column numbers count from 0; the column is the screen column,
// tabs expanding to the next multiple of kTabSize.
//
// Storage: before the text grows the model calls SetBufSize(newLength); a
// refusal (past the ceiling, or a derived editor's own limit) leaves the text
// unchanged, calls OutOfRoom(newLength) and makes the operation return false.
//
// Undo takes edits back one at a time, the newest first, up to kUndoSteps
// of them: a run of typing or of deleting in one place is one edit, and so
// is a whole Replace all (every replacement it made); moving the cursor
// starts a new one. Redo puts back what Undo took, until the next edit.
// Older edits are forgotten first when the steps or the text they keep
// (kUndoBytes) would pass their limits, so undo never holds more memory
// than that whatever the size of the text.
//
// The cost of an operation is the gap move plus the bytes it passes over
// (the lines it walks, the text it searches); nothing depends on the size of
// the whole text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/editor/gap_buffer.h"
#include "ui/screen/commands.h"

namespace ui {

inline constexpr uint8_t kCr = 13;
inline constexpr uint8_t kLf = 10;
inline constexpr int kTabSize = 8;
// The largest text an editor holds unless a derived editor says otherwise.
inline constexpr size_t kDefaultEditorCeiling = size_t{256} * 1024;

// Bits of the find/replace option word, as the Find and Replace dialogs'
// check boxes carry them.
enum EditorFindOption : uint16_t {
  kEfCaseSensitive = 0x0001,
  kEfWholeWordsOnly = 0x0002,
  kEfPromptOnReplace = 0x0004,
  kEfReplaceAll = 0x0008,
};

// Outcome of one Find or Replace request.
struct SearchResult {
  bool found = false;  // at least one occurrence was found
  int replaced = 0;    // occurrences replaced
};

class EditorModel {
 public:
  explicit EditorModel(size_t ceiling = kDefaultEditorCeiling) : ceiling_(ceiling) {}
  virtual ~EditorModel() = default;
  EditorModel(const EditorModel&) = delete;
  EditorModel& operator=(const EditorModel&) = delete;

  // --- Storage hooks ------------------------------------------------------
  // Asks for room for a text of `newLength` bytes. The default grants it up
  // to Ceiling() and reserves it in the gap buffer (GrowStore).
  virtual bool SetBufSize(size_t newLength);
  // Told when an edit (or a whole new text) was refused for lack of room,
  // with the length the text would have had. The default does nothing.
  virtual void OutOfRoom(size_t /*newLength*/) {}
  size_t Ceiling() const { return ceiling_; }
  void SetCeiling(size_t ceiling) { ceiling_ = ceiling; }
  // Reserves `newLength` bytes in the buffer; false when that is impossible.
  bool GrowStore(size_t newLength) { return buf_.Reserve(newLength); }
  // Frees the buffer; the text becomes empty.
  void ReleaseStore();
  size_t StoreCapacity() const { return buf_.Capacity(); }

  // --- Text ---------------------------------------------------------------
  size_t Length() const { return buf_.Size(); }
  uint8_t CharAt(size_t pos) const { return buf_.At(pos); }
  std::string Text() const { return buf_.Text(); }
  std::string TextRange(size_t from, size_t to) const;
  // Replaces the whole text (LF-only line ends become CR LF); cursor and
  // selection at the start; not modified; nothing to undo. Returns false,
  // leaving the text empty, when the converted text does not fit.
  bool SetText(std::string_view text);
  // The same conversion, for callers that load text in pieces.
  static std::string ToCrLf(std::string_view text);

  // --- Cursor and selection -----------------------------------------------
  size_t CursorPos() const { return cursor_; }
  size_t AnchorPos() const { return anchor_; }
  size_t SelStart() const { return std::min(cursor_, anchor_); }
  size_t SelEnd() const { return std::max(cursor_, anchor_); }
  bool HasSelection() const { return cursor_ != anchor_; }
  std::string SelectedText() const { return TextRange(SelStart(), SelEnd()); }
  // Moves the cursor; with `extend` the anchor stays (the selection grows or
  // shrinks), else the selection is dropped. A position inside a CR LF goes
  // to the CR.
  void MoveCursor(size_t pos, bool extend);
  // Selects [from, to) with the cursor at `to`.
  void SetSelection(size_t from, size_t to);

  size_t CursorLine() const { return curLine_; }
  int CursorColumn() const { return ColumnOf(cursor_); }
  size_t LineCount() const { return lineCount_; }

  // --- Line arithmetic ----------------------------------------------------
  size_t LineStart(size_t pos) const;
  size_t LineEnd(size_t pos) const;   // position of the line's CR, or Length()
  size_t NextLine(size_t pos) const;  // start of the following line (or Length())
  size_t PrevLine(size_t pos) const;  // start of the previous line (or 0)
  // Start of the line `count` lines after (negative: before) the one of `pos`.
  size_t LineMove(size_t pos, long count) const;
  int ColumnOf(size_t pos) const;
  // Position on the line that starts at `lineStart` whose screen column is
  // closest to `column` without passing it (line end when shorter).
  size_t PosAtColumn(size_t lineStart, int column) const;
  // Start of line number `line` (clamped), walked from the cursor's line.
  size_t LineStartOf(size_t line) const;
  static bool IsWordChar(uint8_t ch);
  size_t NextWord(size_t pos) const;
  size_t PrevWord(size_t pos) const;
  size_t NextChar(size_t pos) const;  // steps over a CR LF as one
  size_t PrevChar(size_t pos) const;

  // --- Movement (the keys) -------------------------------------------------
  void CharLeft(bool extend) { MoveCursor(PrevChar(cursor_), extend); }
  void CharRight(bool extend) { MoveCursor(NextChar(cursor_), extend); }
  void WordLeft(bool extend) { MoveCursor(PrevWord(cursor_), extend); }
  void WordRight(bool extend) { MoveCursor(NextWord(cursor_), extend); }
  void LineHome(bool extend) { MoveCursor(LineStart(cursor_), extend); }
  void LineEndKey(bool extend) { MoveCursor(LineEnd(cursor_), extend); }
  // Up/down `lines` lines (negative: up), keeping the screen column.
  void LinesDown(long lines, bool extend);
  void TextHome(bool extend) { MoveCursor(0, extend); }
  void TextEnd(bool extend) { MoveCursor(Length(), extend); }

  // --- Editing -------------------------------------------------------------
  // Each returns false when nothing changed because there was no room (or,
  // for Backspace/Delete, nothing to delete).
  //
  // Replaces the selection with `text`; the cursor ends after it, or with
  // `selectIt` the new text is selected.
  bool InsertText(std::string_view text, bool selectIt);
  // Typing one character: replaces the selection; in overwrite mode replaces
  // the character under the cursor unless that is a line end.
  bool TypeChar(uint8_t ch);
  // Enter: CR LF, then the leading blanks and tabs of the line when
  // auto-indent is on (only those before the cursor).
  bool NewLine();
  bool Backspace();   // the selection, or the character (or CR LF) before
  bool DeleteChar();  // the selection, or the character (or CR LF) under
  bool DeleteSelection();
  bool overwrite = false;
  bool autoIndent = true;

  // --- Clipboard -----------------------------------------------------------
  // Copy: the clipboard receives the selection at its cursor, selected.
  // Cut: the same, then the selection is deleted. Paste: the clipboard's
  // selection replaces this editor's selection. Each returns false when it
  // could not act (no selection, no room).
  bool CopyTo(EditorModel& clipboard) const;
  bool CutTo(EditorModel& clipboard);
  bool PasteFrom(const EditorModel& clipboard);

  // --- Undo and the modified flag ------------------------------------------
  static constexpr size_t kUndoSteps = 100;
  static constexpr size_t kUndoBytes = size_t{1} << 20;
  bool CanUndo() const { return undoEnabled_ && !undo_.empty(); }
  bool Undo();
  bool CanRedo() const { return undoEnabled_ && !redo_.empty(); }
  bool Redo();
  bool UndoEnabled() const { return undoEnabled_; }
  // Switching undo off forgets every edit.
  void SetUndoEnabled(bool on);
  bool Modified() const { return modified_; }
  void SetModified(bool on) { modified_ = on; }

  // --- Search --------------------------------------------------------------
  // Finds `what` from the cursor on; selects it (cursor at its end) and
  // returns true, or leaves everything as it was.
  bool Search(std::string_view what, uint16_t options);
  // Asked before each replacement when kEfPromptOnReplace is set, with the
  // occurrence selected: CmdYes replaces, CmdNo skips, CmdCancel stops.
  using ReplacePrompt = std::function<Command()>;
  // Find (replaceWith empty-optional: plain search) or replace; with
  // kEfReplaceAll it goes on to the end of the text. `doReplace` false is a
  // plain Find or Search again.
  SearchResult FindReplace(std::string_view what, std::string_view replaceWith, uint16_t options,
                           bool doReplace, const ReplacePrompt& prompt);

 private:
  // One edit, and equally its inverse: putting `deleted` back over the
  // `inserted` bytes at pos undoes it, and the record of that is the redo.
  struct UndoRecord {
    size_t pos = 0;       // where the edit happened
    std::string deleted;  // the text it removed
    size_t inserted = 0;  // bytes it put at pos
  };

  // The one mutation: [from, to) becomes `text`; the cursor goes to
  // from + cursorOffset (anchor the same, or from when selectIt). Keeps the
  // line counts, the undo record and the modified flag.
  bool Replace(size_t from, size_t to, std::string_view text, size_t cursorOffset, bool selectIt,
               bool record);
  void RecordUndo(size_t from, size_t to, std::string_view removed, size_t insertedLength);
  // Applies `step` from one history and records its inverse on the other.
  bool Revert(std::vector<UndoRecord>& from, std::vector<UndoRecord>& to);
  void ForgetHistory();
  void TrimUndo();
  size_t Normalize(size_t pos) const;
  size_t CountLineEnds(size_t from, size_t to) const;
  // Moves the cursor keeping curLine_ right (counts the line ends passed).
  void SetCursorRaw(size_t pos);
  bool MatchAt(size_t pos, std::string_view what, bool caseSensitive) const;

  GapBuffer buf_;
  size_t ceiling_;
  size_t cursor_ = 0;
  size_t anchor_ = 0;
  size_t curLine_ = 0;
  size_t lineCount_ = 1;
  bool modified_ = false;
  bool undoEnabled_ = true;
  bool undoOpen_ = false;         // the next edit may join the last one
  std::vector<UndoRecord> undo_;  // oldest first
  std::vector<UndoRecord> redo_;
  size_t undoBytes_ = 0;  // deleted text kept in undo_
};

}  // namespace ui
