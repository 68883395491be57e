#pragma once
// Editor: the text editor view. It shows an EditorModel in its rectangle,
// maps keys and the mouse onto it, keeps its scroll bars and indicator up to
// date, and takes the editing commands while it is focused.
//
// Keys: arrows, Home/End, PgUp/PgDn, Ctrl+Home/Ctrl+End (also Ctrl+PgUp/
// Ctrl+PgDn) for the start and end of the text, Ctrl+Left/Ctrl+Right by
// words; Shift with any of them selects. Backspace, Del, Enter (CR LF, with
// auto-indent), Tab (a tab character), Ins (insert/overwrite), Ctrl+Y (delete
// the line), Ctrl+Z (CmdUndo), Ctrl+Shift+Z (CmdRedo). Shift+Del, Ctrl+Ins, Shift+Ins and Ctrl+Del
// act as CmdCut, CmdCopy, CmdPaste and CmdClear when nothing above turned them into commands
// already. Mouse: a click places the cursor, a drag (or Shift+click) selects, dragging past an edge
// scrolls.
//
// Commands: CmdCut, CmdCopy, CmdPaste (through services.clipboard), CmdUndo,
// CmdRedo, CmdClear, CmdFind, CmdReplace, CmdSearchAgain. While the editor is
// active it enables CmdUndo, CmdRedo, CmdCut, CmdCopy, CmdPaste and CmdClear as its state
// allows (undo possible, selection present, clipboard filled) and disables
// them when it stops being active; the clipboard editor itself never enables
// cut, copy or paste.
//
// Messages and dialogs go through services.Ask (editor_services.h): the
// Find and Replace dialogs, "not found", the replacement question, "too
// large" (code 11, with the length and the ceiling) when an edit, a paste or
// a new text would pass the size ceiling, and "out of memory" (code 0) when
// room below it is refused.
//
// Soft word wrap (SetWordWrap; off unless asked for): each line is shown on
// as many rows as it needs, cut at words (editor_wrap.h), and nothing
// scrolls sideways. Up and Down, PgUp and PgDn and the mouse then go by
// rows; Home and End stay with the line. The text keeps its own line ends.
//
// Buffer hooks for derived editors (an in-place memo editor keeps its own,
// smaller ceiling): SetBufSize(n) is asked before the text grows to n bytes;
// the default grants up to the ceiling given at construction and reserves the
// room with GrowStore. InitBuffer() runs once, before the first room is
// asked for; DoneBuffer() runs from ReleaseBuffer(). The Editor destructor
// calls ReleaseBuffer() itself, but at that point only the base DoneBuffer
// runs: a derived editor that overrides it calls ReleaseBuffer() from its own
// destructor.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/core/scroll_bar.h"
#include "ui/core/view.h"
#include "ui/editor/editor_indicator.h"
#include "ui/editor/editor_model.h"
#include "ui/editor/editor_services.h"

namespace ui {

// Lines are scrolled horizontally up to this many columns.
inline constexpr int kMaxLineLength = 256;

class Editor : public View {
 public:
  // The scroll bars and the indicator are views of the same window (or none);
  // the editor does not own them and must not outlive them.
  Editor(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar,
         EditorIndicator* indicator, EditorServices& services,
         size_t ceiling = kDefaultEditorCeiling);
  ~Editor() override;

  EditorModel& Model() { return *model_; }
  const EditorModel& Model() const { return *model_; }
  EditorServices& Services() const { return services_; }

  // --- Buffer hooks ---------------------------------------------------------
  virtual void InitBuffer() {}
  virtual void DoneBuffer();
  virtual bool SetBufSize(size_t newLength);
  void ReleaseBuffer();

  // --- Text -------------------------------------------------------------------
  // Replaces the text (see EditorModel::SetText) and shows its start.
  bool LoadText(std::string_view text);
  // Inserts at the cursor, replacing the selection; false when there was no
  // room (already reported: code 11 past the ceiling, else code 0), and the
  // text is then as it was.
  bool InsertText(std::string_view text, bool selectIt);
  std::string Text() const { return model_->Text(); }
  bool Modified() const { return model_->Modified(); }
  void SetModified(bool on);
  bool CanUndo() const { return model_->CanUndo(); }
  bool CanRedo() const { return model_->CanRedo(); }
  void SetUndoEnabled(bool on);
  bool IsClipboard() const { return services_.clipboard == this; }

