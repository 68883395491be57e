#include "ui/editor/editor_indicator.h"

#include <array>
#include <string>

namespace ui {
namespace {

// Drawn with the frame's colours of the window: passive, active.
constexpr std::array<uint8_t, 2> kIndicatorPalette{kWcFramePassive, kWcFrameActive};
constexpr uint8_t kSingleLine = 0xC4;
constexpr uint8_t kDoubleLine = 0xCD;
// The colon sits in this column while line numbers have up to 6 digits.
constexpr int kColonColumn = 8;

}  // namespace

EditorIndicator::EditorIndicator(const Rect& bounds) : View(bounds) {
  growMode = kGfGrowLoY | kGfGrowHiY;
}

void EditorIndicator::SetValue(size_t line, int column, bool modified) {
  if (line == line_ && column == column_ && modified == modified_) return;
  line_ = line;
  column_ = column;
  modified_ = modified;
  DrawView();
}

void EditorIndicator::Draw() {
  // The frame line continues under the indicator: double while the window
  // is active (and not being dragged), as the frame itself draws it.
  bool active = GetState(kSfActive) && !GetState(kSfDragging);
  uint8_t color = active ? 2 : 1;
  uint8_t frameChar = active ? kDoubleLine : kSingleLine;
  DrawBuffer b;
  b.MoveChar(0, frameChar, MapColor(color), Size().x);
  if (modified_) b.PutChar(0, '*');
  std::string lineText = std::to_string(line_ + 1);
  std::string text = " " + lineText + ":" + std::to_string(column_ + 1) + " ";
  int x = kColonColumn - static_cast<int>(lineText.size()) - 1;
  if (x < 1) x = 1;
  b.MoveStr(x, text, 0);
  WriteLine(0, 0, Size().x, 1, b);
}

void EditorIndicator::SetState(uint16_t flag, bool enable) {
  View::SetState(flag, enable);
  if (flag == kSfActive || flag == kSfDragging) DrawView();
}

Palette EditorIndicator::GetPalette() const {
  return kIndicatorPalette;
}

}  // namespace ui
