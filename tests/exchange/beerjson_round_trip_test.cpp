// The two fixed points in BeerJSON, over a book of every real recipe kept
// among these tests (the BeerXML files other programs wrote, imported as the
// book keeps them): ZYMO's export read back by ZYMO gives the book again,
// and ZYMO's file imported and exported again is the same file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/beerjson_document.h"
#include "exchange/beerjson_writer.h"
#include "exchange/beerxml_document.h"
#include "exchange/beerxml_recipe.h"
#include "exchange/beerxml_writer.h"
#include "exchange/recipe_from_book.h"

namespace exchange {
namespace {

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// What the book holds after importing every BeerXML file of these tests, and
// a few recipes as a brewer types them.
std::vector<BookFields> Book() {
  std::vector<BookFields> book = {
      {"Typed by hand",
       "IPA",
       "All grain",
       5.3,
       3,
       1.065,
       1.012,
       {"Bright and bitter.",
        "",
        "Batch: 20.0 L",
        "Boil: 90 min",
        "Efficiency: 72 %",
        "Age: 24 days",
        "Brewer: Jane Doe",
        "Taste notes: citrus, pine",
        "",
        "Fermentables:",
        "  7 lb 4.0 oz (3.30 kg) Pale Malt, 3.0 SRM, 80 % yield, Grain",
        "",
        "Hops:",
        "  1.00 oz (28 g) Cascade, 5.5 % alpha, 60 min, Boil, Pellet",
        "  2.00 oz (57 g) Citra, 12.0 % alpha, 3 days, Dry Hop, Pellet",
        "",
        "Yeasts:",
        "  Safale US-05 (Fermentis, US-05), Ale, Dry, 11.5 g, 75 % attenuation",
        "",
        "Miscs:",
        "  5 g Irish Moss, 15 min, Boil, Fining"}},
      {"No text", "Brown", "Extract", 2.5, 0, 1.050, 0, {}},
      {"Nothing at all", "", "", 0, 0, 0, 0, {}},
      {"Free text only", "Stout", "BIAB, no sparge", 10, 6, 0, 0, {"Mash at 152 F\t(ish)."}},
  };
  std::vector<std::filesystem::path> files;
  const std::filesystem::path here = std::filesystem::path(__FILE__).parent_path();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(here)) {
    std::string extension = entry.path().extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (entry.is_regular_file() && extension == ".xml") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& path : files) {
    BeerXmlReadResult read = ReadBeerXml(Contents(path));
    for (const Recipe& r : read.recipes) book.push_back(BookRecipeFrom(r));
  }
  return book;
}

std::string Export(const std::vector<BookFields>& book) {
  std::vector<Recipe> model;
  for (const BookFields& b : book) model.push_back(RecipeFromBook(b, {}, '.'));
  return WriteBeerJson(model);
}

// One model, two formats: the book comes back the same way from either.
TEST(BeerJsonRoundTrip, ImportOfTheExportIsTheBook) {
  std::vector<BookFields> book = Book();
  ASSERT_GT(book.size(), 4u) << "the BeerXML files of these tests are missing";
  std::vector<Recipe> model;
  for (const BookFields& b : book) model.push_back(RecipeFromBook(b, {}, '.'));
  BeerJsonReadResult read = ReadBeerJson(WriteBeerJson(model));
  ASSERT_TRUE(read.ok) << read.error;
  ASSERT_EQ(read.recipes.size(), book.size());
  BeerXmlReadResult xml = ReadBeerXml(WriteBeerXml(model));
  ASSERT_EQ(xml.recipes.size(), book.size());
  for (size_t i = 0; i < book.size(); ++i) {
    const BookFields& want = book[i];
    EXPECT_TRUE(read.recipes[i].readNotes.empty()) << want.name;
    BookRecipe got = BookRecipeFrom(read.recipes[i]);
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.category, want.category) << want.name;
    EXPECT_EQ(got.method, want.method) << want.name;
    EXPECT_EQ(got.weeks, want.weeks) << want.name;
    EXPECT_DOUBLE_EQ(got.og, want.og) << want.name;
    EXPECT_DOUBLE_EQ(got.fg, want.fg) << want.name;
    EXPECT_EQ(got.textLines, want.textLines) << want.name;
    EXPECT_TRUE(got.tooLarge.empty() && !got.replaced) << want.name;
    // The gallons come back from the text's "Batch:" line, which gives the
    // litres to 0.01: a batch of exactly 5.75 gallons, stored as 5.7, comes
    // back as 5.8 from either format.
    EXPECT_NEAR(got.gallons, want.gallons, 0.1 + 1e-9) << want.name;
    EXPECT_DOUBLE_EQ(got.gallons, BookRecipeFrom(xml.recipes[i]).gallons) << want.name;
  }
}

TEST(BeerJsonRoundTrip, ExportOfTheImportOfZymosFileIsThatFile) {
  std::string file = Export(Book());
  BeerJsonReadResult read = ReadBeerJson(file);
  ASSERT_TRUE(read.ok) << read.error;
  std::vector<BookFields> again;
  for (const Recipe& r : read.recipes) again.push_back(BookRecipeFrom(r));
  EXPECT_EQ(Export(again), file);
}

}  // namespace
}  // namespace exchange
