// The brewer's formulas against the published figures of their authors and
// the calculators that use them: 1 oz (28.35 g) of a 5.5 % hop in 5 US
// gallons (18.93 L) is the case every source works out.

#include "brewing/formulas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "brewing/units.h"

namespace {

using namespace brewing;

// The formulas take grams, litres and alpha as a fraction: 0.055 here, where a recipe's hop
// carries 5.5 percent.
constexpr double kOunce = 28.35;
constexpr double kAlpha = 0.055;
constexpr double kFiveGallons = 18.93;

TEST(Bitterness, MeetsThePublishedFigures) {
  struct Case {
    const char* name;
    double value;
    double expected;
    double tolerance;
  };
  // The IBU rows follow from the utilisation rows: 0.2307 x 0.055 x 28350 mg / 18.93 l = 19.00 for
  // Tinseth. Rager at 1.080 divides the figure at 1.050 by 1 + 0.030 / 0.2: 25.39 / 1.15 = 22.08.
  // In the braces of a hop stand come the minutes and then the temperature held in Celsius, where
  // 0 means that the kettle is left to cool.
  const Case cases[] = {
      {"Tinseth utilisation 60 min 1.050", TinsethUtilisation(1.050, 60), 0.2307, 0.0001},
      {"Tinseth 60 min 1.050", TinsethIbu(kOunce, kAlpha, 60, kFiveGallons, 1.050), 19.00, 0.05},
      {"Tinseth 15 min 1.050", TinsethIbu(kOunce, kAlpha, 15, kFiveGallons, 1.050), 9.43, 0.05},
      {"Tinseth 60 min 1.080", TinsethIbu(kOunce, kAlpha, 60, kFiveGallons, 1.080), 14.51, 0.05},
      {"Tinseth 0 min", TinsethIbu(kOunce, kAlpha, 0, kFiveGallons, 1.050), 0, 1e-12},
      {"Rager utilisation 60 min", RagerUtilisation(60), 0.3082, 0.0001},
      {"Rager 60 min 1.050", RagerIbu(kOunce, kAlpha, 60, kFiveGallons, 1.050), 25.39, 0.05},
      {"Rager 60 min 1.080", RagerIbu(kOunce, kAlpha, 60, kFiveGallons, 1.080), 22.08, 0.05},
      // Below 1.050 Rager makes no adjustment: the same as at 1.050.
      {"Rager 60 min 1.030", RagerIbu(kOunce, kAlpha, 60, kFiveGallons, 1.030), 25.39, 0.05},
      // A flame-out addition left 15 minutes in a 30 cm kettle (Hosom's notes).
      {"hop stand 15 min cooling",
       IbuFromUtilisation(HopStandUtilisation(1.050, 0, {15, 0}, kFiveGallons), kOunce, kAlpha,
                          kFiveGallons),
       7.1, 0.2},
      // Held at the boil, a stand is the boil.
      {"hop stand at 100 C", HopStandUtilisation(1.050, 0, {15, 100}, kFiveGallons),
       TinsethUtilisation(1.050, 15), 0.0001},
      {"hop stand 0 min", HopStandUtilisation(1.050, 60, {0, 0}, kFiveGallons),
       TinsethUtilisation(1.050, 60), 1e-12},
      {"no volume", TinsethIbu(kOunce, kAlpha, 60, 0, 1.050), 0, 0},
  };
  for (const Case& c : cases) {
    // Each row brings its own tolerance, as wide as its source is exact. It is 0 for the row
    // without a volume, which has to give exactly 0 and not the result of a division by zero.
    EXPECT_NEAR(c.value, c.expected, c.tolerance) << c.name;
    EXPECT_TRUE(std::isfinite(c.value)) << c.name;
  }
}

// Walks from 0 to 120 minutes and compares each figure with the one a minute earlier, so a step
// between two pieces of a formula or table would show. Tinseth climbs fastest in the first minute,
// by about 0.82 IBU for this hop, so the limit of 1 leaves little room for a larger dose. Tinseth
// alone is also required never to fall.
TEST(Bitterness, NoFigureJumpsMoreThanOneIbuForOneMoreMinute) {
  double tinseth = TinsethIbu(kOunce, kAlpha, 0, kFiveGallons, 1.050);
  double rager = RagerIbu(kOunce, kAlpha, 0, kFiveGallons, 1.050);
  for (int minutes = 1; minutes <= 120; ++minutes) {
    const double nextTinseth = TinsethIbu(kOunce, kAlpha, minutes, kFiveGallons, 1.050);
    const double nextRager = RagerIbu(kOunce, kAlpha, minutes, kFiveGallons, 1.050);
    EXPECT_LE(std::fabs(nextTinseth - tinseth), 1) << "Tinseth at " << minutes << " min";
    EXPECT_LE(std::fabs(nextRager - rager), 1) << "Rager at " << minutes << " min";
    EXPECT_GE(nextTinseth, tinseth) << "Tinseth at " << minutes << " min";
    tinseth = nextTinseth;
    rager = nextRager;
  }
}

// HopStandBoilMinutes turns a stand into the minutes of boil that would bitter as much, which is
// why a cooling stand must come out below its own length.
TEST(Bitterness, AHopStandCountsForLessThanTheBoilAndMoreTheLongerAndHotterItIs) {
  // Starting from 0 makes the first round check that even 5 minutes count for something.
  double previous = 0;
  for (int minutes = 5; minutes <= 90; minutes += 5) {
    const double cooling = HopStandBoilMinutes({double(minutes), 0}, kFiveGallons);
    EXPECT_GT(cooling, previous) << minutes << " min";
    EXPECT_LT(cooling, minutes) << minutes << " min";
    previous = cooling;
  }
  EXPECT_LT(HopStandBoilMinutes({20, 80}, kFiveGallons),
            HopStandBoilMinutes({20, 90}, kFiveGallons));
  // A larger batch in the same kettle cools more slowly.
  EXPECT_GT(HopStandBoilMinutes({30, 0}, 40), HopStandBoilMinutes({30, 0}, kFiveGallons));
  // Without a volume, or with a negative time, the stand counts for nothing; neither may give a
  // negative or infinite number of minutes.
  EXPECT_EQ(HopStandBoilMinutes({30, 0}, 0), 0);
  EXPECT_EQ(HopStandBoilMinutes({-5, 80}, kFiveGallons), 0);
}

TEST(Colour, MoreyMeetsThePublishedFigures) {
  const double litres = LitresFromGallons(5);
  // Colour units are pounds times Lovibond per gallon: 10 x 2 / 5 = 4 for the pale malt and 1 x 60
  // / 5 = 12 for the dark one, together 16.
  const double mcu =
      MaltColourUnits(KgFromPounds(10), 2, litres) + MaltColourUnits(KgFromPounds(1), 60, litres);
  EXPECT_NEAR(mcu, 16, 1e-9);
  EXPECT_NEAR(MoreySrm(mcu), 9.99, 0.05);
  EXPECT_NEAR(EbcFromSrm(MoreySrm(mcu)), 19.7, 0.05);
  EXPECT_EQ(MoreySrm(0), 0);
  EXPECT_EQ(MaltColourUnits(1, 2, 0), 0);
}

TEST(Gravity, EfficiencyAndItsInverseMeetTheFigures) {
  const double litres = LitresFromGallons(5);
  // At an efficiency of 1 this is all the grain could give: 10 lb x 37 / 5 gal = 74 points.
  // Reaching 1.054 is then 54 / 74 = 0.730, and the next check goes the other way, 74 x 0.73 =
  // 54.02 points.
  const double potential = FermentablePoints(KgFromPounds(10), 37, 1, litres);
  EXPECT_NEAR(potential, 74, 1e-9);
  EXPECT_NEAR(BrewhouseEfficiency(1.054, potential), 0.730, 0.0005);
  EXPECT_NEAR(GravityFromPoints(FermentablePoints(KgFromPounds(10), 37, 0.73, litres)), 1.054,
              0.0005);
  // With no potential or no volume there is nothing to divide by, and 0 is the agreed answer.
  EXPECT_EQ(BrewhouseEfficiency(1.054, 0), 0);
  EXPECT_EQ(FermentablePoints(1, 37, 0.75, 0), 0);
  // Yield is measured against sucrose at 46 points: 80 % of 46 is 36.8, and sucrose itself is 100
  // %.
  EXPECT_NEAR(PpgFromYield(80), 36.8, 1e-9);
  EXPECT_NEAR(YieldFromPpg(kSucrosePpg), 100, 1e-9);
  EXPECT_NEAR(PlatoFromGravity(1.050), 12.39, 0.01);
  EXPECT_NEAR(GravityFromPlato(11.6), 1.0467, 0.0001);
  EXPECT_NEAR(PlatoFromGravity(1.000), 0, 0.01);
  EXPECT_NEAR(GravityPoints(1.054), 54, 1e-9);
}

TEST(Alcohol, BothFormulasMeetThePublishedFigures) {
  struct Case {
    double og, fg;
    double common, hall, attenuation;
  };
  // The first row by hand: attenuation is (50 - 10) / 50 = 0.800, and the common formula gives
  // 0.040 x 131.25 = 5.25. The last row has not fermented at all, so each of its figures is 0.
  const Case cases[] = {
      {1.050, 1.010, 5.25, 5.34, 0.800},
      {1.100, 1.020, 10.50, 11.58, 0.800},
      {1.040, 1.040, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.og) + "/" + std::to_string(c.fg);
    EXPECT_NEAR(AbvCommon(c.og, c.fg), c.common, 0.005) << name;
    EXPECT_NEAR(AbvHall(c.og, c.fg), c.hall, 0.005) << name;
    EXPECT_NEAR(ApparentAttenuation(c.og, c.fg), c.attenuation, 0.0005) << name;
  }
  // What the yeast leaves of the points: 50 x 0.20 = 10 gives 1.010, and 60 x 0.25 = 15 gives
  // 1.015.
  EXPECT_NEAR(FinalGravity(1.050, 0.80), 1.010, 1e-9);
  EXPECT_NEAR(FinalGravity(1.060, 0.75), 1.015, 1e-9);
  // Outside the fit: no infinity, no division by zero.
  EXPECT_EQ(AbvHall(1.775, 1.010), 0);
  // A gravity of 1.000 has no points, and both attenuation and the bitterness ratio divide by the
  // points, so each answers 0 there.
  EXPECT_EQ(ApparentAttenuation(1.000, 1.000), 0);
  EXPECT_NEAR(BuGu(25, 1.050), 0.5, 1e-9);
  EXPECT_EQ(BuGu(25, 1.000), 0);
}

}  // namespace
