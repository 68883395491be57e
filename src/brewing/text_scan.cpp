/*
 * Reads numbers, units and whole amounts at a given byte position of a line, and writes a changed
 * number back in the form it was read in. AmountAt joins the pieces: NumberAt takes the digits or
 * fraction, AmountUnitAt finds the unit in a constant table, and optional ounces and a bracketed
 * second figure extend the span. Nothing searches ahead; a reader looks at the position it is
 * given and returns an empty result when its form is not there. The begin and end offsets kept in
 * the results let a caller replace exactly those bytes, with WriteNumber supplying the new text
 * from the old Number's mark, decimals or denominator.
 */
#include "brewing/text_scan.h"

#include <cmath>
#include <numeric>

#include "base/number.h"
#include "brewing/units.h"

namespace brewing::scan {

// Plain comparisons hold for bytes above 127 too, which are negative where char is signed: they
// are neither digits nor letters here.
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// Tests the end of the word but not the byte before pos, so the caller must pass the start of a
// word.
bool WordAt(std::string_view text, size_t pos, std::string_view word) {
  // pos is compared first because the sizes are unsigned: past the end, the subtraction would wrap
  // to a huge number and let substr throw.
  if (pos > text.size() || text.size() - pos < word.size()) return false;
  if (!word.empty() && Lower(text[pos]) != Lower(word[0])) return false;
  if (!EqualsNoCase(text.substr(pos, word.size()), word)) return false;
  size_t after = pos + word.size();
  if (after == text.size()) return true;
  char next = text[after];
  // A word ending in a letter may not run on into another letter or digit
  // ("g" is not the start of "gypsum"); "%" or "-" may be followed by anything.
  char last = word.empty() ? ' ' : word.back();
  if (!IsLetter(last) && !IsDigit(last)) return true;
  return !IsLetter(next) && !IsDigit(next);
}

size_t SkipBlanks(std::string_view text, size_t pos) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  return pos;
}

std::string Trim(std::string_view text) {
  size_t first = SkipBlanks(text, 0);
  size_t last = text.size();
  while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
  return std::string(text.substr(first, last - first));
}

// Returns the length of the sign in bytes, for the caller to step over, or 0 when there is none.
// The casts matter: a signed char holding 0xF8 is -8 and would never equal it.
size_t DegreeAt(std::string_view text, size_t pos) {
  if (pos < text.size() && static_cast<unsigned char>(text[pos]) == 0xF8) return 1;
  if (pos + 1 < text.size() && static_cast<unsigned char>(text[pos]) == 0xC2 &&
      static_cast<unsigned char>(text[pos + 1]) == 0xB0)
    return 2;
  return 0;
}

