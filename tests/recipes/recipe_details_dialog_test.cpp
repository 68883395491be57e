/*
 * Checks the recipe details on two levels. DetailsRecords converts between a RecipeRecord and the
 * dialog's text fields with FillDetails and StoreDetails, without a program. DetailsDialogTest
 * types into the dialog that CmdSave opens and reads the result back from the table. There
 * FindRecipeByName has to run before the shared recipe record is read, as it makes the recipe
 * found the current one.
 */
#include "recipes/recipe_details_dialog.h"

#include <gtest/gtest.h>

#include "cookbook_fixture.h"

namespace recipes::test {
namespace {

class DetailsRecords : public ::testing::Test {
 protected:
  // Pads the texts to the widths of the stored fields, 50, 15 and 15, so that they compare equal
  // to what the table would hold.
  store::RecipeRecord Recipe(double sg, double fg, double gallons, int weeks) {
    store::RecipeRecord r;
    r.NAM_RCP = store::PadRight("Bock", 50);
    r.CAT_RCP = store::PadRight("Lager", 15);
    r.TXT_METHOD = store::PadRight("", 15);
    r.AVG_SG = sg;
    r.AVG_FG = fg;
    r.QTY_RCP = gallons;
    r.TME_AGE_WK = weeks;
    return r;
  }
  // Files and clock are declared ahead of the engines because members are built in this order and
  // both engines take them.
  io::PosixFileSystem files_;
  base::FixedDateClock clock_{base::ClockReading{2026, 12, 20, 0}};
  // The engines differ in their date form alone, which also sets the decimal mark: a point for the
  // American one, a comma for the French.
  store::Engine us_{files_, clock_, store::DateSettings{store::kDateAmerican, true}};
  store::Engine french_{files_, clock_, store::DateSettings{store::kDateFrench, true}};
};

TEST_F(DetailsRecords, ZerosShowEmptyAndNumbersTheirWidth) {
  RecipeDetails d{};
  FillDetails(Recipe(0, 0, 0, 0), us_, d);
  EXPECT_EQ(d.Name.Str(), store::PadRight("Bock", 50));
  EXPECT_EQ(d.Category.Str(), store::PadRight("Lager", 15));
  // A zero in the record stands for an unknown value and gives a text of length 0 instead of
  // "0.000".
  for (const auto* f :
       {&d.StartGravity.len, &d.FinishGravity.len, &d.BatchSize.len, &d.AgeWeeks.len})
    EXPECT_EQ(*f, 0);
  FillDetails(Recipe(1.05, 1.012, 5, 6), us_, d);
  // Gravities get three decimals, so 1.05 shows as 1.050. The batch is right-aligned in four
  // places and the weeks in two, which gives the leading blanks.
  EXPECT_EQ(d.StartGravity.Str(), "1.050");
  EXPECT_EQ(d.FinishGravity.Str(), "1.012");
  EXPECT_EQ(d.BatchSize.Str(), " 5.0");
  EXPECT_EQ(d.AgeWeeks.Str(), " 6");
  FillDetails(Recipe(1.048, 0, 2.5, 0), french_, d);
  EXPECT_EQ(d.StartGravity.Str(), "1,048");
  EXPECT_EQ(d.BatchSize.Str(), " 2,5");
}

TEST_F(DetailsRecords, StoringPadsTextsAndConvertsNumbers) {
  RecipeDetails d{};
  d.Name = "  Lager";
  d.StartGravity = "1.05";
  d.FinishGravity = "";
  d.BatchSize = " 5.5";
  d.AgeWeeks = " 6";
  store::RecipeRecord r;
  StoreDetails(d, us_, r);
  // The leading blanks of the name are kept. Category and method were not set and still come out
  // as 15 blanks, not as empty strings.
  EXPECT_EQ(r.NAM_RCP, store::PadRight("  Lager", 50));
  EXPECT_EQ(r.CAT_RCP, std::string(15, ' '));
  EXPECT_EQ(r.TXT_METHOD, std::string(15, ' '));
  EXPECT_DOUBLE_EQ(r.AVG_SG, 1.05);
  EXPECT_DOUBLE_EQ(r.AVG_FG, 0);
  EXPECT_DOUBLE_EQ(r.QTY_RCP, 5.5);
  EXPECT_EQ(r.TME_AGE_WK, 6);
  d.StartGravity = "1,052";
  StoreDetails(d, french_, r);
  EXPECT_DOUBLE_EQ(r.AVG_SG, 1.052);
}

class DetailsDialogTest : public RecipesTest {};

TEST_F(DetailsDialogTest, TabVisitsTheFieldsInTableOrderAndOkStoresThem) {
  Start();
  NewRecipe("anything");
  Command(CmdSave);
  S().Type("Dopplebock");
  // The name has the focus at first, so each Tab comes before its text. A change in the tab order
  // would put these values into the wrong fields.
  for (const char* field : {"Lager", "Decoction", "1.080", "1.020", "5.0", "8"}) {
    S().Press("Tab");
    S().Type(field);
  }
  S().Press("Enter");
  ASSERT_TRUE(FindRecipeByName(Book(), "Dopplebock"));
  const store::RecipeRecord& r = Book().Tables().recipe;
  EXPECT_EQ(r.CAT_RCP, store::PadRight("Lager", 15));
  EXPECT_EQ(r.TXT_METHOD, store::PadRight("Decoction", 15));
  EXPECT_DOUBLE_EQ(r.AVG_SG, 1.080);
  EXPECT_DOUBLE_EQ(r.AVG_FG, 1.020);
  EXPECT_DOUBLE_EQ(r.QTY_RCP, 5.0);
  EXPECT_EQ(r.TME_AGE_WK, 8);
  // Category and method join their history lists.
  EXPECT_EQ(Book().History().Entry(kCategoryHistory, 0), "Lager");
  EXPECT_EQ(Book().History().Entry(kMethodHistory, 0), "Decoction");

  // Reopened, the dialog shows what was stored.
  Command(CmdSave);
  EXPECT_TRUE(OnScreen("1.080"));
  EXPECT_TRUE(OnScreen(" 5.0"));
  S().Press("Esc");
}

// 2.000 lost its point as it was typed, and 0.500 was stored, for a report
// that printed a negative alcohol content.
TEST_F(DetailsDialogTest, AGravityIsTypedWithItsPointAndRefusedOutsideItsRange) {
  Start();
  NewRecipe("anything");
  Command(CmdSave);
  S().Type("Stout");
  // Three steps from the name, past category and method, to Starting Gravity.
  S().Press({"Tab", "Tab", "Tab"});
  S().Type("2.000");
  S().Press("Tab");
  S().Type("0.500");
  ASSERT_TRUE(OnScreen("2.000"));
  S().Press("Enter");
  // Both gravities are out of range, but one is reported at a time: Finishing Gravity gets its
  // message after the first is put right.
  EXPECT_TRUE(OnScreen("Starting Gravity 2.000 is not a"));
  EXPECT_TRUE(OnScreen("from 0.990 to")) << S().Screen();
  S().Press("Enter");
  ASSERT_TRUE(OnScreen("ZYMO Recipe Details"));
  S().Type("1.060");  // the line at fault has the focus, its text selected
  S().Press("Enter");
  EXPECT_TRUE(OnScreen("Finishing Gravity 0.500 is not"));
  S().Press("Enter");
  // Five deletions from the start take out "0.500" whole. The empty field is accepted and stored
  // as 0.
  S().Press({"Home", "Del", "Del", "Del", "Del", "Del"});  // left empty: unknown
  S().Press("Enter");
  ASSERT_TRUE(FindRecipeByName(Book(), "Stout"));
  EXPECT_DOUBLE_EQ(Book().Tables().recipe.AVG_SG, 1.060);
  EXPECT_DOUBLE_EQ(Book().Tables().recipe.AVG_FG, 0);
}

TEST_F(DetailsDialogTest, ZeroFieldsShowEmpty) {
  Start();
  AddRecipe("Plain", "Ale");
  Command(CmdGetRecipe);
  S().Press("Enter");
  RecipeWindow* w = Focused();
  ASSERT_NE(w, nullptr);
  Command(CmdSave);
  ASSERT_TRUE(OnScreen("ZYMO Recipe Details"));
  EXPECT_FALSE(OnScreen("0.000"));
  // Also covers the batch size, which would show a zero as " 0.0".
  EXPECT_FALSE(OnScreen("0.0"));
  // The fields are checked too, since the screen alone would not show an age of zero weeks.
  const RecipeDetails& d = w->Details();
  EXPECT_TRUE(d.StartGravity.Empty() && d.FinishGravity.Empty() && d.BatchSize.Empty() &&
              d.AgeWeeks.Empty());
  S().Press("Esc");
}

}  // namespace
}  // namespace recipes::test
