/*
 * Turns recipes into pick list lines, turns a chosen line back into a name, and fills the list. A
 * line must be read back with the sort order it was built with, because the name's position
 * depends on it.
 */
#include "recipes/recipe_list.h"

#include <algorithm>
#include <vector>

#include "store/recipe_listing.h"
#include "store/text.h"

namespace recipes {

std::string RecipeListLine(const store::RecipeRecord& recipe, int sortOrder) {
  return RecipeListLine(recipe.CAT_RCP, store::TrimRight(recipe.NAM_RCP), sortOrder);
}

std::string RecipeListLine(std::string_view category, std::string_view trimmedName, int sortOrder) {
  std::string line;
  if (sortOrder == kByName) {
    line = trimmedName;
  } else {
    // 18 - 2 = 16 characters: "Stout" gets 11 blanks, then one separator, so the name starts at
    // index 17, column 18.
    constexpr size_t kCategoryWidth = kNameColumn - 2;
    line.reserve(std::max(category.size(), kCategoryWidth) + 1 + trimmedName.size());
    line = category;
    if (line.size() < kCategoryWidth) line.append(kCategoryWidth - line.size(), ' ');
    line += ' ';
    line += trimmedName;
  }
  if (line.size() > kRecipeLineLength) line.resize(kRecipeLineLength);
  return line;
}

std::string NameOfEntry(const std::string& text, int sortOrder) {
  if (sortOrder == kByName) return store::TrimRight(text);
  // A line shorter than 18 characters has no name part and gives an empty name.
  return text.size() >= kNameColumn ? text.substr(kNameColumn - 1) : std::string();
}

void BuildRecipeList(Cookbook& cookbook) {
  // Read once, so that the listing's order and the form of the lines agree.
  const int order = cookbook.sortOrder;
  std::vector<store::RecipeListing> recipes;
  const int rc = store::ListRecipes(
      cookbook.Tables(),
      order == kByName ? store::RecipeOrder::kByName : store::RecipeOrder::kByCategory, &recipes);
  std::vector<ListEntry> entries;
  entries.reserve(recipes.size());
  for (const store::RecipeListing& recipe : recipes)
    entries.push_back({static_cast<int32_t>(recipe.recordNo),
                       RecipeListLine(recipe.category, recipe.name, order)});
  // The listing comes in the list's own order unless a failure cut it short.
  if (rc == 0)
    cookbook.recipeList.FillSorted(std::move(entries));
  else
    cookbook.recipeList.Fill(std::move(entries));
}

}  // namespace recipes
