#pragma once
// The recipe pick list: the display line of a recipe and the building of
// RecipeList, in category order ("Stout           Irish Dry") or name order.

#include <string>

#include "recipes/cookbook.h"

namespace recipes {

// Longest display text of a recipe entry.
inline constexpr size_t kRecipeLineLength = 66;
// Where the name starts in a category-order line (counted from 1).
inline constexpr size_t kNameColumn = 18;

// The display text of the recipe in the recipe buffer, for `sortOrder`.
std::string RecipeListLine(const store::RecipeRecord& recipe, int sortOrder);
// The recipe name a chosen entry stands for.
std::string NameOfEntry(const std::string& text, int sortOrder);
// Rebuilds cookbook.recipeList from the recipe table (the blank record and
// deleted records left out).
void BuildRecipeList(Cookbook& cookbook);

}  // namespace recipes
