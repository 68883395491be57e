#include "brewing/recipe_text.h"

namespace brewing {

const char* FermentableTypeName(FermentableType type) {
  switch (type) {
    case FermentableType::kGrain:
      return "Grain";
    case FermentableType::kSugar:
      return "Sugar";
    case FermentableType::kExtract:
      return "Extract";
    case FermentableType::kDryExtract:
      return "Dry Extract";
    case FermentableType::kAdjunct:
      return "Adjunct";
  }
  return "Grain";
}

const char* HopUseName(HopUse use) {
  switch (use) {
    case HopUse::kBoil:
      return "Boil";
    case HopUse::kFirstWort:
      return "First Wort";
    case HopUse::kAroma:
      return "Aroma";
    case HopUse::kWhirlpool:
      return "Whirlpool";
    case HopUse::kDryHop:
      return "Dry Hop";
    case HopUse::kMash:
      return "Mash";
  }
  return "Boil";
}

int RecipeText::IngredientLines() const {
  return 0;
}
int RecipeText::LinesRead() const {
  return 0;
}

RecipeText ReadRecipeText(const std::vector<std::string>& lines, char) {
  RecipeText read;
  read.lines.resize(lines.size());
  return read;
}

std::vector<std::string> ScaleRecipeText(const std::vector<std::string>& lines, const RecipeText&,
                                         double, double, char) {
  return lines;
}

}  // namespace brewing
