#include "base/number.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <system_error>

namespace base {
namespace {

bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The text with the mark as '.', the point from_chars reads, and a '.' as a
// character that ends a number.
std::string WithPointMark(std::string_view text, char decimalMark) {
  std::string copy(text);
  if (decimalMark == '.') return copy;
  for (char& c : copy) {
    if (c == decimalMark)
      c = '.';
    else if (c == '.')
      c = decimalMark;
  }
  return copy;
}

// For a number from_chars found out of range: whether it is too large
// rather than too small. Its order of magnitude (in digits of its base, the
// exponent in the same unit) is above zero then; the out-of-range ones lie
// hundreds of digits from zero, so the sign alone settles it.
bool TooLarge(std::string_view number, bool hex) {
  const long digitUnit = hex ? 4 : 1;  // a hexadecimal exponent counts bits
  const char exponentMark = hex ? 'p' : 'e';
  size_t i = 0;
  long whole = 0;  // digits before the point after leading zeros
  bool nonZero = false;
  for (; i < number.size() && number[i] != '.'; ++i) {
    const char c = number[i];
    if (c == exponentMark || c == exponentMark - 'a' + 'A') break;
    if (c != '0') nonZero = true;
    if (nonZero) ++whole;
  }
  long zeros = 0;  // zeros after the point before the first other digit
  if (i < number.size() && number[i] == '.') {
    for (++i; i < number.size(); ++i) {
      const char c = number[i];
      if (c == exponentMark || c == exponentMark - 'a' + 'A') break;
      if (c != '0') break;
      ++zeros;
    }
    while (i < number.size() && number[i] != exponentMark && number[i] != exponentMark - 'a' + 'A')
      ++i;
  }
  long exponent = 0;
  if (i < number.size()) {
    ++i;
    bool negative = false;
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) negative = number[i++] == '-';
    constexpr long kFarEnough = 1'000'000'000;
    for (; i < number.size() && exponent < kFarEnough; ++i)
      exponent = exponent * 10 + (number[i] - '0');
    if (negative) exponent = -exponent;
  }
  const long magnitude = (whole > 0 ? whole : -zeros) * digitUnit + exponent;
  return magnitude > 0;
}

}  // namespace

NumberRead ReadNumber(std::string_view text, char decimalMark) {
  NumberRead read;
  size_t start = 0;
  while (start < text.size() && IsWhiteSpace(text[start])) ++start;
  bool negative = false;
  if (start < text.size() && (text[start] == '+' || text[start] == '-'))
    negative = text[start++] == '-';
  // from_chars takes a minus of its own: after a sign there is none.
  if (start < text.size() && text[start] == '-') return read;
  const std::string rest = WithPointMark(text.substr(start), decimalMark);
  const char* begin = rest.data();
  const char* end = rest.data() + rest.size();
  double value = 0;
  std::from_chars_result result{begin, std::errc::invalid_argument};
  bool hex = false;
  if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X') &&
      (IsHexDigit(rest[2]) || (rest[2] == '.' && rest.size() > 3 && IsHexDigit(rest[3])))) {
    result = std::from_chars(begin + 2, end, value, std::chars_format::hex);
    hex = result.ptr != begin + 2;
  }
  if (!hex) result = std::from_chars(begin, end, value, std::chars_format::general);
  if (result.ptr == begin || (hex && result.ptr == begin + 2)) return read;
  if (result.ec == std::errc::result_out_of_range) {
    const std::string_view number(hex ? begin + 2 : begin,
                                  static_cast<size_t>(result.ptr - (hex ? begin + 2 : begin)));
    value = TooLarge(number, hex) ? HUGE_VAL : 0.0;
    read.outOfRange = true;
  } else if (value != 0 && std::fabs(value) < DBL_MIN) {
    read.outOfRange = true;
  }
  read.value = negative ? -value : value;
  read.used = start + static_cast<size_t>(result.ptr - begin);
  return read;
}

bool ParseNumber(std::string_view text, char decimalMark, double* value) {
  const NumberRead read = ReadNumber(text, decimalMark);
  if (read.used == 0 || read.used != text.size()) return false;
  *value = read.value;
  return true;
}

namespace {

std::string Written(double value, std::chars_format form, int precision, size_t room,
                    char decimalMark) {
  std::string text(room, '\0');
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value, form, precision);
  text.resize(static_cast<size_t>(result.ptr - text.data()));
  if (decimalMark != '.') {
    const size_t point = text.find('.');
    if (point != std::string::npos) text[point] = decimalMark;
  }
  return text;
}

// Digits before the point of the largest double, its sign and point.
constexpr size_t kLongestWhole = DBL_MAX_10_EXP + 3;
// Sign, point, "e-308" and a digit to spare.
constexpr size_t kGeneralExtra = 10;

}  // namespace

std::string FixedNumber(double value, int decimals, char decimalMark) {
  if (decimals < 0) decimals = 6;
  return Written(value, std::chars_format::fixed, decimals,
                 kLongestWhole + static_cast<size_t>(decimals), decimalMark);
}

std::string GeneralNumber(double value, int significant, char decimalMark) {
  if (significant < 0) significant = 6;
  return Written(value, std::chars_format::general, significant,
                 kGeneralExtra + static_cast<size_t>(significant), decimalMark);
}

}  // namespace base
