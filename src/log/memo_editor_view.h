#pragma once
// MemoEditorView: a text editor view that edits one memo field of one table
// record in place. It loads the memo text of its record when it is built
// and writes its text back as a new memo text when its owner asks; it has
// no dialog data of its own.
//
// Buffer: the text's room is always a multiple of 4096 bytes and never more
// than 65,520 bytes; an edit that needs more is refused as in any full
// editor (through the editor message function).
//
// The memo field is a member of the table's record buffer, which must
// outlive the view, as must the engine.

#include <cstdint>
#include <string>

#include "store/engine/engine.h"
#include "ui/editor/editor.h"

namespace logbook {

inline constexpr size_t kMemoBufferStep = 4096;
inline constexpr size_t kMemoBufferCeiling = 65520;

class MemoEditorView : public ui::Editor {
 public:
  // `alias` names the table ("ZYMOLOG"), open in work area `area`; a
  // `recordNo` of 0 is a record not stored yet, which starts empty.
  MemoEditorView(const ui::Rect& bounds, ui::ScrollBar* hScrollBar, ui::ScrollBar* vScrollBar,
                 ui::EditorIndicator* indicator, ui::EditorServices& services,
                 store::Engine& engine, std::string alias, int area, uint32_t recordNo,
                 const int32_t& memoField);
  ~MemoEditorView() override;

  const std::string& Alias() const { return alias_; }
  uint32_t MemoRecordNo() const { return recordNo_; }

  // Selects the table's work area, makes record MemoRecordNo current and
  // fills the view with its memo text, each stored line followed by a CR.
  // A text that cannot be read (a damaged memo file, an I/O error) leaves
  // the view empty and never ends the program: ReadFailure tells why.
  void LoadMemo();
  // The engine's error number and message of the last LoadMemo; 0 when it
  // read the text.
  int ReadFailure() const { return readFailure_; }
  const std::string& ReadMessage() const { return readMessage_; }
  // Only when the text was modified: writes it as a new memo text of the
  // memo field (store::StoreNotesText: a line at each CR, line feeds
  // dropped, ending with one line end), whose block number MemoBlock then
  // gives; the caller then writes the record. Returns the engine's error
  // number; the view is unmodified afterwards unless the store failed.
  int SaveMemo();
  // The memo field's block number now.
  int32_t MemoBlock() const { return memoField_; }

  // Tab and Shift+Tab are left to the log window, which moves to the next
  // or previous field with them as everywhere else in it. The terminal
  // sends Ctrl+I as Tab, so no tab character is typed in the notes.
  void HandleEvent(ui::Event& ev) override;

  bool SetBufSize(size_t newLength) override;
  void DoneBuffer() override;
  size_t DataSize() const override { return 0; }
  void GetData(void*) override {}
  void SetData(const void*) override {}

 private:
  store::Engine& engine_;
  std::string alias_;
  int area_;
  uint32_t recordNo_;
  const int32_t& memoField_;
  int readFailure_ = 0;
  std::string readMessage_;
};

}  // namespace logbook
