/*
 * Runs a menu bar and its nested boxes through one modal loop, Execute, which yields the chosen
 * command or 0. OpenSubMenu runs a box through the owner's ExecView, so open boxes are nested
 * calls. An event meant for an ancestor is put back into the queue before the box returns, and the
 * ancestor's loop reads it next. leaveAll_ travels up to close the whole chain, while openNext_
 * and openNow_ steer when submenus open by themselves. The chosen command is posted as an event
 * only once the bar's modal run has ended.
 */
#include "ui/menu.h"

#include <algorithm>
#include <cctype>

#include "ui/program.h"

namespace ui {
namespace {

constexpr uint8_t kSubMenuMark = 0x10;  // ►

// Alt+Shift and Ctrl combinations fail this test, so Execute tries them as shortcuts and not as
// hot letters.
bool IsMenuChar(const KeyEvent& k) {
  return k.key == Key::Char && (k.mods == kNoMod || k.mods == kAlt || k.mods == kShift);
}

}  // namespace

MenuItem MenuItem::Item(std::string name, ui::Command command, KeyEvent key, uint16_t helpCtx,
                        std::string keyText) {
  MenuItem m;
  m.name = std::move(name);
  m.command = command;
  m.key = key;
  m.helpCtx = helpCtx;
  m.keyText = std::move(keyText);
  return m;
}

MenuItem MenuItem::SubMenu(std::string name, uint16_t helpCtx, std::vector<MenuItem> items) {
  MenuItem m;
  m.name = std::move(name);
  m.helpCtx = helpCtx;
  m.subMenu = std::move(items);
  return m;
}

MenuItem MenuItem::Separator() {
  return MenuItem{};
}

// The hot letter is the one after the first '~', in lower case: "~F~ile" gives 'f'. 0 means there
// is none, and FindHot refuses to match it.
char HotKey(std::string_view text) {
  size_t p = text.find('~');
  if (p == std::string_view::npos || p + 1 >= text.size()) return 0;
  return static_cast<char>(std::tolower(static_cast<unsigned char>(text[p + 1])));
}

// --- MenuView -------------------------------------------------------------------

MenuView::MenuView(const Rect& bounds, Menu* menu, MenuView* parent)
    : View(bounds), menu_(menu), parent_(parent) {
  // HandleEvent waits for the CmdCommandSetChanged broadcast to refresh the disabled flags.
  eventMask |= kEvBroadcast;
}

Palette MenuView::GetPalette() const {
  return kMenuPalette;
}

uint16_t MenuView::GetHelpCtx() const {
  if (menu_ && current_ >= 0 && current_ < static_cast<int>(menu_->size()))
    return (*menu_)[static_cast<size_t>(current_)].helpCtx;
  return helpCtx;
}

int MenuView::ItemAt(Point global) const {
  Point p = MakeLocal(global);
  for (int i = 0; i < static_cast<int>(menu_->size()); ++i)
    if (!(*menu_)[static_cast<size_t>(i)].IsSeparator() && ItemRect(i).Contains(p)) return i;
  return -1;
}

// The first item with the letter wins, even if its command is disabled.
int MenuView::FindHot(char ch) const {
  ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (int i = 0; i < static_cast<int>(menu_->size()); ++i)
    if (HotKey((*menu_)[static_cast<size_t>(i)].name) == ch && ch != 0) return i;
  return -1;
}

// Searches depth first and returns the first match. It does not look at whether the command is
// enabled; callers check that themselves.
MenuItem* MenuView::FindShortcut(Menu& menu, const KeyEvent& key) const {
  for (MenuItem& item : menu) {
    if (item.IsSeparator()) continue;
    if (item.IsSubMenu()) {
      if (MenuItem* found = FindShortcut(item.subMenu, key)) return found;
    } else if (item.key.key != Key::None && item.key == key) {
      return &item;
    }
  }
  return nullptr;
}

bool MenuView::Chooseable(int index) const {
  if (index < 0 || index >= static_cast<int>(menu_->size())) return false;
  const MenuItem& item = (*menu_)[static_cast<size_t>(index)];
  return !item.IsSeparator() && (item.IsSubMenu() || CommandEnabled(item.command));
}

void MenuView::UpdateDisabled(Menu& menu) const {
  for (MenuItem& item : menu) {
    if (item.IsSubMenu())
      UpdateDisabled(item.subMenu);
    else if (!item.IsSeparator())
      item.disabled = !CommandEnabled(item.command);
  }
}

// Moves to the next item that is no separator, wrapping at both ends; disabled items are not
// skipped. With no current item it starts just outside the list, so delta 1 finds the first and -1
// the last. If there are only separators, current_ stays as it was.
void MenuView::Step(int delta) {
  int n = static_cast<int>(menu_->size());
  if (n == 0) return;
  int i = current_ < 0 ? (delta > 0 ? -1 : n) : current_;
  for (int k = 0; k < n; ++k) {
    // The second % is needed because a negative remainder stays negative: from 0 with delta -1 and
    // n 4, (-1 + 4) % 4 gives 3.
    i = ((i + delta) % n + n) % n;
    if (!(*menu_)[static_cast<size_t>(i)].IsSeparator()) {
      current_ = i;
      return;
    }
  }
}

bool MenuView::InParents(Point global) const {
  for (const MenuView* p = parent_; p; p = p->parent_)
    if (p->MouseInView(global)) return true;
  return false;
}

void MenuView::HandleEvent(Event& ev) {
  View::HandleEvent(ev);
  if (ev.what == kEvBroadcast && ev.message.command == CmdCommandSetChanged) {
    UpdateDisabled(*menu_);
    DrawView();
  }
}

// Returns the command chosen in the box, or 0 if nothing was chosen; the caller then looks at
// leaveAll_ to tell whether to go on.
Command MenuView::OpenSubMenu(int index) {
  MenuItem& item = (*menu_)[static_cast<size_t>(index)];
  Group* owner = Owner();
  if (!owner) return 0;
  Rect r = ItemRect(index);
  // A bar drops the box below the title; a box opens it at its own right edge, level with the
  // item.
  Point at = Horizontal() ? MakeGlobal({r.a.x, r.b.y}) : MakeGlobal({r.b.x - 1, r.a.y});
  at = owner->MakeLocal(at);
  MenuBox box({at, at + Point{1, 1}}, &item.subMenu, this);
  // Keep the box on the screen.
  Point s = box.Size();
  Point room = owner->Size();
  // With 80 columns, a box 20 wide wanted at 70 moves to 60. The clamp to 0 comes last, so a box
  // larger than the owner still shows its top left corner.
  Point o{std::min(at.x, room.x - s.x), std::min(at.y, room.y - s.y)};
  o.x = std::max(o.x, 0);
  o.y = std::max(o.y, 0);
  box.SetBounds({o, o + s});
  // Has to be set before the box runs, since Esc inside it clears this flag through parent_.
  openNext_ = true;  // unless the box is left with Esc
  Command c = owner->Group::ExecView(box);
  // The box is a local, so its wish to close everything must be copied before it goes.
  if (box.leaveAll_) leaveAll_ = true;
  return c;
}

Command MenuView::Execute() {
  enum class Action { None, Select, Return };
  Program* program = GetProgram();
  UpdateDisabled(*menu_);
  leaveAll_ = false;
  // A valid position from an earlier run is kept; otherwise start at the first item that is no
  // separator.
  if (current_ < 0 || current_ >= static_cast<int>(menu_->size()) ||
      (*menu_)[static_cast<size_t>(current_)].IsSeparator())
    Step(1);
  bool mouseHeld = false;
  openNext_ = false;
  DrawView();

  for (;;) {
    Event ev;
    Action action = Action::None;
    int before = current_;
    // This round reads no event and goes straight to opening current_. The flag is cleared first
    // so that later rounds wait for input.
    if (openNow_) {
      // Opened by Alt+letter or a click: show the submenu at once.
      openNow_ = false;
      ev.what = kEvNothing;
      action = Action::Select;
      if (first_.what == kEvMouseDown) mouseHeld = true;
    } else {
      GetEvent(ev);
      if (!program || program->Stopping()) return 0;
    }

    switch (ev.what) {
      case kEvMouseDown:
        if (MouseInView(ev.mouse.where)) {
          mouseHeld = true;
          int i = ItemAt(ev.mouse.where);
          if (i >= 0) current_ = i;
          // A press opens a title of the bar at once, but in a box it only moves the highlight;
          // the release chooses.
          if (Horizontal() && i >= 0) action = Action::Select;
        } else if (InParents(ev.mouse.where)) {
          PutEvent(ev);
          action = Action::Return;
        } else {
          // A press outside all menus closes the whole chain, and the event is not put back.
          leaveAll_ = true;
          action = Action::Return;
        }
        break;
      case kEvMouseUp:
        mouseHeld = false;
        if (MouseInView(ev.mouse.where)) {
          int i = ItemAt(ev.mouse.where);
          if (i >= 0) {
            current_ = i;
            action = Action::Select;
          }
        } else if (InParents(ev.mouse.where)) {
          // After a click on a title, the box just opened sees the release over the bar, puts it
          // back and returns; the bar then reads it and opens the box again, so it stays open.
          PutEvent(ev);
          action = Action::Return;
        } else if (!parent_) {
          // Released away from the bar with no box open: the menu closes.
          action = Action::Return;
        }
        break;
      case kEvMouseMove:
        if (!(ev.mouse.buttons & kButtonLeft)) break;
        if (MouseInView(ev.mouse.where)) {
          int i = ItemAt(ev.mouse.where);
          if (i >= 0) current_ = i;
          // While dragging, a box opens only when the pointer reaches another title.
          if (Horizontal() && i >= 0 && i != before) action = Action::Select;
        } else if (InParents(ev.mouse.where)) {
          PutEvent(ev);
          action = Action::Return;
        }
        break;
      case kEvKeyDown: {
        const KeyEvent& k = ev.key;
        if (k.Is(Key::F10)) {
          leaveAll_ = true;
          action = Action::Return;
        } else if (k.Is(Key::Esc)) {
          if (!parent_) leaveAll_ = true;
          // With openNext_ cleared, Left and Right on the bar only move the highlight until a menu
          // is opened again.
          if (parent_) parent_->openNext_ = false;
          action = Action::Return;
        } else if (k.Is(Key::Enter)) {
          action = Action::Select;
        } else if (k.Is(Key::Home)) {
          // -1 makes Step start from outside the list, whatever was current.
          current_ = -1;
          Step(1);
        } else if (k.Is(Key::End)) {
          current_ = -1;
          Step(-1);
        } else if ((Horizontal() && k.Is(Key::Left)) || (!Horizontal() && k.Is(Key::Up))) {
          Step(-1);
          if (Horizontal() && openNext_) action = Action::Select;
        } else if ((Horizontal() && k.Is(Key::Right)) || (!Horizontal() && k.Is(Key::Down))) {
          Step(1);
          if (Horizontal() && openNext_) action = Action::Select;
        } else if (!Horizontal() && (k.Is(Key::Left) || k.Is(Key::Right)) && parent_) {
          // The bar moves to the neighbouring menu and opens it.
          PutEvent(ev);
          action = Action::Return;
        } else if (Horizontal() && k.Is(Key::Down)) {
          action = Action::Select;
        } else if (IsMenuChar(k) && FindHot(static_cast<char>(k.ch)) >= 0 &&
                   (k.mods == kNoMod || k.mods == kShift || k.mods == kAlt)) {
          current_ = FindHot(static_cast<char>(k.ch));
          action = Action::Select;
        } else if (IsMenuChar(k) && k.mods == kAlt && parent_) {
          // Maybe another title of the bar, or a shortcut the bar finds.
          PutEvent(ev);
          action = Action::Return;
        } else if (IsMenuChar(k) && !(k.mods & (kAlt | kCtrl))) {
          // A plain letter that is no hot letter here does nothing.
        } else {
          // Shortcuts are searched from the outermost menu, so one works whichever box is open. A
          // disabled one is ignored and the menu stays open.
          Menu* top = menu_;
          for (MenuView* p = parent_; p; p = p->parent_) top = p->menu_;
          if (MenuItem* item = FindShortcut(*top, k)) {
            if (CommandEnabled(item->command)) return item->command;
          }
        }
        break;
      }
      case kEvCommand:
        // The command that opens the menu closes it when it is already open.
        if (ev.message.command == CmdMenu) {
          leaveAll_ = true;
          action = Action::Return;
        }
        break;
      default:
        break;
    }

    // Comes before the submenu opens, so the new highlight is already drawn beside it.
    if (current_ != before) DrawView();

    if (action == Action::Select && current_ >= 0) {
      MenuItem& item = (*menu_)[static_cast<size_t>(current_)];
      if (item.IsSubMenu()) {
        Command c = OpenSubMenu(current_);
        // A command passes up unchanged through each level. With 0 and no leaveAll_, this menu
        // goes on and may read the event the box put back.
        if (c != 0) return c;
        if (leaveAll_) return 0;
        DrawView();
      } else if (Chooseable(current_)) {
        return item.command;
      } else if (!mouseHeld && ev.what == kEvKeyDown && program) {
        program->Beep();
      }
    } else if (action == Action::Return) {
      return 0;
    }
  }
}

// --- MenuBar -------------------------------------------------------------------

MenuBar::MenuBar(const Rect& bounds, Menu menu)
    : MenuView(bounds, nullptr, nullptr), items_(std::move(menu)) {
  // The base class is constructed before items_, so the pointer can be set only here.
  menu_ = &items_;
  options |= kOfPreProcess;
  growMode = kGfGrowHiX;
}

// Titles start at column 1 with a blank on each side: names of 4 and 3 cells take columns 1..7 and
// 7..12, ends excluded. An unknown index gives an empty rectangle.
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
  // The low byte of each pair colours blanks and plain text, which is what the uint8_t casts pick;
  // MoveCStr takes both bytes for names with '~' marks.
  uint16_t normal = GetColor(0x0301);
  uint16_t disabled = GetColor(0x0202);
  uint16_t selected = GetColor(0x0604);
  uint16_t selectedDisabled = GetColor(0x0505);
  b.MoveChar(0, ' ', static_cast<uint8_t>(normal), Size().x);
  // The highlight shows only during the modal run, which is why HandleEvent redraws afterwards.
  bool open = GetState(kSfModal);
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    const MenuItem& item = items_[static_cast<size_t>(i)];
    Rect r = ItemRect(i);
    // A title that does not fit whole is left out, with those after it.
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

// F10 and CmdMenu start the bar with a title highlighted; Alt with a hot letter or a click on a
// title also opens its submenu. Other keys are tried as shortcuts without opening anything.
void MenuBar::HandleEvent(Event& ev) {
  MenuView::HandleEvent(ev);
  bool run = false;
  switch (ev.what) {
    case kEvKeyDown:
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
      if (!run) {
        if (MenuItem* item = FindShortcut(items_, ev.key)) {
          // A shortcut of a disabled command does nothing, menu open or not.
          Command c = item->command;
          // The key is consumed even when its command is disabled.
          ClearEvent(ev);
          if (CommandEnabled(c)) PutEvent(Event::CommandEvent(c));
          return;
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
          // Tells Execute that the run began with the button down.
          first_ = ev;
        }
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
  Command c = owner->Group::ExecView(*this);
  first_ = Event{};
  openNow_ = false;
  DrawView();
  // Checked again here, because the set of enabled commands may have changed during the run.
  if (c != 0 && CommandEnabled(c)) PutEvent(Event::CommandEvent(c));
}

// --- MenuBox --------------------------------------------------------------------

namespace {

// The 6 spare columns hold the frame and padding, and key texts add 2 for a gap: names up to 7 and
// keys up to 6 give 7 + 8 + 6 = 21. A submenu's mark counts as one key column.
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

// Only the top left corner of bounds is used; the size comes from the items.
MenuBox::MenuBox(const Rect& bounds, Menu* menu, MenuView* parent)
    : MenuView({bounds.a, bounds.a + BoxSize(*menu)}, menu, parent) {
  SetState(kSfShadow, true);
}

// Row 0 is the frame, so item 0 sits on row 1; the side frame columns are excluded, and a click
// there hits no item.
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
      row.MoveChar(1, ' ', static_cast<uint8_t>(attrs), w - 2);
      row.MoveCStr(2, item.name, attrs);
      if (item.IsSubMenu()) {
        row.PutChar(w - 3, kSubMenuMark);
      } else if (!item.keyText.empty()) {
        // Right-aligned to end in the submenu mark's column: at width 21, a text of 6 fills
        // columns 13 to 18.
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
