#pragma once
// The input line: a one-row text field of at most MaxLen CP 437 characters.
//
// InputLineEdit is its editing model, free of any view: the text, the cursor,
// the first visible position, the selection and the overwrite flag, with one
// operation per editing key. The InputLine view is a thin layer over it that
// maps keys and mouse to those operations and draws the visible slice.
//
// Positions count characters from 0. The selection is the half-open range
// [selStart, selEnd); it is empty when the two are equal. Every operation
// leaves 0 <= selStart <= selEnd <= text size, 0 <= curPos <= text size and
// text size <= maxLen.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/core/view.h"

namespace ui {

class InputLineEdit {
 public:
  // A line's data is a length byte and its characters, so at most 255.
  static constexpr int kMaxLength = 255;
  explicit InputLineEdit(int maxLen)
      : maxLen_(maxLen < 0 ? 0 : (maxLen > kMaxLength ? kMaxLength : maxLen)) {}

  const std::string& Text() const { return text_; }
  int MaxLen() const { return maxLen_; }
  int CurPos() const { return curPos_; }
  int FirstPos() const { return firstPos_; }
  int SelStart() const { return selStart_; }
  int SelEnd() const { return selEnd_; }
  bool HasSelection() const { return selStart_ < selEnd_; }
  bool Overwrite() const { return overwrite_; }

  // Replaces the text (cut to MaxLen), puts the cursor at its end and clears
  // the selection.
  void SetText(std::string_view text);
  // Raw setters for derived lines that edit the text themselves; each value is
  // clamped into the invariants above.
  void SetCurPos(int pos);
  void SetFirstPos(int pos);
  void SetSelection(int start, int end);
  void SetOverwrite(bool on) { overwrite_ = on; }

  // Typing: a selection is replaced; in overwrite mode the character under
  // the cursor is replaced; otherwise the character is inserted. Returns
  // false, changing nothing, when the text would grow past MaxLen.
  bool Type(uint8_t ch);
  // Deletes the selection, or the character before (Backspace) or under
  // (Delete) the cursor.
  void Backspace();
  void Delete();
  void ToggleOverwrite() { overwrite_ = !overwrite_; }

  // Cursor movement. With `extend` the selection grows or shrinks from the
  // end opposite the cursor (Shift+arrows, drag); without, it is cleared.
  void MoveTo(int pos, bool extend);
  void Left(bool extend) { MoveTo(curPos_ - 1, extend); }
  void Right(bool extend) { MoveTo(curPos_ + 1, extend); }
  void Home(bool extend) { MoveTo(0, extend); }
  void End(bool extend) { MoveTo(static_cast<int>(text_.size()), extend); }
  // Starts a mouse selection at `pos`: the cursor goes there and becomes the
  // anchor of a following MoveTo(.., true).
  void Anchor(int pos);
  // Selects the whole text with the cursor at its end (focus gained, double
  // click); with `on` false, clears the selection.
  void SelectAll(bool on);

  // Keeps the cursor inside a field of `width` cells, of which the first and
  // last hold the scroll marks: afterwards FirstPos <= CurPos <= FirstPos + width - 2.
  void ScrollToCursor(int width);
  // Position of the text under field column `column` (0 = the left mark).
  int PositionAt(int column) const;

 private:
  void DeleteSelection();
  int Clamp(int pos) const;

  std::string text_;
  int maxLen_;
  int curPos_ = 0;
  int firstPos_ = 0;
  int selStart_ = 0;
  int selEnd_ = 0;
  int anchor_ = 0;
  bool overwrite_ = false;
};

// The view. Keys are taken only while the line is selected (the current
// control of its dialog):
//   Left/Right/Home/End move (with Shift: select), Backspace/Delete delete the
//   selection or one character, Ins toggles overwrite (block cursor), a
//   printable character replaces the selection or is typed at the cursor.
// A left click places the cursor, dragging selects (scrolling when the mouse
// goes past an end), a double click selects all, a click on a scroll mark
// scrolls. Receiving the focus selects the whole text; losing it clears the
// selection. A text wider than the field scrolls; a mark at either end shows
// that more text lies beyond it.
//
// Derived lines (formatted input) filter keystrokes by overriding HandleEvent
// and calling InputLine::HandleEvent for what they leave; the steps below are
// separate so that they can reuse parts of the editing.
//
// Data: a length byte followed by MaxLen bytes (a PString of MaxLen).
class InputLine : public View {
 public:
  InputLine(const Rect& bounds, int maxLen);

  // The editing state; after changing it directly, call Changed().
  InputLineEdit& Edit() { return edit_; }
  const InputLineEdit& Edit() const { return edit_; }
  const std::string& Text() const { return edit_.Text(); }
  int MaxLen() const { return edit_.MaxLen(); }
  // Replaces the text (cut to MaxLen), selects it all and redraws.
  void SetText(std::string_view text);
  // Selects the whole text (true) or nothing (false) and redraws.
  void SelectAll(bool enable);
  // Scrolls the cursor into view and redraws.
  void Changed();

  void HandleEvent(Event& ev) override;
  void Draw() override;
  void SetState(uint16_t flag, bool enable) override;
  Palette GetPalette() const override;
  size_t DataSize() const override { return static_cast<size_t>(MaxLen()) + 1; }
  void GetData(void* record) override;
  void SetData(const void* record) override;

 protected:
  // One editing key: true when the key was an editing key (used).
  virtual bool HandleKey(const KeyEvent& key);
  // A printable character typed; false when refused.
  virtual bool TypeChar(uint8_t ch);
  // A left button press on the line (`ev` is the mouse-down).
  virtual void HandleMouse(Event& ev);

 private:
  void UpdateCursor();

  InputLineEdit edit_;
};

// Input line colours, entries of the dialog's table: passive, active and
// selected text, the scroll marks.
inline constexpr std::array<uint8_t, 4> kInputLinePalette{kDcInputNormal, kDcInputNormal,
                                                          kDcInputSelected, kDcInputArrows};

}  // namespace ui