  // --- Search -----------------------------------------------------------------
  // Find (code 7) / Replace (code 9) dialogs, then the search; the texts and
  // options are kept in the services.
  void Find();
  void Replace();
  // Repeats the last Find or Replace with the kept texts and options.
  void SearchAgain();

  // --- View state -------------------------------------------------------------
  // Cursor and selection changed from outside: scrolls the cursor into view
  // (centring it when `center`), redraws and updates commands and indicator.
  void TrackCursor(bool center);
  // First line and column shown.
  size_t TopLine() const { return topLine_; }
  int LeftColumn() const { return leftCol_; }
  void ScrollTo(int column, size_t line);
  // The top line nearest `line` that still fills the view with text: every
  // way the view scrolls goes through it.
  size_t LimitTop(size_t line) const;
  // Puts the cursor at the start of line `line` (from 0; clamped to the
  // last) and shows it centred: where a refused text is at fault.
  void GoToLine(size_t line);
  // Screen cell (absolute) of a text position, when it is on screen.
  Point CellOf(size_t pos) const;
  void SetWordWrap(bool on);
  bool WordWrap() const { return wrap_; }

  // Valid: CmdValid asks whether the editor could be built and filled.
  bool isValid = true;

  void HandleEvent(Event& ev) override;
  void Draw() override;
  void SetState(uint16_t flag, bool enable) override;
  void ChangeBounds(const Rect& bounds) override;
  Palette GetPalette() const override;
  bool Valid(Command command) override;

 protected:
  // Reserves room in the text's buffer (for SetBufSize overrides).
  bool GrowStore(size_t newLength) { return model_->GrowStore(newLength); }
  // After any change: scroll bars, indicator, commands, redraw.
  void Update();
  void UpdateCommands();

 private:
  class Store;

  void DoSearchReplace(bool doReplace);
  // HandleKey is true when the key was the editor's: a clipboard key, a
  // Ctrl+letter command, a cursor move (MoveKey, PageKey) or an edit (EditKey).
  bool HandleKey(const KeyEvent& key);
  bool MoveKey(const KeyEvent& key);
  void PageKey(int direction, bool ctrl, bool shift);
  bool EditKey(const KeyEvent& key);
  bool ControlKey(uint8_t ch, uint8_t mods);
  void HandleMouse(Event& ev);
  size_t PosAtLocal(Point local) const;

  // --- Wrapped rows (editor_rows.cpp) ---
  // A row on screen: the text line and which of its rows.
  struct Row {
    size_t line = 0;
    size_t row = 0;
  };
  std::vector<size_t> RowsOf(size_t lineStart) const;
  Row CursorRow() const;
  // Rows from the top row to `target`: -1 above the top, `limit` + 1 when
  // further than `limit` below it.
  long RowsFromTop(Row target, long limit) const;
  // `from` moved `count` rows down (up when negative), within the text.
  Row StepRows(Row from, long count) const;
  // Scrolls back while rows at the bottom would stay empty.
  void FillView();
  void TrackCursorRows(bool center);
  void DrawRows();
  bool RowKey(const KeyEvent& key);
  size_t PosAtRow(Point local) const;
  Point CursorCellOnRows() const;
  void ClipboardCommand(Command command);
  void DeleteLine();

  std::unique_ptr<EditorModel> model_;
  EditorServices& services_;
  ScrollBar* hScrollBar_;
  ScrollBar* vScrollBar_;
  EditorIndicator* indicator_;
  size_t topLine_ = 0;
  size_t topRow_ = 0;  // with word wrap: the first row shown of the top line
  int leftCol_ = 0;
  bool wrap_ = false;
  bool bufferReady_ = false;
  bool updating_ = false;
};

}  // namespace ui
