#include "recipes/number_fields.h"

#include <gtest/gtest.h>

#include "cookbook_fixture.h"

namespace recipes::test {
namespace {

TEST(GravityProblem, SaysHowToTypeAGravityWithoutItsMark) {
  EXPECT_EQ(GravityProblem("Starting Gravity", "1.048", '.'), "");
  EXPECT_EQ(GravityProblem("Starting Gravity", "", '.'), "");
  EXPECT_EQ(GravityProblem("Starting Gravity", "1050", '.'),
            "Starting Gravity 1050 is too large: type it with the decimal mark, as 1.050.");
  EXPECT_EQ(GravityProblem("Finishing Gravity", "0998", ','),
            "Finishing Gravity 0998 is too large: type it with the decimal mark, as 0,998.");
  EXPECT_EQ(GravityProblem("Finishing Gravity", "12345", ','),
            "Finishing Gravity 12345 is too large: type it with the decimal mark, as 1,050.");
}

// 0.500 was stored, and the report then printed a negative alcohol content.
TEST(GravityProblem, RefusesWhatIsNoGravityWithTheRange) {
  struct Case {
    const char* text;
    char mark;
    const char* problem;
  };
  const Case cases[] = {
      {"0.990", '.', ""},
      {"1.200", '.', ""},
      {"0,990", ',', ""},
      {"0.000", '.', ""},
      {" ", '.', ""},
      {"0.989", '.',
       "Starting Gravity 0.989 is not a gravity: type one from 0.990 to 1.200, or leave it empty."},
      {"0.9", '.',
       "Starting Gravity 0.9 is not a gravity: type one from 0.990 to 1.200, or leave it empty."},
      {"1.201", '.',
       "Starting Gravity 1.201 is not a gravity: type one from 0.990 to 1.200, or leave it empty."},
      {"2,000", ',',
       "Starting Gravity 2,000 is not a gravity: type one from 0,990 to 1,200, or leave it empty."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GravityProblem("Starting Gravity", c.text, c.mark), c.problem) << c.text;
}
class CommaCountryTest : public RecipesTest {
 protected:
  void StartGerman() {
    Start();
    engine_->SetDateForm(store::kDateGerman);
  }
  const store::RecipeRecord& Stored(const std::string& name) {
    EXPECT_TRUE(FindRecipeByName(Book(), name));
    return Book().Tables().recipe;
  }
};

// With the comma as decimal mark a stored recipe could not be saved again:
// its own 1,048 failed the picture, and a typed 1.048 was read as 1048.
TEST_F(CommaCountryTest, AStoredRecipeSavesAgainWithTheValuesShown) {
  StartGerman();
  AddRecipe("Altbier", "Ale", 1.048, 1.012, 5, 3);
  OpenByName(EditorKind::kStored, "Altbier");
  Focused()->MarkModified();
  Command(CmdSave);
  ASSERT_TRUE(OnScreen("ZYMO Recipe Details"));
  EXPECT_TRUE(OnScreen("1,048"));
  EXPECT_TRUE(OnScreen(" 5,0"));
  S().Press("Enter");
  ASSERT_TRUE(OnScreen("Replace Altbier?"));
  S().Press("Enter");
  const store::RecipeRecord& r = Stored("Altbier");
  EXPECT_DOUBLE_EQ(r.AVG_SG, 1.048);
  EXPECT_DOUBLE_EQ(r.AVG_FG, 1.012);
  EXPECT_DOUBLE_EQ(r.QTY_RCP, 5.0);

  // A point typed is the decimal mark too; a gravity without it is refused
  // with the way to type it, and the line at fault takes the focus.
  Command(CmdSave);
  S().Press({"Tab", "Tab", "Tab"});  // Starting Gravity, its text selected
  S().Type("1.052");
  S().Press("Tab");
  S().Type("0998");
  S().Press("Enter");
  EXPECT_TRUE(OnScreen("Finishing Gravity 0998 is too"));
  S().Press("Enter");
  ASSERT_TRUE(OnScreen("ZYMO Recipe Details"));
  S().Press({"Home", "Right"});
  S().Type(".");
  S().Press("Enter");
  S().Press("Enter");  // Replace
  EXPECT_DOUBLE_EQ(Stored("Altbier").AVG_SG, 1.052);
  EXPECT_DOUBLE_EQ(Stored("Altbier").AVG_FG, 0.998);
}

TEST_F(CommaCountryTest, BatchTooLargeForItsFieldIsRefusedNotStoredAsAsterisks) {
  Start();
  AddRecipe("Mild", "", 1.036, 1.008, 5, 0);
  OpenByName(EditorKind::kStored, "Mild");
  Focused()->MarkModified();
  Command(CmdSave);
  S().Press({"Tab", "Tab", "Tab", "Tab", "Tab"});  // Recipe makes
  S().Type("500");
  S().Press("Enter");
  EXPECT_TRUE(OnScreen("Recipe makes 500 gallons is too"));
  S().Press("Enter");
  ASSERT_TRUE(OnScreen("ZYMO Recipe Details"));
  S().Press("Esc");
  EXPECT_DOUBLE_EQ(Stored("Mild").QTY_RCP, 5.0);
}

}  // namespace
}  // namespace recipes::test
