// The import's recipe texts read back by the recipe-text reader: every line
// the BeerXML import writes for an ingredient, a mash step or a recipe value
// is read, and read to what the file said.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "brewing/recipe_text.h"
#include "exchange/beerxml_document.h"
#include "exchange/beerxml_recipe.h"

namespace exchange {
namespace {

using brewing::LineKind;

// The point passed here must be the decimal sign BookRecipeFrom writes, or the numbers would not
// be read back.
brewing::RecipeText ReadBack(const Recipe& r) {
  BookRecipe book = BookRecipeFrom(r);
  return brewing::ReadRecipeText(book.textLines, '.');
}

// Every line below an ingredient heading the import writes, up to the blank
// line that ends its section, is of that heading's kind; and there are as
// many as the file has ingredients of it.
void ExpectEverySectionRead(const Recipe& r, const std::string& where) {
  BookRecipe book = BookRecipeFrom(r);
  // Entry k of read.lines belongs to line k of the text; the loops below index both with the same
  // number.
  brewing::RecipeText read = brewing::ReadRecipeText(book.textLines, '.');
  struct Section {
    const char* heading;
    LineKind kind;
    size_t count;
  };
  const Section sections[] = {
      {"Fermentables:", LineKind::kFermentable, r.fermentables.size()},
      {"Hops:", LineKind::kHop, r.hops.size()},
      {"Yeasts:", LineKind::kYeast, r.yeasts.size()},
      {"Miscs:", LineKind::kMisc, r.miscs.size()},
      {"Mash steps:", LineKind::kMashStep, r.mashSteps.size()},
  };
  for (const Section& s : sections) {
    size_t seen = 0;
    for (size_t i = 0; i < book.textLines.size(); ++i) {
      if (book.textLines[i] != s.heading) continue;
      // A section runs to the first empty line or to the end of the text, so an empty line inside
      // one would cut the count short and fail the check after the loop.
      for (size_t k = i + 1; k < book.textLines.size() && !book.textLines[k].empty(); ++k, ++seen)
        EXPECT_EQ(read.lines[k].kind, s.kind)
            << where << ": '" << book.textLines[k] << "' " << read.lines[k].why;
    }
    // A kind the recipe does not have needs no heading: none found gives 0 lines, which equals its
    // 0 ingredients.
    EXPECT_EQ(seen, s.count) << where << ": lines under " << s.heading;
  }
  // The check by section looks only below the headings. These sizes also catch an ingredient read
  // from some other line, such as one of the notes.
  EXPECT_EQ(read.fermentables.size(), r.fermentables.size()) << where;
  EXPECT_EQ(read.hops.size(), r.hops.size()) << where;
  EXPECT_EQ(read.yeasts.size(), r.yeasts.size()) << where;
  EXPECT_EQ(read.miscs.size(), r.miscs.size()) << where;
  EXPECT_EQ(read.mashSteps.size(), r.mashSteps.size()) << where;
  EXPECT_EQ(read.LinesRead(), read.IngredientLines()) << where;
}

// Fills every section, with values that are hard to carry through text: names with commas, slashes
// and brackets, empty fields, and zeros for things not given.
Recipe EveryKind() {
  Recipe r;
  r.name = "Every Kind";
  r.batchSizeL = 20.82;
  r.boilSizeL = 25;
  r.boilTimeMin = 90;
  r.efficiencyPercent = 72.5;
  r.ageDays = 24;
  r.brewer = "Jane Doe";
  r.tasteNotes = "Crisp, a touch of citrus";
  // Ordinary prose with a line break and a number in it, which must not be taken for an
  // ingredient.
  r.notes = "Brewed on a cold day.\nBottled 2 weeks later";
  // Name, type, kilograms, yield in percent and colour. The last one has no yield, so its yield is
  // not compared below.
  r.fermentables = {
      {"Pale Malt (2 Row) US", "Grain", 3.2886, 79, 2},
      {"Caramel/Crystal Malt - 60L", "Grain", 0.2268, 74, 60},
      {"Corn Sugar (Dextrose)", "Sugar", 0.4536, 100, 0},
      {"Light Dry Extract", "Dry Extract", 1.3608, 95, 8},
      {"Small", "Grain", 0.01, 0, 3},
  };
  // Name, use, form, alpha acid in percent, kilograms and minutes. Dry hops are timed in minutes
  // too: 4320 are 3 days, while 2000 are no whole number of days and must still come back as 2000.
  r.hops = {
      {"Magnum", "First Wort", "Pellet", 14, 0.014175, 90},
      {"Cascade", "Boil", "Leaf", 5.5, 0.028349523, 60},
      {"Saaz", "Aroma", "", 3.5, 0.0142, 0},
      {"Citra", "Dry Hop", "Pellet", 12, 0.0567, 4320},
      {"Mosaic", "Dry Hop", "Plug", 12.5, 0.02, 2000},
  };
  r.yeasts = {
      {"Safale American", "Ale", "Dry", "DCL/Fermentis", "US-05", 0.0115, true, 77},
      {"London ESB Ale", "Ale", "Liquid", "Wyeast Labs", "1968", 0.125, false, 0},
      {"Plain", "Lager", "Liquid", "", "", 0, false, 0},
  };
  r.miscs = {
      {"Irish Moss", "Fining", "Boil", 0.005, true, 15},
      {"Lactic Acid", "Water Agent", "Mash", 0.0025, false, 0},
      {"Coriander, crushed", "Spice", "Boil", 0.014, true, 5},
  };
  r.mashSteps = {
      {"Protein Rest", "Temperature", 50, 20},
      {"Saccharification", "Infusion", 66.7, 60},
      {"Mash Out", "Decoction", 75.6, 10},
  };
  return r;
}

TEST(ImportTextReadBack, EveryIngredientReadsToWhatTheFileSaid) {
  const Recipe r = EveryKind();
  ExpectEverySectionRead(r, "every kind");
  brewing::RecipeText read = ReadBack(r);
  ASSERT_EQ(read.fermentables.size(), r.fermentables.size());
  for (size_t i = 0; i < r.fermentables.size(); ++i) {
    const Fermentable& want = r.fermentables[i];
    const brewing::Fermentable& got = read.fermentables[i];
    EXPECT_EQ(got.name, want.name);
    // Pounds and tenths of an ounce: within 3 g.
    EXPECT_NEAR(got.kg, want.amountKg, 0.003) << want.name;
    EXPECT_NEAR(got.colorSrm, want.colorSrm, 0.05) << want.name;
    if (want.yieldPercent > 0) {
      EXPECT_NEAR(got.yieldPercent, want.yieldPercent, 0.005) << want.name;
    }
    EXPECT_STREQ(brewing::FermentableTypeName(got.type), want.type.c_str()) << want.name;
    EXPECT_FALSE(got.typeAssumed) << want.name;
  }
  ASSERT_EQ(read.hops.size(), r.hops.size());
  for (size_t i = 0; i < r.hops.size(); ++i) {
    const Hop& want = r.hops[i];
    const brewing::Hop& got = read.hops[i];
    EXPECT_EQ(got.name, want.name);
    // A hundredth of an ounce is 0.283 g, so rounding to it shifts a weight by at most 0.142 g,
    // just inside the tolerance.
    EXPECT_NEAR(got.grams, want.amountKg * 1000, 0.15) << want.name;  // hundredths of an ounce
    EXPECT_NEAR(got.alphaPercent, want.alphaPercent, 0.005) << want.name;
    EXPECT_NEAR(got.minutes, want.timeMin, 0.005) << want.name;
    EXPECT_STREQ(brewing::HopUseName(got.use), want.use.c_str()) << want.name;
    EXPECT_EQ(got.form, want.form) << want.name;
  }
  // Citra, 4320 / 1440 = 3 days.
  EXPECT_NEAR(read.hops[3].dryHopDays, 3, 1e-9);
  ASSERT_EQ(read.yeasts.size(), r.yeasts.size());
  for (size_t i = 0; i < r.yeasts.size(); ++i) {
    const Yeast& want = r.yeasts[i];
    const brewing::Yeast& got = read.yeasts[i];
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.laboratory, want.laboratory) << want.name;
    EXPECT_EQ(got.product, want.productId) << want.name;
    EXPECT_EQ(got.type, want.type) << want.name;
    EXPECT_EQ(got.form, want.form) << want.name;
    // An attenuation of 0 means the file gave none; the reader then fills in a value and must say
    // that it did.
    EXPECT_EQ(got.attenuationAssumed, want.attenuationPercent == 0) << want.name;
    if (want.attenuationPercent > 0) {
      EXPECT_DOUBLE_EQ(got.attenuationPercent, want.attenuationPercent);
    }
  }
  // The flag in the yeast data chooses the unit: 0.0115 by weight becomes 11.5 g, 0.125 by volume
  // becomes 125 ml, and an amount of 0 is left out.
  EXPECT_EQ(read.yeasts[0].amount, "11.5 g");
  EXPECT_EQ(read.yeasts[1].amount, "125 ml");
  EXPECT_EQ(read.yeasts[2].amount, "");
  ASSERT_EQ(read.miscs.size(), r.miscs.size());
  for (size_t i = 0; i < r.miscs.size(); ++i) {
    const Misc& want = r.miscs[i];
    const brewing::Misc& got = read.miscs[i];
    EXPECT_EQ(got.name, want.name);
    // From kilograms or litres to grams or millilitres; the tolerance is half of a tenth.
    EXPECT_NEAR(got.amount, want.amount * 1000, 0.05) << want.name;
    EXPECT_EQ(got.unit, want.amountIsWeight ? "g" : "ml") << want.name;
    EXPECT_EQ(got.minutes, want.timeMin) << want.name;
    EXPECT_EQ(got.use, want.use) << want.name;
    EXPECT_EQ(got.type, want.type) << want.name;
  }
  ASSERT_EQ(read.mashSteps.size(), r.mashSteps.size());
  for (size_t i = 0; i < r.mashSteps.size(); ++i) {
    const MashStep& want = r.mashSteps[i];
    const brewing::MashStep& got = read.mashSteps[i];
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.type, want.type) << want.name;
    // Half a degree Fahrenheit is 0.28 degrees Celsius. 66.7 C is 152.06 F, is written as 152 and
    // comes back as 66.67.
    EXPECT_NEAR(got.tempC, want.stepTempC, 0.3) << want.name;  // whole degrees Fahrenheit
    EXPECT_EQ(got.minutes, want.stepTimeMin) << want.name;
  }
  // A size that was not read counts as 0 and fails the check, without reaching into an empty
  // optional.
  EXPECT_NEAR(read.batchLitres.value_or(0), 20.82, 1e-9);
  EXPECT_NEAR(read.boilSizeLitres.value_or(0), 25, 1e-9);
  EXPECT_EQ(read.boilMinutes, 90);
  EXPECT_EQ(read.efficiencyPercent, 72.5);
  EXPECT_EQ(read.ageDays, 24);
  EXPECT_EQ(read.brewer, "Jane Doe");
  EXPECT_EQ(read.tasteNotes, "Crisp, a touch of citrus");
}

std::string Contents(const std::filesystem::path& path) {
  // Opened as binary, so the reader gets the bytes of the file as they are, line ends and encoding
  // included.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Every BeerXML file kept among these tests, whoever's program wrote it.
TEST(ImportTextReadBack, EveryFileOfTheseTestsReadsBackWhole) {
  // The folder of this source file as the compiler saw it, so the test needs the source tree in
  // place when it runs.
  const std::filesystem::path here = std::filesystem::path(__FILE__).parent_path();
  size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(here)) {
    std::string extension = entry.path().extension().string();
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char may hold.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!entry.is_regular_file() || extension != ".xml") continue;
    BeerXmlReadResult file = ReadBeerXml(Contents(entry.path()));
    if (!file.ok) continue;  // the damaged files of the reader's own tests
    ++files;
    for (const Recipe& r : file.recipes)
      ExpectEverySectionRead(r, entry.path().filename().string() + ": " + r.name);
  }
  // Without this the test would pass with nothing checked if no file were found or none could be
  // read.
  EXPECT_GT(files, 0u);
}

}  // namespace
}  // namespace exchange
