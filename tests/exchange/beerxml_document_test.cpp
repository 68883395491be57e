/*
 * Tests the way from BeerXML text to the fields and text lines of the book, and back. ReadBeerXml
 * turns bytes into Recipe models in UTF-8, and BookRecipeFrom fits such a model into the book's
 * limits, in CP 437, and flags what had to be cut or replaced. In the other direction
 * RecipeFromBook builds the model from book fields and logged hops, and WriteBeerXml makes the
 * file. The tables of odd and broken files pin down what the reader accepts, and what it refuses
 * as a whole.
 */
#include "exchange/beerxml_document.h"

#include <gtest/gtest.h>

#include <string>

#include "exchange/beerxml_recipe.h"
#include "exchange/beerxml_writer.h"
#include "exchange/recipe_from_book.h"

namespace exchange {
namespace {

// A recipe as another program writes it: every ingredient kind, display and
// extension elements beside the standard ones.
constexpr const char* kFullRecipe = R"(<?xml version="1.0" encoding="UTF-8"?>
<RECIPES>
 <RECIPE>
  <NAME>Pale Ale</NAME><VERSION>1</VERSION><TYPE>All Grain</TYPE>
  <STYLE><NAME>American Pale Ale</NAME><CATEGORY>Pale American Ale</CATEGORY>
   <CATEGORY_NUMBER>10</CATEGORY_NUMBER><STYLE_LETTER>A</STYLE_LETTER>
   <STYLE_GUIDE>BJCP</STYLE_GUIDE></STYLE>
  <BATCH_SIZE>18.927</BATCH_SIZE><OG>1.052</OG><FG>1.011</FG><AGE>28</AGE>
  <DISPLAY_BATCH_SIZE>5.0 gal</DISPLAY_BATCH_SIZE>
  <EXTENSIONS><BREWFATHER><ID>x1</ID></BREWFATHER></EXTENSIONS>
  <FERMENTABLES><FERMENTABLE><NAME>Pale Malt</NAME><TYPE>Grain</TYPE>
   <AMOUNT>4.5</AMOUNT><COLOR>2</COLOR></FERMENTABLE></FERMENTABLES>
  <HOPS><HOP><NAME>Cascade</NAME><ALPHA>5.5</ALPHA><AMOUNT>0.028349523</AMOUNT>
   <USE>Boil</USE><TIME>60</TIME></HOP></HOPS>
  <YEASTS><YEAST><NAME>American Ale</NAME><TYPE>Ale</TYPE><FORM>Liquid</FORM>
   <LABORATORY>Wyeast Labs</LABORATORY><PRODUCT_ID>1056</PRODUCT_ID></YEAST></YEASTS>
  <MISCS><MISC><NAME>Irish Moss</NAME><USE>Boil</USE><AMOUNT>0.005</AMOUNT>
   <AMOUNT_IS_WEIGHT>TRUE</AMOUNT_IS_WEIGHT><TIME>15</TIME></MISC></MISCS>
  <MASH><NAME>Single</NAME><MASH_STEPS><MASH_STEP><NAME>Mash In</NAME><TYPE>Infusion</TYPE>
   <STEP_TEMP>67</STEP_TEMP><STEP_TIME>60</STEP_TIME></MASH_STEP></MASH_STEPS></MASH>
  <NOTES>Mash at 152 F.
Boil 60 minutes.</NOTES>
 </RECIPE>
</RECIPES>
)";

TEST(BeerXmlRead, RecipeWithEveryIngredientKindBecomesFieldsAndReadableText) {
  BeerXmlReadResult read = ReadBeerXml(kFullRecipe);
  ASSERT_TRUE(read.ok) << read.error;
  ASSERT_EQ(read.recipes.size(), 1u);
  BookRecipe book = BookRecipeFrom(read.recipes[0]);
  EXPECT_EQ(book.name, "Pale Ale");
  // The style's name is 17 characters long, so the last word is dropped and 13 remain.
  EXPECT_EQ(book.category, "American Pale");  // 15 characters, cut at a word
  EXPECT_EQ(book.method, "All Grain");
  EXPECT_DOUBLE_EQ(book.og, 1.052);
  EXPECT_DOUBLE_EQ(book.fg, 1.011);
  // 18.927 litres is a little under 5 gallons, so the exact 5.0 shows that the conversion is
  // rounded.
  EXPECT_DOUBLE_EQ(book.gallons, 5.0);
  // 28 days are divided by 7.
  EXPECT_EQ(book.weeks, 4);
  // The notes come first, then each section after a blank line. Numbers are shown in both systems:
  // 4.5 kg is 9.92 lb, thus 9 lb 14.7 oz, and 67 C is 152.6 F, printed as 153. The display and
  // extension elements leave no line behind. The literals are broken after \xF8 because F and C
  // are hex digits and would be read into the escape.
  std::vector<std::string> expected = {
      "Mash at 152 F.",
      "Boil 60 minutes.",
      "",
      "Batch: 18.93 L",
      "Age: 28 days",
      "",
      "Fermentables:",
      "  9 lb 14.7 oz (4.50 kg) Pale Malt, 2.0 SRM, Grain",
      "",
      "Hops:",
      "  1.00 oz (28 g) Cascade, 5.5 % alpha, 60 min, Boil",
      "",
      "Yeasts:",
      "  American Ale (Wyeast Labs, 1056), Ale, Liquid",
      "",
      "Miscs:",
      "  5 g Irish Moss, 15 min, Boil",
      "",
      "Mash steps:",
      "  Mash In, Infusion, 153 \xF8"
      "F (67 \xF8"
      "C), 60 min",
      "",
      "Style:",
      "  American Pale Ale, Pale American Ale, 10A, BJCP",
  };
  EXPECT_EQ(book.textLines, expected);
  // The category was shortened above, yet none of these is set: they stand for the name, the text
  // and replaced characters.
  EXPECT_FALSE(book.nameCut || book.textCut || book.replaced);
}

// One way of writing a file, with the recipe name it must yield.
struct FormCase {
  const char* what;
  std::string bytes;
  std::string name;  // CP 437
};

TEST(BeerXmlRead, FormsOtherProgramsWrite) {
  // The same letter arrives in two encodings, as E4 in ISO-8859-1 and as C3 A4 in UTF-8, and both
  // must end as 84 in CP 437. The later cases vary the outer structure, where lists may have no
  // common root.
  const FormCase cases[] = {
      {"ISO-8859-1 as declared",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><RECIPES><RECIPE><NAME>Bi\xE8re de "
       "M\xE4rz</NAME></RECIPE></RECIPES>",
       "Bi\x8A"
       "re de M\x84"
       "rz"},
      {"UTF-8 with BOM",
       "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><RECIPES><RECIPE><NAME>M\xC3\xA4rzen"
       "</NAME></RECIPE></RECIPES>",
       "M\x84rzen"},
      {"lower-case element names",
       "<recipes><recipe><name>Stout</name><og>1.060</og></recipe></recipes>", "Stout"},
      {"RECIPES among other top-level records",
       "<BEER_XML><HOPS><HOP><NAME>Lone hop</NAME></HOP></HOPS><RECIPES><RECIPE><NAME>Porter"
       "</NAME></RECIPE></RECIPES></BEER_XML>",
       "Porter"},
      {"a lone RECIPE", "<RECIPE><NAME>Mild</NAME></RECIPE>", "Mild"},
      // The standard names no root: files list their records side by side.
      {"lists side by side after a declaration",
       "<?xml version=\"1.0\"?>\n<EQUIPMENTS><EQUIPMENT><NAME>Kettle</NAME></EQUIPMENT>"
       "</EQUIPMENTS>\n<HOPS><HOP><NAME>Lone hop</NAME></HOP></HOPS>\n<RECIPES><RECIPE><NAME>"
       "Bock</NAME></RECIPE></RECIPES>\n",
       "Bock"},
      {"lists side by side after a BOM and a comment",
       "\xEF\xBB\xBF<!-- exported -->\n<STYLES/>\n<RECIPES><RECIPE><NAME>Alt</NAME></RECIPE>"
       "</RECIPES>",
       "Alt"},
      {"lists side by side, no declaration",
       "<HOPS/><RECIPES><RECIPE><NAME>Kolsch</NAME></RECIPE></RECIPES><MISCS/>", "Kolsch"},
  };
  for (const FormCase& c : cases) {
    BeerXmlReadResult read = ReadBeerXml(c.bytes);
    ASSERT_TRUE(read.ok) << c.what << ": " << read.error;
    // Exactly one, although some files hold a hop or kettle with a NAME too: only records under
    // RECIPE count.
    ASSERT_EQ(read.recipes.size(), 1u) << c.what;
    EXPECT_EQ(BookRecipeFrom(read.recipes[0]).name, c.name) << c.what;
  }
}

TEST(BeerXmlRead, EmptyRecipesIsNoRecipe) {
  // A well-formed file with an empty list is a success with nothing in it, unlike a file with no
  // content at all, which is refused below.
  BeerXmlReadResult read = ReadBeerXml("<?xml version=\"1.0\"?><RECIPES/>");
  EXPECT_TRUE(read.ok);
  EXPECT_TRUE(read.recipes.empty());
}

// A file that must be refused, with as much of the error's position and wording as the case can
// fix.
struct RefusedCase {
  const char* what;
  std::string bytes;
  int line;  // 0: not checked
  int column = 0;
  const char* error = "";  // a part of the message, "" when not checked
};

TEST(BeerXmlRead, RefusedWithWhereAndWhy) {
  const RefusedCase cases[] = {
      {"truncated", "<?xml version=\"1.0\"?>\n<RECIPES>\n<RECIPE><NAME>Pale", 3},
      {"not XML", "DPale Ale,Ale,5.0,4,All grain,1.048,1.012\r\n", 1},
      {"empty", "", 0},
      // Told where it went wrong, not where the parser gave up.
      {"bare ampersand, file cut short",
       "<RECIPES>\n<RECIPE>\n<NAME>Stout</NAME>\n<NOTES>Oats & roast</NOTES>\n</RECIPE>\n", 4, 14,
       "EntityRef"},
      {"entity expansion bomb",
       "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n<!ENTITY a \"aaaaaaaaaa\">\n"
       "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
       "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
       "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n"
       "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
       "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">\n"
       "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">\n"
       "<!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">\n"
       "]>\n<RECIPES><RECIPE><NAME>&h;</NAME><NOTES>&h;</NOTES></RECIPE></RECIPES>\n",
       0},
      {"external entity",
       "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
       "<RECIPES><RECIPE><NAME>&x;</NAME></RECIPE></RECIPES>",
       0},
  };
  for (const RefusedCase& c : cases) {
    BeerXmlReadResult read = ReadBeerXml(c.bytes);
    EXPECT_FALSE(read.ok) << c.what;
    // A refused file hands over nothing, even where part of it could be read.
    EXPECT_TRUE(read.recipes.empty()) << c.what;
    EXPECT_FALSE(read.error.empty()) << c.what;
    if (c.line) {
      EXPECT_EQ(read.line, c.line) << c.what << ": " << read.error;
    }
    if (c.column) {
      EXPECT_EQ(read.column, c.column) << c.what << ": " << read.error;
    }
    EXPECT_NE(read.error.find(c.error), std::string::npos) << c.what << ": " << read.error;
  }
}

TEST(BeerXmlRecipe, NamesTextsAndValuesKeptWithinTheFields) {
  Recipe r;
  // Cut after 50 characters, which here is the end of a word.
  r.name = "Northern English Brown Ale in the style of the old Tyneside brewery";
  // A run of 300 characters without a space can't be broken at a word, so it is split into 253 and
  // 47 and nothing is lost. The check mark takes three bytes in UTF-8 but becomes a single
  // question mark.
  r.notes = std::string(300, 'x') + " tail\n\xE2\x9C\x93 done";
  // 1000 litres are about 264 gallons, more than the field takes. The field is left at 0 and the
  // size is named in tooLarge, while the text line still gives the full figure.
  r.batchSizeL = 1000;
  r.ageDays = 10;
  BookRecipe book = BookRecipeFrom(r);
  EXPECT_EQ(book.name, "Northern English Brown Ale in the style of the old");
  EXPECT_TRUE(book.nameCut);
  std::vector<std::string> expected = {
      std::string(253, 'x'), std::string(47, 'x') + " tail", "? done", "", "Batch: 1000.0 L",
      "Age: 10 days"};
  EXPECT_EQ(book.textLines, expected);
  EXPECT_TRUE(book.replaced);
  EXPECT_EQ(book.gallons, 0);
  EXPECT_EQ(book.tooLarge, std::vector<std::string>{"batch size"});
  // 10 days are 1.43 weeks and come out as 1; the text keeps the days.
  EXPECT_EQ(book.weeks, 1);

  r.notes = "";
  // More lines than the book takes. The surplus is dropped with textCut set, and exactly kMaxLines
  // are left.
  for (int i = 0; i < 1100; ++i) r.notes += "line\n";
  EXPECT_TRUE(BookRecipeFrom(r).textCut);
  EXPECT_EQ(BookRecipeFrom(r).textLines.size(), kMaxLines);
}

TEST(BeerXmlWrite, ReadsBackAsWritten) {
  // The name needs escaping in XML, and the text holds two CP 437 characters: F8, the degree sign,
  // and 8D, an i with a grave accent. Both have to pass through UTF-8 and back.
  BookFields pale{"Pale & \"Best\" <Bitter>",
                  "Ale",
                  "partial mash",
                  5.0,
                  4,
                  1.048,
                  0.998,
                  {"Mash at 152 \xF8"
                   "F.",
                   "", "Boil \x8D 60."}};
  std::vector<LoggedHop> hops = {{"Cascade", 5.5, 1.0, 60}, {"Fuggle", 4.2, 0.5, 15}};
  BookFields plain{"Stout", "Stout", "Extract", 10.5, 0, 1.060, 1.015, {}};
  // Two recipes go into one file, the second without hops or text, so that what the first has
  // can't leak into it unnoticed.
  std::string xml = WriteBeerXml({RecipeFromBook(pale, hops, '.'), RecipeFromBook(plain, {}, '.')});
  // The longest of the two hop times, 60 and 15.
  EXPECT_NE(xml.find("<BOIL_TIME>60</BOIL_TIME>"), std::string::npos);
  // The file has the standard's spelling, though the book says "partial mash"; the book's own
  // wording is checked again after the return trip.
  EXPECT_NE(xml.find("<TYPE>Partial Mash</TYPE>"), std::string::npos);

  BeerXmlReadResult read = ReadBeerXml(xml);
  ASSERT_TRUE(read.ok) << read.error;
  ASSERT_EQ(read.recipes.size(), 2u);
  const Recipe& r = read.recipes[0];
  EXPECT_EQ(r.name, "Pale & \"Best\" <Bitter>");
  // The book's lines are joined by newlines, so the empty one shows as two in a row, and none
  // follows the last.
  EXPECT_EQ(r.notes,
            "Mash at 152 \xC2\xB0"
            "F.\n\nBoil \xC3\xAC 60.");
  ASSERT_EQ(r.hops.size(), 2u);
  // Half an ounce in kilograms. The margin allows for the digits dropped in the expected figure.
  EXPECT_NEAR(r.hops[1].amountKg, 0.0141748, 1e-6);
  EXPECT_DOUBLE_EQ(r.hops[1].alphaPercent, 4.2);
  EXPECT_DOUBLE_EQ(r.hops[1].timeMin, 15);
  // ZYMO's own placeholder style gives back the book's category and method
  // as they were, and the text without a style section of its own.
  BookRecipe back = BookRecipeFrom(r);
  EXPECT_EQ(back.name, pale.name);
  EXPECT_EQ(back.category, "Ale");
  EXPECT_EQ(back.method, "partial mash");
  EXPECT_DOUBLE_EQ(back.gallons, 5.0);
  EXPECT_EQ(back.weeks, 4);
  EXPECT_DOUBLE_EQ(back.og, 1.048);
  EXPECT_DOUBLE_EQ(back.fg, 0.998);
  EXPECT_EQ(back.textLines, pale.textLines);
  // 10.5 gallons go out as litres and must come back as exactly 10.5.
  EXPECT_DOUBLE_EQ(BookRecipeFrom(read.recipes[1]).gallons, 10.5);
}

// Case doesn't matter in the known methods, and "BIAB", which the standard has no word for, counts
// as all grain.
TEST(BeerXmlWrite, TypeFromTheMethod) {
  EXPECT_EQ(RecipeType("All grain"), "All Grain");
  EXPECT_EQ(RecipeType("EXTRACT"), "Extract");
  EXPECT_EQ(RecipeType("Partial mash"), "Partial Mash");
  EXPECT_EQ(RecipeType("BIAB"), "All Grain");
}

}  // namespace
}  // namespace exchange
