// Tools > Scale Recipe: what the dialog accepts, the copy's text and details,
// and the whole command on a typed recipe: a new, unsaved window.

#include "tools/scale_recipe_dialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "brewing/units.h"
#include "tools/tools_fixture.h"

namespace tools {
namespace {

TEST(ReadScaleFields, TakesASizeInEitherUnitAndAnOptionalEfficiency) {
  struct Case {
    const char* size;
    uint16_t unit;
    const char* efficiency;
    char mark;
    double litres;    // when accepted
    double fraction;  // the efficiency asked for; 0 = the recipe's
    bool refused;
  };
  const Case cases[] = {
      {"10", kGallons, "", '.', 37.854, 0, false},
      {"20", kLitres, "", '.', 20, 0, false},
      {"18,9", kLitres, "", ',', 18.9, 0, false},
      {"2.5", kGallons, "80", '.', 9.464, 0.80, false},
      {"10", kGallons, "72,5", ',', 37.854, 0.725, false},
      {"10", kGallons, "100", '.', 37.854, 1.00, false},
      {"", kGallons, "", '.', 0, 0, true},
      {"0", kLitres, "", '.', 0, 0, true},
      {"20000", kLitres, "", '.', 0, 0, true},
      {"10", kGallons, "0", '.', 0, 0, true},
      {"10", kGallons, "101", '.', 0, 0, true},
  };
  for (const Case& c : cases) {
    ScaleFields fields;
    fields.Size = c.size;
    fields.Unit = c.unit;
    fields.Efficiency = c.efficiency;
    std::string problem;
    const ScaleChoice choice = ReadScaleFields(fields, c.mark, &problem);
    const std::string name = std::string(c.size) + "/" + c.efficiency;
    EXPECT_EQ(!problem.empty(), c.refused) << name << ": " << problem;
    if (c.refused) continue;
    EXPECT_NEAR(choice.litres, c.litres, 0.001) << name;
    EXPECT_EQ(choice.efficiency.has_value(), c.fraction != 0) << name;
    EXPECT_NEAR(choice.efficiency.value_or(0), c.fraction, 1e-9) << name;
  }
}

const std::vector<std::string> kBitter = {
    "Best Bitter",
    "Batch size 5 gal",
    "Fermentables:",
    "8 lb Maris Otter, 3 SRM",
    "1 lb corn sugar",
    "Hops:",
    "1 oz Fuggles, 4.5 % alpha, 60 min",
    "Bottled 2 weeks later",
};

TEST(ScaleRecipe, TheCopyProposesTheSameNameWithTheNewSize) {
  RecipeInput input;
  input.lines = kBitter;
  recipes::RecipeDetails details{};
  details.Name = "Best Bitter";
  details.Category = "Bitter";
  details.StartGravity = "1.045";
  details.BatchSize = " 5.0";
  const brewing::RecipeText read = brewing::ReadRecipeText(input.lines, '.');
  const brewing::RecipeFigures figures = brewing::WorkOutFigures(read, {1.045, 0, 5});

  ScaledRecipe scaled =
      ScaleRecipe(input, details, read, figures, {brewing::LitresFromGallons(10), {}}, '.');
  EXPECT_EQ(scaled.sizeFactor, 2);
  EXPECT_EQ(scaled.grainFactor, 2);
  EXPECT_EQ(scaled.details.Name.Str(), "Best Bitter");
  EXPECT_EQ(scaled.details.Category.Str(), "Bitter");
  EXPECT_EQ(scaled.details.StartGravity.Str(), "1.045");
  EXPECT_EQ(scaled.details.BatchSize.Str(), "10.0");
  ASSERT_EQ(scaled.lines.size(), kBitter.size());
  EXPECT_EQ(scaled.lines[0], "Best Bitter");
  EXPECT_EQ(scaled.lines[7], "Bottled 2 weeks later");
  EXPECT_NE(scaled.lines[3], kBitter[3]);

  // A better mash: the grain alone follows the efficiency.
  scaled = ScaleRecipe(input, details, read, figures, {brewing::LitresFromGallons(5), 0.80}, '.');
  EXPECT_EQ(scaled.sizeFactor, 1);
  EXPECT_NEAR(scaled.grainFactor, 0.75 / 0.80, 1e-9);
  EXPECT_EQ(scaled.lines[4], kBitter[4]);
  EXPECT_NE(scaled.lines[3], kBitter[3]);

  // No efficiency to go by: the grain follows the size instead of vanishing.
  brewing::RecipeFigures none = figures;
  none.efficiency = 0;
  scaled = ScaleRecipe(input, details, read, none, {brewing::LitresFromGallons(10), 0.80}, '.');
  EXPECT_EQ(scaled.grainFactor, 2);

  // More than the batch size field holds: left for the brewer to type.
  scaled = ScaleRecipe(input, details, read, figures, {2000, {}}, '.');
  EXPECT_EQ(scaled.details.BatchSize.Str(), "");

  // A recipe never stored has no name yet: the text proposes one.
  scaled = ScaleRecipe(input, recipes::RecipeDetails{}, read, figures, {40, {}}, '.');
  EXPECT_EQ(scaled.details.Name.Str(), "Best Bitter");
}

class ScaleRecipeTest : public test::ToolsTest {};

TEST_F(ScaleRecipeTest, OpensANewUnsavedWindowWithTheTextScaled) {
  OpenTables();
  CloseTables();
  Start();
  TypeRecipe(kBitter);
  recipes::RecipeWindow* original = Focused();
  ASSERT_NE(original, nullptr);

  Command(recipes::CmdScaleRecipe);
  EXPECT_TRUE(OnScreen("Scale Recipe"));
  EXPECT_TRUE(OnScreen("Now: 5.00 gal (18.9 L) at 75 % efficiency"));
  // A size of 0 is refused and the dialog stays.
  S().Type("0");
  S().Press("Enter");
  EXPECT_TRUE(Said("Type the new batch size")) << S().Screen();
  S().Press("Enter");
  EXPECT_TRUE(OnScreen("Scale Recipe"));
  S().Press("Backspace");
  S().Type("10");
  S().Press("Enter");

  recipes::RecipeWindow* copy = Focused();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, original);
  EXPECT_EQ(copy->RecipeId(), 0);
  EXPECT_TRUE(copy->TextChanged());
  const std::vector<std::string> lines = EditorLines(copy->TextEditor().Text());
  ASSERT_EQ(lines.size(), kBitter.size());
  EXPECT_EQ(lines[1], "Batch size 10 gal");
  EXPECT_EQ(lines[3], "16 lb Maris Otter, 3 SRM");
  EXPECT_EQ(lines[4], "2 lb corn sugar");
  EXPECT_EQ(lines[6], "2 oz Fuggles, 4.5 % alpha, 60 min");
  EXPECT_EQ(lines[7], "Bottled 2 weeks later");
  // The original is as it was.
  EXPECT_EQ(EditorLines(original->TextEditor().Text()), kBitter);

  // Saving proposes the same name with the new batch size.
  Command(recipes::CmdSave);
  EXPECT_TRUE(OnScreen("Best Bitter")) << S().Screen();
  EXPECT_TRUE(OnScreen("10.0")) << S().Screen();
  S().Press("Esc");
  EXPECT_EQ(Focused(), copy);
}

TEST_F(ScaleRecipeTest, CancelOpensNothing) {
  OpenTables();
  CloseTables();
  Start();
  TypeRecipe(kBitter);
  recipes::RecipeWindow* original = Focused();
  Command(recipes::CmdScaleRecipe);
  S().Type("10");
  S().Press("Esc");
  EXPECT_FALSE(OnScreen("Scale Recipe"));
  EXPECT_EQ(Focused(), original);
}

}  // namespace
}  // namespace tools
