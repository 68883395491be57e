// The editor's keyboard and mouse: what each key and click does to the text.
#include <algorithm>

#include "ui/editor/editor.h"

namespace ui {

// Cut, copy and paste do nothing without a clipboard editor, or when this editor is itself the
// clipboard; clear, undo and redo need no clipboard. After a successful cut or copy the
// clipboard's own view is tracked too, since its cursor and selection have moved. A command not
// listed returns without touching the view.
void Editor::ClipboardCommand(Command command) {
  Editor* clip = services_.clipboard;
  switch (command) {
    case CmdCut:
      if (clip && !IsClipboard() && model_->CutTo(clip->Model())) clip->TrackCursor(false);
      break;
    case CmdCopy:
      if (clip && !IsClipboard() && model_->CopyTo(clip->Model())) clip->TrackCursor(false);
      break;
    case CmdPaste:
      if (clip && !IsClipboard()) model_->PasteFrom(clip->Model());
      break;
    case CmdClear:
      model_->DeleteSelection();
      break;
    case CmdUndo:
      model_->Undo();
      break;
    case CmdRedo:
      model_->Redo();
      break;
    default:
      return;
  }
  TrackCursor(false);
}

// The selection runs from the line start to the start of the next line, so the line end goes too;
// on the last line only its text goes. DeleteSelection closes the undo run, so one Undo brings the
// line back. The caller must track the cursor.
void Editor::DeleteLine() {
  EditorModel& m = *model_;
  size_t start = m.LineStart(m.CursorPos());
  m.SetSelection(start, m.NextLine(start));
  m.DeleteSelection();
}

namespace {

// Shift+Del, Ctrl+Del, Shift+Ins and Ctrl+Ins stand for the clipboard commands
// when nothing above the editor made commands of them. Shift is looked for
// first, so Shift+Ctrl+Del cuts.
struct ClipboardKey {
  Key key;
  uint8_t mod;
  Command command;
};
constexpr ClipboardKey kClipboardKeys[] = {
    {Key::Delete, kShift, CmdCut},
    {Key::Delete, kCtrl, CmdClear},
    {Key::Insert, kShift, CmdPaste},
    {Key::Insert, kCtrl, CmdCopy},
};

}  // namespace

// Returns false for a key the editor does not use. The clipboard table has to come before EditKey,
// which would take Shift+Del as a plain delete and Shift+Ins as the overwrite switch.
bool Editor::HandleKey(const KeyEvent& key) {
  if (key.mods & kAlt) return false;
  for (const ClipboardKey& clipKey : kClipboardKeys) {
    if (key.key == clipKey.key && (key.mods & clipKey.mod)) {
      ClipboardCommand(clipKey.command);
      return true;
    }
  }
  // The result is returned even when false: falling through would let EditKey type the character.
  // ControlKey tracks the cursor itself.
  if (key.key == Key::Char && (key.mods & kCtrl)) return ControlKey(key.ch, key.mods);
  if (!MoveKey(key) && !EditKey(key)) return false;
  TrackCursor(false);
  return true;
}

bool Editor::MoveKey(const KeyEvent& key) {
  // With wrapping on, RowKey gets the key first; what it declines is handled by whole lines below.
  if (wrap_ && RowKey(key)) return true;
  EditorModel& m = *model_;
  bool shift = (key.mods & kShift) != 0;
  bool ctrl = (key.mods & kCtrl) != 0;
  switch (key.key) {
    case Key::Left:
      ctrl ? m.WordLeft(shift) : m.CharLeft(shift);
      return true;
    case Key::Right:
      ctrl ? m.WordRight(shift) : m.CharRight(shift);
      return true;
    case Key::Up:
      m.LinesDown(-1, shift);
      return true;
    case Key::Down:
      m.LinesDown(1, shift);
      return true;
    case Key::Home:
      ctrl ? m.TextHome(shift) : m.LineHome(shift);
      return true;
    case Key::End:
      ctrl ? m.TextEnd(shift) : m.LineEndKey(shift);
      return true;
    case Key::PageUp:
    case Key::PageDown:
      PageKey(key.key == Key::PageUp ? -1 : 1, ctrl, shift);
      return true;
    default:
      return false;
  }
}

void Editor::PageKey(int direction, bool ctrl, bool shift) {
  EditorModel& m = *model_;
  if (ctrl) {
    direction < 0 ? m.TextHome(shift) : m.TextEnd(shift);
    return;
  }
  // A page is one line less than the view, so a line of the old page stays in sight: 25 rows move
  // 24 lines. A view of one row still moves by 1.
  long page = std::max(1, Size().y - 1);
  size_t before = m.CursorLine();
  m.LinesDown(direction * page, shift);
  // The view moves with the cursor, so the text slides by one page.
  long moved = static_cast<long>(m.CursorLine()) - static_cast<long>(before);
  long top = static_cast<long>(topLine_) + moved;
  topLine_ = static_cast<size_t>(std::max(0L, top));
}

// The result tells whether the key was the editor's, not whether the text changed: Backspace at
// the start of the text still returns true.
bool Editor::EditKey(const KeyEvent& key) {
  EditorModel& m = *model_;
  switch (key.key) {
    case Key::Backspace:
      if (key.mods & (kCtrl | kShift)) return false;
      m.Backspace();
      return true;
    case Key::Delete:
      m.DeleteChar();
      return true;
    case Key::Insert:
      m.overwrite = !m.overwrite;
      return true;
    case Key::Enter:
      if (key.mods) return false;
      m.NewLine();
      return true;
    case Key::Tab:
      if (key.mods) return false;
      m.TypeChar('\t');
      return true;
    case Key::Char:
      // A line end arriving as a character (pasted text, scripts) is Enter.
      if (key.ch == kCr || key.ch == kLf)
        m.NewLine();
      else
        m.TypeChar(key.ch);
      return true;
    default:
      return false;
  }
}

bool Editor::ControlKey(uint8_t ch, uint8_t mods) {
  // Ctrl+Z as in other terminal programs, and Ctrl+Shift+Z to redo where the
  // terminal tells Shift apart (Ctrl+Y already deletes the line).
  if (ch == 'z' || ch == 'Z') {
    // ClipboardCommand ends by tracking the cursor, so this branch need not, unlike the line
    // deletion below.
    ClipboardCommand((mods & kShift) ? CmdRedo : CmdUndo);
    return true;
  }
  if (ch == 'y' || ch == 'Y') {
    DeleteLine();
    TrackCursor(false);
    return true;
  }
  if (ch == 'l' || ch == 'L') {
    SearchAgain();
    return true;
  }
  return false;
}

size_t Editor::PosAtLocal(Point local) const {
  if (wrap_) return PosAtRow(local);
  int row = std::clamp(local.y, 0, std::max(0, Size().y - 1));
  int col = leftCol_ + std::max(0, local.x);
  size_t lineStart = model_->LineStartOf(topLine_ + static_cast<size_t>(row));
  return model_->PosAtColumn(lineStart, col);
}

void Editor::HandleMouse(Event& ev) {
  EditorModel& m = *model_;
  bool extend = (ev.mouse.mods & kShift) != 0;
  // Without Shift this click sets the anchor; the moves in the loop all extend from it, which
  // makes the drag a selection.
  m.MoveCursor(PosAtLocal(MakeLocal(ev.mouse.where)), extend);
  TrackCursor(false);
  while (MouseEvent(ev, kEvMouseMove | kEvMouseAuto)) {
    Point local = MakeLocal(ev.mouse.where);
    if (ev.what == kEvMouseAuto) {
      // Held past an edge: scroll that way.
      int dy = local.y < 0 ? -1 : (local.y >= Size().y ? 1 : 0);
      int dx = local.x < 0 ? -1 : (local.x >= Size().x ? 1 : 0);
      if (wrap_ && dy) {
        // When wrapped, the top is a line and a row within it, so scrolling goes by screen rows
        // and can stop inside a long line.
        Row top = StepRows({topLine_, topRow_}, dy);
        topLine_ = top.line;
        topRow_ = top.row;
        Update();
      } else if (dx || dy) {
        long top = static_cast<long>(topLine_) + dy;
        ScrollTo(leftCol_ + dx, static_cast<size_t>(std::max(0L, top)));
      }
    }
    // Done after scrolling, so the position is worked out from the new top and the selection grows
    // with each step past the edge.
    m.MoveCursor(PosAtLocal(local), true);
    TrackCursor(false);
  }
}

}  // namespace ui
