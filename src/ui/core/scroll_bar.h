#pragma once
// ScrollBar: a vertical (width 1) or horizontal (height 1) bar with two arrows,
// page areas and a thumb showing `value` within [minValue, maxValue]. Clicks
// on the arrows step by arStep, on the page areas by pgStep, repeating while
// the button is held (kEvMouseAuto); the thumb can be dragged. Keys are taken
// only when the owner gives them to the bar (kSbHandleKeyboard bars are
// post-process views). Every change of value calls ScrollDraw(), which
// broadcasts CmdScrollBarChanged (infoPtr = the bar) to the owner; a click
// broadcasts CmdScrollBarClicked first.

#include "ui/core/view.h"

namespace ui {

// Parts of a scroll bar, as returned by ScrollStep/PartAt.
enum ScrollPart : int {
  kSbLeftArrow = 0,
  kSbRightArrow = 1,
  kSbPageLeft = 2,
  kSbPageRight = 3,
  kSbUpArrow = 4,
  kSbDownArrow = 5,
  kSbPageUp = 6,
  kSbPageDown = 7,
  kSbIndicator = 8,
};

// Options of Window::StandardScrollBar.
enum ScrollBarOption : uint16_t {
  kSbHorizontal = 0x0000,
  kSbVertical = 0x0001,
  kSbHandleKeyboard = 0x0002,
};

class ScrollBar : public View {
 public:
  explicit ScrollBar(const Rect& bounds);

  int Value() const { return value_; }
  int MinValue() const { return minValue_; }
  int MaxValue() const { return maxValue_; }
  int PageStep() const { return pgStep_; }
  int ArrowStep() const { return arStep_; }
  bool Vertical() const { return Size().x == 1; }

  // Sets all parameters (max is raised to min, value clamped) and redraws;
  // ScrollDraw runs when the value changed.
  void SetParams(int value, int minValue, int maxValue, int pgStep, int arStep);
  void SetValue(int value);
  void SetRange(int minValue, int maxValue);
  void SetStep(int pgStep, int arStep);

  // Called when the value changed: broadcasts CmdScrollBarChanged to the owner.
  virtual void ScrollDraw();
  // New value for a click on `part` (a ScrollPart).
  virtual int ScrollStep(int part) const;

  void Draw() override;
  void HandleEvent(Event& ev) override;
  Palette GetPalette() const override;

 private:
  int PartAt(Point local) const;
  int ThumbPos() const;     // offset of the thumb from the first arrow
  int TrackLength() const;  // cells between the arrows

  int value_ = 0;
  int minValue_ = 0;
  int maxValue_ = 0;
  int pgStep_ = 1;
  int arStep_ = 1;
};

}  // namespace ui
