// Numbers as real programs write them, what strict readers need of an
// export, and the two fixed points: ZYMO's export read back by ZYMO gives the
// book again, and ZYMO's file imported and exported again is the same file.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "brewing/recipe_text.h"
#include "exchange/beerxml_document.h"
#include "exchange/beerxml_recipe.h"
#include "exchange/beerxml_writer.h"
#include "exchange/import_summary.h"
#include "exchange/recipe_from_book.h"

namespace exchange {
namespace {

// These tests push BeerXML text through the reader, the conversions between a Recipe and a book
// entry, and the writer, then compare what comes out. ReadBeerXml turns text into Recipe values
// with notes on odd numbers, and BookRecipeFrom turns a Recipe into book fields and text lines.
// RecipeFromBook and WriteBeerXml go the other way. The round trip tests share SampleBook and
// Export, so each direction is checked on the same recipes. Failures that would make later
// indexing invalid use ASSERT, the others EXPECT.
std::string OneRecipe(const std::string& inside) {
  return "<RECIPES><RECIPE><NAME>Test</NAME>" + inside + "</RECIPE></RECIPES>";
}

// A 0 in a number means the field must stay unset, either because the XML lacks it or because its
// value was refused. Without a note the field name is not compared.
struct NumberCase {
  const char* xml;  // inside the RECIPE
  double og;
  double fg;
  double batch;
  std::optional<ValueNote::Kind> note;  // the one note expected, with its field
  const char* field;
};

TEST(BeerXmlNumbers, ReadWholeOrNotAtAllAndNamed) {
  using K = ValueNote::Kind;
  // Each row gives at most one odd value, so the single note can be tied to it. A bare 1053.0 is
  // taken as points and divided by 1000, giving 1.053, while a bare 11.6 is taken as degrees Plato
  // and gives about 1.0467. A DISPLAY_OG in SG rules out the Plato reading, so the same 11.6 is
  // then refused and OG stays 0.
  const NumberCase cases[] = {
      {"<OG>1.048</OG><FG> 1.010 </FG>", 1.048, 1.010, 0, std::nullopt, ""},
      {"<OG>+1.048</OG>", 1.048, 0, 0, std::nullopt, ""},
      {"<OG></OG><FG>-</FG>", 0, 0, 0, std::nullopt, ""},
      {"<OG>1,048</OG>", 1.048, 0, 0, K::kDecimalComma, "OG"},
      {"<BATCH_SIZE>4,5</BATCH_SIZE>", 0, 0, 4.5, K::kDecimalComma, "BATCH_SIZE"},
      {"<OG>1053.0</OG>", 1.053, 0, 0, K::kPoints, "OG"},
      {"<OG>11.6</OG>", 1.0467, 0, 0, K::kPlato, "OG"},
      {"<OG>12 \xC2\xB0P</OG>", 1.0484, 0, 0, K::kPlato, "OG"},
      {"<FG>2.5</FG><DISPLAY_FG>2.5 \xC2\xB0P</DISPLAY_FG>", 0, 1.0098, 0, K::kPlato, "FG"},
      // A file that says SG does not mean degrees Plato.
      {"<OG>11.6</OG><DISPLAY_OG>11.6 SG</DISPLAY_OG>", 0, 0, 0, K::kImpossible, "OG"},
      {"<OG>3.300</OG><DISPLAY_OG>3.3 SG</DISPLAY_OG>", 0, 0, 0, K::kImpossible, "OG"},
      {"<OG>120</OG>", 0, 0, 0, K::kImpossible, "OG"},
      {"<OG>0.5</OG>", 0, 0, 0, K::kImpossible, "OG"},
      {"<OG>1.048.2</OG>", 0, 0, 0, K::kUnreadable, "OG"},
      {"<OG>1,048,2</OG>", 0, 0, 0, K::kUnreadable, "OG"},
      {"<OG>1.04 8</OG>", 0, 0, 0, K::kUnreadable, "OG"},
      {"<OG>nan</OG>", 0, 0, 0, K::kUnreadable, "OG"},
      {"<OG>1.05600e+00</OG>", 1.056, 0, 0, std::nullopt, ""},
      {"<OG>1.05e</OG>", 0, 0, 0, K::kUnreadable, "OG"},
      {"<BATCH_SIZE>20 L</BATCH_SIZE>", 0, 0, 0, K::kUnreadable, "BATCH_SIZE"},
      {"<BATCH_SIZE>-20</BATCH_SIZE>", 0, 0, 0, K::kImpossible, "BATCH_SIZE"},
  };
  for (const NumberCase& c : cases) {
    BeerXmlReadResult read = ReadBeerXml(OneRecipe(c.xml));
    ASSERT_TRUE(read.ok) << c.xml << ": " << read.error;
    ASSERT_EQ(read.recipes.size(), 1u) << c.xml;
    const Recipe& r = read.recipes[0];
    // The Plato rows state their gravity to four decimals, so the tolerance is half a unit of the
    // fourth. The batch size below involves no such conversion and is compared as an exact double.
    EXPECT_NEAR(r.og, c.og, 0.00005) << c.xml;
    EXPECT_NEAR(r.fg, c.fg, 0.00005) << c.xml;
    EXPECT_DOUBLE_EQ(r.batchSizeL, c.batch) << c.xml;
    // A plainly written number must leave no note at all. This also covers empty elements and a
    // lone "-", which count as no value rather than as an unreadable one.
    if (!c.note) {
      EXPECT_TRUE(r.readNotes.empty()) << c.xml;
      continue;
    }
    // Exactly one note is needed before index 0 is used, and a second note for the same value
    // would fail here too.
    ASSERT_EQ(r.readNotes.size(), 1u) << c.xml;
    EXPECT_EQ(r.readNotes[0].kind, *c.note) << c.xml;
    EXPECT_EQ(r.readNotes[0].field, c.field) << c.xml;
  }
}

TEST(BeerXmlNumbers, IngredientFieldsAreNamedInTheSummary) {
  // Both hops have a decimal comma in ALPHA, but the summary must name HOP ALPHA only once for the
  // recipe. The fields come out grouped by the kind of note, not by hop.
  BeerXmlReadResult read = ReadBeerXml(
      OneRecipe("<OG>1,048</OG><HOPS><HOP><NAME>A</NAME><ALPHA>5,5</ALPHA><AMOUNT>x</AMOUNT></HOP>"
                "<HOP><NAME>B</NAME><ALPHA>6,5</ALPHA><AMOUNT>0.01</AMOUNT></HOP></HOPS>"));
  ASSERT_TRUE(read.ok) << read.error;
  ASSERT_EQ(read.recipes[0].hops.size(), 2u);
  EXPECT_DOUBLE_EQ(read.recipes[0].hops[0].alphaPercent, 5.5);
  // An unreadable amount leaves 0 and does not cost the hop, which keeps its alpha of 5.5.
  EXPECT_DOUBLE_EQ(read.recipes[0].hops[0].amountKg, 0);
  ImportFacts facts;
  facts.added = 1;
  // The notes of one recipe are gathered under its name, and ImportFactsText then builds one
  // sentence for each kind of note from facts.values.
  NoteReadValues("Test", read.recipes[0].readNotes, facts.values);
  EXPECT_EQ(ImportFactsText(facts),
            "1 recipe added. Decimal commas read as points: Test (OG, HOP ALPHA). Not numbers, "
            "left at 0: Test (HOP AMOUNT).");
}

// Text at any depth is joined in document order, with nothing put in where a tag stood. Taking
// only the direct text of NOTES would give "beforeafter" and lose the brewer's words.
TEST(BeerXmlRead, NotesKeepTheTextOfElementsInsideThem) {
  BeerXmlReadResult read =
      ReadBeerXml(OneRecipe("<NOTES>before<a>inside<b>deeper</b></a>after</NOTES>"));
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.recipes[0].notes, "beforeinsidedeeperafter");
}

TEST(BeerXmlRead, BytesThatAreNotUtf8CostTheirRecipeOnly) {
  // The second recipe has a lone E4 byte, which is not valid UTF-8. The HOPS element after the
  // closing RECIPES tag has another bad byte, and it must neither fail the read nor show up among
  // the refused names.
  std::string bytes =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RECIPES>\n"
      "<RECIPE><NAME>First</NAME></RECIPE>\n"
      "<RECIPE><NAME>M\xE4rzen</NAME></RECIPE>\n"
      "<RECIPE><NAME>Third</NAME><NOTES>ok \xC3\xA4</NOTES></RECIPE>\n"
      "</RECIPES>\n<HOPS><HOP><NAME>Bad \xFF</NAME></HOP></HOPS>\n";
  BeerXmlReadResult read = ReadBeerXml(bytes);
  ASSERT_TRUE(read.ok) << read.error;
  ASSERT_EQ(read.recipes.size(), 2u);
  EXPECT_EQ(read.recipes[0].name, "First");
  EXPECT_EQ(read.recipes[1].name, "Third");
  // The refused recipe is still named for the user, with "?" in place of the byte that could not
  // be read.
  EXPECT_EQ(read.refused, std::vector<std::string>{"M?rzen"});
  // Declared Latin-1, the same byte is a letter.
  read = ReadBeerXml("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" +
                     OneRecipe("<NOTES>M\xE4rzen</NOTES>"));
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_TRUE(read.refused.empty());
  // The E4 byte is now read as Latin-1 and comes out as the two UTF-8 bytes C3 A4, so the model
  // holds UTF-8 whatever the file declared.
  EXPECT_EQ(read.recipes[0].notes, "M\xC3\xA4rzen");
}

TEST(BeerXmlRecipe, PoundsSplitAfterTheOuncesAreRounded) {
  // 3.628736 kg is a hair under 8 lb. Splitting first would leave 7 lb and 15.99999 oz, printed as
  // "7 lb 16.0 oz"; rounding the total to 128.0 oz first gives 8 lb 0.0 oz. Below one pound the
  // pound part is left out.
  const struct {
    double kg;
    const char* text;
  } cases[] = {
      {3.628736, "8 lb 0.0 oz (3.63 kg)"},
      {0.453592, "1 lb 0.0 oz (0.45 kg)"},
      {0.45, "15.9 oz (0.45 kg)"},
      {3.2999, "7 lb 4.4 oz (3.30 kg)"},
      {0, "0.0 oz (0.00 kg)"},
  };
  for (const auto& c : cases) EXPECT_EQ(PoundsAndOunces(c.kg), c.text) << c.kg;
}

TEST(BeerXmlWrite, StrictReadersGetNoZeroGravityAndAStyleAlways) {
  // The zeros stand for weeks, original and final gravity, in that order, and the empty second
  // field is the category. Each must be left out of the XML or, for the style, replaced by a
  // placeholder name.
  BookFields unknown{"No gravity", "", "All grain", 5.0, 0, 0, 0, {"Just a note."}};
  std::string xml = WriteBeerXml({RecipeFromBook(unknown, {}, '.')});
  EXPECT_EQ(xml.find("<OG>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("<FG>"), std::string::npos);
  EXPECT_EQ(xml.find("<AGE>"), std::string::npos);
  EXPECT_NE(xml.find("<NAME>Unknown</NAME>"), std::string::npos);
  EXPECT_EQ(xml.find("<NAME></NAME>"), std::string::npos);
  // 5 gallons times 3.785411784 is 18.92705892 litres, written with six significant digits.
  EXPECT_NE(xml.find("<BATCH_SIZE>18.9271</BATCH_SIZE>"), std::string::npos);
  // The placeholder is not taken for a category, nor echoed into the text.
  BeerXmlReadResult read = ReadBeerXml(xml);
  ASSERT_TRUE(read.ok) << read.error;
  BookRecipe back = BookRecipeFrom(read.recipes[0]);
  EXPECT_EQ(back.category, "");
  EXPECT_EQ(back.method, "All grain");
  EXPECT_EQ(back.textLines, unknown.textLines);
}

// Texts a brewer types and the import writes; with the hops of a brew where
// a text has no hop lines.
struct Book {
  BookFields fields;
  // Each entry holds name, alpha percent, ounces and minutes, in the order used when the hops are
  // rebuilt from an import below.
  std::vector<LoggedHop> hops;
};

// The strings are in code page 437, where F8 is the degree sign and 8A an accented e. The literals
// break after F8 because the F or C that follows is itself a hex digit and would be taken into the
// escape.
std::vector<Book> SampleBook() {
  // The recipes differ in what their text supplies: full sections, one free line with logged hops,
  // nothing at all, and lines that contradict the fields. In the last one "Age: 30 days" would be
  // 4 weeks, but the field says 1, and both must survive.
  return {
      {{"American IPA",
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
         "  5 g Irish Moss, 15 min, Boil, Fining",
         "",
         "Mash steps:",
         "  Mash In, Infusion, 152 \xF8"
         "F (67 \xF8"
         "C), 60 min"}},
       {}},
      {{"Brown Ale", "Brown", "Extract", 2.5, 0, 1.050, 0, {"Mash at 152 F\t(ish)."}},
       {{"Fuggle", 4.5, 1.5, 60}, {"Kent \x8Aolding", 5.0, 0.5, 10}}},
      {{"Empty", "", "", 0, 0, 0, 0, {}}, {}},
      // Fields the recipe lines say otherwise.
      {{"Mismatch", "Mild", "All grain", 4.0, 1, 1.035, 1.009, {"Batch: 20.0 L", "Age: 30 days"}},
       {}},
  };
}

// All recipes go into one document in book order, which lets the tests match a read recipe to its
// book entry by index.
std::string Export(const std::vector<Book>& book) {
  std::vector<Recipe> model;
  for (const Book& b : book) model.push_back(RecipeFromBook(b.fields, b.hops, '.'));
  return WriteBeerXml(model);
}

TEST(BeerXmlRoundTrip, ImportOfTheExportIsTheBook) {
  std::vector<Book> book = SampleBook();
  BeerXmlReadResult read = ReadBeerXml(Export(book));
  ASSERT_TRUE(read.ok) << read.error;
  ASSERT_EQ(read.recipes.size(), book.size());
  for (size_t i = 0; i < book.size(); ++i) {
    const BookFields& want = book[i].fields;
    BookRecipe got = BookRecipeFrom(read.recipes[i]);
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.category, want.category) << want.name;
    EXPECT_EQ(got.method, want.method) << want.name;
    // The XML holds litres, so this needs more than a plain division: 18.9271 L divided back gives
    // about 5.00001 gallons, yet exactly 5 is expected.
    EXPECT_DOUBLE_EQ(got.gallons, want.gallons) << want.name;
    EXPECT_EQ(got.weeks, want.weeks) << want.name;
    EXPECT_DOUBLE_EQ(got.og, want.og) << want.name;
    EXPECT_DOUBLE_EQ(got.fg, want.fg) << want.name;
    EXPECT_EQ(got.textLines, want.textLines) << want.name;
    // Nothing was changed between export and import, so no value may be dropped as too large and
    // no text line replaced.
    EXPECT_TRUE(got.tooLarge.empty() && !got.replaced) << want.name;
  }
}

TEST(BeerXmlRoundTrip, ExportOfTheImportOfZymosFileIsThatFile) {
  std::string file = Export(SampleBook());
  BeerXmlReadResult read = ReadBeerXml(file);
  ASSERT_TRUE(read.ok) << read.error;
  std::vector<Book> again;
  for (const Recipe& r : read.recipes) {
    BookRecipe book = BookRecipeFrom(r);
    // The brew's hops are in the log, not in the text: they come from there.
    std::vector<LoggedHop> hops;
    // Brown Ale is the only sample with exactly one text line, so this test picks out the recipe
    // whose hops must be handed back. A new sample with one line would also land here.
    if (book.textLines.size() == 1)
      for (const Hop& h : r.hops)
        hops.push_back({base::Utf8ToCp437(h.name), h.alphaPercent, h.amountKg * 1000 / 28.349523125,
                        static_cast<int>(h.timeMin)});
    again.push_back({book, hops});
  }
  // The whole files are compared as strings, so order, number format and spacing must all come out
  // the same.
  EXPECT_EQ(Export(again), file);
}

// The file went through another program that changed a record: the text
// takes the records as they are now, once, and keeps the brewer's words.
TEST(BeerXmlRoundTrip, RecordsAnotherProgramChangedReplaceTheirLines) {
  std::vector<Book> book = {SampleBook()[0]};
  std::string xml = Export(book);
  // One ounce is 28.3495 g, so this is the Cascade amount as the writer prints it. The replacement
  // of 42 g is 42 / 28.3495 = 1.48 oz, the figure expected in the text below.
  const std::string cascade = "<AMOUNT>0.0283495</AMOUNT>";
  ASSERT_NE(xml.find(cascade), std::string::npos) << xml;
  xml.replace(xml.find(cascade), cascade.size(), "<AMOUNT>0.042</AMOUNT>");
  BeerXmlReadResult read = ReadBeerXml(xml);
  ASSERT_TRUE(read.ok) << read.error;
  BookRecipe back = BookRecipeFrom(read.recipes[0]);
  // Counts the lines that contain the part, not its occurrences. A count of 1 shows that a line
  // was neither lost nor written a second time beside its old form.
  auto count = [&](const std::string& part) {
    return std::count_if(back.textLines.begin(), back.textLines.end(),
                         [&](const std::string& l) { return l.find(part) != std::string::npos; });
  };
  EXPECT_EQ(count("Bright and bitter."), 1);
  EXPECT_EQ(count("Cascade"), 1);
  EXPECT_EQ(count("1.48 oz (42 g) Cascade"), 1);
  EXPECT_EQ(count("Citra"), 1);
  EXPECT_EQ(count("Pale Malt"), 1);
  EXPECT_EQ(count("Batch: 20.0 L"), 1);
  EXPECT_EQ(count("Hops:"), 1);
  // The style comes back as the category, so it must not also be added as a line of text.
  EXPECT_EQ(count("Style:"), 0);
  EXPECT_EQ(back.category, "IPA");
}

// The edges of the forms the import writes, read back by the text reader.
TEST(BeerXmlRoundTrip, EdgeFormsReadBackByTheTextReader) {
  Recipe r;
  r.name = "Edges";
  r.ageDays = 1;
  r.boilTimeMin = 75.5;
  r.efficiencyPercent = 72.5;
  r.fermentables = {{"Table Sugar", "Sugar", 0.25, 100, 0}};
  // The last two numbers are kilograms and minutes. 1440 and 2880 minutes are one and two days,
  // and the Saaz has a time of 0.
  r.hops = {{"Citra", "Dry Hop", "Pellet", 12, 0.05, 1440},
            {"Galaxy", "Dry Hop", "", 14.5, 0.03, 2880},
            {"Saaz", "Aroma", "Leaf", 3.5, 0.02, 0}};
  // The flag after the amount tells weight from volume: 0.125 with false is litres and must read
  // "125 ml", while 0.0115 with true is kilograms and must read "11.5 g".
  r.yeasts = {{"London Ale", "Ale", "Liquid", "Wyeast Labs", "1028", 0.125, false, 0},
              {"US-05", "Ale", "Dry", "Fermentis", "", 0.0115, true, 81}};
  // The same flag gives 5 ml for the acid and 0.5 g for the gypsum, an amount below one gram that
  // must not round to 0 or 1.
  r.miscs = {{"Lactic Acid", "Water Agent", "Mash", 0.005, false, 60},
             {"Gypsum", "Water Agent", "Mash", 0.0005, true, 60}};
  BookRecipe book = BookRecipeFrom(r);
  brewing::RecipeText text = brewing::ReadRecipeText(book.textLines, '.');
  // The values are optional, so each is asserted to be present before it is dereferenced.
  ASSERT_TRUE(text.ageDays);
  EXPECT_DOUBLE_EQ(*text.ageDays, 1);
  ASSERT_TRUE(text.boilMinutes);
  EXPECT_DOUBLE_EQ(*text.boilMinutes, 75.5);
  ASSERT_TRUE(text.efficiencyPercent);
  EXPECT_DOUBLE_EQ(*text.efficiencyPercent, 72.5);
  ASSERT_EQ(text.fermentables.size(), 1u);
  EXPECT_EQ(text.fermentables[0].type, brewing::FermentableType::kSugar);
  EXPECT_DOUBLE_EQ(text.fermentables[0].yieldPercent, 100);
  ASSERT_EQ(text.hops.size(), 3u);
  EXPECT_DOUBLE_EQ(text.hops[0].minutes, 1440);
  EXPECT_DOUBLE_EQ(text.hops[1].minutes, 2880);
  EXPECT_EQ(text.hops[0].use, brewing::HopUse::kDryHop);
  EXPECT_EQ(text.hops[2].form, "Leaf");
  ASSERT_EQ(text.yeasts.size(), 2u);
  EXPECT_EQ(text.yeasts[0].amount, "125 ml");
  EXPECT_EQ(text.yeasts[1].amount, "11.5 g");
  EXPECT_DOUBLE_EQ(text.yeasts[1].attenuationPercent, 81);
  ASSERT_EQ(text.miscs.size(), 2u);
  EXPECT_EQ(text.miscs[0].unit, "ml");
  EXPECT_DOUBLE_EQ(text.miscs[0].amount, 5);
  EXPECT_EQ(text.miscs[1].unit, "g");
  EXPECT_DOUBLE_EQ(text.miscs[1].amount, 0.5);
  // And what the reader read is what an export writes again.
  Recipe again = RecipeFromBook(book, {}, '.');
  ASSERT_EQ(again.miscs.size(), 2u);
  // The text holds only "g" or "ml", so the amount and the weight flag must both be rebuilt from
  // the unit: 0.5 g becomes 0.0005 kg again, and 125 ml becomes 0.125 with the flag false.
  EXPECT_NEAR(again.miscs[1].amount, 0.0005, 1e-9);
  EXPECT_TRUE(again.miscs[1].amountIsWeight);
  ASSERT_EQ(again.yeasts.size(), 2u);
  EXPECT_NEAR(again.yeasts[0].amount, 0.125, 1e-9);
  EXPECT_FALSE(again.yeasts[0].amountIsWeight);
}

}  // namespace
}  // namespace exchange
