// The figures of a recipe from what its text says and its fields: the
// published figures reached through a whole recipe, the gravity bitterness
// is worked out at, what is assumed when the text and fields are silent,
// and the shares of each line.

#include "brewing/recipe_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "brewing/units.h"

namespace {

using namespace brewing;

// A text as the reader returns it, built line by line.
struct TextBuilder {
  // The methods return the builder itself so that calls chain. Taking .text at the end of a chain
  // copies it into the new RecipeText before the temporary builder is gone; a reference to it
  // would dangle.
  RecipeText text;

  // Takes the units of the published cases and stores those of the recipe: pounds become
  // kilograms, and 37 ppg becomes a yield of 37 / 46 = 80.4 %. Passing false for mashed makes the
  // line a sugar, which the efficiency of the mash does not touch.
  TextBuilder& Malt(double pounds, double lovibond, double ppg, bool mashed = true) {
    Fermentable f;
    f.name = "malt";
    f.kg = KgFromPounds(pounds);
    f.colorSrm = lovibond;
    f.yieldPercent = YieldFromPpg(ppg);
    f.mashed = mashed;
    f.type = mashed ? FermentableType::kGrain : FermentableType::kSugar;
    return Add(LineKind::kFermentable, text.fermentables, f);
  }
  // Alpha is in percent here. A standTempC of 0 means that no temperature is held, so a whirlpool
  // hop is worked out as standing in a cooling kettle.
  TextBuilder& HopAt(double grams, double alphaPercent, double minutes, HopUse use = HopUse::kBoil,
                     double standTempC = 0) {
    Hop h;
    h.name = "hop";
    h.grams = grams;
    h.alphaPercent = alphaPercent;
    h.minutes = minutes;
    h.use = use;
    h.standTempC = standTempC;
    return Add(LineKind::kHop, text.hops, h);
  }
  TextBuilder& YeastAt(double attenuationPercent) {
    Yeast y;
    y.name = "yeast";
    y.attenuationPercent = attenuationPercent;
    // Marks the figure as one the text gave; otherwise it could turn up among the assumptions,
    // where the tests expect none for the yeast.
    y.attenuationAssumed = false;
    return Add(LineKind::kYeast, text.yeasts, y);
  }
  // A default line stands for plain text: it is no ingredient, but it takes a place and so moves
  // the numbers of the lines after it.
  TextBuilder& Note() {
    text.lines.push_back({});
    return *this;
  }
  TextBuilder& UnreadLine(const std::string& why) {
    TextLine line;
    line.kind = LineKind::kUnread;
    line.why = why;
    text.lines.push_back(line);
    return *this;
  }
  // Sets the value without adding a line, as Efficiency does too, so neither shifts the line
  // numbers that the tests check.
  TextBuilder& Batch(double litres) {
    text.batchLitres = litres;
    return *this;
  }
  TextBuilder& Efficiency(double percent) {
    text.efficiencyPercent = percent;
    return *this;
  }

