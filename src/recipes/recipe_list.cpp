/*
 * Turns recipe records into pick list lines, gets the name back out of a chosen line, and refills
 * the whole list from the table.
 */
#include "recipes/recipe_list.h"

#include <vector>

#include "store/text.h"

namespace recipes {

std::string RecipeListLine(const store::RecipeRecord& recipe, int sortOrder) {
  std::string line = sortOrder == kByName ? store::TrimRight(recipe.NAM_RCP)
                                          : store::PadRight(recipe.CAT_RCP, 16) + " " +
                                                store::TrimRight(recipe.NAM_RCP);
  if (line.size() > kRecipeLineLength) line.resize(kRecipeLineLength);
  return line;
}

std::string NameOfEntry(const std::string& text, int sortOrder) {
  if (sortOrder == kByName) return store::TrimRight(text);
  // Column 18 is index 17, after 16 characters of category and one blank; a shorter line holds no
  // name.
  return text.size() >= kNameColumn ? text.substr(kNameColumn - 1) : std::string();
}

void BuildRecipeList(Cookbook& cookbook) {
  store::Engine& engine = cookbook.Engine();
  store::Tables& tables = cookbook.Tables();
  engine.Select(store::kRecipeArea);
  engine.GoTop();
  engine.Set_Filter_To([&tables] { return tables.recipe.ID_RCP != 0; });
  engine.SET_ORDER_TO(store::kRecipeIdOrder);
  // Run again once filter and order are set, to start on the first record they let through.
  engine.GoTop();
  std::vector<ListEntry> entries;
  while (!engine.dEOF()) {
    entries.push_back(
        {static_cast<int32_t>(engine.RecNo()), RecipeListLine(tables.recipe, cookbook.sortOrder)});
    engine.SKIP(1);
  }
  // The filter would otherwise stay on the area.
  engine.Set_Filter_To(nullptr);
  cookbook.recipeList.Fill(std::move(entries));
}

}  // namespace recipes
