/*
 * Checks that ScaleRecipeText changes the amounts in a recipe text and leaves the rest as the
 * brewer wrote it. A text is first read with ReadRecipeText, and that reading goes in together
 * with the same text, the same decimal mark and two factors. The first tests compare the scaled
 * lines character by character; the later ones read the scaled text again and compare weights, or
 * the figures WorkOutFigures makes of them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "brewing/recipe_figures.h"
#include "brewing/recipe_text.h"

namespace brewing {
namespace {

using Lines = std::vector<std::string>;

// size scales the batch and what goes with it, grain scales mashed fermentables. Equal factors
// leave the efficiency alone; otherwise the new one is old x size / grain. The text needs at least
// one line, because RunCases names a case by its last.
struct ScaleCase {
  Lines text;
  double size;
  double grain;
  char mark;
  Lines want;
};

void RunCases(const std::vector<ScaleCase>& cases) {
  for (const ScaleCase& c : cases) {
    RecipeText read = ReadRecipeText(c.text, c.mark);
    std::string where = "'" + c.text.back() + "' x " + std::to_string(c.size) + " / " +
                        std::to_string(c.grain) + ", mark '" + c.mark + "'";
    EXPECT_EQ(ScaleRecipeText(c.text, read, c.size, c.grain, c.mark), c.want) << where;
  }
}

TEST(ScaleRecipeText, EachAmountKeepsItsUnitsAndForm) {
  RunCases({
      // The import's forms, the echo worked out anew.
      {{"Fermentables:", "  7 lb 4.0 oz (3.30 kg) Pale Malt, 3.0 SRM"},
       2,
       2,
       '.',
       {"Fermentables:", "  14 lb 8.0 oz (6.58 kg) Pale Malt, 3.0 SRM"}},
      {{"Fermentables:", "  4.0 oz (0.11 kg) Crystal 60, 60.0 SRM"},
       5,
       5,
       '.',
       {"Fermentables:", "  20.0 oz (0.57 kg) Crystal 60, 60.0 SRM"}},
      {{"Hops:", "  1.00 oz (28 g) Cascade, 5.5 % alpha, 60 min, Boil"},
       2,
       2,
       '.',
       {"Hops:", "  2.00 oz (57 g) Cascade, 5.5 % alpha, 60 min, Boil"}},
      {{"Yeasts:", "  Safale US-05 (Fermentis, US-05), Ale, Dry, 11.5 g, 78 % attenuation"},
       2,
       2,
       '.',
       {"Yeasts:", "  Safale US-05 (Fermentis, US-05), Ale, Dry, 23.0 g, 78 % attenuation"}},
      {{"Miscs:", "  5 g Irish Moss, 15 min, Boil"},
       0.5,
       0.5,
       '.',
       {"Miscs:", "  2.5 g Irish Moss, 15 min, Boil"}},
      {{"Miscs:", "  5 g Irish Moss, 15 min, Boil"},
       0.5,
       0.5,
       ',',
       {"Miscs:", "  2,5 g Irish Moss, 15 min, Boil"}},
      // Fractions stay fractions; a decimal keeps its own mark.
      {{"1 1/2 lb wheat malt"}, 1.5, 1.5, '.', {"2 1/4 lb wheat malt"}},
      {{"1 1/2 lb wheat malt"}, 2, 2, '.', {"3 lb wheat malt"}},
      {{"1/2 oz Saaz, 3.5 %, 5 min"}, 0.5, 0.5, '.', {"1/4 oz Saaz, 3.5 %, 5 min"}},
      {{"1/3 cup rice hulls, Mash"}, 2, 2, '.', {"2/3 cup rice hulls, Mash"}},
      {{"1/2 oz Saaz, 3.5 %, 5 min"}, 0.8, 0.8, '.', {"0.4 oz Saaz, 3.5 %, 5 min"}},
      {{"Hops:", "60 min - 1 oz Magnum, 12 %"}, 2, 2, '.', {"Hops:", "60 min - 2 oz Magnum, 12 %"}},
      {{"1,5 kg Munich"}, 2, 2, ',', {"3,0 kg Munich"}},
      {{"1.5 kg Munich"}, 2, 2, ',', {"3.0 kg Munich"}},
      {{"10lb Pale Malt"}, 1.05, 1.05, '.', {"10.5lb Pale Malt"}},
      // The batch and the boil size go with the batch.
      {{"Batch: 20.0 L", "Boil size: 25 L", "Batch size 5.5 gal"},
       2,
       2,
       '.',
       {"Batch: 40.0 L", "Boil size: 50 L", "Batch size 11.0 gal"}},
  });
}

TEST(ScaleRecipeText, LinesNotReadComeBackUnchanged) {
  // Some of these lines are read, but a time, a temperature or an age does not grow with the
  // batch. The hop lacks its alpha, so its 1 oz stays, and the efficiency stays at 72 x 2 / 2.
  const Lines text = {
      "Brewed 2 days before the party, 5 gal.",
      "Hops:",
      "1 oz Cascade, 60 min",
      "Mash at 152 F for 60 minutes",
      "Boil: 60 min",
      "Efficiency: 72 %",
      "Age: 24 days",
      "Bottled 2 weeks later",
  };
  RunCases({{text, 2, 2, '.', text}});
  // Nothing is scaled by a factor that is no size.
  const Lines hop = {"Hops:", "1 oz Cascade, 5.5 %, 60 min"};
  // Each bad value is tried in both places beside a good 2, so one is enough to leave the whole
  // text alone. NaN needs its own case because factor <= 0 is false for it.
  for (double bad : {0.0, -2.0, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(ScaleRecipeText(hop, ReadRecipeText(hop, '.'), bad, 2, '.'), hop) << bad;
    EXPECT_EQ(ScaleRecipeText(hop, ReadRecipeText(hop, '.'), 2, bad, '.'), hop) << bad;
  }
}

TEST(ScaleRecipeText, AnEfficiencyChangeRescalesMashedGrainOnly) {
  // Twice the batch at 80 % instead of 72 %: grain by 2 x 72 / 80.
  RunCases({
      {{"Efficiency: 72 %", "10 lb Pale Malt", "1 lb Flaked Oats", "1 lb Corn Sugar",
        "3 lb Light DME, 4 SRM", "1 oz Magnum, 12 %, 60 min", "5 g gypsum"},
       2,
       1.8,
       '.',
       {"Efficiency: 80 %", "18 lb Pale Malt", "1.8 lb Flaked Oats", "2 lb Corn Sugar",
        "6 lb Light DME, 4 SRM", "2 oz Magnum, 12 %, 60 min", "10 g gypsum"}},
      // A text without its efficiency was at the typical 75 %: the new one
      // is written, or the scaled grain would read as too little.
      {{"10 lb Pale Malt"}, 2, 2 * 75.0 / 80, '.', {"18.8 lb Pale Malt", "Efficiency: 80 %"}},
      {{"10 lb Pale Malt"}, 1, 75.0 / 72.5, ',', {"10,3 lb Pale Malt", "Efficiency: 72,5 %"}},
  });
}

TEST(ScaleRecipeText, TheScaledTextReadsBackAsTheRecipeScaled) {
  const Lines text = {
      "Batch: 18.93 L",
      "Fermentables:",
      "  7 lb 4.0 oz (3.30 kg) Pale Malt, 3.0 SRM",
      "  4.0 oz (0.11 kg) Crystal 60, 60.0 SRM",
      "  1 1/2 lb Corn Sugar",
      "Hops:",
      "  1.00 oz (28 g) Cascade, 5.5 % alpha, 60 min, Boil",
      "  1/2 oz Saaz, 3.5 %, 5 min",
      "Miscs:",
      "  1 tsp Irish Moss, 15 min",
  };
  const RecipeText before = ReadRecipeText(text, '.');
  for (double factor : {0.25, 0.8, 1.5, 2.0, 3.7}) {
    const RecipeText after =
        ReadRecipeText(ScaleRecipeText(text, before, factor, factor, '.'), '.');
    ASSERT_EQ(after.lines.size(), before.lines.size());
    for (size_t i = 0; i < before.lines.size(); ++i)
      EXPECT_EQ(after.lines[i].kind, before.lines[i].kind) << text[i] << " x " << factor;
    ASSERT_EQ(after.fermentables.size(), before.fermentables.size());
    // Written amounts are rounded, so the ratio may be off by 2 % of the factor: at 0.25 it must
    // lie between 0.245 and 0.255.
    for (size_t i = 0; i < before.fermentables.size(); ++i)
      EXPECT_NEAR(after.fermentables[i].kg / before.fermentables[i].kg, factor, 0.02 * factor)
          << before.fermentables[i].name << " x " << factor;
    ASSERT_EQ(after.hops.size(), before.hops.size());
    for (size_t i = 0; i < before.hops.size(); ++i)
      EXPECT_NEAR(after.hops[i].grams / before.hops[i].grams, factor, 0.02 * factor)
          << before.hops[i].name << " x " << factor;
    EXPECT_NEAR(after.miscs.at(0).amount, factor, 0.02 * factor);
    // The margin here is in litres and much tighter: at 0.25 the batch is 4.7325, so 4.73 passes
    // and 4.7 does not.
    EXPECT_NEAR(after.batchLitres.value_or(0), 18.93 * factor, 0.02 * factor);
  }
}

// A pale ale of 5 gallons as brewers type it, the batch in the recipe's
// gallons field rather than in the text.
const Lines kPaleAle = {
    "Efficiency: 72 %",
    "Grain bill:",
    "  9 lb Pale Malt, 2 \xF8L",
    "  1 lb Munich",
    "  8 oz Crystal 40",
    "  1 lb Corn Sugar",
    "Hops:",
    "  1/2 oz Magnum, 14 % AA, 60 min",
    "  1 oz Citra, 12 % alpha, 10 min",
    "  1 oz Citra, 12 %, hop stand 20 min at 80 \xF8"
    "C",
    "Yeast:",
    "  Safale US-05 (Fermentis, US-05), 78 % attenuation",
};

TEST(ScaleRecipeText, TwiceTheBatchHasTheSameFigures) {
  const RecipeText before = ReadRecipeText(kPaleAle, '.');
  // The last number is the batch in gallons. The text has no batch line to scale, so the doubled
  // recipe is given 10 by hand; with 5 its gravity would come out too high.
  const RecipeFigures old = WorkOutFigures(before, {0, 0, 5});
  const RecipeFigures doubled =
      WorkOutFigures(ReadRecipeText(ScaleRecipeText(kPaleAle, before, 2, 2, '.'), '.'), {0, 0, 10});
  EXPECT_NEAR(doubled.ogEstimated, old.ogEstimated, 0.001);
  EXPECT_NEAR(doubled.ibuTinseth, old.ibuTinseth, 0.5);
  EXPECT_NEAR(doubled.ibuRager, old.ibuRager, 0.5);
  EXPECT_NEAR(doubled.srm, old.srm, 0.5);
  EXPECT_GT(old.ogEstimated, 1.040);  // the recipe is one, not an empty text
}

TEST(ScaleRecipeText, ANewEfficiencyKeepsTheGravityByTheGrainAlone) {
  // The same batch at 80 % instead of 72 %: less grain, the same sugar, and
  // the same estimated gravity at the efficiency the new text says.
  const RecipeText before = ReadRecipeText(kPaleAle, '.');
  const RecipeFigures old = WorkOutFigures(before, {0, 0, 5});
  // Size 1 keeps hops and sugar as they are, and grain 0.9 means 72 x 1 / 0.9 = 80 % efficiency: 9
  // lb of pale malt becomes 8.1 lb.
  const Lines scaled = ScaleRecipeText(kPaleAle, before, 1, 72.0 / 80, '.');
  const RecipeText after = ReadRecipeText(scaled, '.');
  EXPECT_EQ(scaled.front(), "Efficiency: 80 %");
  EXPECT_EQ(scaled[5], "  1 lb Corn Sugar");
  EXPECT_EQ(scaled[7], kPaleAle[7]);
  EXPECT_NEAR(WorkOutFigures(after, {0, 0, 5}).ogEstimated, old.ogEstimated, 0.001);
  ASSERT_EQ(after.fermentables.size(), before.fermentables.size());
  for (size_t i = 0; i < before.fermentables.size(); ++i) {
    double factor = before.fermentables[i].mashed ? 72.0 / 80 : 1;
    // A margin of 1 % of the old weight leaves room for rounding in the written text, but not for
    // a forgotten factor, which would be off by 10 %.
    EXPECT_NEAR(after.fermentables[i].kg, before.fermentables[i].kg * factor,
                0.01 * before.fermentables[i].kg)
        << before.fermentables[i].name;
  }
}

}  // namespace
}  // namespace brewing
