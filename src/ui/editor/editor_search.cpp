// Find and replace of EditorModel.
#include "ui/editor/editor_model.h"

namespace ui {
namespace {

uint8_t Upper(uint8_t c) {
  return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c;
}

}  // namespace

bool EditorModel::MatchAt(size_t pos, std::string_view what, bool caseSensitive) const {
  for (size_t i = 0; i < what.size(); ++i) {
    uint8_t a = buf_.At(pos + i);
    uint8_t b = static_cast<uint8_t>(what[i]);
    if (caseSensitive ? a != b : Upper(a) != Upper(b)) return false;
  }
  return true;
}

bool EditorModel::Search(std::string_view what, uint16_t options) {
  size_t len = Length();
  if (what.empty() || what.size() > len) return false;
  bool caseSensitive = (options & kEfCaseSensitive) != 0;
  bool wholeWords = (options & kEfWholeWordsOnly) != 0;
  uint8_t first =
      caseSensitive ? static_cast<uint8_t>(what[0]) : Upper(static_cast<uint8_t>(what[0]));
  for (size_t pos = cursor_; pos + what.size() <= len; ++pos) {
    uint8_t c = buf_.At(pos);
    if ((caseSensitive ? c : Upper(c)) != first) continue;
    if (!MatchAt(pos, what, caseSensitive)) continue;
    size_t end = pos + what.size();
    if (wholeWords &&
        ((pos > 0 && IsWordChar(buf_.At(pos - 1))) || (end < len && IsWordChar(buf_.At(end)))))
      continue;
    SetSelection(pos, end);
    return true;
  }
  return false;
}

SearchResult EditorModel::FindReplace(std::string_view what, std::string_view replaceWith,
                                      uint16_t options, bool doReplace,
                                      const ReplacePrompt& prompt) {
  SearchResult result;
  // A Replace all is one step to undo: the text from its first replacement
  // on, as it was, against the stretch its replacements span now.
  const bool oneStep = doReplace && (options & kEfReplaceAll) && undoEnabled_;
  size_t first = 0;
  size_t lengthBefore = 0;
  std::string before;
  for (;;) {
    if (!Search(what, options)) break;
    result.found = true;
    if (!doReplace) break;
    Command answer = CmdYes;
    if ((options & kEfPromptOnReplace) && prompt) answer = prompt();
    if (answer == CmdCancel) break;
    if (answer == CmdYes) {
      if (oneStep && result.replaced == 0) {
        first = SelStart();
        lengthBefore = Length();
        before = buf_.Substr(first, lengthBefore - first);
      }
      if (!InsertText(replaceWith, false)) break;
      ++result.replaced;
      if (oneStep) {
        // Everything after the cursor is still as it was before the first
        // replacement, so the stretch ends where the cursor stands.
        const size_t spanNow = cursor_ - first;
        const size_t spanBefore = spanNow + lengthBefore - Length();
        // Each replacement pushed a step of its own: fold it into the one
        // the first replacement began (unless the byte limit dropped that).
        if (result.replaced > 1 && undo_.size() >= 2) {
          undoBytes_ -= undo_.back().deleted.size();
          undo_.pop_back();
        }
        UndoRecord& u = undo_.back();
        undoBytes_ -= u.deleted.size();
        u.pos = first;
        u.deleted.assign(before, 0, spanBefore);
        u.inserted = spanNow;
        undoBytes_ += u.deleted.size();
        TrimUndo();
      }
    } else {
      // Skipped: go on after this occurrence.
      MoveCursor(SelEnd(), false);
    }
    if (!(options & kEfReplaceAll)) break;
  }
  return result;
}

}  // namespace ui
