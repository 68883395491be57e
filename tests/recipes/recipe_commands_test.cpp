/*
 * Drives the recipe list commands through the running program: listing, sorting, opening,
 * templates and deletion. AddRecipe stores a recipe and rebuilds the list, a command opens a
 * dialog, scripted keys answer it, and the checks read the list, the focused window or the screen.
 * The list is a copy of the table made by BuildRecipeList, so a new sort order or a change in the
 * table shows in it after a rebuild.
 */
#include "recipes/recipe_commands.h"

#include <gtest/gtest.h>

#include "cookbook_fixture.h"
#include "recipes/list_selection_dialog.h"

namespace recipes::test {
namespace {

// Gives a list line in category order: the category padded to 16, a blank, then the name, which so
// starts at offset 17, under the Name heading.
std::string Line(const std::string& category, const std::string& name) {
  return store::PadRight(category, 16) + " " + name;
}

class RecipeCommandsTest : public RecipesTest {
 protected:
  // Gives nullptr when no list dialog is the modal view, which the tests also use to see that it
  // has closed.
  ListSelectionDialog* Pick() { return dynamic_cast<ListSelectionDialog*>(App().ModalView()); }
};

TEST_F(RecipeCommandsTest, ListOrdersCategoryThenNameByteOrderDuplicatesOnce) {
  Start();
  AddRecipe("Irish Dry", "Stout");
  AddRecipe("Oatmeal", "Stout");
  AddRecipe("Best Bitter", "ale");
  AddRecipe("Amber", "Ale");
  AddRecipe("Oatmeal", "Stout");  // the same line
  AddRecipe("bock");
  // Six recipes give five lines. The order is by byte: the blank category comes first, and
  // capitals come before small letters, so "Stout" stands ahead of "ale".
  EXPECT_EQ(ListTexts(), (std::vector<std::string>{
                             Line("", "bock"), Line("Ale", "Amber"), Line("Stout", "Irish Dry"),
                             Line("Stout", "Oatmeal"), Line("ale", "Best Bitter")}));
  Book().sortOrder = kByName;
  BuildRecipeList(Book());
  EXPECT_EQ(ListTexts(),
            (std::vector<std::string>{"Amber", "Best Bitter", "Irish Dry", "Oatmeal", "bock"}));
}

TEST_F(RecipeCommandsTest, SortOrderRebuildsOnlyOnChange) {
  Start();
  AddRecipe("Amber", "Ale");
  // The marker is in the list but not in the table, so a rebuild drops it. Two lines mean that the
  // list was left alone, and Amber by itself means that it was rebuilt.
  Book().recipeList.Insert({99, "marker"});
  Command(CmdSortOrder);
  EXPECT_TRUE(OnScreen("Zymo Recipe Sort Order"));
  S().Press("Enter");  // OK, unchanged
  EXPECT_EQ(Book().sortOrder, kByCategory);
  EXPECT_EQ(ListTexts().size(), 2u);

  Command(CmdSortOrder);
  S().Press("Down");
  S().Press("Esc");  // Cancel changes nothing
  EXPECT_EQ(Book().sortOrder, kByCategory);
  EXPECT_EQ(ListTexts().size(), 2u);

  Command(CmdSortOrder);
  S().Press("Down");
  S().Press("Enter");
  EXPECT_EQ(Book().sortOrder, kByName);
  EXPECT_EQ(ListTexts(), std::vector<std::string>{"Amber"});

  // A new start is in category order again.
  Restart();
  EXPECT_EQ(Book().sortOrder, kByCategory);
}

TEST_F(RecipeCommandsTest, GetRecipeListsWithHeaderAndSearchOpensTheChoice) {
  Start();
  AddRecipe("Irish Dry", "Stout");
  AddRecipe("Pale", "Ale");
  AddRecipe("Pilsner", "Lager");
  Command(CmdGetRecipe);
  ListSelectionDialog* d = Pick();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->helpCtx, kRecipeSelectionHelp);
  EXPECT_TRUE(OnScreen("Category         Name"));
  S().Type("Lag");
  // The lines run Ale, Lager, Stout, so the typed start of a category moves the focus to index 1.
  EXPECT_EQ(d->ListBox()->Focused(), 1);
  S().Press("Enter");
  ASSERT_NE(Focused(), nullptr);
  EXPECT_EQ(store::TrimRight(Focused()->StoredName()), "Pilsner");
  EXPECT_TRUE(OnScreen("Pilsner"));
}

// The list line lost the 50th character in category order: the recipe was
// opened under the first 49, as the first recipe sharing them.
TEST_F(RecipeCommandsTest, CategoryOrderOpensALongNameByItsWholeName) {
  Start();
  const std::string name = std::string(45, 'L') + "ong name";  // 53 -> 50 stored
  AddRecipe(name, "Ale");
  Command(CmdGetRecipe);
  S().Press("Enter");
  ASSERT_NE(Focused(), nullptr);
  // A window without a stored recipe has the identifier 0, so this shows that the recipe was found
  // by its name.
  EXPECT_NE(Focused()->RecipeId(), 0);
  EXPECT_EQ(Focused()->StoredName(), name.substr(0, 50));
}

TEST_F(RecipeCommandsTest, CancelOpensNothing) {
  Start();
  AddRecipe("Pale", "Ale");
  Command(CmdGetRecipe);
  S().Press("Esc");
  EXPECT_EQ(Focused(), nullptr);
}

TEST_F(RecipeCommandsTest, TemplatesAreNamesStartingWithTemplate) {
  Start();
  AddRecipe("Template - IPA", "IPA");
  AddRecipe("Template - Stout");
  // Left out of the templates, because the start of the name is compared with its capital T.
  AddRecipe("template ipa");
  AddRecipe("Amber");
  EntryList templates;
  Book().sortOrder = kByName;
  BuildTemplateList(Book(), templates);
  ASSERT_EQ(templates.Count(), 2u);
  EXPECT_EQ(templates.At(0).text, "Template - IPA");
  EXPECT_EQ(templates.At(1).text, "Template - Stout");
  Book().sortOrder = kByCategory;
  BuildRecipeList(Book());
  EXPECT_EQ(ListTexts().size(), 4u);  // templates are recipes too
  Command(CmdGetTemplate);
  EXPECT_TRUE(OnScreen("Name"));
  EXPECT_FALSE(OnScreen("Category         Name"));
  // 16 blanks for the category and one separator, so the T meets the first letter of the name and
  // picks "Template - Stout".
  S().Type(std::string(17, ' ') + "T");  // the blank category stands first
  S().Press("Enter");
  ASSERT_NE(Focused(), nullptr);
  // A recipe begun from a template has no identifier yet, unlike one opened from the recipe list.
  EXPECT_EQ(Focused()->RecipeId(), 0);
  EXPECT_EQ(Focused()->TextEditor().Text(), "");
}

TEST_F(RecipeCommandsTest, DeleteFromTheListAsksAndRemovesOneOfTwoEqualLines) {
  Start();
  AddRecipe("Oatmeal", "Stout");
  AddRecipe("Oatmeal", "Stout");
  AddRecipe("Amber", "Ale");
  // The two equal Oatmeal lines show as one, below Amber, which is why one Down reaches it.
  ASSERT_EQ(ListTexts().size(), 2u);
  Command(CmdDelete);
  S().Press("Down");
  S().Press("Enter");
  EXPECT_TRUE(OnScreen("Oatmeal to be deleted."));
  S().Press({"Tab", "Enter"});  // No
  EXPECT_EQ(ListTexts().size(), 2u);
  Command(CmdDelete);
  // Down picks Oatmeal, the first Enter chooses it and the second answers Yes, where the
  // question's focus starts. The deletion takes out one record and the shared line, without a
  // rebuild.
  S().Press({"Down", "Enter", "Enter"});  // Yes
  EXPECT_EQ(ListTexts(), std::vector<std::string>{Line("Ale", "Amber")});
  // The other Oatmeal is still stored and comes back with a rebuild.
  BuildRecipeList(Book());
  EXPECT_EQ(ListTexts().size(), 2u);
}

TEST_F(RecipeCommandsTest, DeleteOpensTheListAlsoWhenEmpty) {
  Start();
  Command(CmdDelete);
  EXPECT_NE(Pick(), nullptr);
  // With nothing to choose, Enter closes the list and no window opens.
  S().Press("Enter");
  EXPECT_EQ(Pick(), nullptr);
  EXPECT_EQ(Focused(), nullptr);
}

TEST_F(RecipeCommandsTest, ClipboardWindowIsHiddenAndTheClipboard) {
  Start();
  // The program's constructor opens this editor, so it is there before any command. Its window
  // stays out of the count of open windows.
  ui::Editor* clip = Book().Editor().clipboard;
  ASSERT_NE(clip, nullptr);
  EXPECT_FALSE(clip->Owner()->GetState(ui::kSfVisible));
  EXPECT_FALSE(clip->CanUndo());
  EXPECT_EQ(Book().OpenWindowCount(), 0);
}

}  // namespace
}  // namespace recipes::test
