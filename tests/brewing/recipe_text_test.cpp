/*
 * Checks how ReadRecipeText understands single lines of a recipe text. A table row gives a
 * heading, a line, a decimal mark and the wanted description; RunCases passes it to RunCase, which
 * reads heading and line as a small text and compares what Describe makes of the last line. A row
 * written for the point is, with one exception, read a second time for the comma and must give the
 * same result. Rows share no state, so a failing one does not stop the next.
 */
#include "brewing/recipe_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "base/number.h"

namespace brewing {
namespace {

// Four significant digits keep the expected strings short: 7.25 lb is 3.28854 kg and prints as
// 3.289. The mark is a point even when the line was read with commas, so one expected string
// serves both readings.
std::string N(double value) {
  return base::GeneralNumber(value, 4, '.');
}

// One line of what the reader made of a text line, short enough to stand in
// a table of cases.
std::string Describe(const RecipeText& read, size_t index) {
  // at() throws for a bad index, here and for the item lookups below, so a reader that hands out a
  // wrong index fails the test instead of reading past a vector.
  const TextLine& line = read.lines.at(index);
  switch (line.kind) {
    case LineKind::kOther:
      return "-";
    case LineKind::kHeading:
      return "heading";
    case LineKind::kUnread:
      return "unread: " + line.why;
    case LineKind::kFermentable: {
      const Fermentable& f = read.fermentables.at(line.item);
      // A star marks a value the reader filled in itself, and assumedFrom names the entry it came
      // from. "4.5 kg Maris Otter" gives neither colour, yield nor type, so all three carry a
      // star. Given values are converted: 8 EBC / 1.97 = 4.061 SRM, and 37 ppg out of the 46 of
      // pure sugar is 80.43 %.
      return "F " + f.name + " | " + N(f.kg) + " kg | " + N(f.colorSrm) + " SRM" +
             (f.colorAssumed ? "*" : "") + " | " + N(f.yieldPercent) + " %" +
             (f.yieldAssumed ? "*" : "") + " | " + FermentableTypeName(f.type) +
             (f.typeAssumed ? "*" : "") + (f.mashed ? " | mashed" : "") +
             (f.assumedFrom.empty() ? "" : " | from " + f.assumedFrom);
    }
    case LineKind::kHop: {
      const Hop& h = read.hops.at(line.item);
      // Weights come out in grams and times in minutes whatever the line used: 1/2 oz is 14.17 g,
      // and 5 days of dry hopping are 5 x 1440 = 7200 min. Zero in standTempC or dryHopDays stands
      // for not given and drops that part; zero minutes is a real time, as for flame out, and is
      // printed.
      return "H " + h.name + " | " + N(h.grams) + " g | " + N(h.alphaPercent) + " % | " +
             N(h.minutes) + " min | " + HopUseName(h.use) +
             (h.standTempC != 0 ? " | " + N(h.standTempC) + " C" : "") +
             (h.dryHopDays != 0 ? " | " + N(h.dryHopDays) + " days" : "") +
             (h.form.empty() ? "" : " | " + h.form);
    }
    case LineKind::kYeast: {
      const Yeast& y = read.yeasts.at(line.item);
      // Empty texts are printed as gaps, so a product that landed in the laboratory's place would
      // show. The amount is the brewer's own wording, not a number.
      return "Y " + y.name + " | " + y.laboratory + " | " + y.product + " | " + y.type + " | " +
             y.form + " | " + N(y.attenuationPercent) + " %" + (y.attenuationAssumed ? "*" : "") +
             " | " + y.amount;
    }
    case LineKind::kMisc: {
      const Misc& m = read.miscs.at(line.item);
      return "M " + m.name + " | " + N(m.amount) + " " + m.unit + " | " + N(m.minutes) + " min | " +
             m.use + " | " + m.type;
    }
    case LineKind::kMashStep: {
      const MashStep& s = read.mashSteps.at(line.item);
      // The first temperature of the line counts: 152 F is (152 - 32) x 5 / 9 = 66.67 C, although
      // the echo in brackets says 67 C.
      return "S " + s.name + " | " + s.type + " | " + N(s.tempC) + " C | " + N(s.minutes) + " min";
    }
    case LineKind::kSetting: {
      switch (line.setting) {
        case Setting::kBatch:
          // A setting that was recognised but left without a value prints as -1, which no row
          // expects, so the gap shows up as a failure. Gallons are turned into litres: 5.5 x
          // 3.78541 = 20.82.
          return "batch " + N(read.batchLitres.value_or(-1)) + " L";
        case Setting::kBoilSize:
          return "boil size " + N(read.boilSizeLitres.value_or(-1)) + " L";
        case Setting::kBoilTime:
          return "boil " + N(read.boilMinutes.value_or(-1)) + " min";
        case Setting::kEfficiency:
          return "efficiency " + N(read.efficiencyPercent.value_or(-1)) + " %";
        case Setting::kAge:
          return "age " + N(read.ageDays.value_or(-1)) + " days";
        case Setting::kBrewer:
          return "brewer " + read.brewer;
        case Setting::kTasteNotes:
          return "taste notes " + read.tasteNotes;
        case Setting::kNone:
          break;
      }
      return "setting?";
    }
  }
  // The switch has no default, which lets a compiler warn about a kind added later without a
  // branch here. This return is for a value outside the enumerators.
  return "?";
}

struct LineCase {
  const char* heading;  // the section the line stands in; "" for none
  std::string line;
  char mark;
  std::string want;
};

// The same text as a comma country writes it: every point between two
// digits a comma.
std::string WithComma(std::string text) {
  // Starting at 1 and stopping one short of the end means both neighbours exist, and i + 1 <
  // size() does not wrap round on an empty text as size() - 1 would. "5.5 %" becomes "5,5 %",
  // while the point in "oz." stays. The casts are needed because isdigit is undefined for negative
  // values, which the bytes of a degree sign are where char is signed.
  for (size_t i = 1; i + 1 < text.size(); ++i)
    if (text[i] == '.' && std::isdigit(static_cast<unsigned char>(text[i - 1])) &&
        std::isdigit(static_cast<unsigned char>(text[i + 1])))
      text[i] = ',';
  return text;
}

void RunCase(const char* heading, const std::string& line, char mark, const std::string& want) {
  std::vector<std::string> lines;
  if (*heading != '\0') lines.push_back(heading);
  lines.push_back(line);
  RecipeText read = ReadRecipeText(lines, mark);
  // One entry for each line is what lets Describe find the tested line by its position. A wrong
  // count ends this case before the lookup, and RunCases goes on with the next.
  ASSERT_EQ(read.lines.size(), lines.size());
  EXPECT_EQ(Describe(read, lines.size() - 1), want)
      << "line '" << line << "' under '" << heading << "', mark '" << mark << "'";
}

// Each case as written, and a case for the point (but one about a comma
// there) reads the same in the comma countries with its decimals written
// with commas (a yeast's amount is kept as written).
void RunCases(const std::vector<LineCase>& cases) {
  for (const LineCase& c : cases) {
    RunCase(c.heading, c.line, c.mark, c.want);
    // With a comma as the mark, a comma between digits becomes a decimal. "1,5 oz Cascade" has to
    // be left alone under a point but would read as 1.5 oz under a comma, so such a row is not
    // repeated.
    bool commaBetweenDigits = false;
    for (size_t i = 1; i + 1 < c.line.size(); ++i)
      if (c.line[i] == ',' && std::isdigit(static_cast<unsigned char>(c.line[i - 1])) &&
          std::isdigit(static_cast<unsigned char>(c.line[i + 1])))
        commaBetweenDigits = true;
    // A yeast's expectation is turned as a whole, so that "11.5 g" becomes "11,5 g". A yeast row
    // marked with a point therefore needs an attenuation without decimals, since N would still
    // print a point there.
    if (c.mark == '.' && !commaBetweenDigits)
      RunCase(c.heading, WithComma(c.line), ',', c.want[0] == 'Y' ? WithComma(c.want) : c.want);
  }
}

const char* const kDegree = "\xF8";  // CP 437
// The same sign in UTF-8, two bytes long. The rows use both, since the reader has to accept either
// encoding.
const char* const kUtf8Degree = "\xC2\xB0";

// Some rows have a heading and others do without: then the line must be recognised by its content,
// as "1 oz Cascade 5.5% AA @ 60" is. Rows that are nearly alike mark the limits. "5 gal" alone is
// ignored, "2 lb" alone is reported as lacking a name, and "Mash at 152" without a unit is no mash
// step.
TEST(ReadRecipeText, EveryForm) {
  const std::string deg = kDegree;
  const std::string utf8Deg = kUtf8Degree;
  // Where a line gives a weight twice, the first counts: 7 lb 4.0 oz is 7.25 x 0.45359237 = 3.289
  // kg, not the 3.30 in brackets. A colour in the name serves when none follows, so "Crystal 120L"
  // has 120 SRM without a star. If there is no colour and no typical one for the name, the line is
  // reported instead of guessed at.
  RunCases({
      // Fermentables, as the import writes them and as brewers type them.
      {"Fermentables:", "  7 lb 4.0 oz (3.30 kg) Pale Malt, 3.0 SRM", '.',
       "F Pale Malt | 3.289 kg | 3 SRM | 80 %* | Grain* | mashed | from Pale malt"},
      {"Fermentables:", "  4.0 oz (0.11 kg) Crystal 60, 60.0 SRM, 74 % yield, Grain", '.',
       "F Crystal 60 | 0.1134 kg | 60 SRM | 74 % | Grain | mashed"},
      {"Fermentables:",
       "  9.9 oz (0.28 kg) Caramel/Crystal Malt - 60L, 118.2 SRM, 74 % yield, Grain", '.',
       "F Caramel/Crystal Malt - 60L | 0.2807 kg | 118.2 SRM | 74 % | Grain | mashed"},
      {"Fermentables:", "  1 lb 0.0 oz (0.45 kg) Corn Sugar, 80 % yield, Sugar", '.',
       "F Corn Sugar | 0.4536 kg | 0 SRM* | 80 % | Sugar | from Corn sugar"},
      {"Fermentables:", "  3.0 lb Light DME, 4 SRM, 95 % yield, Dry Extract", '.',
       "F Light DME | 1.361 kg | 4 SRM | 95 % | Dry Extract"},
      {"Fermentables:", "  1 lb Extra, 2 SRM, 78 % yield, Extract", '.',
       "F Extra | 0.4536 kg | 2 SRM | 78 % | Extract"},
      {"Fermentables:", "  1 lb Flaked Rice, 1 SRM, 70 % yield, Adjunct", '.',
       "F Flaked Rice | 0.4536 kg | 1 SRM | 70 % | Adjunct | mashed"},
      {"Grain bill:", "4.5 kg Maris Otter", '.',
       "F Maris Otter | 4.5 kg | 2 SRM* | 80 %* | Grain* | mashed | from Pale malt"},
      {"Malts:", "1,5 kg Munich", ',',
       "F Munich | 1.5 kg | 9 SRM* | 80 %* | Grain* | mashed | from Munich malt"},
      {"malts:", "250 g Crystal 120L", '.',
       "F Crystal 120L | 0.25 kg | 120 SRM | 74 %* | Grain* | mashed | from Crystal 120"},
      {"", "10 lb Pale Malt 2 " + deg + "L", '.',
       "F Pale Malt 2 " + deg + "L | 4.536 kg | 2 SRM | 80 %* | Grain* | mashed | from Pale malt"},
      {"", "1 lb Caramel 40, 40 " + utf8Deg + "L", '.',
       "F Caramel 40 | 0.4536 kg | 40 SRM | 74 %* | Grain* | mashed | from Crystal 40"},
      {"", "8 oz Chocolate, 350 L", '.',
       "F Chocolate | 0.2268 kg | 350 SRM | 60 %* | Grain* | mashed | from Chocolate malt"},
      {"", "1 kg Vienna, 8 EBC, 37 ppg", '.',
       "F Vienna | 1 kg | 4.061 SRM | 80.43 % | Grain* | mashed | from Vienna malt"},
      {"", "1 1/2 lb wheat malt", '.',
       "F wheat malt | 0.6804 kg | 2 SRM* | 84 %* | Grain* | mashed | from Wheat malt"},
      {"", "1/2 lb Roasted Barley", '.',
       "F Roasted Barley | 0.2268 kg | 300 SRM* | 55 %* | Grain* | mashed | from Roasted barley"},
      {"", "2 lb honey", '.', "F honey | 0.9072 kg | 1 SRM* | 76 %* | Sugar* | from Honey"},
      {"", "1 lb table sugar", '.',
       "F table sugar | 0.4536 kg | 0 SRM* | 100 %* | Sugar* | from Table sugar"},
      {"Fermentables:", "3 lb Golden Syrup Thing", '.',
       "unread: a fermentable without a colour, and none typical for its name"},
      {"Fermentables:", "2 lb, 3 SRM", '.', "unread: an amount and a unit, no name"},
      {"Notes:", "2 lb", '.', "unread: an amount and a unit, no name"},
      {"", "5 gal", '.', "-"},
      {"Fermentables:", "1 L Liquid Malt Extract", '.',
       "unread: a fermentable by volume or count, not by weight"},
      // Hops.
      {"Hops:", "  1.00 oz (28 g) Cascade, 5.5 % alpha, 60 min, Boil", '.',
       "H Cascade | 28.35 g | 5.5 % | 60 min | Boil"},
      {"Hops:", "  0.50 oz (14 g) Saaz, 3.5 % alpha, 0 min, Aroma, Leaf", '.',
       "H Saaz | 14.17 g | 3.5 % | 0 min | Aroma | Leaf"},
      {"Hops:", "  2.00 oz (57 g) Citra, 12.0 % alpha, 4320 min, Dry Hop, Pellet", '.',
       "H Citra | 56.7 g | 12 % | 4320 min | Dry Hop | 3 days | Pellet"},
      {"Hops:", "28 g Amarillo, 9 %, 3 days, Dry Hop", '.',
       "H Amarillo | 28 g | 9 % | 4320 min | Dry Hop | 3 days"},
      {"Hops:", "1 oz Cascade 5.5% AA at 60 minutes", '.',
       "H Cascade | 28.35 g | 5.5 % | 60 min | Boil"},
      {"Hops:", "1 oz. Cascade, 5.5 %, 60 min", '.', "H Cascade | 28.35 g | 5.5 % | 60 min | Boil"},
      {"", "1 oz Cascade 5.5% AA @ 60", '.', "H Cascade | 28.35 g | 5.5 % | 60 min | Boil"},
      {"Hops:", "14 g Saaz (3.5%) at 15", '.', "H Saaz | 14 g | 3.5 % | 15 min | Boil"},
      {"Hops:", "14 g Saaz, 3.5%, at 15 min", '.', "H Saaz | 14 g | 3.5 % | 15 min | Boil"},
      {"Hops:", "60 min - 1 oz Magnum, 12 %", '.', "H Magnum | 28.35 g | 12 % | 60 min | Boil"},
      {"", "15 min: 1/2 oz Saaz 3.5% AA", '.', "H Saaz | 14.17 g | 3.5 % | 15 min | Boil"},
      {"", "1 oz Cascade, 5,5 % alpha, flame out", ',',
       "H Cascade | 28.35 g | 5.5 % | 0 min | Boil"},
      {"", "1/2 oz Magnum (14.5% AA), first wort", '.',
       "H Magnum | 14.17 g | 14.5 % | 60 min | First Wort"},
      {"", "2 oz Mosaic, 12.5 % alpha, hop stand 30 min at 80 " + deg + "C", '.',
       "H Mosaic | 56.7 g | 12.5 % | 30 min | Whirlpool | 80 C"},
      {"", "50 g Galaxy, 14%, whirlpool, 20 min, 170 F", '.',
       "H Galaxy | 50 g | 14 % | 20 min | Whirlpool | 76.67 C"},
      {"", "1 oz Centennial, 10 % alpha, 15 min, Mash", '.',
       "H Centennial | 28.35 g | 10 % | 15 min | Mash"},
      {"", "1 oz Amarillo dry hop 5 days 8.5% AA", '.',
       "H Amarillo | 28.35 g | 8.5 % | 7200 min | Dry Hop | 5 days"},
      {"Hops:", "1 oz Cascade, 60 min", '.', "unread: a hop without alpha"},
      {"Hops:", "1 oz Cascade, 5.5 % alpha", '.', "unread: a hop without a time"},
      {"Hops:", "1,5 oz Cascade, 5.5 % alpha, 60 min", '.', "-"},
      {"Hops:", "1 tsp Cascade, 5.5 % alpha, 60 min", '.',
       "unread: a hop by volume or count, not by weight"},
      // Yeasts.
      {"Yeasts:", "  Safale American (DCL/Fermentis, US-05), Ale, Dry", '.',
       "Y Safale American | DCL/Fermentis | US-05 | Ale | Dry | 75 %* | "},
      {"Yeasts:", "  Safale US-05 (Fermentis, US-05), Ale, Dry, 11.5 g, 78 % attenuation", '.',
       "Y Safale US-05 | Fermentis | US-05 | Ale | Dry | 78 % | 11.5 g"},
      {"Yeasts:", "  London ESB (Wyeast Labs, 1968), Ale, Liquid, 125 ml", '.',
       "Y London ESB | Wyeast Labs | 1968 | Ale | Liquid | 75 %* | 125 ml"},
      {"Yeasts:", "  Verdant IPA, Conan, (Fermentis S-04, Kveik), Other, Dry, 75 % attenuation",
       '.', "Y Verdant IPA, Conan | Fermentis S-04 | Kveik | Other | Dry | 75 % | "},
      {"Yeast:", "WLP001 California Ale, 80 %", '.',
       "Y WLP001 California Ale |  |  |  |  | 80 % | "},
      {"Yeast:", "1 pkg Nottingham (Lallemand), Ale, 77,5 %", ',',
       "Y Nottingham | Lallemand |  | Ale |  | 77.5 % | 1 pkg"},
      {"", "Yeast: Saflager W-34/70", '.', "Y Saflager W-34/70 |  |  |  |  | 75 %* | "},
      {"Yeast:", "Pitch at 18 " + deg + "C", '.', "-"},
      {"Yeasts:", "  75 % attenuation", '.', "Y  |  |  |  |  | 75 % | "},
      {"Yeasts:", "  Ale, Dry, 11.5 g", '.', "Y  |  |  | Ale | Dry | 75 %* | 11.5 g"},
      {"Yeasts:", "  11.5 g", '.', "unread: an amount and a unit, no name"},
      {"Yeast:", "Make a starter the night before.", '.', "-"},
      {"Yeast:", "OG: 1.055", '.', "-"},
      {"", "1 pkg Safale US-05", '.', "Y Safale US-05 |  |  |  |  | 75 %* | 1 pkg"},
      {"", "11.5 g Fermentis S-04", '.', "Y Fermentis S-04 |  |  |  |  | 75 %* | 11.5 g"},
      // Miscs.
      {"Miscs:", "  5 g Irish Moss, 15 min, Boil", '.', "M Irish Moss | 5 g | 15 min | Boil | "},
      {"Miscs:", "  5 g Irish Moss, 15 min, Boil, Fining", '.',
       "M Irish Moss | 5 g | 15 min | Boil | Fining"},
      {"Other:", "  2 ml Lactic Acid, 0 min, Mash, Water Agent", '.',
       "M Lactic Acid | 2 ml | 0 min | Mash | Water Agent"},
      {"", "1 tsp yeast nutrient, 10 min", '.', "M yeast nutrient | 1 tsp | 10 min |  | "},
      {"", "1 tablet Whirlfloc, 5 min, Boil", '.', "M Whirlfloc | 1 tablet | 5 min | Boil | "},
      {"", "5 g gypsum", '.', "M gypsum | 5 g | 0 min |  | "},
      {"", "1 tsp. gypsum", '.', "M gypsum | 1 tsp | 0 min |  | "},
      {"", "10 ml lactic acid, Mash", '.', "M lactic acid | 10 ml | 0 min | Mash | "},
      // Mash steps.
      {"Mash steps:",
       "  Saccharification, Infusion, 152 " + utf8Deg + "F (67 " + utf8Deg + "C), 60 min", '.',
       "S Saccharification | Infusion | 66.67 C | 60 min"},
      {"Mash steps:", "  Mash In, Infusion, 158 " + utf8Deg + "F (70 " + utf8Deg + "C), 45 min",
       '.', "S Mash In | Infusion | 70 C | 45 min"},
      {"Mash steps:", "  Mash Out, Temperature, 168 " + deg + "F (76 " + deg + "C), 10 min", '.',
       "S Mash Out | Temperature | 75.56 C | 10 min"},
      {"", "Mash at 152 F for 60 minutes", '.', "S Mash |  | 66.67 C | 60 min"},
      {"", "Mash at 152 F", '.', "S Mash |  | 66.67 C | 0 min"},
      {"", "Mash at 152", '.', "-"},
      {"Mash:", "66 " + deg + "C 60 min", '.', "S  |  | 66 C | 60 min"},
      {"", "66,5 " + utf8Deg + "C 1 hour", ',', "S  |  | 66.5 C | 60 min"},
      {"", "Protein rest 122 F 20 min", '.', "S Protein rest |  | 50 C | 20 min"},
      // Recipe lines.
      {"", "Batch: 20.0 L", '.', "batch 20 L"},
      {"", "Batch size 5.5 gal", '.', "batch 20.82 L"},
      {"", "Batch size: 23 litres", '.', "batch 23 L"},
      {"", "Boil size: 25,5 L", ',', "boil size 25.5 L"},
      {"", "Boil: 90 min", '.', "boil 90 min"},
      {"", "Boil time: 1.5 hours", '.', "boil 90 min"},
      {"", "Efficiency: 72 %", '.', "efficiency 72 %"},
      {"", "efficiency: 72,5%", ',', "efficiency 72.5 %"},
      {"", "Age: 24 days", '.', "age 24 days"},
      {"", "Age: 3 weeks", '.', "age 21 days"},
      {"", "Brewer: Jane Doe", '.', "brewer Jane Doe"},
      {"", "Taste notes: Crisp, a touch of citrus", '.', "taste notes Crisp, a touch of citrus"},
      {"", "Batch: 20", '.', "unread: a batch size without L or gal"},
      {"", "Boil size: 25", '.', "unread: a boil size without L or gal"},
      {"", "Boil volume: 6.5 gal", '.', "boil size 24.61 L"},
      // Headings, in any case.
      {"", "HOPS:", '.', "heading"},
      {"", "Notes:", '.', "heading"},
  });
}

// Ordinary prose with amounts, temperatures or times in it, some of it very close to lines that
// EveryForm does read. "Mash at 152 F for 60 minutes" is a mash step, but with "until conversion"
// after it the line must be left alone. "Batch size 5.5 gal" sets the batch, and "Batch 5 gal
// turned out great" must not.
TEST(ReadRecipeText, SentencesAndNotesAreLeftAlone) {
  const std::string deg = kDegree;
  // A line reported as unread would fail here as well, since "-" stands for no complaint either.
  // The empty and the blank line must still yield one entry each, or RunCase stops at the line
  // count.
  RunCases({
      {"", "Bottled 2 weeks later", '.', "-"},
      {"", "2 weeks in primary at 18 " + deg + "C", '.', "-"},
      {"", "5 gallons of water", '.', "-"},
      {"", "1600 ml. starter at 1.04", '.', "-"},
      {"", "Pitched at 68 F, fermented for 10 days.", '.', "-"},
      {"", "Mash at 152 F for 60 minutes until conversion", '.', "-"},
      {"", "Let it rest at 68 F for 2 weeks", '.', "-"},
      {"", "Boil: vigorous, with the lid off", '.', "-"},
      {"", "Batch 5 gal turned out great", '.', "-"},
      {"", "Great beer, would brew again: 10 of 10", '.', "-"},
      {"Hops:", "Add the hops in a bag", '.', "-"},
      {"Style:", "American IPA, 21A, BJCP 2021", '.', "-"},
      {"", "", '.', "-"},
      {"", "   ", '.', "-"},
  });
}

}  // namespace
}  // namespace brewing
