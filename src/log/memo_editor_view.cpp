#include "log/memo_editor_view.h"

#include "recipes/memo_lines.h"
#include "store/engine/memo_stream.h"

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
  size_t rounded = (newLength + kMemoBufferStep - 1) / kMemoBufferStep * kMemoBufferStep;
  if (rounded > kMemoBufferCeiling) rounded = kMemoBufferCeiling;
  return GrowStore(rounded);
}

void MemoEditorView::DoneBuffer() {
  ui::Editor::DoneBuffer();
}

void MemoEditorView::LoadMemo() {
  engine_.Select(area_);
  engine_.GO(recordNo_);
  isValid = false;
  std::string text;
  readFailure_ = recipes::ReadStoredText(engine_, memoField_, &text);
  readMessage_ = readFailure_ != 0 ? engine_.ErrorMessage() : std::string();
  LoadText(text);
  SetModified(false);
  isValid = true;
}

int MemoEditorView::SaveMemo() {
  if (!Modified()) return 0;
  store::MemoStream stream;
  int rc = engine_.AssignMemo(stream, memoField_);
  if (rc == 0) rc = stream.Rewrite();
  const std::string text = Text();
  for (size_t i = 0; rc == 0 && i < text.size(); ++i) {
    char c = text[i];
    rc = c == '\r' ? stream.WriteLine() : stream.Write(std::string_view(&c, 1));
  }
  if (rc == 0) rc = stream.WriteLine();
  // Closed in every case; a failed store keeps the field's old block number.
  int closed = stream.Close();
  if (rc == 0) rc = closed;
  // Still modified after a failure: the notes are not stored yet.
  if (rc == 0) SetModified(false);
  return rc;
}

}  // namespace logbook
