/*
 * Translates between key events and their written names, such as "Ctrl+F5". ParseKeyName strips
 * modifier prefixes from the left, then tries the name table, a few longer spellings and at last a
 * single character. KeyName goes the other way, using the same table and a fixed modifier order of
 * Ctrl, Alt, Shift.
 */
#include "ui/screen/keys.h"

#include <array>
#include <cctype>

namespace ui {
namespace {

struct NamedKey {
  std::string_view name;
  Key key;
};

// Order matters for KeyName, which takes the first entry with a matching key: Key::Insert is
// written "Ins", while "Insert" is only understood when parsing.
constexpr std::array<NamedKey, 27> kNamedKeys{{
    {"Enter", Key::Enter},   {"Esc", Key::Esc},
    {"Tab", Key::Tab},       {"Backspace", Key::Backspace},
    {"Up", Key::Up},         {"Down", Key::Down},
    {"Left", Key::Left},     {"Right", Key::Right},
    {"Home", Key::Home},     {"End", Key::End},
    {"PgUp", Key::PageUp},   {"PgDn", Key::PageDown},
    {"Ins", Key::Insert},    {"Del", Key::Delete},
    {"F1", Key::F1},         {"F2", Key::F2},
    {"F3", Key::F3},         {"F4", Key::F4},
    {"F5", Key::F5},         {"F6", Key::F6},
    {"F7", Key::F7},         {"F8", Key::F8},
    {"F9", Key::F9},         {"F10", Key::F10},
    {"F11", Key::F11},       {"F12", Key::F12},
    {"Insert", Key::Insert},
}};

// The casts to unsigned char are needed because std::tolower is undefined for negative values
// other than EOF.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

// Letter case is ignored but modifiers must match exactly: IsChar('x', kAlt) accepts 'x' and 'X'
// with Alt, not with Alt and Shift together.
bool KeyEvent::IsChar(char c, uint8_t m) const {
  return key == Key::Char && mods == m &&
         std::tolower(ch) == std::tolower(static_cast<unsigned char>(c));
}

std::optional<KeyEvent> ParseKeyName(std::string_view name) {
  KeyEvent ev;
  // Modifier prefixes; a lone "+" is the plus character, not a separator.
  for (;;) {
    size_t plus = name.find('+');
    // "Ctrl++" loses "Ctrl+" on the first turn and stops at the remaining "+", which becomes the
    // character.
    if (plus == std::string_view::npos || plus == 0 || plus + 1 == name.size()) break;
    std::string_view mod = name.substr(0, plus);
    if (EqualNoCase(mod, "Shift"))
      ev.mods |= kShift;
    else if (EqualNoCase(mod, "Ctrl"))
      ev.mods |= kCtrl;
    else if (EqualNoCase(mod, "Alt"))
      ev.mods |= kAlt;
    else
      return std::nullopt;
    name = name.substr(plus + 1);
  }
  for (const auto& nk : kNamedKeys) {
    if (EqualNoCase(name, nk.name)) {
      ev.key = nk.key;
      return ev;
    }
  }
  if (EqualNoCase(name, "PageUp")) {
    ev.key = Key::PageUp;
    return ev;
  }
  if (EqualNoCase(name, "PageDown")) {
    ev.key = Key::PageDown;
    return ev;
  }
  if (EqualNoCase(name, "Delete")) {
    ev.key = Key::Delete;
    return ev;
  }
  if (EqualNoCase(name, "Space")) {
    ev.key = Key::Char;
    ev.ch = ' ';
    return ev;
  }
  if (name.size() == 1) {
    ev.key = Key::Char;
    unsigned char c = static_cast<unsigned char>(name[0]);
    // With Ctrl or Alt the letter is stored in lower case, so "Ctrl+A" and "ctrl+a" give equal
    // characters; "Shift+A" keeps its 'A'.
    ev.ch = (ev.mods & (kAlt | kCtrl)) ? static_cast<uint8_t>(std::tolower(c)) : c;
    return ev;
  }
  return std::nullopt;
}

std::string KeyName(const KeyEvent& key) {
  std::string out;
  if (key.mods & kCtrl) out += "Ctrl+";
  if (key.mods & kAlt) out += "Alt+";
  if (key.mods & kShift) out += "Shift+";
  if (key.key == Key::Char) {
    if (key.ch == ' ') return out + "Space";
    char c = static_cast<char>(key.ch);
    if (key.mods & (kAlt | kCtrl))
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out + c;
  }
  for (const auto& nk : kNamedKeys)
    if (nk.key == key.key) return out + std::string(nk.name);
  // Keys without a table entry, such as Key::Paste, end up here.
  return out + "?";
}

}  // namespace ui
