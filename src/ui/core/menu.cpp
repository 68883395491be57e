/*
 * Runs a tree of menu items as nested modal loops, one Execute per open level. Execute passes each
 * event to the function for its kind, which may move the highlight and answers with a Reply; the
 * loop then redraws, opens a submenu, ends with a command or returns. A chosen command travels up
 * as the return value of each level, and 0 means that nothing was chosen. Levels also cooperate
 * through leaveAll_ and openNext_, and through PutEvent, which leaves an event for the parent's
 * loop to fetch once this one has returned.
 */
#include "ui/core/menu.h"

#include <algorithm>
#include <cctype>

#include "ui/core/program.h"

namespace ui {
namespace {

// The modifiers are compared as a whole value, so Alt and Shift held together do not count.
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

// "~N~ew..." has its first tilde at 0, so text[1] = 'N' gives 'n'. A text without a tilde, or with
// its first one at the very end, gives 0. The cast to unsigned char keeps tolower defined for
// bytes above 0x7F.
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

// A separator counts as no item, so -1 does not prove that the position is outside the view.
int MenuView::ItemAt(Point global) const {
  Point p = MakeLocal(global);
  for (int i = 0; i < static_cast<int>(menu_->size()); ++i)
    if (!(*menu_)[static_cast<size_t>(i)].IsSeparator() && ItemRect(i).Contains(p)) return i;
  return -1;
}

// The first match wins when two items share a letter. Separators and names without a tilde have
// hot letter 0, so the test of ch against 0 keeps a character code of 0 from matching them.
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

// Searches depth first in menu order, and the first match wins. A key set on a submenu title
// itself is not looked at. The result points into the menu's own vectors, so it must not be kept
// across a change to the tree.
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

// Asks the command set directly instead of reading the item's disabled flag. A submenu title can
// be chosen whatever its command is.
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
  // With nothing highlighted the walk starts just outside the menu: a step of 1 goes from -1 to 0,
  // a step of -1 from n to n - 1.
  int i = current_ < 0 ? (delta > 0 ? -1 : n) : current_;
  // At most n steps, so a menu made only of separators leaves current_ as it was instead of
  // looping forever.
  for (int k = 0; k < n; ++k) {
    // Adding n keeps the index positive when stepping back: with n = 5, i = 0 and delta = -1, (-1
    // + 5) % 5 = 4.
    i = ((i + delta) % n + n) % n;
    if (!(*menu_)[static_cast<size_t>(i)].IsSeparator()) {
      current_ = i;
      return;
    }
  }
}

// Tests the parents only; MouseReply has already dealt with positions inside this view.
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
  // A box drops below a title of the bar, but starts at the right edge of an item in another box.
  Point at = Horizontal() ? MakeGlobal({r.a.x, r.b.y}) : MakeGlobal({r.b.x - 1, r.a.y});
  at = owner->MakeLocal(at);
  MenuBox box({at, at + Point{1, 1}}, &item.subMenu, this);
  // Keep the box on the screen.
  Point s = box.Size();
  Point room = owner->Size();
  // Moves the box left or up until it fits: at x = 60, a box 30 wide in an owner 80 wide goes to
  // 50. The max afterwards keeps the top left corner visible when the box is larger than the
  // owner.
  Point o{std::min(at.x, room.x - s.x), std::min(at.y, room.y - s.y)};
  o.x = std::max(o.x, 0);
  o.y = std::max(o.y, 0);
  box.SetBounds({o, o + s});
  // Must be set before the box runs, because KeyReply in the box clears it through parent_.
  openNext_ = true;  // unless the box is left with Esc
  // The qualified call skips overrides such as Program's, which would run the box in the desktop,
  // while its bounds were worked out in this owner's coordinates.
  Command c = owner->Group::ExecView(box);
  if (box.leaveAll_) leaveAll_ = true;
  return c;
}

Command MenuView::Execute() {
  Program* program = GetProgram();
  UpdateDisabled(*menu_);
  leaveAll_ = false;
  // A highlight kept from an earlier run is used again if it still names a real item; otherwise
  // the first one that is no separator is taken.
  if (current_ < 0 || current_ >= static_cast<int>(menu_->size()) ||
      (*menu_)[static_cast<size_t>(current_)].IsSeparator())
    Step(1);
  MouseTrack mouse;
  openNext_ = false;
  DrawView();

  for (;;) {
    Event ev;
    Reply reply;
    int before = current_;
    if (openNow_) {
      // Opened by Alt+letter or a click: show the submenu at once.
      openNow_ = false;
      ev.what = kEvNothing;
      reply.action = Reply::Select;
      if (first_.what == kEvMouseDown) mouse.held = true;
    } else {
      GetEvent(ev);
      // Once the program is stopping, each open level returns 0 here in turn.
      if (!program || program->Stopping()) return 0;
      switch (ev.what) {
        case kEvMouseDown:
        case kEvMouseUp:
        case kEvMouseMove:
          reply = MouseReply(ev, before, mouse);
          break;
        case kEvKeyDown:
          reply = KeyReply(ev);
          break;
        case kEvCommand:
          reply = CommandReply(ev);
          break;
        default:
          break;
      }
    }
    if (reply.action == Reply::Choose) return reply.command;

    // Drawn before a submenu opens, so the new highlight already shows beside its box.
    if (current_ != before) DrawView();

    if (reply.action == Reply::Select && current_ >= 0) {
      reply = SelectCurrent(ev, mouse.held);
      if (reply.action == Reply::Choose) return reply.command;
    } else if (reply.action == Reply::Return) {
      return 0;
    }
  }
}

