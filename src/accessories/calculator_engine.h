#pragma once
// The pocket calculator behind the calculator window: a four-function state
// machine fed one character per key. It owns no view; the display asks it for
// the 18-column text to draw after every key.
//
// Keys are CP 437 characters: the digits, ".", the operators "+" "-" "*" "/"
// "=" "%" and carriage return (Enter), backspace (8) and Esc (27) to rub out
// the last character, "_" and "\xF1" (plus-minus) to switch the sign, and "C"
// to clear. Letters are upper-cased first, so "c" clears too.
//
// Arithmetic is in double precision (about 15 significant digits); results are
// shown rounded to 10 decimals. A result that does not fit, or a division by
// zero, puts the calculator into the error state, which only "C" leaves.

#include <cstdint>
#include <string>
#include <string_view>

namespace accessories {

enum class CalcStatus : uint8_t {
  First,  // the next digit starts a new number
  Valid,  // a number is being typed
  Error,  // the display shows "Error"
};

inline constexpr uint8_t kCalcBackspace = 8;
inline constexpr uint8_t kCalcEnter = 13;
inline constexpr uint8_t kCalcEsc = 27;
inline constexpr uint8_t kCalcPlusMinus = 0xF1;
// Columns of the display row, and the most characters `CalcNumber` holds.
inline constexpr int kCalcDisplayWidth = 18;
inline constexpr size_t kCalcNumberLength = 15;

class CalculatorEngine {
 public:
  // A new calculator starts cleared: "0", blank sign, pending operator "=".
  CalculatorEngine();

  // True when `ch` (after upper-casing) is one of the calculator's keys. The
  // display consumes exactly these keys, even while the error state ignores
  // them, and leaves every other key to its owners.
  static bool IsCalculatorKey(uint8_t ch);

  // Acts on one key. A key that is not a calculator key changes nothing; in
  // the error state every key but "C" changes nothing.
  void HandleKey(uint8_t ch);
  // Feeds each character of `keys` in turn (convenience for scripts and tests).
  void HandleKeys(std::string_view keys);

  // The display row: blanks, then the sign and the number so that the number
  // ends one column before the right edge. Always kCalcDisplayWidth long.
  std::string DisplayText() const;

  CalcStatus Status() const { return status_; }
  const std::string& Number() const { return number_; }
  char Sign() const { return sign_; }
  char PendingOperator() const { return operator_; }
  double Operand() const { return operand_; }

 private:
  void Clear();
  void StartNumberIfNeeded();
  void OperatorStep(char k);
  void ShowResult(double r);
  void EnterError();
  // The sign followed by the number, read as a decimal; 0 when unreadable.
  double DisplayValue() const;

  CalcStatus status_ = CalcStatus::First;
  std::string number_ = "0";  // CalcNumber
  char sign_ = ' ';           // CalcSign
  char operator_ = '=';       // CalcOperator
  double operand_ = 0;        // CalcOperand
};

}  // namespace accessories
