/*
 * Keeps an editor's text and one memo field in step. A stored record's text is read on
 * construction, edited through the base class, and written back by the owner's call. The modified
 * flag links the two ends: loading clears it, and saving does nothing until an edit sets it.
 */
#include "log/memo_editor_view.h"

#include "store/log_listing.h"
#include "store/log_save.h"

namespace logbook {

MemoEditorView::MemoEditorView(const ui::Rect& bounds, ui::ScrollBar* hScrollBar,
                               ui::ScrollBar* vScrollBar, ui::EditorIndicator* indicator,
                               ui::EditorServices& services, store::Engine& engine,
                               std::string alias, int area, uint32_t recordNo,
                               const int32_t& memoField)
    : ui::Editor(bounds, hScrollBar, vScrollBar, indicator, services, kMemoBufferCeiling),
      engine_(engine),
      alias_(std::move(alias)),
      area_(area),
      recordNo_(recordNo),
      memoField_(memoField) {
  // Record number 0 has nothing to read, so the view stays as the base constructor left it.
  if (recordNo_ != 0) LoadMemo();
}

MemoEditorView::~MemoEditorView() {
  // The base destructor would run only its own buffer release.
  ReleaseBuffer();
}

void MemoEditorView::HandleEvent(ui::Event& ev) {
  if (ev.what == ui::kEvKeyDown && ev.key.key == ui::Key::Tab) return;
  ui::Editor::HandleEvent(ev);
}

bool MemoEditorView::SetBufSize(size_t newLength) {
  if (newLength > kMemoBufferCeiling) return false;
  // Rounds up to whole steps: 1 becomes 4096 and 4097 becomes 8192. Above 61440 the result would
  // be 65536, past the ceiling, so the next line cuts it to 65520.
  size_t rounded = (newLength + kMemoBufferStep - 1) / kMemoBufferStep * kMemoBufferStep;
  if (rounded > kMemoBufferCeiling) rounded = kMemoBufferCeiling;
  return GrowStore(rounded);
}

void MemoEditorView::DoneBuffer() {
  ui::Editor::DoneBuffer();
}

void MemoEditorView::LoadMemo() {
  isValid = false;
  std::string text;
  readFailure_ = store::ReadRecordNotes(engine_, area_, recordNo_, memoField_, &text);
  readMessage_ = readFailure_ != 0 ? engine_.ErrorMessage() : std::string();
  LoadText(text);
  // This also follows a failed read, so an untouched empty view does not overwrite the notes that
  // could not be read.
  SetModified(false);
  isValid = true;
}

// A result of 0 means either stored or nothing to store.
int MemoEditorView::SaveMemo() {
  if (!Modified()) return 0;
  const int rc = store::StoreNotesText(engine_, area_, memoField_, Text());
  // Still modified after a failure: the notes are not stored yet.
  if (rc == 0) SetModified(false);
  return rc;
}

}  // namespace logbook
