/*
 * Keeps one line of text with its cursor, scroll offset and selection, and shows the slice that
 * fits a one-row field. Key and mouse handlers change that state through edit_ and then call
 * Changed(), which scrolls, places the cursor and redraws; the model itself never draws. A held
 * scroll mark instead moves text and cursor together and redraws directly. The model does not
 * store the field width, so an edit may leave the cursor outside the visible part until
 * ScrollToCursor runs.
 */
#include "ui/controls/input_line.h"

#include <algorithm>

#include "ui/core/pstring.h"

namespace ui {

// The text size itself is a valid position: the cursor may stand after the last character.
int InputLineEdit::Clamp(int pos) const {
  return std::clamp(pos, 0, static_cast<int>(text_.size()));
}

void InputLineEdit::SetText(std::string_view text) {
  text_.assign(text.substr(0, static_cast<size_t>(maxLen_)));
  curPos_ = anchor_ = static_cast<int>(text_.size());
  selStart_ = selEnd_ = 0;
  firstPos_ = std::min(firstPos_, curPos_);
}

void InputLineEdit::SetCurPos(int pos) {
  curPos_ = Clamp(pos);
}

void InputLineEdit::SetFirstPos(int pos) {
  firstPos_ = Clamp(pos);
}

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
  // Taken from selStart_ before the next line zeroes it. firstPos_ may now lie past the cursor;
  // Backspace and Delete correct that themselves, Type leaves it to ScrollToCursor.
  curPos_ = anchor_ = selStart_;
  selStart_ = selEnd_ = 0;
}

