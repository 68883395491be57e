/*
 * Turns numbers into blank-padded text and typed text back into numbers, with the padding,
 * centring and date reordering that go with it. NumberToText and TextToNumber do the conversions
 * through to_chars and from_chars, which ignore the locale; TypedNumber and TextToInteger are thin
 * layers over TextToNumber. ReportedAlcohol takes its figure from AlcoholByVolume and decides
 * whether there is one to show. The functions share no state and need no order of calls.
 */
#include "store/text.h"

#include <charconv>
#include <cmath>

namespace store {

std::string TrimRight(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  return std::string(text.substr(0, end));
}

std::string PadRight(std::string_view text, size_t length) {
  std::string out(text);
  if (out.size() < length) out.append(length - out.size(), ' ');
  return out;
}

std::string DateKey(std::string_view date) {
  // Ten characters are guaranteed from here on, so substr(6, 4) cannot throw on a short date.
  // "03/15/1996" becomes "19960315", which sorts by time as plain text.
  std::string d = PadRight(date, 10);
  return d.substr(6, 4) + d.substr(0, 2) + d.substr(3, 2);
}

std::string CenterText(std::string_view text, int width) {
  int length = static_cast<int>(text.size());
  if (length >= width) return std::string(text);
  // An odd spare column stays on the right: 28 characters in a width of 33 get 2 blanks in front.
  // Nothing is appended behind.
  return std::string(static_cast<size_t>((width - length) / 2), ' ') + std::string(text);
}

std::string NumberToText(double value, int width, int decimals, char point) {
  // to_chars, not printf: the C locale's decimal point must not leak into
  // tables and reports.
  char buf[400];
  auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  // to_chars writes no terminating NUL, so the end of the text comes from result.ptr.
  std::string digits(buf, result.ptr);
  // A value that rounds to zero is shown without a sign.
  if (digits[0] == '-' && digits.find_first_not_of("-0.") == std::string::npos) digits.erase(0, 1);
  if (point != '.') {
    auto dot = digits.find('.');
    if (dot != std::string::npos) digits[dot] = point;
  }
  if (static_cast<int>(digits.size()) < width)
    digits.insert(0, static_cast<size_t>(width) - digits.size(), ' ');
  return digits;
}

std::string IntegerToText(long value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width)
    digits.insert(0, static_cast<size_t>(width) - digits.size(), ' ');
  return digits;
}

double TextToNumber(std::string_view text, char point, char thousands) {
  std::string cleaned;
  // Separators go before the point is looked for, so `thousands` must differ from `point` or the
  // decimal mark would vanish with them.
  for (char c : text)
    if (c != '$' && c != thousands) cleaned += c;
  size_t i = 0;
  while (i < cleaned.size() && cleaned[i] == ' ') ++i;
  while (i < cleaned.size() && cleaned[i] == '+') ++i;
  std::string number;
  if (i < cleaned.size() && cleaned[i] == '-') {
    number += '-';
    ++i;
  }
  while (i < cleaned.size() && cleaned[i] >= '0' && cleaned[i] <= '9') number += cleaned[i++];
  if (i < cleaned.size() && cleaned[i] == point) {
    ++i;
    std::string fraction;
    while (i < cleaned.size() && cleaned[i] >= '0' && cleaned[i] <= '9') fraction += cleaned[i++];
    // A point without digits behind it is dropped: "5." reads as 5.
    if (!fraction.empty()) number += "." + fraction;
  }
  if (number.empty() || number == "-") return 0;
  if (number[number.size() - 1] == '.') number.pop_back();
  if (number[0] == '-' && number.size() > 1 && number[1] == '.') number.insert(1, "0");
  if (number[0] == '.') number.insert(0, "0");
  // from_chars leaves this 0 in place when the number is out of a double's range.
  double value = 0;
  // from_chars rounds correctly, so '1.012' reads back as exactly the double 1.012.
  std::from_chars(number.data(), number.data() + number.size(), value);
  return value;
}

double TypedNumber(std::string_view text, char mark) {
  std::string pointed(text);
  for (char& c : pointed)
    if (c == mark) c = '.';
  return TextToNumber(pointed, '.', '\0');
}

long TextToInteger(std::string_view text, char point, char thousands) {
  return static_cast<long>(std::trunc(TextToNumber(text, point, thousands)));
}

long RoundHalfAway(double value) {
  return static_cast<long>(std::round(value));
}

double AlcoholByVolume(double startingGravity, double finishingGravity) {
  // From 1.050 to 1.010 the product is 51.6, rounded to 52, which gives 5.2 percent.
  return static_cast<double>(RoundHalfAway((startingGravity - finishingGravity) * 1290)) / 10.0;
}

std::optional<double> ReportedAlcohol(double startingGravity, double finishingGravity) {
  if (startingGravity == 0 || finishingGravity == 0) return std::nullopt;
  const double content = AlcoholByVolume(startingGravity, finishingGravity);
  // Tested after the rounding: equal gravities give 0.0, which is still reported.
  if (content < 0) return std::nullopt;
  return content;
}

}  // namespace store
