#include "accessories/calculator_engine.h"

#include <charconv>
#include <system_error>

namespace accessories {

namespace {

// A formatted result longer than this (sign removed) does not fit the display
// in any useful way and becomes the error state.
constexpr size_t kLongestResultText = 26;
constexpr int kResultDecimals = 10;

uint8_t UpperCase(uint8_t ch) {
  return (ch >= 'a' && ch <= 'z') ? ch - 'a' + 'A' : ch;
}

bool IsOperatorKey(uint8_t ch) {
  switch (ch) {
    case '+':
    case '-':
    case '*':
    case '/':
    case '=':
    case '%':
    case kCalcEnter:
      return true;
    default:
      return false;
  }
}

}  // namespace

CalculatorEngine::CalculatorEngine() {
  Clear();
}

bool CalculatorEngine::IsCalculatorKey(uint8_t ch) {
  ch = UpperCase(ch);
  return (ch >= '0' && ch <= '9') || ch == '.' || ch == kCalcBackspace || ch == kCalcEsc ||
         ch == '_' || ch == kCalcPlusMinus || ch == 'C' || IsOperatorKey(ch);
}

void CalculatorEngine::HandleKey(uint8_t ch) {
  ch = UpperCase(ch);
  if (status_ == CalcStatus::Error && ch != 'C') return;
  if (ch >= '0' && ch <= '9') {
    StartNumberIfNeeded();
    if (number_ == "0") number_.clear();
    if (number_.size() < kCalcNumberLength) number_.push_back(static_cast<char>(ch));
  } else if (ch == '.') {
    StartNumberIfNeeded();
    if (number_.find('.') == std::string::npos && number_.size() < kCalcNumberLength) {
      number_.push_back('.');
    }
  } else if (ch == kCalcBackspace || ch == kCalcEsc) {
    StartNumberIfNeeded();
    if (number_.size() <= 1) {
      number_ = "0";
    } else {
      number_.pop_back();
    }
  } else if (ch == '_' || ch == kCalcPlusMinus) {
    sign_ = sign_ == ' ' ? '-' : ' ';
  } else if (IsOperatorKey(ch)) {
    OperatorStep(static_cast<char>(ch));
  } else if (ch == 'C') {
    Clear();
  }
}

void CalculatorEngine::HandleKeys(std::string_view keys) {
  for (char c : keys) HandleKey(static_cast<uint8_t>(c));
}

std::string CalculatorEngine::DisplayText() const {
  std::string row(kCalcDisplayWidth, ' ');
  // The sign sits right before the number, which ends one column short of
  // the edge; a 15-character number thus starts at column 2.
  const int signColumn = kCalcDisplayWidth - static_cast<int>(number_.size()) - 2;
  if (signColumn >= 0) {
    row[signColumn] = sign_;
    row.replace(signColumn + 1, number_.size(), number_);
  }
  return row;
}

void CalculatorEngine::Clear() {
  status_ = CalcStatus::First;
  number_ = "0";
  sign_ = ' ';
  operator_ = '=';
}

void CalculatorEngine::StartNumberIfNeeded() {
  if (status_ != CalcStatus::First) return;
  status_ = CalcStatus::Valid;
  number_ = "0";
  sign_ = ' ';
}

void CalculatorEngine::OperatorStep(char k) {
  if (status_ == CalcStatus::Valid) {
    status_ = CalcStatus::First;
    double r = DisplayValue();
    if (k == '%') {
      if (operator_ == '+' || operator_ == '-') {
        r = operand_ * r / 100;
      } else if (operator_ == '*' || operator_ == '/') {
        r = r / 100;
      }
    }
    switch (operator_) {
      case '+':
        ShowResult(operand_ + r);
        break;
      case '-':
        ShowResult(operand_ - r);
        break;
      case '*':
        ShowResult(operand_ * r);
        break;
      case '/':
        if (r == 0) {
          EnterError();
        } else {
          ShowResult(operand_ / r);
        }
        break;
      default:  // "=", "%" and Enter leave the display as it is
        break;
    }
  }
  operator_ = k;
  operand_ = DisplayValue();
}

void CalculatorEngine::ShowResult(double r) {
  char text[400];
  const auto [end, ec] =
      std::to_chars(text, text + sizeof text, r, std::chars_format::fixed, kResultDecimals);
  if (ec != std::errc()) {
    EnterError();
    return;
  }
  std::string digits(text, end);
  sign_ = ' ';
  if (!digits.empty() && digits.front() == '-') {
    sign_ = '-';
    digits.erase(0, 1);
  }
  if (digits.size() > kLongestResultText) {
    EnterError();
    return;
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  if (!digits.empty() && digits.back() == '.') digits.pop_back();
  if (digits.empty()) digits = "0";
  // A negative result that rounds to zero at 10 decimals would otherwise
  // show as "-0".
  if (digits == "0") sign_ = ' ';
  number_ = digits.substr(0, kCalcNumberLength);
}

void CalculatorEngine::EnterError() {
  status_ = CalcStatus::Error;
  number_ = "Error";
  sign_ = ' ';
}

double CalculatorEngine::DisplayValue() const {
  // Parsed without the C locale machinery: the display always uses a point,
  // whatever LC_NUMERIC the program was started with.
  double value = 0;
  const char* first = number_.data();
  const char* last = first + number_.size();
  const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
  if (ec != std::errc() || end == first) return 0;
  return sign_ == '-' ? -value : value;
}

}  // namespace accessories
