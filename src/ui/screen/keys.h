#pragma once
// Keys as the framework sees them: a base key plus the modifier keys held.
// Printable characters arrive as Key::Char with their CP 437 code in `ch`;
// Ctrl+letter and Alt+letter arrive as Key::Char with the lower-case letter
// and the modifier set. Both backends produce exactly this form, so views
// never see terminal escape sequences.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

enum class Key : uint16_t {
  None = 0,
  Char,  // printable character or Ctrl/Alt + letter or digit; see KeyEvent::ch
  Enter,
  Esc,
  Tab,
  Backspace,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  // Text pasted into the terminal (bracketed paste), whole: Event::paste.
  Paste,
};

enum Mod : uint8_t {
  kNoMod = 0,
  kShift = 1,
  kCtrl = 2,
  kAlt = 4,
};

struct KeyEvent {
  Key key = Key::None;
  uint8_t ch = 0;  // CP 437 code when key == Key::Char, else 0
  uint8_t mods = kNoMod;

  bool Is(Key k, uint8_t m = kNoMod) const { return key == k && mods == m; }
  // Alt+letter / Ctrl+letter / plain character test; `c` is compared case-insensitively.
  bool IsChar(char c, uint8_t m = kNoMod) const;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// Parses names such as "Alt+N", "Shift+F6", "Ctrl+F5", "Ctrl+Ins", "Enter",
// "Esc", "a", "Space". Returns nothing for an unknown name.
std::optional<KeyEvent> ParseKeyName(std::string_view name);
// The canonical name of a key ("Alt+N", "Shift+Del", "F10", "x").
std::string KeyName(const KeyEvent& key);

}  // namespace ui
