#pragma once
// CalculatorWindow: the desk calculator, a dialog-style window titled
// "Calculator" at 5, 3, 29, 18 on the desktop. It holds the display (3, 2,
// 21, 3), the only part that takes the focus, and 20 buttons of 5 x 2 cells in
// a 4-column grid from row 4 whose presses reach the display as the key of
// their label. It acts on the click that selects it, is not modal and has no
// window number; any number may be open, each with its own state.
//
// The owner creates it, validates it and inserts it into the desktop, which
// owns it from then on; closing destroys it.

#include <array>

#include "accessories/calculator_display.h"
#include "ui/controls/button.h"
#include "ui/core/dialog.h"

namespace accessories {

// Help topic of the calculator window.
inline constexpr uint16_t kHcCalculatorWindow = 2;
inline constexpr int kCalcButtonCount = 20;

class CalculatorWindow : public ui::Dialog {
 public:
  CalculatorWindow();

  CalculatorDisplay* Display() const { return display_; }
  // Button i (0 to 19) in label order: C, left arrow, %, plus-minus, 7 ...
  ui::Button* KeyButton(int i) const { return buttons_[static_cast<size_t>(i)]; }

 private:
  CalculatorDisplay* display_ = nullptr;
  std::array<ui::Button*, kCalcButtonCount> buttons_{};
};

}  // namespace accessories