 private:
  // Stores an ingredient in two places that must grow together: the item in the vector of its
  // kind, and a line in text.lines that points to it by kind and index.
  template <typename T>
  TextBuilder& Add(LineKind kind, std::vector<T>& items, const T& item) {
    TextLine line;
    line.kind = kind;
    // Read before the push, the size is the index the new item is about to get.
    line.item = static_cast<int>(items.size());
    items.push_back(item);
    text.lines.push_back(line);
    return *this;
  }
};

constexpr double kOunce = 28.35;
constexpr double kFiveGallons = 18.93;

TEST(RecipeFigures, BitternessIsWorkedOutAtTheRecipesGravityElseTheEstimate) {
  struct Case {
    const char* name;
    RecipeText text;
    RecipeFields fields;
    double gravity;
    Source from;
    double tinseth, rager;
  };
  // 10 lb at 37 ppg in 5 gal at 75 %: 1.0555.
  const RecipeText withMalt =
      TextBuilder().Malt(10, 2, 37).HopAt(kOunce, 5.5, 60).Batch(kFiveGallons).text;
  // With no malt there is nothing to estimate a gravity from, which leaves the OG field or,
  // failing that, the assumed 1.050.
  const RecipeText hopsOnly = TextBuilder().HopAt(kOunce, 5.5, 60).Batch(kFiveGallons).text;
  // The fields are OG, FG and gallons, and 0 means not set. The gravity comes from the OG field
  // first, then from the malt, then from the assumption; the source is checked as well, since
  // 1.050 from a field and 1.050 assumed give the same bitterness. The estimate is 10 x 37 x 0.75
  // / 5 = 55.5 points.
  const Case cases[] = {
      {"recipe OG 1.050", hopsOnly, {1.050, 0, 0}, 1.050, Source::kField, 19.00, 25.39},
      {"recipe OG 1.080", hopsOnly, {1.080, 0, 0}, 1.080, Source::kField, 14.51, 22.08},
      {"OG field beats the estimate", withMalt, {1.080, 0, 0}, 1.080, Source::kField, 14.51, 22.08},
      {"estimated OG", withMalt, {0, 0, 0}, 1.0555, Source::kEstimated, 18.08, 24.71},
      {"no gravity at all", hopsOnly, {0, 0, 0}, 1.050, Source::kAssumed, 19.00, 25.39},
  };
  for (const Case& c : cases) {
    const RecipeFigures f = WorkOutFigures(c.text, c.fields);
    EXPECT_NEAR(f.bitternessGravity, c.gravity, 0.0001) << c.name;
    EXPECT_EQ(f.bitternessGravityFrom, c.from) << c.name;
    EXPECT_NEAR(f.ibuTinseth, c.tinseth, 0.05) << c.name;
    EXPECT_NEAR(f.ibuRager, c.rager, 0.05) << c.name;
    // Stops the test before f.hops[0] is read from an empty list. With a single hop, its own share
    // has to equal the total.
    ASSERT_EQ(f.hops.size(), 1u) << c.name;
    EXPECT_NEAR(f.hops[0].tinsethIbu, c.tinseth, 0.05) << c.name;
    EXPECT_NEAR(f.hops[0].tinsethUtilisation, TinsethUtilisation(c.gravity, 60), 1e-4) << c.name;
  }
}

TEST(RecipeFigures, HopsByTheirUse) {
  struct Case {
    const char* name;
    HopUse use;
    double minutes, standTempC;
    double tinseth;
    double tolerance;
  };
  // A dry hop's time is in minutes as well: 5 x 1440 is five days, and none of it may count as
  // boiling. A first wort hop counts like a boiled one, 19.00 for 60 minutes. The stand at 80 C is
  // held only to a rough 2 to 4 IBU, enough to keep it below the 7.1 of the cooling kettle.
  const Case cases[] = {
      {"boil 15", HopUse::kBoil, 15, 0, 9.43, 0.05},
      {"first wort, the whole boil", HopUse::kFirstWort, 60, 0, 19.00, 0.05},
      {"flame out, no stand", HopUse::kBoil, 0, 0, 0, 1e-9},
      {"hop stand 15 min", HopUse::kWhirlpool, 15, 0, 7.1, 0.2},
      {"whirlpool at 80 C is less", HopUse::kWhirlpool, 15, 80, 3.0, 1.0},
      {"whirlpool without its minutes", HopUse::kWhirlpool, 0, 80, 0, 1e-9},
      {"dry hop", HopUse::kDryHop, 5 * 1440, 0, 0, 1e-9},
      {"mash hop", HopUse::kMash, 60, 0, 0, 1e-9},
  };
  for (const Case& c : cases) {
    const RecipeText text =
        TextBuilder().HopAt(kOunce, 5.5, c.minutes, c.use, c.standTempC).Batch(kFiveGallons).text;
    const RecipeFigures f = WorkOutFigures(text, {1.050, 0, 0});
    EXPECT_NEAR(f.ibuTinseth, c.tinseth, c.tolerance) << c.name;
    const bool stand = c.use == HopUse::kWhirlpool;
    // The stand's bitterness is a part of the Tinseth total, not an extra on top. The one hop is
    // either all of that total or none of it, so the comparison can be exact.
    EXPECT_EQ(f.ibuHopStand, stand ? f.ibuTinseth : 0) << c.name;
    // Rager's table gives a hop boiled 0 minutes its 5 %, a hop that never
    // boils nothing.
    if (c.tinseth == 0 && c.use != HopUse::kBoil) {
      // Reached by the whirlpool without its minutes, the dry hop and the mash hop.
      EXPECT_EQ(f.ibuRager, 0) << c.name;
    }
  }
}

// The same limit as for the bare formulas, now through the whole recipe: no OG is given, so the
// malt's estimated gravity feeds the bitterness.
TEST(RecipeFigures, NoFigureJumpsMoreThanOneIbuForOneMoreMinuteOfBoil) {
  RecipeFigures previous;
  for (int minutes = 0; minutes <= 120; ++minutes) {
    const RecipeText text =
        TextBuilder().Malt(10, 2, 37).HopAt(kOunce, 5.5, minutes).Batch(kFiveGallons).text;
    const RecipeFigures f = WorkOutFigures(text, {});
    // Minute 0 has nothing before it and only gives the first value to compare with.
    if (minutes > 0) {
      EXPECT_LE(std::fabs(f.ibuTinseth - previous.ibuTinseth), 1) << minutes << " min";
      EXPECT_LE(std::fabs(f.ibuRager - previous.ibuRager), 1) << minutes << " min";
    }
    previous = f;
  }
}

TEST(RecipeFigures, GravityColourAndEfficiencyMeetThePublishedFigures) {
  // Morey's case: 10 lb at 2 °L and 1 lb at 60 °L in 5 gal.
  RecipeFigures f = WorkOutFigures(TextBuilder().Malt(10, 2, 37).Malt(1, 60, 34).text, {0, 0, 5});
  // The text has no Batch line, so the size comes from the third field, 5 gallons.
  EXPECT_EQ(f.litresFrom, Source::kField);
  EXPECT_NEAR(f.mcu, 16, 1e-9);
  EXPECT_NEAR(f.srm, 9.99, 0.05);
  EXPECT_NEAR(f.ebc, 19.7, 0.05);
  ASSERT_EQ(f.fermentables.size(), 2u);
  EXPECT_NEAR(f.fermentables[1].colourUnits, 12, 1e-9);
  EXPECT_EQ(f.fermentables[1].line, 1);

  // 10 lb at 37 ppg, 5 gal, 73 %: 1.054; a pound of sugar adds its 46 / 5
  // points whatever the efficiency.
  f = WorkOutFigures(TextBuilder().Malt(10, 2, 37).Efficiency(73).text, {0, 0, 5});
  EXPECT_NEAR(f.ogEstimated, 1.054, 0.0005);
  // 10 lb x 37 x 0.73 / 5 gal = 54.02 points.
  EXPECT_NEAR(f.fermentables[0].points, 54.02, 0.01);
  for (double efficiency : {50.0, 73.0, 90.0}) {
    // An unmashed fermentable is worked out at an efficiency of 1. Were the mash figure applied to
    // it, the 46 / 5 = 9.2 points would change with each round.
    f = WorkOutFigures(TextBuilder().Malt(1, 0, 46, false).Efficiency(efficiency).text, {0, 0, 5});
    EXPECT_NEAR(f.ogEstimated, 1.0092, 1e-9) << efficiency;
    EXPECT_EQ(f.fermentables[0].efficiency, 1) << efficiency;
  }
}

TEST(RecipeFigures, StrengthFromTheFieldsAndFromTheEstimates) {
  // 1.050 estimated (8.333 lb at 30 ppg, 5 gal, 100 %), attenuation 80 %.
  const RecipeText text = TextBuilder().Malt(50.0 / 6, 2, 30).YeastAt(80).Efficiency(100).text;
  // Fields and text describe the same beer, so one call checks both routes to the same strength.
  // The estimate is 50 / 6 x 30 / 5 = 50 points, of which 80 % attenuation leaves 10, hence 1.010.
  RecipeFigures f = WorkOutFigures(text, {1.050, 1.010, 5});
  EXPECT_TRUE(f.recipeStrengthSet);
  EXPECT_NEAR(f.abvCommonRecipe, 5.25, 0.005);
  EXPECT_NEAR(f.abvHallRecipe, 5.34, 0.005);
  EXPECT_NEAR(f.attenuationRecipe, 0.800, 0.0005);
  EXPECT_TRUE(f.estimatedStrengthSet);
  EXPECT_NEAR(f.ogEstimated, 1.050, 0.0001);
  EXPECT_NEAR(f.fgEstimated, 1.010, 0.0001);
  EXPECT_NEAR(f.abvCommonEstimated, 5.25, 0.01);
  EXPECT_NEAR(f.attenuationEstimated, 0.800, 0.0005);

  // A strong beer from the fields alone; only the FG field unset: no
  // strength from the fields, the FG estimated from the recipe's OG.
  f = WorkOutFigures(RecipeText{}, {1.100, 1.020, 5});
  EXPECT_NEAR(f.abvCommonRecipe, 10.50, 0.005);
  EXPECT_NEAR(f.abvHallRecipe, 11.58, 0.005);
  // The gallons alone give no estimate: without fermentables there is no gravity to start from,
  // even with both gravity fields filled.
  EXPECT_FALSE(f.estimatedStrengthSet);
  f = WorkOutFigures(RecipeText{}, {1.060, 0, 5});
  EXPECT_FALSE(f.recipeStrengthSet);
  // No yeast gives an attenuation, so the assumed 75 % applies: 60 x 0.25 = 15 points.
  EXPECT_NEAR(f.fgEstimated, 1.015, 1e-9);
  f = WorkOutFigures(RecipeText{}, {});
  // A gravity nobody can work out is 0 and not 1.000, so it cannot be taken for water. The ratio
  // of bitterness to gravity is 0 for the same reason.
  EXPECT_EQ(f.fgEstimated, 0);
  EXPECT_EQ(f.ogEstimated, 0);
  EXPECT_EQ(f.buGu, 0);
}

TEST(RecipeFigures, NamesWhatItAssumes) {
  // Looks for the first assumption of the given kind and lets its value decide; a later one of the
  // same kind is not looked at.
  auto has = [](const RecipeFigures& f, Assumed what, double value) {
    for (const Assumption& a : f.assumptions) {
      if (a.what == what) return std::fabs(a.value - value) < 1e-9;
    }
    return false;
  };
  // A lone hop and no fields leave everything else to be assumed: 5 gallons, 60 minutes, 75 % for
  // both efficiency and attenuation, and 1.050. These are the conditions of the published case, so
  // the bitterness below is again 19.00.
  RecipeFigures f = WorkOutFigures(TextBuilder().HopAt(kOunce, 5.5, 60).text, {});
  EXPECT_TRUE(has(f, Assumed::kBatchSize, LitresFromGallons(5)));
  EXPECT_TRUE(has(f, Assumed::kBoilTime, 60));
  EXPECT_TRUE(has(f, Assumed::kEfficiency, 0.75));
  EXPECT_TRUE(has(f, Assumed::kAttenuation, 0.75));
  EXPECT_TRUE(has(f, Assumed::kGravity, 1.050));
  EXPECT_NEAR(f.ibuTinseth, 19.00, 0.05);

  RecipeText text = TextBuilder().Malt(10, 2, 37).YeastAt(70).Batch(20).Efficiency(70).text;
  text.boilMinutes = 90;
  // Marks the colour as filled in and not read from the line. The rest is given, and the malt
  // supplies a gravity, so this must be the one assumption left, tied to the malt's line.
  text.fermentables[0].colorAssumed = true;
  f = WorkOutFigures(text, {0, 0, 6});
  ASSERT_EQ(f.assumptions.size(), 1u);
  EXPECT_EQ(f.assumptions[0].what, Assumed::kTypicalMalt);
  EXPECT_EQ(f.assumptions[0].line, 0);
  EXPECT_EQ(f.litres, 20);  // the text's Batch line beats the gallons field
  EXPECT_EQ(f.litresFrom, Source::kText);
  EXPECT_EQ(f.boilMinutes, 90);
  EXPECT_EQ(f.efficiency, 0.70);
  EXPECT_EQ(f.attenuation, 0.70);
}

TEST(RecipeFigures, ShowsTheLinesThatLookLikeIngredientsButWereNotRead) {
  const RecipeText text = TextBuilder()
                              .Note()
                              .UnreadLine("a hop without alpha")
                              .HopAt(kOunce, 5.5, 60)
                              .UnreadLine("an amount and a unit, no name")
                              .text;
  const RecipeFigures f = WorkOutFigures(text, {1.050, 0, 5});
  ASSERT_EQ(f.unread.size(), 2u);
  EXPECT_EQ(f.unread[0].line, 1);
  EXPECT_EQ(f.unread[0].why, "a hop without alpha");
  EXPECT_EQ(f.unread[1].line, 3);
  ASSERT_EQ(f.hops.size(), 1u);
  EXPECT_EQ(f.hops[0].line, 2);
}

// The reader's scaling and the figures together: a recipe scaled to a new
// size at the same efficiency brews the same beer, and one scaled to a new
// efficiency moves its mashed grain alone.
TEST(RecipeFigures, AScaledRecipeKeepsItsFigures) {
  // The degree sign in the PC character set. It stands in a string of its own because C is a hex
  // digit: written as "\xF8C" the escape would take it in.
  const std::string deg = "\xF8";
  const std::vector<std::string> withBatchLine = {
      "Batch size 5 gal",
      "Efficiency: 72 %",
      "Fermentables:",
      "7 lb 4 oz Pale Malt, 3 SRM",
      "1 lb Crystal 60",
      "1 lb corn sugar",
      "3 lb Light DME, 4 SRM, 95 % yield, Dry Extract",
      "Hops:",
      "1 oz Cascade, 5.5 % alpha, 60 min",
      "1/2 oz Saaz, 3.5 % alpha, 15 min",
      "2 oz Mosaic, 12.5 % alpha, hop stand 30 min at 80 " + deg + "C",
      "Yeast:",
      "US-05 (Fermentis), 78 %",
  };
  // Drops the Batch line, so the size has to come from the details' gallons.
  std::vector<std::string> withoutBatchLine(withBatchLine.begin() + 1, withBatchLine.end());
  struct Case {
    const char* name;
    std::vector<std::string> text;
    double gallons, newGallons;  // the details' batch size, before and after
    double sizeFactor, newEfficiency;
  };
  // Rows whose text has a Batch line leave both gallons at 0, since the rewritten line must carry
  // the new size itself. For the text without one the test passes the new size in.
  const Case cases[] = {
      {"5 to 10 gal, the Batch line", withBatchLine, 0, 0, 2, 0.72},
      {"5 to 10 gal, the details' size", withoutBatchLine, 5, 10, 2, 0.72},
      {"5 to 2.5 gal", withBatchLine, 0, 0, 0.5, 0.72},
      {"72 % to 80 %", withBatchLine, 0, 0, 1, 0.80},
      {"10 gal at 60 %", withBatchLine, 0, 0, 2, 0.60},
  };
  for (const Case& c : cases) {
    const RecipeText read = ReadRecipeText(c.text, '.');
    const RecipeFigures before = WorkOutFigures(read, {0, 0, c.gallons});
    // An ingredient left unread would be missing before and after, and the comparisons below could
    // pass without it.
    ASSERT_EQ(before.linesRead, before.ingredientLines) << c.name;
    // Points are weight times efficiency over volume, so grain grows with the size and shrinks
    // with a better mash. Twice the size at 60 % needs 2 x 0.72 / 0.60 = 2.4 times the grain; the
    // same size at 80 % needs 0.9 times.
    const double grainFactor = c.sizeFactor * before.efficiency / c.newEfficiency;
    const std::vector<std::string> scaled =
        ScaleRecipeText(c.text, read, c.sizeFactor, grainFactor, '.');
    // The scaled text goes through the reader again, so amounts written in a form it cannot read
    // would show up here.
    const RecipeText reread = ReadRecipeText(scaled, '.');
    const RecipeFigures after = WorkOutFigures(reread, {0, 0, c.newGallons});
    EXPECT_NEAR(after.litres, before.litres * c.sizeFactor, 0.05) << c.name;
    // ScaleRecipeText is given only the two factors, so the new efficiency has to follow from
    // them: 0.72 x 2 / 2.4 = 0.60.
    EXPECT_NEAR(after.efficiency, c.newEfficiency, 1e-9) << c.name;
    EXPECT_NEAR(after.ogEstimated, before.ogEstimated, 0.001) << c.name;
    EXPECT_NEAR(after.ibuTinseth, before.ibuTinseth, 0.5) << c.name;
    EXPECT_NEAR(after.ibuRager, before.ibuRager, 0.5) << c.name;
    // Less grain for a better mash is a paler beer: colour keeps with the size alone.
    if (c.newEfficiency == before.efficiency) {
      EXPECT_NEAR(after.srm, before.srm, 0.5) << c.name;
    }
    EXPECT_EQ(after.linesRead, before.linesRead) << c.name;
    // Mashed grain by the grain factor; sugars and extracts by the size.
    ASSERT_EQ(reread.fermentables.size(), read.fermentables.size()) << c.name;
    for (size_t i = 0; i < read.fermentables.size(); ++i) {
      const Fermentable& was = read.fermentables[i];
      // The corn sugar and the dry extract follow the size alone; scaled like grain, they would
      // shift the gravity whenever the efficiency changes.
      const double factor = was.mashed ? grainFactor : c.sizeFactor;
      EXPECT_NEAR(reread.fermentables[i].kg, was.kg * factor, was.kg * factor * 0.01)
          << c.name << ": " << was.name;
    }
  }
}

TEST(RecipeFigures, TheWorksheetsSecondOpinionIsTinsethForTheSameRows) {
  EXPECT_NEAR(WorksheetTinsethIbu({{1, 5.5, 60}}, 1.050, 5), 19.00, 0.05);
  // Rows are ounces, alpha in percent and minutes. The row of 0 ounces adds nothing, which leaves
  // 19.00 + 9.43 = 28.43.
  EXPECT_NEAR(WorksheetTinsethIbu({{1, 5.5, 60}, {0, 9, 60}, {1, 5.5, 15}}, 1.050, 5), 28.43, 0.1);
  // No volume, like no rows at all in the next check, gives exactly 0.
  EXPECT_EQ(WorksheetTinsethIbu({{1, 5.5, 60}}, 1.050, 0), 0);
  EXPECT_EQ(WorksheetTinsethIbu({}, 1.050, 5), 0);
}

}  // namespace
