#include "recipes/recipe_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ui/core/headless_backend.h"

namespace recipes {
namespace {

namespace fs = std::filesystem;

TEST(RecipeListLine, CategoryColumnThenNameOrNameAlone) {
  store::RecipeRecord r;
  r.CAT_RCP = "Stout          ";
  r.NAM_RCP = "Irish Dry" + std::string(41, ' ');
  EXPECT_EQ(RecipeListLine(r, kByCategory), "Stout            Irish Dry");
  EXPECT_EQ(RecipeListLine(r, kByName), "Irish Dry");
  r.NAM_RCP = std::string(50, 'n');
  EXPECT_EQ(RecipeListLine(r, kByCategory).size(), 66u);
  EXPECT_EQ(NameOfEntry(RecipeListLine(r, kByCategory), kByCategory), std::string(49, 'n'));
  EXPECT_EQ(NameOfEntry("Irish Dry  ", kByName), "Irish Dry");
}

TEST(BuildRecipeList, ListsStoredRecipesWithoutBlankOrDeletedOnes) {
  auto dir = fs::temp_directory_path() / "zymo_recipe_list";
  fs::remove_all(dir);
  fs::create_directories(dir);
  store::PosixFileSystem files;
  base::FixedDateClock clock({2026, 12, 20, 0});
  store::Engine engine(files, clock, {store::kDateAmerican, true});
  store::Tables tables(engine, files, dir.string() + "/");
  tables.OpenTables();
  auto add = [&](int id, const char* cat, const char* name) {
    engine.Select(store::kRecipeArea);
    engine.ClearRecord();
    tables.recipe.ID_RCP = id;
    tables.recipe.CAT_RCP = cat;
    tables.recipe.NAM_RCP = name;
    engine.Append();
  };
  add(1, "Stout", "Dry");
  add(2, "ale", "Mild");
  add(3, "Stout", "Dry");  // same line: listed once
  add(4, "Bock", "Gone");
  engine.DeleteRec();

  ui::Program app(std::make_unique<ui::HeadlessBackend>());
  ui::HistoryStore history;
  ui::EditorServices editor{files};
  Cookbook cookbook(app, tables, history, editor);
  BuildRecipeList(cookbook);
  ASSERT_EQ(cookbook.recipeList.Count(), 2u);
  EXPECT_EQ(cookbook.recipeList.At(0).text, "Stout            Dry");
  EXPECT_EQ(cookbook.recipeList.At(1).text, "ale              Mild");
  cookbook.sortOrder = kByName;
  BuildRecipeList(cookbook);
  ASSERT_EQ(cookbook.recipeList.Count(), 2u);
  EXPECT_EQ(cookbook.recipeList.At(0).text, "Dry");
  tables.CloseTables();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace recipes
