/*
 * Draws a scroll bar and turns wheel, mouse and key input into a new value. Every such change ends
 * in SetParams, the one place that stores the value, limits and steps, redraws the bar and
 * notifies the owner through ScrollDraw. ThumbPos maps the value to a track cell for both Draw and
 * PartAt, so clicks are judged against the thumb as it is drawn; dragging in HandleEvent does the
 * reverse mapping.
 */
#include "ui/core/scroll_bar.h"

#include <algorithm>

#include "ui/core/group.h"

namespace ui {
namespace {

constexpr uint8_t kPageChar = 0xB1;   // ▒
constexpr uint8_t kThumbChar = 0xFE;  // ■
constexpr uint8_t kUpChar = 0x1E;     // ▲
constexpr uint8_t kDownChar = 0x1F;   // ▼
constexpr uint8_t kLeftChar = 0x11;   // ◄
constexpr uint8_t kRightChar = 0x10;  // ►

}  // namespace

ScrollBar::ScrollBar(const Rect& bounds) : View(bounds) {
  // View's default mask has no wheel bit, so the owner would not pass wheel events on without
  // this.
  eventMask |= kEvMouseWheel;
  growMode =
      Vertical() ? (kGfGrowLoX | kGfGrowHiX | kGfGrowHiY) : (kGfGrowLoY | kGfGrowHiX | kGfGrowHiY);
}

Palette ScrollBar::GetPalette() const {
  return kScrollBarPalette;
}

int ScrollBar::TrackLength() const {
  return (Vertical() ? Size().y : Size().x) - 2;
}

// Scales the value to an offset from 0 to TrackLength() - 1; adding range / 2 rounds to the
// nearest cell. With 10 track cells, limits 0 to 100 and value 50, this is (50 * 9 + 50) / 100 =
// 5. The early return also keeps an empty range from dividing by zero.
int ScrollBar::ThumbPos() const {
  int s = TrackLength() - 1;
  if (s <= 0 || maxValue_ == minValue_) return 0;
  long range = static_cast<long>(maxValue_) - minValue_;
  return static_cast<int>(((static_cast<long>(value_) - minValue_) * s + range / 2) / range);
}

void ScrollBar::Draw() {
  const bool vertical = Vertical();
  const int len = vertical ? Size().y : Size().x;
  if (len <= 0) return;
  DrawBuffer b;
  uint8_t page = MapColor(1), arrows = MapColor(2), thumb = MapColor(3);
  b.MoveChar(0, kPageChar, page, len);
  b.MoveChar(0, vertical ? kUpChar : kLeftChar, arrows, 1);
  if (len > 1) b.MoveChar(len - 1, vertical ? kDownChar : kRightChar, arrows, 1);
  if (len > 2) b.MoveChar(1 + ThumbPos(), kThumbChar, thumb, 1);
  if (vertical) {
    // The buffer holds the bar as one row, so a vertical bar writes it cell by cell down the
    // column.
    for (int y = 0; y < len; ++y) WriteBuf(0, y, 1, 1, &b[y]);
  } else {
    WriteLine(0, 0, len, 1, b);
  }
}

void ScrollBar::SetParams(int value, int minValue, int maxValue, int pgStep, int arStep) {
  // Must come before the clamp, which needs min <= max.
  maxValue = std::max(maxValue, minValue);
  value = std::clamp(value, minValue, maxValue);
  bool drawn = value != value_ || minValue != minValue_ || maxValue != maxValue_;
  bool changed = value != value_;
  value_ = value;
  minValue_ = minValue;
  maxValue_ = maxValue;
  pgStep_ = pgStep;
  arStep_ = arStep;
  // The fields are stored by now, so a receiver of the broadcast reads the new value. Setting the
  // same value again from there sends nothing, which ends the recursion. A change of steps alone
  // does not redraw, as steps are not shown.
  if (drawn) DrawView();
  if (changed) ScrollDraw();
}

void ScrollBar::SetValue(int value) {
  SetParams(value, minValue_, maxValue_, pgStep_, arStep_);
}

void ScrollBar::SetRange(int minValue, int maxValue) {
  SetParams(value_, minValue, maxValue, pgStep_, arStep_);
}

void ScrollBar::SetStep(int pgStep, int arStep) {
  SetParams(value_, minValue_, maxValue_, pgStep, arStep);
}

void ScrollBar::ScrollDraw() {
  Message(Owner(), kEvBroadcast, CmdScrollBarChanged, this);
}

int ScrollBar::ScrollStep(int part) const {
  // Bit 1 of the part selects page over arrow and bit 0 forward over back: kSbPageDown (7) gives
  // +pgStep_, kSbUpArrow (4) gives -arStep_.
  int step = (part & 2) ? pgStep_ : arStep_;
  return (part & 1) ? step : -step;
}

int ScrollBar::PartAt(Point local) const {
  if (!GetExtent().Contains(local)) return -1;
  const int len = Vertical() ? Size().y : Size().x;
  const int mark = Vertical() ? local.y : local.x;
  const int thumb = 1 + ThumbPos();
  if (mark == thumb && len > 2) return kSbIndicator;
  int part;
  if (mark < 1)
    part = kSbLeftArrow;
  else if (mark >= len - 1)
    part = kSbRightArrow;
  else if (mark < thumb)
    part = kSbPageLeft;
  else
    part = kSbPageRight;
  // The vertical parts follow the horizontal ones in the same order, and adding 4 leaves the two
  // bits ScrollStep tests unchanged.
  return Vertical() ? part + 4 : part;
}

void ScrollBar::HandleEvent(Event& ev) {
  View::HandleEvent(ev);
  if (ev.what == kEvMouseWheel) {
    SetValue(value_ + ev.mouse.wheel * kWheelLines * arStep_);
    ClearEvent(ev);
    return;
  }
  if (ev.what == kEvMouseDown) {
    Message(Owner(), kEvBroadcast, CmdScrollBarClicked, this);
    int part = PartAt(MakeLocal(ev.mouse.where));
    if (part == kSbIndicator) {
      int s = TrackLength() - 1;
      do {
        Point p = MakeLocal(ev.mouse.where);
        int mark = (Vertical() ? p.y : p.x) - 1;
        if (s > 0) {
          mark = std::clamp(mark, 0, s);
          long range = static_cast<long>(maxValue_) - minValue_;
          // Inverse of ThumbPos, also rounded: with s = 9 and limits 0 to 100, cell 5 gives (500 +
          // 4) / 9 = 56, which ThumbPos maps back to 5.
          SetValue(static_cast<int>(minValue_ + (mark * range + s / 2) / s));
        }
      } while (MouseEvent(ev, kEvMouseMove));
    } else if (part >= 0) {
      // One step at once, more while the button stays down over the same part.
      do {
        // The part is tested anew on each pass because the thumb moves: paging stops once it
        // reaches the mouse.
        if (PartAt(MakeLocal(ev.mouse.where)) == part) SetValue(value_ + ScrollStep(part));
      } while (MouseEvent(ev, kEvMouseAuto));
    }
    ClearEvent(ev);
    return;
  }
  if (ev.what != kEvKeyDown || !GetState(kSfVisible)) return;
  const KeyEvent& k = ev.key;
  int v = value_;
  if (Vertical()) {
    if (k.Is(Key::Up))
      v -= arStep_;
    else if (k.Is(Key::Down))
      v += arStep_;
    else if (k.Is(Key::PageUp))
      v -= pgStep_;
    else if (k.Is(Key::PageDown))
      v += pgStep_;
    else if (k.Is(Key::PageUp, kCtrl))
      v = minValue_;
    else if (k.Is(Key::PageDown, kCtrl))
      v = maxValue_;
    else
      return;
  } else {
    if (k.Is(Key::Left))
      v -= arStep_;
    else if (k.Is(Key::Right))
      v += arStep_;
    else if (k.Is(Key::Left, kCtrl))
      v -= pgStep_;
    else if (k.Is(Key::Right, kCtrl))
      v += pgStep_;
    else if (k.Is(Key::Home))
      v = minValue_;
    else if (k.Is(Key::End))
      v = maxValue_;
    else
      return;
  }
  // Reached only for keys the bar uses; the others returned above uncleared, so they travel on.
  SetValue(v);
  ClearEvent(ev);
}

}  // namespace ui
