#pragma once
// CalculatorDisplay: the one-row display of the calculator window and the
// only part of it that takes the focus. It owns the CalculatorEngine and
// feeds it
//  - the keys of the calculator's key table (digits, ".", operators, Enter,
//    Backspace, Esc, "_", plus-minus, "C"); other keys pass on untouched;
//  - the broadcast CmdCalcButton from one of its sibling buttons, taken as
//    the key whose character is that button's label.
// It redraws after each of them. Colour: its table's entry 1 maps to the
// window's entry 19 (the dialog's normal input line colour).

#include "accessories/calculator_engine.h"
#include "ui/core/view.h"

namespace accessories {

// Broadcast by every calculator button; infoPtr names the button pressed.
inline constexpr ui::Command CmdCalcButton = 100;

class CalculatorDisplay : public ui::View {
 public:
  explicit CalculatorDisplay(const ui::Rect& bounds);

  const CalculatorEngine& Engine() const { return engine_; }

  void Draw() override;
  void HandleEvent(ui::Event& ev) override;
  ui::Palette GetPalette() const override;

 private:
  // The CP 437 character a key stands for, or 0 when it is not a calculator
  // key (modified keys never are).
  static uint8_t KeyCharacter(const ui::KeyEvent& key);
  // The label character of the sibling button `info` points to, or 0 when
  // `info` is not one of this window's buttons.
  uint8_t ButtonCharacter(const void* info) const;
  void Press(uint8_t ch);

  CalculatorEngine engine_;
};

}  // namespace accessories
