// The editor's keyboard and mouse: what each key and click does to the text.
#include <algorithm>

#include "ui/editor/editor.h"

namespace ui {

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
    default:
      return;
  }
  TrackCursor(false);
}

void Editor::DeleteLine() {
  EditorModel& m = *model_;
  size_t start = m.LineStart(m.CursorPos());
  m.SetSelection(start, m.NextLine(start));
  m.DeleteSelection();
}

bool Editor::HandleKey(const KeyEvent& key) {
  EditorModel& m = *model_;
  bool shift = (key.mods & kShift) != 0;
  bool ctrl = (key.mods & kCtrl) != 0;
  bool alt = (key.mods & kAlt) != 0;
  if (alt) return false;
  int page = std::max(1, Size().y - 1);
  switch (key.key) {
    case Key::Left:
      ctrl ? m.WordLeft(shift) : m.CharLeft(shift);
      break;
    case Key::Right:
      ctrl ? m.WordRight(shift) : m.CharRight(shift);
      break;
    case Key::Up:
      m.LinesDown(-1, shift);
      break;
    case Key::Down:
      m.LinesDown(1, shift);
      break;
    case Key::Home:
      ctrl ? m.TextHome(shift) : m.LineHome(shift);
      break;
    case Key::End:
      ctrl ? m.TextEnd(shift) : m.LineEndKey(shift);
      break;
    case Key::PageUp:
    case Key::PageDown: {
      if (ctrl) {
        key.key == Key::PageUp ? m.TextHome(shift) : m.TextEnd(shift);
        break;
      }
      long step = key.key == Key::PageUp ? -page : page;
      size_t before = m.CursorLine();
      m.LinesDown(step, shift);
      // The view moves with the cursor, so the text slides by one page.
      long moved = static_cast<long>(m.CursorLine()) - static_cast<long>(before);
      long top = static_cast<long>(topLine_) + moved;
      topLine_ = static_cast<size_t>(std::max(0L, top));
      break;
    }
    case Key::Backspace:
      if (ctrl || shift) return false;
      m.Backspace();
      break;
    case Key::Delete:
      if (shift) {
        ClipboardCommand(CmdCut);
        return true;
      }
      if (ctrl) {
        ClipboardCommand(CmdClear);
        return true;
      }
      m.DeleteChar();
      break;
    case Key::Insert:
      if (shift) {
        ClipboardCommand(CmdPaste);
        return true;
      }
      if (ctrl) {
        ClipboardCommand(CmdCopy);
        return true;
      }
      m.overwrite = !m.overwrite;
      break;
    case Key::Enter:
      if (key.mods) return false;
      m.NewLine();
      break;
    case Key::Tab:
      if (key.mods) return false;
      m.TypeChar('\t');
      break;
    case Key::Char:
      if (ctrl) {
        if (key.ch == 'y' || key.ch == 'Y') {
          DeleteLine();
          break;
        }
        if (key.ch == 'l' || key.ch == 'L') {
          SearchAgain();
          return true;
        }
        return false;
      }
      // A line end arriving as a character (pasted text, scripts) is Enter.
      if (key.ch == kCr || key.ch == kLf)
        m.NewLine();
      else
        m.TypeChar(key.ch);
      break;
    default:
      return false;
  }
  TrackCursor(false);
  return true;
}

size_t Editor::PosAtLocal(Point local) const {
  int row = std::clamp(local.y, 0, std::max(0, Size().y - 1));
  int col = leftCol_ + std::max(0, local.x);
  size_t lineStart = model_->LineStartOf(topLine_ + static_cast<size_t>(row));
  return model_->PosAtColumn(lineStart, col);
}

void Editor::HandleMouse(Event& ev) {
  EditorModel& m = *model_;
  bool extend = (ev.mouse.mods & kShift) != 0;
  m.MoveCursor(PosAtLocal(MakeLocal(ev.mouse.where)), extend);
  TrackCursor(false);
  while (MouseEvent(ev, kEvMouseMove | kEvMouseAuto)) {
    Point local = MakeLocal(ev.mouse.where);
    if (ev.what == kEvMouseAuto) {
      // Held past an edge: scroll that way.
      int dy = local.y < 0 ? -1 : (local.y >= Size().y ? 1 : 0);
      int dx = local.x < 0 ? -1 : (local.x >= Size().x ? 1 : 0);
      if (dx || dy) {
        long top = static_cast<long>(topLine_) + dy;
        ScrollTo(leftCol_ + dx, static_cast<size_t>(std::max(0L, top)));
      }
    }
    m.MoveCursor(PosAtLocal(local), true);
    TrackCursor(false);
  }
}

}  // namespace ui
