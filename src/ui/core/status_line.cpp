/*
 * Shows the items that suit the current help context and turns their keys and clicks into command
 * events. Update chooses the item list; drawing, hit testing and Translate then read it through
 * items_, which points into defs_, so defs_ must stay unchanged after construction. Draw and
 * ItemAt walk the columns by the same rule and must be changed together. Translate rewrites the
 * caller's event in place.
 */
#include "ui/core/status_line.h"

#include "ui/core/program.h"

namespace ui {

StatusLine::StatusLine(const Rect& bounds, std::vector<StatusDef> defs)
    : View(bounds), defs_(std::move(defs)) {
  options |= kOfPreProcess;
  eventMask |= kEvBroadcast;
  growMode = kGfGrowLoY | kGfGrowHiX | kGfGrowHiY;
  // Until the first Update the first definition is shown, whatever its context range.
  items_ = defs_.empty() ? nullptr : &defs_.front().items;
}

Palette StatusLine::GetPalette() const {
  return kStatusLinePalette;
}

std::string StatusLine::Hint(uint16_t) const {
  return {};
}

void StatusLine::Update() {
  Program* p = GetProgram();
  uint16_t ctx = p ? p->GetHelpCtx() : helpCtx;
  const std::vector<StatusItem>* found = nullptr;
  // The first match wins, so a narrow range has to stand before a wide one that includes it. With
  // no match the line shows no items.
  for (const StatusDef& d : defs_) {
    if (ctx >= d.minCtx && ctx <= d.maxCtx) {
      found = &d.items;
      break;
    }
  }
  // The context is compared as well as the list, because the hint may differ between contexts that
  // share the same items.
  if (found == items_ && ctx == lastCtx_) return;
  items_ = found;
  lastCtx_ = ctx;
  DrawView();
}

void StatusLine::Draw() {
  const int width = Size().x;
  DrawBuffer b;
  uint16_t normal = GetColor(0x0301);
  uint16_t disabled = GetColor(0x0202);
  uint16_t selected = GetColor(0x0604);
  uint16_t selectedDisabled = GetColor(0x0505);
  b.MoveChar(0, ' ', static_cast<uint8_t>(normal), width);
  int x = 1;
  if (items_) {
    for (const StatusItem& item : *items_) {
      if (item.text.empty()) continue;
      int len = CStrLen(item.text);
      // An item that does not fit ends the row, even if a shorter one follows. A 7-cell item at x
      // = 1 has blanks in columns 0 and 8, and the next starts at 10.
      if (x + len >= width) break;
      bool enabled = CommandEnabled(item.command);
      bool pressed = &item == pressed_;
      uint16_t attrs =
          pressed ? (enabled ? selected : selectedDisabled) : (enabled ? normal : disabled);
      b.MoveChar(x - 1, ' ', static_cast<uint8_t>(attrs), 1);
      b.MoveCStr(x, item.text, attrs);
      b.MoveChar(x + len, ' ', static_cast<uint8_t>(attrs), 1);
      x += len + 2;
    }
  }
  // 0xFFFF is the initial value of lastCtx_, before Update has stored a context.
  std::string hint = Hint(lastCtx_ == 0xFFFF ? 0 : lastCtx_);
  if (!hint.empty() && x + 2 < width) {
    b.MoveChar(x, 0xB3, static_cast<uint8_t>(normal), 1);  // │
    b.MoveStr(x + 2, hint.substr(0, static_cast<size_t>(width - x - 2)),
              static_cast<uint8_t>(normal));
  }
  WriteLine(0, 0, width, 1, b);
}

const StatusItem* StatusLine::ItemAt(int col) const {
  if (!items_) return nullptr;
  int x = 1;
  for (const StatusItem& item : *items_) {
    if (item.text.empty()) continue;
    int len = CStrLen(item.text);
    if (x + len >= Size().x) break;
    // The blanks around an item carry its colours but do not count as a hit.
    if (col >= x && col < x + len) return &item;
    x += len + 2;
  }
  return nullptr;
}

bool StatusLine::Translate(Event& ev) {
  if (!items_) return false;
  if (ev.what == kEvKeyDown) {
    for (const StatusItem& item : *items_) {
      if (item.key.key == Key::None || !(item.key == ev.key)) continue;
      if (CommandEnabled(item.command))
        ev = Event::CommandEvent(item.command);
      else
        ev.Clear();  // a disabled command's key does nothing
      // True for a disabled command as well: the key is used up here rather than passed on.
      return true;
    }
    return false;
  }
  if (ev.what != kEvMouseDown || !MouseInView(ev.mouse.where)) return false;
  // Follow the button; the item under it shows pressed; release chooses.
  const StatusItem* item = ItemAt(MakeLocal(ev.mouse.where).x);
  pressed_ = item;
  DrawView();
  // The loop works on a copy, so `ev` keeps the press until the outcome is known. MouseEvent
  // leaves the release in the copy, and its position is read below.
  Event e = ev;
  while (MouseEvent(e, kEvMouseMove | kEvMouseAuto)) {
    const StatusItem* now =
        MouseInView(e.mouse.where) ? ItemAt(MakeLocal(e.mouse.where).x) : nullptr;
    if (now != pressed_) {
      pressed_ = now;
      DrawView();
    }
  }
  // The release decides: a terminal may report it somewhere else without
  // any motion in between.
  item = MouseInView(e.mouse.where) ? ItemAt(MakeLocal(e.mouse.where).x) : nullptr;
  pressed_ = nullptr;
  DrawView();
  if (item && CommandEnabled(item->command))
    ev = Event::CommandEvent(item->command);
  else
    ev.Clear();
  return true;
}

void StatusLine::HandleEvent(Event& ev) {
  View::HandleEvent(ev);
  // The item colours depend on which commands are enabled.
  if (ev.what == kEvBroadcast && ev.message.command == CmdCommandSetChanged) DrawView();
}

}  // namespace ui
