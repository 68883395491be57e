#include "ui/terminal/terminfo_keys.h"

#include <curses.h>
#include <term.h>

#include <array>
#include <string>

namespace ui {
namespace {

struct NamedCapability {
  const char* name;
  Key key;
  uint8_t mods;
};

// Keys without a modifier come first: where a description gives two keys the
// same bytes, the plain key wins.
constexpr std::array<NamedCapability, 14> kStandard{{
    {"khome", Key::Home, kNoMod},
    {"kend", Key::End, kNoMod},
    {"kich1", Key::Insert, kNoMod},
    {"kdch1", Key::Delete, kNoMod},
    {"kpp", Key::PageUp, kNoMod},
    {"knp", Key::PageDown, kNoMod},
    {"kcuu1", Key::Up, kNoMod},
    {"kcud1", Key::Down, kNoMod},
    {"kcub1", Key::Left, kNoMod},
    {"kcuf1", Key::Right, kNoMod},
    {"kcbt", Key::Tab, kShift},
    {"kHOM", Key::Home, kShift},
    {"kEND", Key::End, kShift},
    {"kIC", Key::Insert, kShift},
}};

// Extended names: the bare name is the shifted key, a digit suffix n carries
// the xterm modifier n (3 Alt, 4 Shift+Alt, 5 Ctrl, 6 Ctrl+Shift, 7 Ctrl+Alt).
struct ExtendedKey {
  const char* stem;
  Key key;
};
constexpr std::array<ExtendedKey, 10> kExtended{{
    {"kDC", Key::Delete},
    {"kIC", Key::Insert},
    {"kHOM", Key::Home},
    {"kEND", Key::End},
    {"kLFT", Key::Left},
    {"kRIT", Key::Right},
    {"kUP", Key::Up},
    {"kDN", Key::Down},
    {"kPRV", Key::PageUp},
    {"kNXT", Key::PageDown},
}};

constexpr std::array<uint8_t, 5> kSuffixMods{kAlt, kShift | kAlt, kCtrl, kCtrl | kShift,
                                             kCtrl | kAlt};

void Learn(KeyDecoder& decoder, const std::string& name, Key key, uint8_t mods) {
  char* value = tigetstr(name.c_str());
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return;
  decoder.AddSequence(value, KeyEvent{key, 0, mods});
}

Key FunctionKey(int index) {
  return static_cast<Key>(static_cast<int>(Key::F1) + index);
}

// Whether shifted function keys carry xterm's modifier parameter (CSI 1;2P),
// which is what says the description numbers them in groups of twelve.
bool UsesModifierParameters() {
  char* value = tigetstr("kf13");
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return false;
  return std::string(value).find(';') != std::string::npos;
}

}  // namespace

void LearnTerminfoKeys(KeyDecoder& decoder) {
  for (int i = 0; i < 12; ++i) Learn(decoder, "kf" + std::to_string(i + 1), FunctionKey(i), kNoMod);
  if (UsesModifierParameters()) {
    // kf13-kf24 Shift, kf25-kf36 Ctrl, kf37-kf48 Ctrl+Shift, kf49-kf60 Alt:
    // the numbering ncurses and the xterm descriptions share.
    constexpr std::array<uint8_t, 4> kGroupMods{kShift, kCtrl, kCtrl | kShift, kAlt};
    for (size_t group = 0; group < kGroupMods.size(); ++group)
      for (int i = 0; i < 12; ++i)
        Learn(decoder, "kf" + std::to_string((group + 1) * 12 + i + 1), FunctionKey(i),
              kGroupMods[group]);
  } else {
    // The console and rxvt layout: Shift+F1 and Shift+F2 are F11 and F12,
    // so kf13-kf20 are Shift+F3 to Shift+F10.
    for (int i = 2; i < 10; ++i)
      Learn(decoder, "kf" + std::to_string(i + 11), FunctionKey(i), kShift);
  }
  for (const auto& cap : kStandard) Learn(decoder, cap.name, cap.key, cap.mods);
  for (const auto& ext : kExtended) {
    Learn(decoder, ext.stem, ext.key, kShift);
    for (size_t i = 0; i < kSuffixMods.size(); ++i)
      Learn(decoder, std::string(ext.stem) + std::to_string(i + 3), ext.key, kSuffixMods[i]);
  }
}

}  // namespace ui