bool InputLineEdit::Type(uint8_t ch) {
  const int size = static_cast<int>(text_.size());
  // The length is checked before any edit, so a refusal leaves the selection intact. With maxLen_
  // 5 and five characters, replacing two selected ones gives 5 - 2 + 1 = 4 and passes, while a
  // plain insertion gives 6 and fails. Overwriting at the end of the text replaces nothing and
  // counts as an insertion.
  const int removed = HasSelection() ? selEnd_ - selStart_ : (overwrite_ && curPos_ < size) ? 1 : 0;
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

// Each extending move works out the anchor again, so it does not matter that some edits leave
// anchor_ unchanged. With [2, 5) selected and the cursor at 5, Shift+Left takes 2 as the anchor
// and leaves [2, 4).
void InputLineEdit::MoveTo(int pos, bool extend) {
  pos = Clamp(pos);
  if (extend) {
    // The anchor is the end of the selection the cursor is not on; with no
    // selection it is where the cursor stood.
    if (!HasSelection())
      anchor_ = curPos_;
    else
      anchor_ = (curPos_ == selStart_) ? selEnd_ : selStart_;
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
  // Starting from 0 shows a text that fits from its beginning; for a longer one ScrollToCursor
  // then scrolls just far enough to show the end.
  if (on) firstPos_ = 0;
}

void InputLineEdit::ScrollToCursor(int width) {
  firstPos_ = std::min(firstPos_, curPos_);
  // With 10 cells and the cursor at 12 this gives at least 4, which puts the cursor in column 12 -
  // 4 + 1 = 9, the last cell.
  firstPos_ = std::max(firstPos_, curPos_ - width + 2);
  firstPos_ = std::max(firstPos_, 0);
}

int InputLineEdit::PositionAt(int column) const {
  return Clamp(column - 1 + firstPos_);
}

// ---- The view ------------------------------------------------------------

namespace {

constexpr uint8_t kLeftMark = 0x11;   // left-pointing triangle
constexpr uint8_t kRightMark = 0x10;  // right-pointing triangle

}  // namespace

InputLine::InputLine(const Rect& bounds, int maxLen) : View(bounds), edit_(maxLen) {
  options |= kOfSelectable | kOfFirstClick;
  ShowCursor();
  UpdateCursor();
}

Palette InputLine::GetPalette() const {
  return kInputLinePalette;
}

void InputLine::SetText(std::string_view text) {
  edit_.SetText(text);
  SelectAll(true);
}

void InputLine::SelectAll(bool enable) {
  edit_.SelectAll(enable);
  Changed();
}

// Scrolling comes first because the cursor column and the drawn slice both depend on firstPos_.
void InputLine::Changed() {
  edit_.ScrollToCursor(Size().x);
  UpdateCursor();
  DrawView();
}

void InputLine::UpdateCursor() {
  SetCursor(edit_.CurPos() - edit_.FirstPos() + 1, 0);
  if (edit_.Overwrite())
    BlockCursor();
  else
    NormalCursor();
}

void InputLine::GetData(void* record) {
  WritePString(record, static_cast<size_t>(MaxLen()), edit_.Text());
}

void InputLine::SetData(const void* record) {
  edit_.SetText(ReadPString(record, static_cast<size_t>(MaxLen())));
  SelectAll(true);
}

void InputLine::SetState(uint16_t flag, bool enable) {
  View::SetState(flag, enable);
  if (flag & kSfFocused) {
    SelectAll(enable);
  } else if (flag & (kSfSelected | kSfActive)) {
    DrawView();
  }
}

void InputLine::Draw() {
  const int width = Size().x;
  const std::string& text = edit_.Text();
  const int first = edit_.FirstPos();
  const bool focused = GetState(kSfFocused);
  const uint8_t color = focused ? MapColor(2) : MapColor(1);
  DrawBuffer b;
  b.MoveChar(0, ' ', color, width);
  if (width > 2 && first < static_cast<int>(text.size())) {
    b.MoveStr(
        1,
        std::string_view(text).substr(static_cast<size_t>(first), static_cast<size_t>(width - 2)),
        color);
  }
  if (focused && edit_.HasSelection()) {
    // Cuts the selection to the visible cells, counted from the first text cell. With first 4,
    // width 10 and [2, 9) selected, l is 0 and r is 5, so columns 1 to 5 are coloured.
    int l = std::max(edit_.SelStart() - first, 0);
    int r = std::min(edit_.SelEnd() - first, width - 2);
    if (l < r) b.MoveChar(l + 1, 0, MapColor(3), r - l);
  }
  if (first > 0) b.MoveChar(0, kLeftMark, MapColor(4), 1);
  if (static_cast<int>(text.size()) - first > width - 2)
    b.MoveChar(width - 1, kRightMark, MapColor(4), 1);
  WriteLine(0, 0, width, Size().y, b);
  UpdateCursor();
}

bool InputLine::TypeChar(uint8_t ch) {
  return edit_.Type(ch);
}

bool InputLine::HandleKey(const KeyEvent& key) {
  const bool shift = (key.mods & kShift) != 0;
  const uint8_t other = key.mods & static_cast<uint8_t>(~kShift);
  if (key.key == Key::Char) {
    if (key.mods & (kAlt | kCtrl) || key.ch < 0x20) return false;
    // The result is ignored: a character refused by a full line still counts as used and is not
    // passed on.
    TypeChar(key.ch);
    return true;
  }
  if (other != kNoMod) return false;
  switch (key.key) {
    case Key::Left:
      edit_.Left(shift);
      return true;
    case Key::Right:
      edit_.Right(shift);
      return true;
    case Key::Home:
      edit_.Home(shift);
      return true;
    case Key::End:
      edit_.End(shift);
      return true;
    case Key::Backspace:
      if (shift) return false;
      edit_.Backspace();
      return true;
    case Key::Delete:
      if (shift) return false;
      edit_.Delete();
      return true;
    case Key::Insert:
      if (shift) return false;
      edit_.ToggleOverwrite();
      return true;
    default:
      return false;
  }
}

void InputLine::HandleMouse(Event& ev) {
  if (ev.mouse.doubleClick) {
    SelectAll(true);
    return;
  }
  auto column = [this](const Event& e) { return MakeLocal(e.mouse.where).x; };
  const int width = Size().x;
  int x = column(ev);
  // A press on a scroll mark scrolls while the button is held.
  if ((x < 1 && edit_.FirstPos() > 0) ||
      (x >= width - 1 && static_cast<int>(Text().size()) - edit_.FirstPos() > width - 2)) {
    do {
      x = column(ev);
      if (x < 1 && edit_.FirstPos() > 0) {
        edit_.SetFirstPos(edit_.FirstPos() - 1);
        // The cursor goes along with the text; left behind, it would make the next Changed()
        // scroll back to it.
        edit_.MoveTo(edit_.FirstPos(), false);
      } else if (x >= width - 1 && static_cast<int>(Text().size()) - edit_.FirstPos() > width - 2) {
        edit_.SetFirstPos(edit_.FirstPos() + 1);
        edit_.MoveTo(edit_.FirstPos() + width - 2, false);
      }
      UpdateCursor();
      DrawView();
    } while (MouseEvent(ev, kEvMouseAuto));
    return;
  }
  edit_.Anchor(edit_.PositionAt(x));
  Changed();
  while (MouseEvent(ev, kEvMouseMove | kEvMouseAuto)) {
    x = column(ev);
    int pos = edit_.PositionAt(x);
    // Dragging past an end pulls the text along, one character per event.
    if (x < 1 && edit_.FirstPos() > 0)
      pos = edit_.FirstPos() - 1;
    else if (x >= width - 1)
      pos = std::min(pos + 1, static_cast<int>(Text().size()));
    // At the right edge the extra step makes Changed() scroll: with width 10, firstPos_ 4 and x 9,
    // PositionAt gives 12, pos becomes 13 and firstPos_ 5.
    edit_.MoveTo(pos, true);
    Changed();
  }
}

void InputLine::HandleEvent(Event& ev) {
  View::HandleEvent(ev);
  if (ev.what == kEvMouseDown && (ev.mouse.buttons & kButtonLeft)) {
    HandleMouse(ev);
    ClearEvent(ev);
  } else if (ev.what == kEvKeyDown && GetState(kSfSelected)) {
    if (HandleKey(ev.key)) {
      Changed();
      ClearEvent(ev);
    }
  }
}

}  // namespace ui
