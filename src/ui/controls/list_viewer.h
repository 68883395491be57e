#pragma once
// ListViewer: a one-column list of Range() items, one row each, with an
// optional vertical scroll bar (a sibling the viewer does not own). One item
// is focused; derived classes say what each item shows (GetText) and may mark
// items as selected.
//
// Keys while focused: Up/Down one item, PgUp/PgDn one page, Home/End and
// Ctrl+PgUp/Ctrl+PgDn the first/last item, scrolling to it; Enter and Space
// choose the focused item. Mouse: a click focuses the item under it,
// dragging follows (scrolling past the top and bottom), a double click
// chooses. Choosing calls SelectItem, which broadcasts CmdListItemSelected
// (infoPtr = the viewer) to the owner.
//
// The scroll bar shows the focused item and moving it focuses another; the
// viewer keeps it in step (value = focused item, range 0..Range()-1).
// Data: none by default; derived lists may carry the focused item.

#include <array>
#include <string>

#include "ui/core/view.h"

namespace ui {

class ScrollBar;

class ListViewer : public View {
 public:
  ListViewer(const Rect& bounds, ScrollBar* vScrollBar);

  // The text of `item`, at most `maxLen` characters; the default is empty.
  virtual std::string GetText(int item, int maxLen) const;
  virtual bool IsSelected(int item) const;
  // Makes `item` (clamped to the range) the focused one and scrolls to it.
  virtual void FocusItem(int item);
  // Broadcasts CmdListItemSelected for `item` to the owner.
  virtual void SelectItem(int item);

  // Sets the number of items; the focus stays where it was, inside the range.
  void SetRange(int range);
  int Range() const { return range_; }
  int Focused() const { return focused_; }
  int TopItem() const { return topItem_; }
  void SetTopItem(int item);
  ScrollBar* VScrollBar() const { return vScrollBar_; }

  void Draw() override;
  void HandleEvent(Event& ev) override;
  void SetState(uint16_t flag, bool enable) override;
  void ChangeBounds(const Rect& bounds) override;
  Palette GetPalette() const override;

 protected:
  // Focuses without touching the scroll bar (it is the one that moved).
  void FocusItemFromBar(int item);

 private:
  void UpdateScrollBar();
  int ItemAt(Point local) const;

  ScrollBar* vScrollBar_;
  int range_ = 0;
  int focused_ = 0;
  int topItem_ = 0;
};

// List colours, entries of the dialog's table: normal (active and inactive),
// focused, selected, divider.
inline constexpr std::array<uint8_t, 5> kListViewerPalette{
    kDcListNormal, kDcListNormal, kDcListFocused, kDcListSelected, kDcListDivider};

}  // namespace ui
