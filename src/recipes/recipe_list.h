#pragma once
// The recipe pick list: the display line of a recipe and the building of
// RecipeList, in category order ("Stout           Irish Dry") or name order.

#include <string>
#include <string_view>

#include "recipes/cookbook.h"

namespace recipes {

// Where the name starts in a category-order line (counted from 1): after
// the category padded to 16 characters and a blank.
inline constexpr size_t kNameColumn = 18;
// The width of a recipe name (NAM_RCP, C 50).
inline constexpr size_t kRecipeNameWidth = 50;
// Longest display text of a recipe entry: a whole name in either order.
// The pick list is as wide as its longest entry; a line cut shorter lost
// the last character of a long name in category order, and the recipe was
// then looked up, opened and deleted by the rest of its name.
inline constexpr size_t kRecipeLineLength = kNameColumn - 1 + kRecipeNameWidth;

// The display text of the recipe in the recipe buffer, for `sortOrder`.
std::string RecipeListLine(const store::RecipeRecord& recipe, int sortOrder);
// The same from a category and a name without its trailing blanks.
std::string RecipeListLine(std::string_view category, std::string_view trimmedName, int sortOrder);
// The recipe name a chosen entry stands for.
std::string NameOfEntry(const std::string& text, int sortOrder);
// Rebuilds cookbook.recipeList from the recipe table (the blank record and
// deleted records left out; of recipes with the same line, the one with the
// lowest identifier). An engine failure halts (halting on); when the fatal
// handler returns, the list holds the recipes read before it.
void BuildRecipeList(Cookbook& cookbook);

}  // namespace recipes