namespace {

// Returns pos itself when no digit stands there, which FractionAt uses as its test for a missing
// number.
size_t DigitsEnd(std::string_view text, size_t pos) {
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return pos;
}

// The value of plain digits, with the point where the mark stood. Up to 15
// digits the integer and the power of ten are exact doubles, so their
// quotient is the correctly rounded value strtod gives; longer ones go the
// long way.
std::optional<double> DigitsValue(std::string_view whole, std::string_view decimals) {
  if (whole.size() + decimals.size() <= 15) {
    // "1" and "25" become 125 / 100 = 1.25. Adding tenths and hundredths one by one would gather
    // rounding errors instead.
    double digits = 0;
    for (char c : whole) digits = digits * 10 + (c - '0');
    for (char c : decimals) digits = digits * 10 + (c - '0');
    double scale = 1;
    for (size_t i = 0; i < decimals.size(); ++i) scale *= 10;
    return digits / scale;
  }
  std::string text(whole);
  if (!decimals.empty()) text += "." + std::string(decimals);
  double value = 0;
  // The text was put together with '.', so that is the mark to parse with, whatever the line used.
  // A row of digits too long for a double ends here as no number.
  if (!base::ParseNumber(text, '.', &value) || !std::isfinite(value)) return std::nullopt;
  return value;
}

// "n/d" at pos: the two integers; none when d is 0 or either is too long.
bool FractionAt(std::string_view text, size_t pos, size_t* end, double* numerator,
                long* denominator) {
  size_t slash = DigitsEnd(text, pos);
  if (slash == pos || slash >= text.size() || text[slash] != '/') return false;
  size_t last = DigitsEnd(text, slash + 1);
  // Nine digits at most on either side keep the denominator within a 32-bit long.
  if (last == slash + 1 || slash - pos > 9 || last - slash - 1 > 9) return false;
  // "1/2.5" is no fraction, and neither is "1/2,5" whatever the country's mark. "1/2, 60 min"
  // still is one, as a blank follows the comma.
  if (last < text.size() && (text[last] == '.' || text[last] == ',') && last + 1 < text.size() &&
      IsDigit(text[last + 1]))
    return false;
  auto n = DigitsValue(text.substr(pos, slash - pos), {});
  auto d = DigitsValue(text.substr(slash + 1, last - slash - 1), {});
  if (!n || !d || *d == 0) return false;
  *numerator = *n;
  *denominator = static_cast<long>(*d);
  *end = last;
  return true;
}

// `base` converts one of the unit to kilograms, litres or pieces, depending on `kind`. `name` is
// the one spelling shared by all variants, and the one other code compares with.
struct UnitName {
  std::string_view text;
  UnitKind kind;
  double base;
  std::string_view name;
};

// US measures: a fluid ounce is 1/128 of a US gallon and a teaspoon a sixth of that ounce.
// Tablespoons and cups in the table are multiples of the teaspoon.
constexpr double kFluidOunceLitres = 0.0295735295625;
constexpr double kTeaspoonLitres = 0.00492892159375;

// Longer spellings first, so that "lbs" is not read as "lb" and a stray "s".
const UnitName kUnits[] = {
    {"kilograms", UnitKind::kMass, 1, "kg"},
    {"kilogram", UnitKind::kMass, 1, "kg"},
    {"kilos", UnitKind::kMass, 1, "kg"},
    {"kilo", UnitKind::kMass, 1, "kg"},
    {"kgs", UnitKind::kMass, 1, "kg"},
    {"kg", UnitKind::kMass, 1, "kg"},
    {"milligrams", UnitKind::kMass, 1e-6, "mg"},
    {"mg", UnitKind::kMass, 1e-6, "mg"},
    {"grams", UnitKind::kMass, 1e-3, "g"},
    {"gram", UnitKind::kMass, 1e-3, "g"},
    {"gr", UnitKind::kMass, 1e-3, "g"},
    {"gm", UnitKind::kMass, 1e-3, "g"},
    {"g", UnitKind::kMass, 1e-3, "g"},
    {"pounds", UnitKind::kMass, kKgPerPound, "lb"},
    {"pound", UnitKind::kMass, kKgPerPound, "lb"},
    {"lbs", UnitKind::kMass, kKgPerPound, "lb"},
    {"lb", UnitKind::kMass, kKgPerPound, "lb"},
    {"ounces", UnitKind::kMass, kGramsPerOunce / 1000, "oz"},
    {"ounce", UnitKind::kMass, kGramsPerOunce / 1000, "oz"},
    {"ozs", UnitKind::kMass, kGramsPerOunce / 1000, "oz"},
    {"oz", UnitKind::kMass, kGramsPerOunce / 1000, "oz"},
    {"fl oz", UnitKind::kVolume, kFluidOunceLitres, "fl oz"},
    {"millilitres", UnitKind::kVolume, 1e-3, "ml"},
    {"milliliters", UnitKind::kVolume, 1e-3, "ml"},
    {"millilitre", UnitKind::kVolume, 1e-3, "ml"},
    {"milliliter", UnitKind::kVolume, 1e-3, "ml"},
    {"ml", UnitKind::kVolume, 1e-3, "ml"},
    {"litres", UnitKind::kVolume, 1, "l"},
    {"liters", UnitKind::kVolume, 1, "l"},
    {"litre", UnitKind::kVolume, 1, "l"},
    {"liter", UnitKind::kVolume, 1, "l"},
    {"l", UnitKind::kVolume, 1, "l"},
    {"gallons", UnitKind::kVolume, kLitresPerGallon, "gal"},
    {"gallon", UnitKind::kVolume, kLitresPerGallon, "gal"},
    {"gal", UnitKind::kVolume, kLitresPerGallon, "gal"},
    {"quarts", UnitKind::kVolume, kLitresPerGallon / 4, "qt"},
    {"quart", UnitKind::kVolume, kLitresPerGallon / 4, "qt"},
    {"qt", UnitKind::kVolume, kLitresPerGallon / 4, "qt"},
    {"teaspoons", UnitKind::kVolume, kTeaspoonLitres, "tsp"},
    {"teaspoon", UnitKind::kVolume, kTeaspoonLitres, "tsp"},
    {"tsp", UnitKind::kVolume, kTeaspoonLitres, "tsp"},
    {"tablespoons", UnitKind::kVolume, 3 * kTeaspoonLitres, "tbsp"},
    {"tablespoon", UnitKind::kVolume, 3 * kTeaspoonLitres, "tbsp"},
    {"tbsp", UnitKind::kVolume, 3 * kTeaspoonLitres, "tbsp"},
    {"cups", UnitKind::kVolume, 48 * kTeaspoonLitres, "cup"},
    {"cup", UnitKind::kVolume, 48 * kTeaspoonLitres, "cup"},
    {"packages", UnitKind::kCount, 1, "pkg"},
    {"package", UnitKind::kCount, 1, "pkg"},
    {"packets", UnitKind::kCount, 1, "pkg"},
    {"packet", UnitKind::kCount, 1, "pkg"},
    {"packs", UnitKind::kCount, 1, "pkg"},
    {"pack", UnitKind::kCount, 1, "pkg"},
    {"pkgs", UnitKind::kCount, 1, "pkg"},
    {"pkg", UnitKind::kCount, 1, "pkg"},
    {"sachets", UnitKind::kCount, 1, "sachet"},
    {"sachet", UnitKind::kCount, 1, "sachet"},
    {"vials", UnitKind::kCount, 1, "vial"},
    {"vial", UnitKind::kCount, 1, "vial"},
    {"tablets", UnitKind::kCount, 1, "tablet"},
    {"tablet", UnitKind::kCount, 1, "tablet"},
    {"items", UnitKind::kCount, 1, "each"},
    {"item", UnitKind::kCount, 1, "each"},
    {"each", UnitKind::kCount, 1, "each"},
};

}  // namespace

