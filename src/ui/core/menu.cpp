#include "ui/core/menu.h"

#include <algorithm>
#include <cctype>

#include "ui/core/program.h"

namespace ui {
namespace {

constexpr uint8_t kSubMenuMark = 0x10;  // ►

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

char HotKey(std::string_view text) {
  size_t p = text.find('~');
  if (p == std::string_view::npos || p + 1 >= text.size()) return 0;
  return static_cast<char>(std::tolower(static_cast<unsigned char>(text[p + 1])));
}

// --- MenuView -------------------------------------------------------------------

MenuView::MenuView(const Rect& bounds, Menu* menu, MenuView* parent)
    : View(bounds), menu_(menu), parent_(parent) {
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

int MenuView::FindHot(char ch) const {
  ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (int i = 0; i < static_cast<int>(menu_->size()); ++i)
    if (HotKey((*menu_)[static_cast<size_t>(i)].name) == ch && ch != 0) return i;
  return -1;
}

Menu* MenuView::TopMenu() const {
  Menu* top = menu_;
  for (MenuView* p = parent_; p; p = p->parent_) top = p->menu_;
  return top;
}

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

void MenuView::Step(int delta) {
  int n = static_cast<int>(menu_->size());
  if (n == 0) return;
  int i = current_ < 0 ? (delta > 0 ? -1 : n) : current_;
  for (int k = 0; k < n; ++k) {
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

Command MenuView::OpenSubMenu(int index) {
  MenuItem& item = (*menu_)[static_cast<size_t>(index)];
  Group* owner = Owner();
  if (!owner) return 0;
  Rect r = ItemRect(index);
  Point at = Horizontal() ? MakeGlobal({r.a.x, r.b.y}) : MakeGlobal({r.b.x - 1, r.a.y});
  at = owner->MakeLocal(at);
  MenuBox box({at, at + Point{1, 1}}, &item.subMenu, this);
  // Keep the box on the screen.
  Point s = box.Size();
  Point room = owner->Size();
  Point o{std::min(at.x, room.x - s.x), std::min(at.y, room.y - s.y)};
  o.x = std::max(o.x, 0);
  o.y = std::max(o.y, 0);
  box.SetBounds({o, o + s});
  openNext_ = true;  // unless the box is left with Esc
  Command c = owner->Group::ExecView(box);
  if (box.leaveAll_) leaveAll_ = true;
  return c;
}

Command MenuView::Execute() {
  enum class Action { None, Select, Return };
  Program* program = GetProgram();
  UpdateDisabled(*menu_);
  leaveAll_ = false;
  if (current_ < 0 || current_ >= static_cast<int>(menu_->size()) ||
      (*menu_)[static_cast<size_t>(current_)].IsSeparator())
    Step(1);
  bool mouseHeld = false;
  bool dragged = false;  // the button went down on the menus and moved, still held
  openNext_ = false;
  DrawView();

  for (;;) {
    Event ev;
    Action action = Action::None;
    int before = current_;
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
          if (Horizontal() && i >= 0) action = Action::Select;
        } else if (InParents(ev.mouse.where)) {
          PutEvent(ev);
          action = Action::Return;
        } else {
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
          PutEvent(ev);
          action = Action::Return;
        } else if (!parent_) {
          // Released away from the bar with no box open: the menu closes.
          action = Action::Return;
        } else if (dragged) {
          // Dragged from the menus and let go away from them: nothing is
          // chosen and the whole menu closes.
          leaveAll_ = true;
          action = Action::Return;
        }
        break;
      case kEvMouseMove:
        if (!(ev.mouse.buttons & kButtonLeft)) break;
        dragged = true;
        if (MouseInView(ev.mouse.where)) {
          int i = ItemAt(ev.mouse.where);
          if (i >= 0) current_ = i;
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
          if (parent_) parent_->openNext_ = false;
          action = Action::Return;
        } else if (k.Is(Key::Enter)) {
          action = Action::Select;
        } else if (k.Is(Key::Home)) {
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
                   (k.mods == kNoMod || k.mods == kShift ||
                    (k.mods == kAlt && !FindShortcut(*TopMenu(), k)))) {
          current_ = FindHot(static_cast<char>(k.ch));
          action = Action::Select;
        } else if (IsMenuChar(k) && k.mods == kAlt && parent_) {
          // Maybe another title of the bar, or a shortcut the bar finds.
          PutEvent(ev);
          action = Action::Return;
        } else if (IsMenuChar(k) && !(k.mods & (kAlt | kCtrl))) {
          // A plain letter that is no hot letter here does nothing.
        } else {
          if (MenuItem* item = FindShortcut(*TopMenu(), k)) {
            if (CommandEnabled(item->command)) return item->command;
          }
        }
        break;
      }
      case kEvCommand:
        if (ev.message.command == CmdMenu) {
          leaveAll_ = true;
          action = Action::Return;
        } else if (CommandEnabled(ev.message.command)) {
          // A status-line key or click while the menu is open: the menu
          // closes and the command is carried out.
          return ev.message.command;
        }
        break;
      default:
        break;
    }

    if (current_ != before) DrawView();

    if (action == Action::Select && current_ >= 0) {
      MenuItem& item = (*menu_)[static_cast<size_t>(current_)];
      if (item.IsSubMenu()) {
        Command c = OpenSubMenu(current_);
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

}  // namespace ui
