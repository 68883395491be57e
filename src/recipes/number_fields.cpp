/*
 * Checks typed numbers against the table field that will hold them and words the message for a bad
 * gravity. The width is tested first, since a figure without its decimal mark fails there and gets
 * its own advice; the range is tested after it.
 */
#include "recipes/number_fields.h"

#include <cmath>

#include "store/text.h"

namespace recipes {

bool FitsNumberField(double value, int width, int decimals) {
  return store::NumberToText(value, width, decimals).size() <= static_cast<size_t>(width);
}

namespace {

std::string TooLargeForGravity(std::string_view label, std::string_view text, double value,
                               char mark) {
  std::string example = "1" + std::string(1, mark) + "050";
  const double thousandths = value / 1000;
  // 1065 is read as 1.065 and becomes the example; 5000 would give 5, so the fixed example stays.
  if (thousandths >= 0.9 && thousandths < 2) example = store::NumberToText(thousandths, 0, 3, mark);
  return std::string(label) + " " + store::TrimRight(text) +
         " is too large: type it with the decimal mark, as " + example + ".";
}

}  // namespace

std::string GravityProblem(std::string_view label, std::string_view text, char mark) {
  const double value = store::TypedNumber(text, mark);
  if (!FitsNumberField(value, 5, 3)) return TooLargeForGravity(label, text, value, mark);
  // Compared in the thousandths the field keeps, so what passes is what is
  // stored; 0 is an unknown gravity, as an empty field.
  const long thousandths = std::lround(value * 1000);
  // 1.2004 rounds to 1200 and passes, 1.2006 rounds to 1201 and does not.
  if (thousandths == 0 || (thousandths >= kLowestGravity && thousandths <= kHighestGravity))
    return {};
  return std::string(label) + " " + store::TrimRight(text) + " is not a gravity: type one from " +
         store::NumberToText(kLowestGravity / 1000.0, 0, 3, mark) + " to " +
         store::NumberToText(kHighestGravity / 1000.0, 0, 3, mark) + ", or leave it empty.";
}

}  // namespace recipes
