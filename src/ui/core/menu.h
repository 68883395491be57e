#pragma once
// Menus: the menu bar on the top line and the boxes that drop from it.
//
// A menu is built as a plain tree of MenuItem values:
//   Menu file{ MenuItem::Item("~N~ew...", 101, *ParseKeyName("Alt+N"), 6, "Alt-N"),
//              MenuItem::Separator(),
//              MenuItem::Item("E~x~it", CmdQuit, *ParseKeyName("Alt+X"), 22, "Alt-X") };
//   Menu bar{ MenuItem::SubMenu("~F~ile", 0, file) };
// The letter between tildes is the hot letter: Alt+letter opens that menu from
// anywhere, the plain letter chooses an item while its box is open. The key of
// an item works whenever the menu bar sees the event (it is a pre-process
// view), menu open or not. An item whose command is disabled is drawn dimmed
// and cannot be chosen (neither by key, letter, Enter nor mouse).
//
// While a menu is open, the program's help context is the highlighted item's
// (GetHelpCtx of the menu views), so the help key opens that item's topic.

#include <string>
#include <vector>

#include "ui/core/view.h"
#include "ui/screen/keys.h"

namespace ui {

struct MenuItem {
  std::string name;     // "~O~pen File..."; empty for a separator
  std::string keyText;  // caption shown at the right ("F3"); may be empty
  Command command = 0;
  KeyEvent key;  // Key::None: no shortcut
  uint16_t helpCtx = kHcNoContext;
  bool disabled = false;          // set from the command set while the menu shows
  std::vector<MenuItem> subMenu;  // non-empty for a submenu title

  bool IsSeparator() const { return name.empty(); }
  bool IsSubMenu() const { return !subMenu.empty(); }

  static MenuItem Item(std::string name, ui::Command command, KeyEvent key = {},
                       uint16_t helpCtx = kHcNoContext, std::string keyText = {});
  static MenuItem SubMenu(std::string name, uint16_t helpCtx, std::vector<MenuItem> items);
  static MenuItem Separator();
};

using Menu = std::vector<MenuItem>;

// The hot letter of a `~x~` text (lower case), or 0.
char HotKey(std::string_view text);

// Common part of the bar and the boxes: item lookup, the modal menu loop and
// the help context of the highlighted item.
class MenuView : public View {
 public:
  MenuView(const Rect& bounds, Menu* menu, MenuView* parent);

  // Runs the menu until an item is chosen (returns its command) or the menu
  // is left (returns 0).
  Command Execute() override;
  uint16_t GetHelpCtx() const override;
  Palette GetPalette() const override;
  void HandleEvent(Event& ev) override;

  int Current() const { return current_; }

 protected:
  // Rectangle of item `index` in this view's coordinates.
  virtual Rect ItemRect(int index) const = 0;
  virtual bool Horizontal() const = 0;
  // Item under a screen position, or -1.
  int ItemAt(Point global) const;
  // Item with hot letter `ch` (lower case), or -1.
  int FindHot(char ch) const;
  // Item (searching submenus) with shortcut `key`, or nullptr.
  MenuItem* FindShortcut(Menu& menu, const KeyEvent& key) const;
  // The menu of the bar this view belongs to (its own when it is the bar).
  Menu* TopMenu() const;
  bool Chooseable(int index) const;
  void UpdateDisabled(Menu& menu) const;

  // Opens the submenu of item `index` as a box and runs it; returns its
  // command, or 0 when it was left.
  Command OpenSubMenu(int index);
  // Whether a screen position lies on this view or one of its parents.
  bool InParents(Point global) const;

  Menu* menu_;
  MenuView* parent_;
  int current_ = -1;
  // Set by a child box that closed the whole menu (Esc from the bar, F10,
  // a click outside every menu).
  bool leaveAll_ = false;
  // The first event, when the menu opened by a click (see MenuBar).
  Event first_;
  bool openNow_ = false;
  // A box was open and left by moving sideways: the next title opens too.
  bool openNext_ = false;

 private:
  // Execute's loop, one function per kind of event: each says what the event
  // asks of the loop (open or choose the highlighted item, leave the menu, or
  // end it with a command).
  struct Reply {
    enum Action { None, Select, Return, Choose };
    Action action = None;
    Command command = 0;  // for Choose
  };
  // The button went down on the menus (held) and moved while down (dragged).
  struct MouseTrack {
    bool held = false;
    bool dragged = false;
  };
  Reply MouseReply(Event& ev, int before, MouseTrack& mouse);
  Reply KeyReply(Event& ev);
  Reply LetterReply(Event& ev);
  Reply CommandReply(const Event& ev);
  // Opens the highlighted submenu or chooses the highlighted item.
  Reply SelectCurrent(const Event& ev, bool mouseHeld);
  void Step(int delta);
};

class MenuBar : public MenuView {
 public:
  MenuBar(const Rect& bounds, Menu menu);

  void Draw() override;
  void HandleEvent(Event& ev) override;
  Menu& Items() { return items_; }

 protected:
  Rect ItemRect(int index) const override;
  bool Horizontal() const override { return true; }

 private:
  Menu items_;
};

class MenuBox : public MenuView {
 public:
  // `bounds` is a place hint; the box sizes itself to its items.
  MenuBox(const Rect& bounds, Menu* menu, MenuView* parent);

  void Draw() override;

 protected:
  Rect ItemRect(int index) const override;
  bool Horizontal() const override { return false; }
};

}  // namespace ui
