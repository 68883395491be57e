/*
 * Tracks a focused item and a first visible item over numbered rows, and changes both in answer to
 * keys, wheel, mouse and scroll bar. Input on the list itself goes through FocusItem, which
 * scrolls as needed and then passes the new focus to the bar. A change made on the bar arrives as
 * a broadcast and goes to FocusItemFromBar instead, which leaves the bar alone. Both indices rest
 * at 0 when the list is empty, so range_ must be checked before either is taken for a real item.
 */
#include "ui/controls/list_viewer.h"

#include <algorithm>

#include "ui/core/group.h"
#include "ui/core/scroll_bar.h"

namespace ui {

ListViewer::ListViewer(const Rect& bounds, ScrollBar* vScrollBar)
    : View(bounds), vScrollBar_(vScrollBar) {
  options |= kOfSelectable | kOfFirstClick;
  eventMask |= kEvBroadcast | kEvMouseWheel;
  UpdateScrollBar();
}

Palette ListViewer::GetPalette() const {
  return kListViewerPalette;
}

std::string ListViewer::GetText(int, int) const {
  return {};
}

bool ListViewer::IsSelected(int item) const {
  return item == focused_;
}

void ListViewer::UpdateScrollBar() {
  if (!vScrollBar_) return;
  int page = std::max(Size().y - 1, 1);
  vScrollBar_->SetParams(focused_, 0, std::max(range_ - 1, 0), page, 1);
}

void ListViewer::SetRange(int range) {
  // Shrinking from 10 items to 4 moves a focus of 7 to 3. The inner max keeps the upper limit at 0
  // for an empty list, since std::clamp needs limits in order.
  range_ = std::max(range, 0);
  focused_ = std::clamp(focused_, 0, std::max(range_ - 1, 0));
  topItem_ = std::clamp(topItem_, 0, std::max(range_ - 1, 0));
  UpdateScrollBar();
  DrawView();
}

void ListViewer::SetTopItem(int item) {
  topItem_ = std::clamp(item, 0, std::max(range_ - 1, 0));
  DrawView();
}

void ListViewer::FocusItemFromBar(int item) {
  focused_ = std::clamp(item, 0, std::max(range_ - 1, 0));
  // Scrolls no further than needed: with 5 rows and top 0, focusing item 7 makes the top 3, so 7
  // lands on the last row.
  const int rows = std::max(Size().y, 1);
  if (focused_ < topItem_)
    topItem_ = focused_;
  else if (focused_ >= topItem_ + rows)
    topItem_ = focused_ - rows + 1;
  DrawView();
}

void ListViewer::FocusItem(int item) {
  FocusItemFromBar(item);
  if (vScrollBar_ && vScrollBar_->Value() != focused_) vScrollBar_->SetValue(focused_);
}

void ListViewer::SelectItem(int item) {
  (void)item;
  // The message carries the viewer, not the item, so callers focus the item first and receivers
  // can read Focused().
  Message(Owner(), kEvBroadcast, CmdListItemSelected, this);
}

void ListViewer::ChangeBounds(const Rect& bounds) {
  View::ChangeBounds(bounds);
  UpdateScrollBar();
}

void ListViewer::SetState(uint16_t flag, bool enable) {
  View::SetState(flag, enable);
  if (flag & (kSfSelected | kSfActive | kSfFocused)) DrawView();
}

void ListViewer::Draw() {
  const bool active = GetState(kSfSelected) && GetState(kSfActive);
  const uint8_t normal = active ? MapColor(1) : MapColor(2);
  const uint8_t focusedColor = MapColor(3);
  const uint8_t selectedColor = MapColor(4);
  const int width = Size().x;
  for (int y = 0; y < Size().y; ++y) {
    const int item = topItem_ + y;
    uint8_t color = normal;
    DrawBuffer b;
    if (item < range_) {
      // In an inactive list the focused item falls through to IsSelected, whose default accepts
      // it, so it still stands out.
      if (active && item == focused_) {
        color = focusedColor;
        SetCursor(1, y);
      } else if (IsSelected(item)) {
        color = selectedColor;
      }
      b.MoveChar(0, ' ', color, width);
      // The text is cut again because an override of GetText may exceed its limit; the max stops a
      // zero width from becoming a huge size_t.
      b.MoveStr(1, GetText(item, width - 1).substr(0, static_cast<size_t>(std::max(width - 1, 0))),
                color);
    } else {
      b.MoveChar(0, ' ', normal, width);
      if (range_ == 0 && y == 0) b.MoveStr(1, "<empty>", normal);
    }
    WriteLine(0, y, width, 1, b);
  }
}

int ListViewer::ItemAt(Point local) const {
  return topItem_ + local.y;
}

void ListViewer::HandleEvent(Event& ev) {
  View::HandleEvent(ev);
  const int rows = std::max(Size().y, 1);
  if (ev.what == kEvMouseWheel) {
    if (range_ > 0) FocusItem(focused_ + ev.mouse.wheel * kWheelLines);
    ClearEvent(ev);
    return;
  }
  if (ev.what == kEvMouseDown) {
    if (!(ev.mouse.buttons & kButtonLeft)) return;
    if (ev.mouse.doubleClick) {
      int item = ItemAt(MakeLocal(ev.mouse.where));
      if (item < range_) {
        FocusItem(item);
        SelectItem(item);
      }
      ClearEvent(ev);
      return;
    }
    do {
      Point p = MakeLocal(ev.mouse.where);
      int item = ItemAt(p);
      // Above or below the list the focus walks one item per event, which
      // with the auto-repeat of a held button scrolls the list.
      if (p.y < 0)
        item = focused_ - 1;
      else if (p.y >= rows)
        item = focused_ + 1;
      // A click on the blank rows below the last item focuses the last item.
      if (range_ > 0 && item != focused_) FocusItem(std::min(item, range_ - 1));
    } while (MouseEvent(ev, kEvMouseMove | kEvMouseAuto));
    ClearEvent(ev);
    return;
  }
  if (ev.what == kEvKeyDown && GetState(kSfFocused)) {
    const KeyEvent& k = ev.key;
    int target = 0;
    bool move = true;
    if (k.Is(Key::Up))
      target = focused_ - 1;
    else if (k.Is(Key::Down))
      target = focused_ + 1;
    else if (k.Is(Key::PageUp))
      target = focused_ - rows;
    else if (k.Is(Key::PageDown))
      target = focused_ + rows;
    else if (k.Is(Key::Home) || k.Is(Key::PageUp, kCtrl))
      target = 0;
    else if (k.Is(Key::End) || k.Is(Key::PageDown, kCtrl))
      target = range_ - 1;
    else
      move = false;
    if (move) {
      if (range_ > 0) {
        // Clamped before the top is derived from it: with 5 rows, top 10, focus 12 and 100 items,
        // PageDown gives focus 17 and top 15.
        target = std::clamp(target, 0, range_ - 1);
        // Page moves keep the focused row where it was on the screen.
        if (k.Is(Key::PageUp) || k.Is(Key::PageDown))
          topItem_ = std::clamp(target - (focused_ - topItem_), 0, std::max(range_ - rows, 0));
        FocusItem(target);
      }
      ClearEvent(ev);
      return;
    }
    // With no items the key stays uncleared, so a dialog can still turn Enter into CmdDefault.
    if ((k.Is(Key::Enter) || k.IsChar(' ')) && range_ > 0) {
      SelectItem(focused_);
      ClearEvent(ev);
    }
    return;
  }
  // Broadcasts from other scroll bars in the group arrive here too, so the sender is compared.
  if (ev.what == kEvBroadcast && vScrollBar_ && ev.message.infoPtr == vScrollBar_) {
    if (ev.message.command == CmdScrollBarClicked && (options & kOfSelectable)) {
      Select();
    } else if (ev.message.command == CmdScrollBarChanged) {
      FocusItemFromBar(vScrollBar_->Value());
    }
  }
}

}  // namespace ui
