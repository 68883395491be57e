#include "exchange/import_summary.h"

namespace exchange {

std::string SomeNames(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size() && i < kNamesTold; ++i) {
    if (i > 0) text += ", ";
    text += names[i];
  }
  if (names.size() > kNamesTold)
    text += " and " + std::to_string(names.size() - kNamesTold) + " more";
  return text;
}

std::string RecipeCount(size_t n) {
  return std::to_string(n) + (n == 1 ? " recipe" : " recipes");
}

double KeptValue(double value, double most, const char* field, std::vector<std::string>& leftOut) {
  if (value >= 0 && value <= most) return value;
  leftOut.push_back(field);
  return 0;
}

std::string LeftOutText(const std::vector<std::string>& recipes) {
  if (recipes.empty()) return {};
  return " Values too large were left out: " + SomeNames(recipes) + ".";
}

std::string AddedAndSkippedText(size_t added, const std::vector<std::string>& skipped,
                                SkippedNames form) {
  std::string text = RecipeCount(added) + " added";
  if (!skipped.empty()) {
    const bool colon = form == SkippedNames::kAfterColon;
    text += (colon ? "; " : ", ") + std::to_string(skipped.size()) +
            " skipped as already in the book" + (colon ? ": " : " (") + SomeNames(skipped) +
            (colon ? "" : ")");
  }
  return text + ".";
}

}  // namespace exchange
