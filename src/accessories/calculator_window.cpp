#include "accessories/calculator_window.h"

#include <memory>

namespace accessories {

namespace {

const ui::Rect kCalculatorBounds{5, 3, 29, 18};
const ui::Rect kDisplayBounds{3, 2, 21, 3};

// Labels in button order; the first character of each is the key it sends
// (27 rubs out like Esc, 0xF1 switches the sign).
// clang-format off
constexpr const char* kButtonLabels[kCalcButtonCount] = {
    "C", "\x1B", "%", "\xF1",
    "7", "8",    "9", "/",
    "4", "5",    "6", "*",
    "1", "2",    "3", "-",
    "0", ".",    "=", "+"};
// clang-format on

constexpr int kButtonWidth = 5;
constexpr int kButtonHeight = 2;
constexpr int kButtonsLeft = 2;
constexpr int kButtonsTop = 4;

}  // namespace

CalculatorWindow::CalculatorWindow() : ui::Dialog(kCalculatorBounds, "Calculator") {
  options |= ui::kOfFirstClick;
  helpCtx = kHcCalculatorWindow;
  for (int i = 0; i < kCalcButtonCount; ++i) {
    const int x = (i % 4) * kButtonWidth + kButtonsLeft;
    const int y = (i / 4) * kButtonHeight + kButtonsTop;
    auto button = std::make_unique<ui::Button>(ui::Rect{x, y, x + kButtonWidth, y + kButtonHeight},
                                               kButtonLabels[i], CmdCalcButton, ui::kBfBroadcast);
    button->options &= static_cast<uint16_t>(~ui::kOfSelectable);
    buttons_[static_cast<size_t>(i)] = Insert(std::move(button));
  }
  display_ = Insert(std::make_unique<CalculatorDisplay>(kDisplayBounds));
}

}  // namespace accessories
