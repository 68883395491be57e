// The two kinds of menu view: the bar on the top line and the boxes that drop
// from it. The modal loop they share is MenuView::Execute (menu.cpp).
#include <algorithm>

#include "ui/core/menu.h"
#include "ui/core/program.h"

namespace ui {
namespace {

constexpr uint8_t kSubMenuMark = 0x10;  // ►

}  // namespace

// --- MenuBar -------------------------------------------------------------------

MenuBar::MenuBar(const Rect& bounds, Menu menu)
    : MenuView(bounds, nullptr, nullptr), items_(std::move(menu)) {
  // items_ is constructed after the base class, so the base gets nullptr and menu_ is set here,
  // pointing into this object.
  menu_ = &items_;
  options |= kOfPreProcess;
  growMode = kGfGrowHiX;
}

// Titles start at column 1 and take their text width plus a blank on both sides. Text widths of 4
// and 5 give {1, 0, 7, 1} and {7, 0, 14, 1}. An index outside the list gives a default rectangle.
Rect MenuBar::ItemRect(int index) const {
  int x = 1;
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    int w = CStrLen(items_[static_cast<size_t>(i)].name) + 2;
    if (i == index) return {x, 0, x + w, 1};
    x += w;
  }
  return {};
}

void MenuBar::Draw() {
  DrawBuffer b;
  // The low byte picks the text colour and the high byte the hot letter's: 0x0301 pairs entry 1 of
  // kMenuPalette, normal, with entry 3, shortcut. Casting the result to uint8_t keeps the text
  // attribute.
  uint16_t normal = GetColor(0x0301);
  uint16_t disabled = GetColor(0x0202);
  uint16_t selected = GetColor(0x0604);
  uint16_t selectedDisabled = GetColor(0x0505);
  b.MoveChar(0, ' ', static_cast<uint8_t>(normal), Size().x);
  // current_ keeps its value after the menu closes, so the highlight also depends on the bar being
  // modal.
  bool open = GetState(kSfModal);
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    const MenuItem& item = items_[static_cast<size_t>(i)];
    Rect r = ItemRect(i);
    // A title that does not fit whole is left out, together with those after it.
    if (r.b.x > Size().x) break;
    bool enabled = item.IsSubMenu() || CommandEnabled(item.command);
    bool highlighted = open && i == current_;
    uint16_t attrs =
        highlighted ? (enabled ? selected : selectedDisabled) : (enabled ? normal : disabled);
    b.MoveChar(r.a.x, ' ', static_cast<uint8_t>(attrs), r.Width());
    b.MoveCStr(r.a.x + 1, item.name, attrs);
  }
  WriteLine(0, 0, Size().x, 1, b);
}

void MenuBar::HandleEvent(Event& ev) {
  MenuView::HandleEvent(ev);
  bool run = false;
  switch (ev.what) {
    case kEvKeyDown:
      // An item's shortcut works anywhere, so it wins over a title's hot
      // letter: Alt+T is Get Template even though T is the Tools title's letter.
      if (MenuItem* item = FindShortcut(items_, ev.key)) {
        // A shortcut of a disabled command does nothing, menu open or not.
        Command c = item->command;
        // The key is consumed before the command is queued, and also when the command is disabled,
        // so that it does not act a second time as a hot letter or in another view.
        ClearEvent(ev);
        if (CommandEnabled(c)) PutEvent(Event::CommandEvent(c));
        return;
      }
      if (ev.key.Is(Key::F10)) {
        run = true;
      } else if (ev.key.key == Key::Char && ev.key.mods == kAlt) {
        int i = FindHot(static_cast<char>(ev.key.ch));
        if (i >= 0) {
          current_ = i;
          openNow_ = true;
          run = true;
        }
      }
      break;
    case kEvCommand:
      if (ev.message.command == CmdMenu) run = true;
      break;
    case kEvMouseDown:
      if (MouseInView(ev.mouse.where)) {
        int i = ItemAt(ev.mouse.where);
        if (i >= 0) {
          current_ = i;
          openNow_ = true;
          // Execute looks at first_ to learn that the button is already down.
          first_ = ev;
        }
        // A press on an empty part of the bar runs it with a highlight but opens no box.
        run = true;
      }
      break;
    default:
      break;
  }
  if (!run) return;
  ClearEvent(ev);
  if (!openNow_ && (current_ < 0 || current_ >= static_cast<int>(items_.size()))) current_ = 0;
  Group* owner = Owner();
  if (!owner) return;
  // Naming Group::ExecView keeps the bar in its own owner, since Program's override would hand it
  // to the desktop.
  Command c = owner->Group::ExecView(*this);
  // If first_ stayed set, a later opening from the keyboard would count as a held mouse button.
  first_ = Event{};
  openNow_ = false;
  DrawView();
  // The command is queued after the modal loop has ended, so its handler runs with the menu
  // closed.
  if (c != 0 && CommandEnabled(c)) PutEvent(Event::CommandEvent(c));
}