std::optional<Number> NumberAt(std::string_view text, size_t pos, char decimalMark) {
  if (pos >= text.size() || !IsDigit(text[pos])) return std::nullopt;
  Number number;
  number.begin = pos;
  size_t wholeEnd = DigitsEnd(text, pos);
  // A mixed number "1 1/2" or a bare fraction "1/2".
  double numerator = 0;
  long denominator = 0;
  size_t fractionEnd = 0;
  // The fraction is tried before the whole number, or "1/2" would be read as 1 with the rest left
  // behind.
  if (FractionAt(text, pos, &fractionEnd, &numerator, &denominator)) {
    number.end = fractionEnd;
    number.value = numerator / static_cast<double>(denominator);
    number.fraction = true;
    number.denominator = denominator;
    return number;
  }
  auto whole = DigitsValue(text.substr(pos, wholeEnd - pos), {});
  if (!whole) return std::nullopt;
  size_t after = SkipBlanks(text, wholeEnd);
  // "1 1/2" gives 1 + 0.5 with a span over both parts. The part after the blank must be below one,
  // so "2 5/4" is read as plain 2.
  if (after > wholeEnd && FractionAt(text, after, &fractionEnd, &numerator, &denominator) &&
      numerator < static_cast<double>(denominator)) {
    number.end = fractionEnd;
    number.value = *whole + numerator / static_cast<double>(denominator);
    number.fraction = true;
    number.denominator = denominator;
    return number;
  }
  number.end = wholeEnd;
  number.value = *whole;
  // A mark counts only with a digit right after it: "5, 60 min" ends after the 5. With ',' as the
  // country's mark "1,5" is 1.5; with '.' it is 1 and ends before the comma.
  if (wholeEnd + 1 < text.size() && IsDigit(text[wholeEnd + 1]) &&
      (text[wholeEnd] == '.' || (decimalMark == ',' && text[wholeEnd] == ','))) {
    size_t decimalsEnd = DigitsEnd(text, wholeEnd + 1);
    auto value = DigitsValue(text.substr(pos, wholeEnd - pos),
                             text.substr(wholeEnd + 1, decimalsEnd - wholeEnd - 1));
    if (!value) return std::nullopt;
    number.value = *value;
    number.mark = text[wholeEnd];
    number.decimals = static_cast<int>(decimalsEnd - wholeEnd - 1);
    number.end = decimalsEnd;
  }
  return number;
}

std::optional<Unit> AmountUnitAt(std::string_view text, size_t pos) {
  for (const UnitName& u : kUnits) {
    if (!WordAt(text, pos, u.text)) continue;
    Unit unit;
    unit.kind = u.kind;
    unit.base = u.base;
    unit.name = u.name;
    // The length is that of the spelling matched, not of `name`: "pounds" takes 6 bytes though its
    // name is "lb".
    unit.length = u.text.size();
    unit.pound = u.name == "lb";
    return unit;
  }
  return std::nullopt;
}

// Ounces can be added in kilograms because AmountAt reads them only after a pound: 7 lb 4 oz is
// about 3.29 kg. The echo is left out, being the same amount written a second time.
double Amount::Base() const {
  double base = number.value * unit.base;
  if (ounces) base += ounces->value * kGramsPerOunce / 1000;
  return base;
}

