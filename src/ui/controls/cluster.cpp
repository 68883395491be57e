/*
 * Lays out a block of items in columns, tracks the focused one in sel_ and turns clicks and keys
 * into presses; what a press or a mark means is left to the derived classes. HandleEvent finds the
 * item, sets sel_ and calls the virtual Press, which changes value_, and the redraw asks Mark
 * about the items. Changes to value_ or sel_ therefore come before DrawView, or the screen would
 * show the old state.
 */
#include "ui/controls/cluster.h"

#include <algorithm>
#include <cstring>

#include "ui/controls/button.h"
#include "ui/core/group.h"
#include "ui/core/menu.h"

namespace ui {
namespace {

constexpr int kIconWidth = 5;  // " [X] "
constexpr int kMarkBits = 16;

}  // namespace

Cluster::Cluster(const Rect& bounds, std::vector<std::string> items)
    : View(bounds), items_(std::move(items)) {
  options |= kOfSelectable | kOfFirstClick | kOfPreProcess | kOfPostProcess;
  eventMask |= kEvBroadcast;
  SetCursor(2, 0);
  ShowCursor();
}

Palette Cluster::GetPalette() const {
  return kClusterPalette;
}

void Cluster::SetValue(uint16_t value) {
  value_ = value;
  DrawView();
}

// Empty here, so that moving the focus leaves check boxes unchanged; radio buttons override it to
// choose the item.
void Cluster::MovedTo(int) {}

void Cluster::SetFocusedItem(int item) {
  if (item >= 0 && item < ItemCount()) sel_ = item;
}

void Cluster::GetData(void* record) {
  std::memcpy(record, &value_, sizeof value_);
}

void Cluster::SetData(const void* record) {
  std::memcpy(&value_, record, sizeof value_);
  DrawView();
}

void Cluster::SetState(uint16_t flag, bool enable) {
  View::SetState(flag, enable);
  if (flag & (kSfSelected | kSfFocused | kSfActive | kSfDisabled)) DrawView();
}

// Adds up the widths of the columns before the item's own. With 2 rows and texts of 3, 5 and 4
// cells, items 0 and 1 start at 0 and item 2 at 5 + 5 + 1 = 11. The row count is kept at 1 or more
// because it is a divisor.
int Cluster::Column(int item) const {
  const int rows = std::max(1, Size().y);
  int col = 0;
  int x = 0;
  int width = 0;
  for (int i = 0; i < ItemCount(); ++i) {
    if (i / rows != col) {
      x += width + kIconWidth + 1;
      width = 0;
      col = i / rows;
    }
    if (i == item) return x;
    width = std::max(width, CStrLen(items_[static_cast<size_t>(i)]));
  }
  return x;
}

// The last item in the row whose column starts at or left of the point wins, so blanks after a
// text belong to that item. With columns at 0 and 11, x = 10 finds the first and x = 11 the
// second. The result is -1 outside the view or on a row without items.
int Cluster::FindSel(Point local) const {
  if (local.x < 0 || local.y < 0 || local.y >= Size().y || local.x >= Size().x) return -1;
  const int rows = std::max(1, Size().y);
  int best = -1;
  for (int i = 0; i < ItemCount(); ++i) {
    if (i % rows == local.y && Column(i) <= local.x) best = i;
  }
  return best;
}

void Cluster::MoveSel(int item) {
  if (item < 0 || item >= ItemCount()) return;
  sel_ = item;
  MovedTo(item);
  DrawView();
}

void Cluster::DrawBox(std::string_view icon, uint8_t marker, int markerIndex) {
  const bool disabled = GetState(kSfDisabled);
  const uint16_t normal = disabled ? GetColor(0x0505) : GetColor(0x0301);
  const uint16_t focused = disabled ? GetColor(0x0505) : GetColor(0x0402);
  const int rows = std::max(1, Size().y);
  const bool showFocus = GetState(kSfFocused);
  for (int y = 0; y < Size().y; ++y) {
    DrawBuffer b;
    b.MoveChar(0, ' ', static_cast<uint8_t>(normal & 0xFF), Size().x);
    // Stepping by the row count visits the items that share this screen line, one per column.
    for (int i = y; i < ItemCount(); i += rows) {
      const int x = Column(i);
      const uint16_t colors = (showFocus && i == sel_) ? focused : normal;
      b.MoveStr(x, icon, static_cast<uint8_t>(normal & 0xFF));
      if (Mark(i)) b.PutChar(x + markerIndex, marker);
      b.MoveCStr(x + kIconWidth, items_[static_cast<size_t>(i)], colors);
    }
    WriteLine(0, y, Size().x, 1, b);
  }
  SetCursor(Column(sel_) + markerIndex, sel_ % rows);
}

void Cluster::HandleEvent(Event& ev) {
  if (ev.what == kEvMouseDown && !(ev.mouse.buttons & kButtonLeft)) return;
  View::HandleEvent(ev);
  if (GetState(kSfDisabled)) return;

  if (ev.what == kEvMouseDown) {
    int item = FindSel(MakeLocal(ev.mouse.where));
    if (item >= 0) {
      sel_ = item;
      DrawView();
    }
    // Dragging sets sel_ directly rather than through MoveSel, so MovedTo is not called and a
    // radio button's value stays put until the release. Letting go away from the items moves the
    // focus at most and presses nothing.
    while (MouseEvent(ev, kEvMouseMove | kEvMouseAuto)) {
      int over = FindSel(MakeLocal(ev.mouse.where));
      if (over >= 0 && over != sel_) {
        sel_ = over;
        DrawView();
      }
    }
    int released = FindSel(MakeLocal(ev.mouse.where));
    if (released >= 0 && released == sel_) {
      Press(released);
      DrawView();
    }
    ClearEvent(ev);
    return;
  }
  if (ev.what != kEvKeyDown) return;

  Group* owner = Owner();
  const Phase phase = owner ? owner->phase() : Phase::Focused;
  const int rows = std::max(1, Size().y);
  if (GetState(kSfFocused) && phase == Phase::Focused) {
    const KeyEvent& k = ev.key;
    // Up and Down wrap around the list. Left and Right jump by a column, or by one item when there
    // is no such column: with 3 rows and 5 items, Right goes from 1 to 4 and from 3 to 4, and
    // stays on 4. The key is consumed even when the focus stays.
    int target = -1;
    if (k.Is(Key::Up))
      target = sel_ > 0 ? sel_ - 1 : ItemCount() - 1;
    else if (k.Is(Key::Down))
      target = sel_ + 1 < ItemCount() ? sel_ + 1 : 0;
    else if (k.Is(Key::Left))
      target = sel_ - rows >= 0 ? sel_ - rows : (sel_ > 0 ? sel_ - 1 : sel_);
    else if (k.Is(Key::Right))
      target = sel_ + rows < ItemCount() ? sel_ + rows : (sel_ + 1 < ItemCount() ? sel_ + 1 : sel_);
    if (target >= 0) {
      MoveSel(target);
      ClearEvent(ev);
      return;
    }
    if (k.IsChar(' ')) {
      if (sel_ < ItemCount()) Press(sel_);
      DrawView();
      ClearEvent(ev);
      return;
    }
  }
  // Hot letters.
  for (int i = 0; i < ItemCount(); ++i) {
    char hot = HotKey(items_[static_cast<size_t>(i)]);
    if (!hot) continue;
    bool take = ev.key.IsChar(hot, kAlt);
    if (!take && ev.key.IsChar(hot) && owner) {
      View* cur = owner->Current();
      // The focused cluster takes its own bare letters at once; another cluster gets them after
      // the focused control has passed, and only if that is a button or cluster.
      take = (cur == this && phase == Phase::Focused) ||
             (phase == Phase::PostProcess &&
              (dynamic_cast<Button*>(cur) || dynamic_cast<Cluster*>(cur)));
    }
    if (take) {
      if (owner && owner->Current() != this) Select();
      sel_ = i;
      Press(i);
      DrawView();
      ClearEvent(ev);
      return;
    }
  }
}

bool CheckBoxes::Mark(int item) const {
  return item >= 0 && item < kMarkBits && (value_ & (1u << item)) != 0;
}

void CheckBoxes::Press(int item) {
  // Exclusive or flips one bit and keeps the rest: value 5 with item 1 becomes 7, and pressing
  // again gives 5.
  if (item >= 0 && item < kMarkBits) value_ = static_cast<uint16_t>(value_ ^ (1u << item));
}

void CheckBoxes::Draw() {
  DrawBox(" [ ] ", 'X', 2);
}

bool RadioButtons::Mark(int item) const {
  return item == value_;
}

void RadioButtons::Press(int item) {
  if (item >= 0) value_ = static_cast<uint16_t>(item);
}

void RadioButtons::MovedTo(int item) {
  Press(item);
}

void RadioButtons::Draw() {
  DrawBox(" ( ) ", 0x07, 2);
}

// A value beyond the last item is kept as it is: no button shows a mark and the focus does not
// move.
void RadioButtons::SetData(const void* record) {
  Cluster::SetData(record);
  // The focus starts on the chosen button.
  if (value_ < ItemCount()) SetFocusedItem(value_);
}

}  // namespace ui