// --- MenuBox --------------------------------------------------------------------

namespace {

// For names up to 6 wide and captions up to 5, w is 6 + 7 + 6 = 19: the name fills columns 2 to 7
// and the caption 12 to 16, with a blank and a frame column on either side. A submenu mark counts
// as one caption column. Three items give a height of 5 with the two frame rows.
Point BoxSize(const Menu& menu) {
  int name = 0, key = 0;
  for (const MenuItem& item : menu) {
    name = std::max(name, CStrLen(item.name));
    key = std::max(key, static_cast<int>(item.keyText.size()) + (item.IsSubMenu() ? 1 : 0));
  }
  int w = name + (key > 0 ? key + 2 : 0) + 6;
  return {w, static_cast<int>(menu.size()) + 2};
}

}  // namespace

// Only the corner of bounds is used. menu must not be null, as it is measured before the base
// class is constructed.
MenuBox::MenuBox(const Rect& bounds, Menu* menu, MenuView* parent)
    : MenuView({bounds.a, bounds.a + BoxSize(*menu)}, menu, parent) {
  SetState(kSfShadow, true);
}

// The frame takes row 0 and the outer columns, so item 0 lies on row 1 and a click on the frame
// hits no item.
Rect MenuBox::ItemRect(int index) const {
  return {1, index + 1, Size().x - 1, index + 2};
}

void MenuBox::Draw() {
  const int w = Size().x;
  uint16_t normal = GetColor(0x0301);
  uint16_t disabled = GetColor(0x0202);
  uint16_t selected = GetColor(0x0604);
  uint16_t selectedDisabled = GetColor(0x0505);
  auto frameAttr = static_cast<uint8_t>(normal);
  DrawBuffer b;
  b.MoveChar(0, 0xC4, frameAttr, w);  // ─
  b.PutChar(0, 0xDA);
  b.PutChar(w - 1, 0xBF);
  WriteLine(0, 0, w, 1, b);
  for (int i = 0; i < static_cast<int>(menu_->size()); ++i) {
    const MenuItem& item = (*menu_)[static_cast<size_t>(i)];
    DrawBuffer row;
    if (item.IsSeparator()) {
      row.MoveChar(0, 0xC4, frameAttr, w);
      row.PutChar(0, 0xC3);      // ├
      row.PutChar(w - 1, 0xB4);  // ┤
    } else {
      bool enabled = item.IsSubMenu() || CommandEnabled(item.command);
      bool highlighted = i == current_;
      uint16_t attrs =
          highlighted ? (enabled ? selected : selectedDisabled) : (enabled ? normal : disabled);
      row.MoveChar(0, ' ', frameAttr, w);
      row.PutChar(0, 0xB3);  // │
      row.PutChar(w - 1, 0xB3);
      // The item's colour covers the inner columns alone, so the frame keeps its own when the row
      // is highlighted.
      row.MoveChar(1, ' ', static_cast<uint8_t>(attrs), w - 2);
      row.MoveCStr(2, item.name, attrs);
      if (item.IsSubMenu()) {
        row.PutChar(w - 3, kSubMenuMark);
      } else if (!item.keyText.empty()) {
        row.MoveStr(w - 2 - static_cast<int>(item.keyText.size()), item.keyText,
                    static_cast<uint8_t>(attrs));
      }
    }
    WriteLine(0, i + 1, w, 1, row);
  }
  DrawBuffer bottom;
  bottom.MoveChar(0, 0xC4, frameAttr, w);
  bottom.PutChar(0, 0xC0);
  bottom.PutChar(w - 1, 0xD9);
  WriteLine(0, Size().y - 1, w, 1, bottom);
}

}  // namespace ui
