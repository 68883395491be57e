// What the disk refuses after start-up never ends the program: a deletion
// whose write fails is told and keeps the window, the list line and the
// record; a recipe whose text lies past the end of ZYMORCP.DBT is named and
// not opened, and the rest of the book stays usable.

#include <gtest/gtest.h>

#include <filesystem>

#include "cookbook_fixture.h"
#include "io/errors.h"
#include "support/fault_file_system.h"

namespace recipes::test {
namespace {

class UnreadableAndUndeletableTest : public RecipesTest {
 protected:
  UnreadableAndUndeletableTest() { haltsFail_ = false; }
  // The program and the engine go before the file system they work on.
  ~UnreadableAndUndeletableTest() override {
    script_.reset();
    tables_.reset();
    engine_.reset();
  }
  // Two recipes with a text each (memo blocks 1 and 2), stored and closed.
  void SeedTwo() {
    OpenTables();
    StoreRecipe(1, {"Pale Ale", "Ale", 5, 2, "", 1.048, 1.012, {"Pale malt", "Cascade"}});
    StoreRecipe(2, {"Stout", "Stout", 5, 4, "", 1.060, 1.016, {"Roast barley"}});
    CloseTables();
  }
  // The program over the fault double: a new engine and Tables on it.
  void StartOnFaults() {
    script_.reset();
    // A halt is asserted against (fatal_ == 0) after the fault, not failed at once.
    haltsFail_ = false;
    MakeEngine(faults_);
    script_ = std::make_unique<ui::test::Script>(
        [this](std::unique_ptr<ui::Backend> b) -> std::unique_ptr<ui::Program> {
          return std::make_unique<RecipesApp>(std::move(b), *tables_, faults_);
        });
  }
  bool Listed(const std::string& name) {
    for (const std::string& line : ListTexts())
      if (store::TrimRight(line).size() >= name.size() &&
          store::TrimRight(line).compare(store::TrimRight(line).size() - name.size(), name.size(),
                                         name) == 0)
        return true;
    return false;
  }

  test_support::FaultFileSystem faults_{files_};
};

TEST_F(UnreadableAndUndeletableTest, AFailedDeleteIsAnErrorBoxAndKeepsWindowsListAndRecord) {
  struct Case {
    const char* how;
    bool fromWindow;
  } cases[] = {{"from its window", true}, {"from the pick list", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    SeedTwo();
    StartOnFaults();
    NewRecipe("Unsaved porter");
    OpenByName(EditorKind::kStored, "Pale Ale");
    ASSERT_NE(Focused(), nullptr);
    ASSERT_EQ(Focused()->RecipeId(), 1);
    faults_.Fail(test_support::Op::kWrite, 1, io::kErrDiskWrite, true);
    if (c.fromWindow)
      Command(CmdDelete);
    else
      DeleteByName("Pale Ale");
    ASSERT_TRUE(Said("Proceed with deletion?")) << S().Screen();
    S().Press("Enter");  // Yes
    EXPECT_TRUE(Said("Error # 101")) << S().Screen();
    EXPECT_EQ(fatal_, 0) << fatalMessage_;
    S().Press("Enter");
    faults_.ClearFaults();
    ASSERT_NE(Focused(), nullptr) << S().Screen();
    EXPECT_EQ(Focused()->RecipeId(), 1) << "the window stays open";
    EXPECT_EQ(Focused()->TextEditor().Text(), "Pale malt\rCascade");
    EXPECT_EQ(Book().OpenWindowCount(), 2) << "the unsaved window too";
    EXPECT_TRUE(Listed("Pale Ale")) << "the list line stays with its record";
    EXPECT_EQ(StoredLines("Pale Ale"), (std::vector<std::string>{"Pale malt", "Cascade", ""}));
    script_.reset();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
}

TEST_F(UnreadableAndUndeletableTest, ADeleteWhoseCommitFailsLeavesTheListAsTheTableReads) {
  SeedTwo();
  StartOnFaults();
  faults_.Fail(test_support::Op::kSync, 1, io::kErrDiskWrite);
  DeleteByName("Pale Ale");
  S().Press("Enter");  // Yes
  EXPECT_TRUE(Said("Error # 101")) << S().Screen();
  S().Press("Enter");
  EXPECT_EQ(fatal_, 0) << fatalMessage_;
  // The mark reached the file, only its commit failed: the recipe reads as
  // deleted, so its line must not offer it any more.
  EXPECT_FALSE(FindRecipeByName(Book(), "Pale Ale"));
  EXPECT_FALSE(Listed("Pale Ale"));
  EXPECT_TRUE(Listed("Stout"));
}

TEST_F(UnreadableAndUndeletableTest, ATextPastTheEndOfTheMemoFileIsNamedAndNotOpened) {
  for (EditorKind kind : {EditorKind::kStored, EditorKind::kTemplate}) {
    SCOPED_TRACE(static_cast<int>(kind));
    SeedTwo();
    // Block 2, the stout's, is gone: the file ends after block 1.
    std::filesystem::resize_file(dir_ / "ZYMORCP.DBT", 2 * 512);
    Start();
    NewRecipe("Unsaved porter");
    OpenByName(kind, "Stout");
    EXPECT_TRUE(
        Said("Recipe 2's text cannot be read: its memo block lies past the end of "
             "ZYMORCP.DBT."))
        << BoxText();
    S().Press("Enter");
    EXPECT_EQ(fatal_, 0) << fatalMessage_;
    ASSERT_NE(Focused(), nullptr);
    EXPECT_EQ(Focused()->TextEditor().Text(), "Unsaved porter") << "no window for the stout";
    EXPECT_EQ(Book().OpenWindowCount(), 1);
    // The record keeps its block number for a repair; nothing wrote over it.
    ASSERT_TRUE(FindRecipeByName(Book(), "Stout"));
    EXPECT_EQ(tables_->recipe.TXT_RCP, 2);
    // The rest of the book is as it was.
    OpenByName(EditorKind::kStored, "Pale Ale");
    ASSERT_NE(Focused(), nullptr);
    EXPECT_EQ(Focused()->TextEditor().Text(), "Pale malt\rCascade");
    script_.reset();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
}

}  // namespace
}  // namespace recipes::test
