/*
 * Checks how a recipe record becomes a line of the pick list and how its name is read back from
 * that line. The first tests build records in memory, and one of them draws its line in a dialog
 * on a scripted screen. The last test fills a database in a temporary directory and builds the
 * whole list from it, so the tables stay open while the list is built and are closed before the
 * directory goes.
 */
#include "recipes/recipe_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../ui/script.h"
#include "recipes/list_selection_dialog.h"
#include "ui/screen/headless_backend.h"

namespace recipes {
namespace {

namespace fs = std::filesystem;

TEST(RecipeListLine, CategoryColumnThenNameOrNameAlone) {
  store::RecipeRecord r;
  // The category fills 15 columns and two blanks follow, so the name starts at column 17, counted
  // from 0. The trailing blanks of the name are dropped.
  r.CAT_RCP = "Stout          ";
  r.NAM_RCP = "Irish Dry" + std::string(41, ' ');
  EXPECT_EQ(RecipeListLine(r, kByCategory), "Stout            Irish Dry");
  EXPECT_EQ(RecipeListLine(r, kByName), "Irish Dry");
  EXPECT_EQ(NameOfEntry("Irish Dry  ", kByName), "Irish Dry");
}

// A 50-character name lost its last character in category order, and the
// recipe was then found by the rest: another one that shares it, or none.
TEST(RecipeListLine, AWholeNameInEitherOrder) {
  store::RecipeRecord r;
  r.CAT_RCP = std::string(15, 'c');
  // The name fills all 50 characters and differs from the other record's only in the last, so a
  // line cut by one character would be the same for both.
  r.NAM_RCP = std::string(49, 'n') + "!";
  store::RecipeRecord other = r;
  other.NAM_RCP.back() = '?';
  for (int order : {kByCategory, kByName}) {
    const std::string line = RecipeListLine(r, order);
    EXPECT_LE(line.size(), kRecipeLineLength) << order;
    EXPECT_EQ(NameOfEntry(line, order), r.NAM_RCP) << order;
    // Two lines alike would be listed as one.
    EXPECT_NE(RecipeListLine(other, order), line) << order;
  }
}

// Drawn in the pick list, the whole name stands left of the scroll bar.
TEST(RecipeListLine, TheLongestNameShowsWholeInThePickList) {
  store::RecipeRecord r;
  r.CAT_RCP = "Barley Wine    ";
  r.NAM_RCP = std::string(49, 'n') + "!";
  EntryList list;
  list.Insert({1, RecipeListLine(r, kByCategory)});
  ui::test::Script script(
      [](std::unique_ptr<ui::Backend> b) -> std::unique_ptr<ui::Program> {
        auto app = std::make_unique<ui::Program>(std::move(b));
        app->Initialize();
        return app;
      },
      {80, 25},
      [&list](ui::Program& app) {
        ListSelectionDialog d({5, 5, 0, 18}, "Recipe Selection", kSearchLine, list,
                              "Category         Name");
        d.options |= ui::kOfCentered;
        app.ExecView(d);
      });
  EXPECT_NE(script.Screen().find("Barley Wine      " + std::string(49, 'n') + "!"),
            std::string::npos)
      << script.Screen();
  script.Press("Esc");
}

TEST(BuildRecipeList, ListsStoredRecipesWithoutBlankOrDeletedOnes) {
  auto dir = fs::temp_directory_path() / "zymo_recipe_list";
  // Records left by a run that stopped halfway would otherwise be counted below.
  fs::remove_all(dir);
  fs::create_directories(dir);
  io::PosixFileSystem files;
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
    EXPECT_EQ(engine.Append(), 0);
  };
  add(1, "Stout", "Dry");
  add(2, "ale", "Mild");
  add(3, "Stout", "Dry");  // same line: listed once
  add(4, "Bock", "Gone");
  // DeleteRec acts on the current record, here the one just appended, so Bock goes.
  EXPECT_EQ(engine.DeleteRec(), 0);

  ui::Program app(std::make_unique<ui::HeadlessBackend>());
  ui::HistoryStore history;
  ui::EditorServices editor{files};
  Cookbook cookbook(app, tables, history, editor);
  BuildRecipeList(cookbook);
  // Four are added, one is deleted and two share a line, which leaves two. An order that ignored
  // case would put ale before Stout.
  ASSERT_EQ(cookbook.recipeList.Count(), 2u);
  EXPECT_EQ(cookbook.recipeList.At(0).text, "Stout            Dry");
  EXPECT_EQ(cookbook.recipeList.At(1).text, "ale              Mild");
  cookbook.sortOrder = kByName;
  // The second build replaces the lines of the first; added to them, they would make 4.
  BuildRecipeList(cookbook);
  ASSERT_EQ(cookbook.recipeList.Count(), 2u);
  EXPECT_EQ(cookbook.recipeList.At(0).text, "Dry");
  tables.CloseTables();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace recipes
