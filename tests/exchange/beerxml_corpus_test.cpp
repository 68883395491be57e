// Files other brewing programs wrote (corpus/README.md): every recipe is
// imported, none refused, and what the import writes into the text is read
// back by the recipe-text reader as the numbers the file gives, within the
// precision the lines print. brewtarget's own shipped file, with its lists
// side by side, is read from the installed package when it is there.

#include <gtest/gtest.h>

#include <algorithm>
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

namespace fs = std::filesystem;

constexpr const char* kBrewtargetDefaults = "/usr/share/brewtarget/DefaultData.xml";

// Read in binary, so that line ends and encoded characters reach the reader unchanged. A file that
// can't be opened gives an empty string, which the reader then refuses.
std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A directory is listed in no fixed order; sorting makes the failures come in the same order on
// every machine.
std::vector<fs::path> CorpusFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(ZYMO_BEERXML_CORPUS))
    if (entry.path().extension() == ".xml") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Hops the text lines can carry: a dry hop of whole days, any other by its
// minutes.
double HopMinutes(const Hop& h) {
  return h.timeMin;
}

// Compares by position, so each list's size must match before it is indexed. The tolerances are
// half of the last digit printed: 0.005 for two decimals, 0.5 for whole grams. A hop of
// 0.028349523 kg printed as 28 g is off by 0.35 g and passes.
void ExpectTextReadsAsTheFile(const Recipe& r, const BookRecipe& book, const std::string& where) {
  brewing::RecipeText text = brewing::ReadRecipeText(book.textLines, '.');
  ASSERT_EQ(text.fermentables.size(), r.fermentables.size()) << where;
  for (size_t i = 0; i < r.fermentables.size(); ++i) {
    const Fermentable& want = r.fermentables[i];
    const brewing::Fermentable& got = text.fermentables[i];
    EXPECT_NEAR(got.kg, want.amountKg, 0.005) << where << " " << want.name;
    EXPECT_NEAR(got.colorSrm, want.colorSrm, 0.05) << where << " " << want.name;
    // A yield of 0 means that the file gave none, so there is nothing to compare.
    if (want.yieldPercent > 0) {
      EXPECT_NEAR(got.yieldPercent, want.yieldPercent, 0.005) << where << " " << want.name;
    }
  }
  ASSERT_EQ(text.hops.size(), r.hops.size()) << where;
  for (size_t i = 0; i < r.hops.size(); ++i) {
    const Hop& want = r.hops[i];
    const brewing::Hop& got = text.hops[i];
    EXPECT_NEAR(got.grams, want.amountKg * 1000, 0.5) << where << " " << want.name;
    EXPECT_NEAR(got.alphaPercent, want.alphaPercent, 0.005) << where << " " << want.name;
    EXPECT_NEAR(got.minutes, HopMinutes(want), 0.005) << where << " " << want.name;
  }
  // These three are compared by count only, not by their values.
  EXPECT_EQ(text.yeasts.size(), r.yeasts.size()) << where;
  EXPECT_EQ(text.miscs.size(), r.miscs.size()) << where;
  EXPECT_EQ(text.mashSteps.size(), r.mashSteps.size()) << where;
  // Checked only when the file gives a size. The value read from the text is optional, so it has
  // to be there before it is dereferenced.
  if (r.batchSizeL > 0) {
    ASSERT_TRUE(text.batchLitres) << where;
    EXPECT_NEAR(*text.batchLitres, r.batchSizeL, 0.005) << where;
  }
  if (r.boilTimeMin > 0) {
    ASSERT_TRUE(text.boilMinutes) << where;
    EXPECT_NEAR(*text.boilMinutes, r.boilTimeMin, 0.005) << where;
  }
  if (r.efficiencyPercent > 0) {
    ASSERT_TRUE(text.efficiencyPercent) << where;
    EXPECT_NEAR(*text.efficiencyPercent, r.efficiencyPercent, 0.005) << where;
  }
}

// The count goes out through a pointer because ASSERT needs a void function. If the read fails, it
// keeps the value the caller set.
void ExpectEveryRecipeImported(const std::string& bytes, const std::string& where,
                               size_t* recipes) {
  BeerXmlReadResult read = ReadBeerXml(bytes);
  ASSERT_TRUE(read.ok) << where << ": " << read.error << " line " << read.line;
  EXPECT_TRUE(read.refused.empty()) << where;
  EXPECT_FALSE(read.recipes.empty()) << where;
  *recipes = read.recipes.size();
  for (const Recipe& r : read.recipes) {
    const std::string name = where + " / " + r.name;
    EXPECT_FALSE(r.name.empty()) << name;
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(r.readNotes.empty()) << name << ": " << r.readNotes.front().field;
    BookRecipe book = BookRecipeFrom(r);
    EXPECT_TRUE(book.tooLarge.empty()) << name;
    EXPECT_FALSE(book.textCut) << name;
    // The book keeps gravity to three decimals, so 1.0524 in the file would be 1.052 here.
    EXPECT_DOUBLE_EQ(book.og, std::round(r.og * 1000) / 1000) << name;
    ExpectTextReadsAsTheFile(r, book, name);
  }
}

TEST(BeerXmlCorpus, EveryRecipeOfEveryFileIsImportedWithItsNumbers) {
  std::vector<fs::path> files = CorpusFiles();
  // An empty or half-filled directory would otherwise pass without checking much.
  ASSERT_GE(files.size(), 20u);
  for (const fs::path& file : files) {
    size_t recipes = 0;
    ExpectEveryRecipeImported(Bytes(file), file.filename().string(), &recipes);
  }
}

TEST(BeerXmlCorpus, BrewtargetsShippedFileWithItsListsSideBySide) {
  if (!fs::exists(kBrewtargetDefaults)) GTEST_SKIP() << kBrewtargetDefaults << " not installed";
  size_t recipes = 0;
  ExpectEveryRecipeImported(Bytes(kBrewtargetDefaults), "DefaultData.xml", &recipes);
  // The exact count shows that the recipes were all found among the other lists.
  EXPECT_EQ(recipes, 29u);
}

}  // namespace
}  // namespace exchange
