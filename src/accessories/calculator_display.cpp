#include "accessories/calculator_display.h"

#include <array>

#include "ui/controls/button.h"
#include "ui/core/group.h"
#include "ui/screen/draw_buffer.h"

namespace accessories {

namespace {

constexpr uint8_t kDisplayColor = 1;
constexpr std::array<uint8_t, 1> kDisplayPalette{ui::kDcInputNormal};

}  // namespace

CalculatorDisplay::CalculatorDisplay(const ui::Rect& bounds) : ui::View(bounds) {
  options |= ui::kOfSelectable;
}

void CalculatorDisplay::Draw() {
  const uint8_t color = MapColor(kDisplayColor);
  ui::DrawBuffer line;
  line.MoveChar(0, ' ', color, Size().x);
  line.MoveStr(0, engine_.DisplayText(), color);
  WriteLine(0, 0, Size().x, 1, line);
}

uint8_t CalculatorDisplay::KeyCharacter(const ui::KeyEvent& key) {
  switch (key.key) {
    case ui::Key::Char:
      // Shift may be reported with "+", "*", "%" and the like; Ctrl and Alt
      // combinations belong to menus and shortcuts.
      return (key.mods & ~ui::kShift) == 0 ? key.ch : 0;
    case ui::Key::Enter:
      return key.mods == ui::kNoMod ? kCalcEnter : 0;
    case ui::Key::Backspace:
      return key.mods == ui::kNoMod ? kCalcBackspace : 0;
    case ui::Key::Esc:
      return key.mods == ui::kNoMod ? kCalcEsc : 0;
    default:
      return 0;
  }
}

uint8_t CalculatorDisplay::ButtonCharacter(const void* info) const {
  if (info == nullptr || Owner() == nullptr) return 0;
  // Only a button of this window may speak for a key: a broadcast of the same
  // number from elsewhere carries a pointer we must not interpret.
  for (ui::View* sibling : Owner()->Children()) {
    auto* button = dynamic_cast<ui::Button*>(sibling);
    if (button == nullptr || static_cast<const void*>(button) != info) continue;
    const std::string& label = button->Title();
    return label.empty() ? 0 : static_cast<uint8_t>(label.front());
  }
  return 0;
}

void CalculatorDisplay::Press(uint8_t ch) {
  engine_.HandleKey(ch);
  DrawView();
}

void CalculatorDisplay::HandleEvent(ui::Event& ev) {
  ui::View::HandleEvent(ev);
  if (ev.what == ui::kEvKeyDown) {
    const uint8_t ch = KeyCharacter(ev.key);
    if (ch != 0 && CalculatorEngine::IsCalculatorKey(ch)) {
      Press(ch);
      ClearEvent(ev);
    }
  } else if (ev.what == ui::kEvBroadcast && ev.message.command == CmdCalcButton) {
    const uint8_t ch = ButtonCharacter(ev.message.infoPtr);
    if (ch != 0) {
      Press(ch);
      ClearEvent(ev);
    }
  }
}

ui::Palette CalculatorDisplay::GetPalette() const {
  return kDisplayPalette;
}

}  // namespace accessories
