/*
 * Holds FindTypicalMalt to the names people write for malts, extracts and sugars, in English and
 * in German. A name has to land on one entry with its colour and kind, or on nothing, and the
 * result must be tested before it is read. Many names hold words of more than one entry, so the
 * rows together fix which word wins; a change to the matching has to hold for the whole table. A
 * second test ties the yields to points per pound per gallon.
 */
#include "brewing/malts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brewing {
namespace {

struct MaltCase {
  const char* name;
  const char* entry;  // "" when no entry may fit
  // This and the type are compared only where an entry is expected; in rows with an empty entry
  // they are fillers.
  double lovibond;
  FermentableType type;
};

TEST(FindTypicalMalt, NamesInAnyCaseFindTheMostParticularEntry) {
  using T = FermentableType;
  // Several rows work as pairs. "Clover Honey" is a sugar but "Honey Malt" a grain, and "Chocolate
  // Wheat" is no wheat malt. "C15" takes its colour from the number, yet "Batch 60" finds nothing,
  // since a number alone makes no crystal malt. "Amber LME" shares its entry with the pale extract
  // but is darker, 10 against 4. In the German names the letter after \x81 or \x94 is no hex
  // digit; one from a to f would be swallowed by the escape and need a split literal.
  const std::vector<MaltCase> cases = {
      {"Pale Malt (2 Row) US", "Pale malt", 2, T::kGrain},
      {"TWO-ROW", "Pale malt", 2, T::kGrain},
      {"Maris Otter", "Pale malt", 2, T::kGrain},
      {"Pilsner", "Pilsner malt", 1.7, T::kGrain},
      {"German Pils", "Pilsner malt", 1.7, T::kGrain},
      {"munich malt", "Munich malt", 9, T::kGrain},
      {"Vienna", "Vienna malt", 3.5, T::kGrain},
      {"White Wheat Malt", "Wheat malt", 2, T::kGrain},
      // Crystal and caramel take their colour from the name.
      {"Crystal 60", "Crystal 60", 60, T::kGrain},
      {"caramel 120L", "Crystal 120", 120, T::kGrain},
      {"Caramel/Crystal Malt - 20L", "Crystal 20", 20, T::kGrain},
      {"C-40", "Crystal 40", 40, T::kGrain},
      {"C15", "Crystal 15", 15, T::kGrain},
      {"Crystal", "Crystal 40", 40, T::kGrain},
      {"CaraMunich", "Crystal 40", 40, T::kGrain},
      {"Carapils", "Dextrine malt", 1.5, T::kGrain},
      // A word that makes another malt of it wins.
      {"Chocolate Wheat", "Chocolate malt", 350, T::kGrain},
      {"Pale Chocolate", "Chocolate malt", 350, T::kGrain},
      {"Black Patent", "Black malt", 500, T::kGrain},
      {"Roasted Barley", "Roasted barley", 300, T::kGrain},
      {"Flaked Barley", "Flaked barley", 1.5, T::kAdjunct},
      {"flaked oats", "Flaked oats", 1, T::kAdjunct},
      {"Oatmeal", "Flaked oats", 1, T::kAdjunct},
      // Extracts and sugars are no grain, whatever else the name says.
      {"Light Dry Malt Extract", "Dry malt extract", 4, T::kDryExtract},
      {"DME", "Dry malt extract", 4, T::kDryExtract},
      {"Pale Liquid Malt Extract", "Liquid malt extract", 4, T::kExtract},
      {"Amber LME", "Liquid malt extract", 10, T::kExtract},
      {"Wheat Extract", "Liquid malt extract", 4, T::kExtract},
      {"Table Sugar", "Table sugar", 0, T::kSugar},
      {"cane sugar", "Table sugar", 0, T::kSugar},
      {"Corn Sugar (Dextrose)", "Corn sugar", 0, T::kSugar},
      {"Clover Honey", "Honey", 1, T::kSugar},
      {"Honey Malt", "Honey malt", 25, T::kGrain},
      // German names, with the umlaut in the PC character set or spelled out.
      {"Weizenmalz hell", "Wheat malt", 2, T::kGrain},
      {"M\x81nchner Malz", "Munich malt", 9, T::kGrain},
      {"Muenchner Typ 2", "Munich malt", 9, T::kGrain},
      {"Wiener Malz", "Vienna malt", 3.5, T::kGrain},
      {"Pilsner Malz", "Pilsner malt", 1.7, T::kGrain},
      {"Karamellmalz hell", "Crystal 40", 40, T::kGrain},
      {"R\x94stmalz", "Roasted barley", 300, T::kGrain},
      {"Haferflocken", "Flaked oats", 1, T::kAdjunct},
      // Nothing the table can vouch for.
      {"Golden Syrup Thing", "", 0, T::kGrain},
      {"Rice Hulls", "", 0, T::kGrain},
      {"Batch 60", "", 0, T::kGrain},
      {"", "", 0, T::kGrain},
  };
  for (const MaltCase& c : cases) {
    auto found = FindTypicalMalt(c.name);
    if (*c.entry == '\0') {
      // The streamed part runs only when the check fails, that is when something was found, so
      // found->entry is not read from an empty result.
      EXPECT_FALSE(found) << c.name << " found " << found->entry;
      continue;
    }
    // ASSERT and not EXPECT: the lines below read through found, so a miss has to end the test
    // here.
    ASSERT_TRUE(found) << c.name;
    EXPECT_EQ(found->entry, c.entry) << c.name;
    EXPECT_DOUBLE_EQ(found->colorLovibond, c.lovibond) << c.name;
    EXPECT_EQ(found->type, c.type) << c.name;
  }
}

TEST(FindTypicalMalt, YieldsAreThoseOfTheirKind) {
  // 37 ppg for a base malt, 46 for sucrose: yield = ppg / 0.46.
  EXPECT_NEAR(FindTypicalMalt("Pale malt")->yieldPercent * 0.46, 37, 0.5);
  // Sucrose is the yardstick of the scale, so its yield is exactly 100, while the others may be
  // off by half a point, about 1.1 % of yield.
  EXPECT_DOUBLE_EQ(FindTypicalMalt("table sugar")->yieldPercent, 100);
  EXPECT_NEAR(FindTypicalMalt("corn sugar")->yieldPercent * 0.46, 42, 0.5);
  EXPECT_NEAR(FindTypicalMalt("DME")->yieldPercent * 0.46, 44, 0.5);
  EXPECT_NEAR(FindTypicalMalt("LME")->yieldPercent * 0.46, 36, 0.5);
}

}  // namespace
}  // namespace brewing
