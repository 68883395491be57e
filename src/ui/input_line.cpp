/*
 * Edits a single line of bytes with a cursor, a selection and a scroll offset, all held as
 * positions in the text. Typing and deleting act on the selection first if there is one, and a
 * collapsed selection is stored as 0, 0. Type and MoveTo leave the scroll offset alone, so
 * ScrollToCursor has to follow them to keep the cursor in view.
 */
#include "ui/input_line.h"

#include <algorithm>

namespace ui {

int InputLineEdit::Clamp(int pos) const {
  return std::clamp(pos, 0, static_cast<int>(text_.size()));
}

void InputLineEdit::SetText(std::string_view text) {
  text_.assign(text.substr(0, static_cast<size_t>(maxLen_)));
  curPos_ = anchor_ = static_cast<int>(text_.size());
  selStart_ = selEnd_ = 0;
  firstPos_ = std::min(firstPos_, curPos_);
}

// Moves the cursor alone; the anchor and selection stay, unlike with MoveTo or Anchor.
void InputLineEdit::SetCurPos(int pos) { curPos_ = Clamp(pos); }

void InputLineEdit::SetFirstPos(int pos) { firstPos_ = Clamp(pos); }

void InputLineEdit::SetSelection(int start, int end) {
  start = Clamp(start);
  end = Clamp(end);
  if (start > end) std::swap(start, end);
  selStart_ = start;
  selEnd_ = end;
}

void InputLineEdit::DeleteSelection() {
  if (!HasSelection()) return;
  text_.erase(static_cast<size_t>(selStart_), static_cast<size_t>(selEnd_ - selStart_));
  curPos_ = anchor_ = selStart_;
  selStart_ = selEnd_ = 0;
}

bool InputLineEdit::Type(uint8_t ch) {
  const int size = static_cast<int>(text_.size());
  // The length check counts what the key replaces. With maxLen_ 5 and 5 bytes, overwriting inside
  // the text gives 5 - 1 + 1 = 5 and passes, while typing at the end gives 6 and is refused with
  // nothing changed.
  const int removed = HasSelection() ? selEnd_ - selStart_
                      : (overwrite_ && curPos_ < size) ? 1
                                                       : 0;
  if (size - removed + 1 > maxLen_) return false;
  if (HasSelection()) {
    DeleteSelection();
  } else if (overwrite_ && curPos_ < size) {
    text_.erase(static_cast<size_t>(curPos_), 1);
  }
  text_.insert(text_.begin() + curPos_, static_cast<char>(ch));
  ++curPos_;
  anchor_ = curPos_;
  selStart_ = selEnd_ = 0;
  return true;
}

void InputLineEdit::Backspace() {
  if (HasSelection()) {
    DeleteSelection();
  } else if (curPos_ > 0) {
    text_.erase(static_cast<size_t>(curPos_ - 1), 1);
    anchor_ = --curPos_;
  }
  // The text may now end left of the first visible position.
  firstPos_ = std::min(firstPos_, curPos_);
}

void InputLineEdit::Delete() {
  if (HasSelection()) {
    DeleteSelection();
  } else if (curPos_ < static_cast<int>(text_.size())) {
    text_.erase(static_cast<size_t>(curPos_), 1);
  }
  firstPos_ = std::min(firstPos_, curPos_);
}

void InputLineEdit::MoveTo(int pos, bool extend) {
  pos = Clamp(pos);
  if (extend) {
    // The anchor is the end of the selection the cursor is not on; with no
    // selection it is where the cursor stood.
    if (!HasSelection()) anchor_ = curPos_;
    else anchor_ = (curPos_ == selStart_) ? selEnd_ : selStart_;
    curPos_ = pos;
    selStart_ = std::min(anchor_, curPos_);
    selEnd_ = std::max(anchor_, curPos_);
  } else {
    curPos_ = anchor_ = pos;
    selStart_ = selEnd_ = 0;
  }
}

void InputLineEdit::Anchor(int pos) {
  curPos_ = anchor_ = Clamp(pos);
  selStart_ = selEnd_ = 0;
}

void InputLineEdit::SelectAll(bool on) {
  curPos_ = anchor_ = on ? static_cast<int>(text_.size()) : curPos_;
  selStart_ = 0;
  selEnd_ = on ? static_cast<int>(text_.size()) : 0;
  if (on) firstPos_ = 0;
}

void InputLineEdit::ScrollToCursor(int width) {
  firstPos_ = std::min(firstPos_, curPos_);
  // Text starts in column 1, so with width 10 and the cursor at 20 the offset becomes 12 and the
  // cursor lands in column 9, the last one.
  firstPos_ = std::max(firstPos_, curPos_ - width + 2);
  firstPos_ = std::max(firstPos_, 0);
}

int InputLineEdit::PositionAt(int column) const { return Clamp(column - 1 + firstPos_); }

}  // namespace ui
