#pragma once
// The small pieces recipe lines are made of, shared by the reader and the
// scaling: numbers as brewers write them, amounts with their units, and
// words matched in any letter case. Internal to brewing/.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brewing::scan {

bool IsDigit(char c);
bool IsLetter(char c);  // ASCII letters only: CP 437 letters never start a unit
char Lower(char c);
bool EqualsNoCase(std::string_view a, std::string_view b);
// Whether `text` at `pos` starts with `word` in any case, not followed by a
// letter or a digit.
bool WordAt(std::string_view text, size_t pos, std::string_view word);
size_t SkipBlanks(std::string_view text, size_t pos);
std::string Trim(std::string_view text);

// A degree sign at `pos`: CP 437 0xF8 or UTF-8 C2 B0; its length, else 0.
size_t DegreeAt(std::string_view text, size_t pos);

// One number as written: "60", "5.5", "1,5" (where the mark is ','),
// "1/2", "1 1/2". `end` is just past it.
struct Number {
  size_t begin = 0;
  size_t end = 0;
  double value = 0;
  int decimals = 0;  // digits after the mark
  char mark = 0;     // the mark written, 0 when none
  bool fraction = false;
  long denominator = 0;  // fraction only
};
std::optional<Number> NumberAt(std::string_view text, size_t pos, char decimalMark);

enum class UnitKind { kMass, kVolume, kCount };

// A unit of an amount: mass (base kg), volume (base litres) or a count.
struct Unit {
  UnitKind kind = UnitKind::kMass;
  double base = 1;        // how many kg or litres one of it is (1 for a count)
  std::string_view name;  // lower case, singular: "kg", "lb", "tsp", "pkg"
  size_t length = 0;      // bytes taken in the text
  bool pound = false;     // "lb": may be followed by ounces
};
std::optional<Unit> AmountUnitAt(std::string_view text, size_t pos);

// An amount at the front of an ingredient: "5 g", "1 1/2 lb", "7 lb 4 oz",
// the import's "7 lb 4.0 oz (3.30 kg)" and "1.00 oz (28 g)".
struct Amount {
  size_t begin = 0;
  size_t end = 0;  // past the unit, or past the ")" of an echo
  Number number;
  Unit unit;
  std::optional<Number> ounces;  // "7 lb 4 oz"
  std::optional<Number> echo;    // "(3.30 kg)": the same amount in other units
  Unit echoUnit;
  double Base() const;  // kg, litres or the count
};
std::optional<Amount> AmountAt(std::string_view text, size_t pos, char decimalMark);

// The number written again for a new value in its own form: a fraction as a
// fraction (halves, quarters, ... sixteenths, thirds) and a decimal with its
// own mark and decimals, as long as that is within 1 % of the value; else
// with up to three more decimals (a fraction as a decimal) until it is.
std::string WriteNumber(const Number& form, double value, char decimalMark);

}  // namespace brewing::scan
