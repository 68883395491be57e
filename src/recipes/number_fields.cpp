/*
 * Compares a number's fixed-point text with the width of its field, so that a value too wide can
 * be reported before it is stored.
 */
#include "recipes/number_fields.h"

#include "store/text.h"

namespace recipes {

bool FitsNumberField(double value, int width, int decimals) {
  return store::NumberToText(value, width, decimals).size() <= static_cast<size_t>(width);
}

std::string GravityProblem(std::string_view label, std::string_view text, char mark) {
  const double value = store::TypedNumber(text, mark);
  if (FitsNumberField(value, 5, 3)) return {};
  std::string example = "1" + std::string(1, mark) + "050";
  // 1012 gives the example 1.012; 5000 would give 5.000, outside the range, so 1.050 stays.
  const double thousandths = value / 1000;
  if (thousandths >= 0.9 && thousandths < 2) example = store::NumberToText(thousandths, 0, 3, mark);
  return std::string(label) + " " + store::TrimRight(text) +
         " is too large: type it with the decimal mark, as " + example + ".";
}

}  // namespace recipes