// Number and unit are required. Each later part moves `end` only once it has matched completely,
// so a half match such as "2 lb 60 min" leaves the amount ending after "lb".
std::optional<Amount> AmountAt(std::string_view text, size_t pos, char decimalMark) {
  auto number = NumberAt(text, pos, decimalMark);
  if (!number) return std::nullopt;
  size_t at = SkipBlanks(text, number->end);
  auto unit = AmountUnitAt(text, at);
  if (!unit) return std::nullopt;
  Amount amount;
  amount.begin = pos;
  amount.number = *number;
  amount.unit = *unit;
  amount.end = at + unit->length;
  // "oz." and "tsp." are the same units abbreviated with a point.
  if (amount.end < text.size() && text[amount.end] == '.' &&
      (amount.end + 1 == text.size() || text[amount.end + 1] == ' '))
    ++amount.end;
  // A fraction of pounds takes no ounces after it: "1 1/2 lb" is complete as it stands.
  if (unit->pound && !number->fraction) {
    size_t next = SkipBlanks(text, amount.end);
    auto ounces = NumberAt(text, next, decimalMark);
    if (ounces) {
      size_t ouncesUnit = SkipBlanks(text, ounces->end);
      auto oz = AmountUnitAt(text, ouncesUnit);
      if (oz && oz->name == "oz") {
        amount.ounces = *ounces;
        amount.end = ouncesUnit + oz->length;
      }
    }
  }
  size_t open = SkipBlanks(text, amount.end);
  if (open < text.size() && text[open] == '(') {
    size_t inside = SkipBlanks(text, open + 1);
    auto echo = NumberAt(text, inside, decimalMark);
    if (echo) {
      size_t echoUnitAt = SkipBlanks(text, echo->end);
      auto echoUnit = AmountUnitAt(text, echoUnitAt);
      // The 0 is a mere filler for a missing unit; the next condition tests echoUnit first and so
      // never looks at that position.
      size_t close = echoUnit ? SkipBlanks(text, echoUnitAt + echoUnit->length) : 0;
      // The bracket must hold one amount of the same kind and nothing else. "1 oz (28 g)" is one
      // span, while in "1 pkg (11.5 g)" a count meets a mass and the bracket stays outside. The
      // two values are not compared.
      if (echoUnit && echoUnit->kind == unit->kind && close < text.size() && text[close] == ')') {
        amount.echo = *echo;
        amount.echoUnit = *echoUnit;
        amount.end = close + 1;
      }
    }
  }
  return amount;
}

namespace {

// The tolerance is 1 % of the wanted value, so for a value of 0 only 0 itself passes.
bool CloseEnough(double written, double value) {
  return std::fabs(written - value) <= 0.01 * std::fabs(value);
}

// Writes a mixed number in lowest terms: 6/4 has whole part 1 and rest 2, divided by 2 to give "1
// 1/2". The denominator must be positive.
std::string WriteFraction(long numerator, long denominator) {
  long whole = numerator / denominator;
  long rest = numerator % denominator;
  long divisor = std::gcd(rest, denominator);
  std::string text = whole > 0 || rest == 0 ? std::to_string(whole) : "";
  if (rest == 0) return text;
  if (!text.empty()) text += ' ';
  return text + std::to_string(rest / divisor) + "/" + std::to_string(denominator / divisor);
}

}  // namespace

std::string WriteNumber(const Number& form, double value, char decimalMark) {
  if (!std::isfinite(value) || value < 0) value = 0;
  if (form.fraction && value < 1e9) {
    // The line's own denominator comes first, so halves stay halves where they fit. 1/2 scaled by
    // 1.5 is 0.75: halves would give 1, quarters give "3/4".
    const long tried[] = {form.denominator, 2, 4, 8, 16, 3};
    for (long denominator : tried) {
      // The first denominator comes from the text and can be up to nine digits long; one above 64
      // is passed over for the common ones.
      if (denominator <= 0 || denominator > 64) continue;
      double count = std::round(value * static_cast<double>(denominator));
      // A count of 0 is refused, so a tiny amount goes on to the decimals rather than becoming a
      // fraction of nothing.
      if (count > 0 && CloseEnough(count / static_cast<double>(denominator), value))
        return WriteFraction(static_cast<long>(count), denominator);
    }
  }
  // A fraction that would move the amount becomes a decimal instead.
  int decimals = form.fraction ? 0 : form.decimals;
  // Up to three decimals are added while rounding is more than 1 % off. With one decimal, 0.125
  // would be 0.1, with two 0.13, so it is written with three. At the limit the last text stands
  // even if it is still further off.
  int most = decimals + 3;
  char mark = form.mark != 0 ? form.mark : decimalMark;
  std::string text = base::FixedNumber(value, decimals, mark);
  while (decimals < most) {
    double written = std::round(value * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
    if (CloseEnough(written, value)) break;
    ++decimals;
    text = base::FixedNumber(value, decimals, mark);
  }
  return text;
}

}  // namespace brewing::scan