MenuView::Reply MenuView::MouseReply(Event& ev, int before, MouseTrack& mouse) {
  if (ev.what == kEvMouseMove) {
    // Moving without the left button does not change the highlight.
    if (!(ev.mouse.buttons & kButtonLeft)) return {};
    mouse.dragged = true;
  } else {
    mouse.held = ev.what == kEvMouseDown;
  }
  if (MouseInView(ev.mouse.where)) {
    int i = ItemAt(ev.mouse.where);
    if (i < 0) return {};
    current_ = i;
    // The bar opens a title as soon as the button goes down on it or moves
    // onto another; a box chooses on release.
    bool open = ev.what == kEvMouseUp || (Horizontal() && (ev.what == kEvMouseDown || i != before));
    return open ? Reply{Reply::Select} : Reply{};
  }
  if (InParents(ev.mouse.where)) {
    // The parent handles the same event after this box has closed. A click on a title shows this:
    // the press opens the box, the release over the title closes it, and the bar, seeing a release
    // on an item, opens it again.
    PutEvent(ev);
    return {Reply::Return};
  }
  if (ev.what == kEvMouseDown) {
    leaveAll_ = true;
    return {Reply::Return};
  }
  if (ev.what == kEvMouseUp && !parent_) {
    // Released away from the bar with no box open: the menu closes.
    return {Reply::Return};
  }
  if (ev.what == kEvMouseUp && mouse.dragged) {
    // Dragged from the menus and let go away from them: nothing is chosen and
    // the whole menu closes.
    leaveAll_ = true;
    return {Reply::Return};
  }
  return {};
}

MenuView::Reply MenuView::KeyReply(Event& ev) {
  const KeyEvent& k = ev.key;
  bool back = Horizontal() ? k.Is(Key::Left) : k.Is(Key::Up);
  bool forth = Horizontal() ? k.Is(Key::Right) : k.Is(Key::Down);
  if (k.Is(Key::F10)) {
    leaveAll_ = true;
    return {Reply::Return};
  }
  // Esc in a box closes that box alone. Clearing the parent's openNext_ means that Left or Right
  // on the bar then only moves the highlight.
  if (k.Is(Key::Esc)) {
    if (!parent_) leaveAll_ = true;
    if (parent_) parent_->openNext_ = false;
    return {Reply::Return};
  }
  if (k.Is(Key::Enter)) return {Reply::Select};
  if (k.Is(Key::Home) || k.Is(Key::End)) {
    // Clearing the highlight makes Step start from the outside, so Home finds the first item and
    // End the last, skipping separators.
    current_ = -1;
    Step(k.Is(Key::Home) ? 1 : -1);
    return {};
  }
  if (back || forth) {
    Step(back ? -1 : 1);
    return Horizontal() && openNext_ ? Reply{Reply::Select} : Reply{};
  }
  if (!Horizontal() && (k.Is(Key::Left) || k.Is(Key::Right)) && parent_) {
    // The bar moves to the neighbouring menu and opens it.
    PutEvent(ev);
    return {Reply::Return};
  }
  if (Horizontal() && k.Is(Key::Down)) return {Reply::Select};
  return LetterReply(ev);
}

MenuView::Reply MenuView::LetterReply(Event& ev) {
  const KeyEvent& k = ev.key;
  // Alt+letter opens a hot letter here only if no item in the whole tree has that key as its
  // shortcut. Alt+X as an item's shortcut is therefore put back by each box until the bar, which
  // has no parent, finds it below and ends with its command.
  if (IsMenuChar(k) && FindHot(static_cast<char>(k.ch)) >= 0 &&
      (k.mods == kNoMod || k.mods == kShift || (k.mods == kAlt && !FindShortcut(*TopMenu(), k)))) {
    current_ = FindHot(static_cast<char>(k.ch));
    return {Reply::Select};
  }
  if (IsMenuChar(k) && k.mods == kAlt && parent_) {
    // Maybe another title of the bar, or a shortcut the bar finds.
    PutEvent(ev);
    return {Reply::Return};
  }
  // A plain letter that is no hot letter here does nothing.
  if (IsMenuChar(k) && !(k.mods & (kAlt | kCtrl))) return {};
  // Other shortcuts, such as function keys, are found from any depth without going back to the
  // bar. One whose command is disabled does nothing.
  if (MenuItem* item = FindShortcut(*TopMenu(), k)) {
    if (CommandEnabled(item->command)) return {Reply::Choose, item->command};
  }
  return {};
}

MenuView::Reply MenuView::CommandReply(const Event& ev) {
  if (ev.message.command == CmdMenu) {
    leaveAll_ = true;
    return {Reply::Return};
  }
  // A status-line key or click while the menu is open: the menu closes and
  // the command is carried out.
  if (CommandEnabled(ev.message.command)) return {Reply::Choose, ev.message.command};
  return {};
}

MenuView::Reply MenuView::SelectCurrent(const Event& ev, bool mouseHeld) {
  MenuItem& item = (*menu_)[static_cast<size_t>(current_)];
  if (item.IsSubMenu()) {
    Command c = OpenSubMenu(current_);
    // Choose with command 0 is also how a closing of the whole menu passes through the levels:
    // Execute returns the 0 and the parent's leaveAll_ repeats the step.
    if (c != 0 || leaveAll_) return {Reply::Choose, c};
    DrawView();
  } else if (Chooseable(current_)) {
    return {Reply::Choose, item.command};
  } else if (!mouseHeld && ev.what == kEvKeyDown) {
    // Only a key press on a disabled item beeps; the mouse stays silent.
    if (Program* program = GetProgram()) program->Beep();
  }
  return {};
}

}  // namespace ui
