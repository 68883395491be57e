// Saving a recipe keeps what the brewer typed: a save that did not happen
// keeps the window, Save to File does not stand in for the book, and a new
// recipe never shadows a stored one of the same name.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "cookbook_fixture.h"

namespace recipes::test {
namespace {

class RecipeSavingTest : public RecipesTest {
 protected:
  void SaveAs(const char* name) {
    Command(CmdSave);
    ASSERT_TRUE(OnScreen("ZYMO Recipe Details"));
    S().Type(name);
    S().Press("Enter");
  }
  // The focused window's text into a file through Save to File.
  void SaveToFile(const std::string& file) {
    Command(ui::CmdSaveToFile);
    S().Type((dir_ / file).string());
    S().Press("Enter");
  }
};

// Save to File cleared the window's modified flag, so the next Save wrote
// the record without its text, and closing asked nothing.
TEST_F(RecipeSavingTest, SaveAfterSaveToFileStoresTheText) {
  Start();
  NewRecipe("Porter\nroast barley");
  SaveToFile("porter.txt");
  ASSERT_TRUE(fs::exists(dir_ / "porter.txt"));
  ASSERT_FALSE(Focused()->TextEditor().Modified());
  EXPECT_TRUE(Focused()->TextChanged());
  SaveAs("Porter");
  EXPECT_EQ(StoredLines("Porter"), (std::vector<std::string>{"Porter", "roast barley", ""}));

  // A stored recipe changed, written to a file, then closed: asked, and Yes
  // stores the new text.
  TypeText("\nmore");
  Command(ui::CmdSaveToFile);  // into porter.txt again, without asking
  ASSERT_FALSE(Focused()->TextEditor().Modified());
  Command(ui::CmdClose);
  EXPECT_TRUE(OnScreen("has been modified. Save?"));
  S().Press("Enter");  // Yes
  S().Press("Enter");  // the details: OK
  S().Press("Enter");  // Replace Porter?: Yes
  EXPECT_EQ(Focused(), nullptr);
  EXPECT_EQ(StoredLines("Porter"),
            (std::vector<std::string>{"Porter", "roast barley", "more", ""}));
}

// A second record under a stored name could not be reached: the list showed
// one line and opening found the older record.
TEST_F(RecipeSavingTest, ANewRecipeUnderAStoredNameAsksToReplaceIt) {
  Start();
  NewRecipe("Bitter\nfirst try");
  SaveAs("Bitter");
  Command(ui::CmdClose);
  const int32_t stored = Book().Tables().recipe.ID_RCP;

  // No returns to the details, Cancel stops: nothing is written.
  NewRecipe("Bitter\nsecond try");
  SaveAs("Bitter");
  EXPECT_TRUE(OnScreen("A recipe named Bitter is already"));
  S().Press({"Tab", "Enter"});  // No
  ASSERT_TRUE(OnScreen("ZYMO Recipe Details"));
  S().Press("Enter");  // OK again with the same name
  ASSERT_TRUE(OnScreen("A recipe named Bitter is already"));
  S().Press("Esc");  // Cancel
  EXPECT_EQ(ListTexts().size(), 1u);
  EXPECT_EQ(Focused()->RecipeId(), 0);

  // Yes stores over the stored record: one record, the new text.
  SaveAs("Bitter");
  S().Press("Enter");  // Yes
  EXPECT_EQ(ListTexts().size(), 1u);
  EXPECT_EQ(Focused()->RecipeId(), stored);
  EXPECT_FALSE(Focused()->TextChanged());
  EXPECT_EQ(StoredLines("Bitter"), (std::vector<std::string>{"Bitter", "second try", ""}));
  Book().Engine().Select(store::kRecipeArea);
  EXPECT_EQ(Book().Engine().RecCount(), 2u);  // the blank record and Bitter
}

// Deleting a recipe left its brewing log entries behind without a word.
TEST_F(RecipeSavingTest, DeletingARecipeSaysItsLogEntriesStay) {
  Start();
  const int32_t bock = AddRecipe("Bock");
  AddRecipe("Mild");
  store::Tables& t = Book().Tables();
  store::Engine& e = Book().Engine();
  for (int32_t id = 1; id <= 2; ++id) {
    e.Select(store::kLogArea);
    e.ClearRecord();
    t.log.ID_LOG = id;
    t.log.ID_RCP = bock;
    t.log.DTE_ST = "05/0" + std::to_string(id) + "/2026";
    ASSERT_EQ(e.Append(), 0);
  }
  const struct {
    const char* name;
    bool told;
  } cases[] = {{"Bock", true}, {"Mild", false}};
  for (const auto& c : cases) {
    DeleteByName(c.name);
    ASSERT_TRUE(OnScreen(std::string(c.name) + " to be deleted.")) << c.name;
    EXPECT_EQ(OnScreen("Its 2 brewing") && OnScreen("log entries stay in the log."), c.told)
        << c.name;
    S().Press("Esc");
  }
  EXPECT_EQ(ListTexts().size(), 2u);
}

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// With identifier 99999 taken, a new recipe ended in an engine error about
// the key length, and its text stayed in the memo file used by nothing.
TEST_F(RecipeSavingTest, ABookOutOfRecipeIdentifiersSaysSoAndWritesNothing) {
  Start();
  StoreRecipe(99998, {"Dry Stout", "", 5, 0, "", 0, 0, {"roast"}});
  BuildRecipeList(Book());
  // The last identifier is still given.
  NewRecipe("Mild\nbrown malt");
  SaveAs("Mild");
  EXPECT_EQ(BoxText(), "");
  ASSERT_NE(Focused(), nullptr);
  EXPECT_EQ(Focused()->RecipeId(), 99999);
  EXPECT_EQ(StoredLines("Mild"), (std::vector<std::string>{"Mild", "brown malt", ""}));

  const std::string memo = FileBytes(dir_ / "ZYMORCP.DBT");
  const std::string table = FileBytes(dir_ / "ZYMORCP.DBF");
  NewRecipe("Porter\nblack malt");
  SaveAs("Porter");
  EXPECT_TRUE(Said(
      "The book has used every recipe identifier (99999). Export and import into a new book to "
      "go on."));
  S().Press("Enter");
  // Nothing written, the window kept with its text for an export.
  ASSERT_NE(Focused(), nullptr);
  EXPECT_EQ(Focused()->RecipeId(), 0);
  EXPECT_TRUE(Focused()->TextChanged());
  EXPECT_EQ(fatal_, 0);
  EXPECT_TRUE(FileBytes(dir_ / "ZYMORCP.DBT") == memo);
  EXPECT_TRUE(FileBytes(dir_ / "ZYMORCP.DBF") == table);
  EXPECT_EQ(ListTexts().size(), 2u);
}

// Over a list of short names the title was cut to "Recipe Selectio".
TEST_F(RecipeSavingTest, TheNameOrderListShowsItsWholeTitle) {
  Start();
  AddRecipe("Alt");
  Book().sortOrder = kByName;
  BuildRecipeList(Book());
  Command(CmdGetRecipe);
  EXPECT_TRUE(OnScreen(" Recipe Selection ")) << S().Screen();
  S().Press("Esc");
}

}  // namespace
}  // namespace recipes::test
