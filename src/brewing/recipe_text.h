#pragma once
// The reader of a recipe's text: it finds the ingredient and process lines a
// brewer typed (or the BeerXML import wrote) and leaves every other line
// alone. The text is the book's own: CP 437 bytes, one line per element, no
// line ends. A degree sign is byte 0xF8; the UTF-8 "°" is read too.
//
// Numbers: the point is always a decimal point; where the country's decimal
// mark is ',' a comma between two digits is one too ("1,5 kg"), and ", "
// (comma and blank) still separates the parts of a line. Fractions are read
// as "1/2 oz" and "1 1/2 lb". No exponents, no signs, no "inf".
//
// What a line is (doc/recipe-text.md shows every form with examples):
//   - a heading: a few words and a colon alone ("Hops:", "Grain bill:").
//     A known heading says what the lines below it hold; any other ("Notes:",
//     "Style:") ends the section, and lines are read by their content again,
//     as they are before the first heading.
//   - an ingredient: an amount and its unit first, then a name, then parts
//     after ", " ("1.00 oz (28 g) Cascade, 5.5 % alpha, 60 min, Boil").
//     A sentence is never one: "Bottled 2 weeks later" starts with no amount.
//   - a mash step: a temperature and a time, with a name and a type where
//     given ("Mash at 152 F for 60 minutes", "66 °C 60 min").
//   - a recipe line: "Batch: 20 L", "Boil: 90 min", "Efficiency: 72 %", ...
//   - unread: it looks like an ingredient but something it needs is missing;
//     TextLine::why says what, for the figures window to show.
//
// Everything is a pure function of its arguments: no locale, no clock, no
// state; safe to call from anywhere. Amounts inside are metric (units.h).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace brewing {

enum class FermentableType { kGrain, kSugar, kExtract, kDryExtract, kAdjunct };

// "Grain", "Sugar", "Extract", "Dry Extract", "Adjunct": the BeerXML names,
// which the reader also reads in any case.
const char* FermentableTypeName(FermentableType type);

struct Fermentable {
  std::string name;  // as written, without amount and parts
  double kg = 0;
  double colorSrm = 0;  // °L and SRM are taken as one scale; EBC converted
  // Extract yield in percent of the weight (dry basis, as BeerXML gives it);
  // a potential given in points per pound per gallon is kept as its yield.
  double yieldPercent = 0;
  FermentableType type = FermentableType::kGrain;
  // Grain and adjuncts are mashed: their gravity depends on the efficiency.
  // Sugars and extracts are not.
  bool mashed = true;
  // Values the line did not give, taken from the table of typical malts
  // (malts.h) or, failing that, from what is typical for the type.
  bool colorAssumed = false;
  bool yieldAssumed = false;
  bool typeAssumed = false;
  // The table entry the assumed values came from ("Crystal 60"), or the
  // type's name ("Grain") for a yield typical of the type; empty when the
  // line gave everything.
  std::string assumedFrom;

  // Points per pound per gallon at full extraction: 46 for sucrose (100 %).
  double Ppg() const { return yieldPercent * 0.46; }
};

enum class HopUse {
  kBoil,       // bitterness by its minutes in the boil ("flame out" is 0)
  kFirstWort,  // in the kettle before the boil: the whole boil
  kAroma,      // BeerXML's late boil addition; counts as boil at its minutes
  kWhirlpool,  // whirlpool or hop stand after the boil: `minutes` of stand
  kDryHop,     // no bitterness
  kMash,
};

// "Boil", "First Wort", "Aroma", "Whirlpool", "Dry Hop", "Mash".
const char* HopUseName(HopUse use);

struct Hop {
  std::string name;
  double grams = 0;
  double alphaPercent = 0;
  // Boil or stand minutes; for a dry hop its time in minutes (days x 1440).
  // A first-wort or mash hop without a time is given the recipe's boil.
  double minutes = 0;
  HopUse use = HopUse::kBoil;
  double standTempC = 0;  // whirlpool / hop stand temperature; 0 = not given
  double dryHopDays = 0;  // dry hop only: minutes / 1440
  std::string form;       // "Pellet", "Plug", "Leaf" as written; empty = not given
};

struct Yeast {
  std::string name;
  std::string laboratory, product;  // from "Name (Lab, Product)"; may be empty
  std::string type;                 // "Ale", "Lager", "Wheat", "Wine", "Champagne", "Other"
  std::string form;                 // "Dry", "Liquid", "Slant", "Culture"
  double attenuationPercent = 75;   // typical when not given
  bool attenuationAssumed = true;
  std::string amount;  // as written ("11.5 g", "125 ml", "1 pkg"); may be empty
};

struct Misc {
  std::string name;
  double amount = 0;  // in `unit`, as written
  std::string unit;   // "g", "kg", "oz", "ml", "tsp", "tablet", ... (lower case)
  double minutes = 0;
  std::string use;   // "Boil", "Mash", "Primary", "Secondary", "Bottling"; may be empty
  std::string type;  // "Fining", "Spice", "Herb", "Flavor", "Water Agent", "Other"
};

struct MashStep {
  std::string name;  // "Saccharification", "Mash"; may be empty
  std::string type;  // "Infusion", "Temperature", "Decoction"; may be empty
  double tempC = 0;
  double minutes = 0;  // 0 = not given
};

enum class LineKind {
  kOther,  // left alone: a note, a sentence, an empty line
  kHeading,
  kFermentable,
  kHop,
  kYeast,
  kMisc,
  kMashStep,
  kSetting,
  kUnread,  // looks like an ingredient, cannot be read: see `why`
};

// Which recipe line a kSetting line is.
enum class Setting { kNone, kBatch, kBoilSize, kBoilTime, kEfficiency, kAge, kBrewer, kTasteNotes };

// How an amount of a line changes when the recipe is scaled.
enum class Scaling {
  kSize,   // with the batch size (hops, miscs, yeast, sugars, extracts, volumes)
  kGrain,  // with the batch size and the old over the new efficiency
};

// Where an amount stands in its line, in bytes: the whole amount with its
// units, "7 lb 4.0 oz (3.30 kg)" being one.
struct AmountSpan {
  size_t begin = 0;
  size_t length = 0;
  Scaling scaling = Scaling::kSize;
};

// One per line of the text, in order.
struct TextLine {
  LineKind kind = LineKind::kOther;
  // The index into the vector of its kind (fermentables for kFermentable,
  // ...); -1 for the other kinds.
  int item = -1;
  Setting setting = Setting::kNone;  // kSetting only
  // kUnread only: why, as a phrase to follow the line ("an amount and a unit,
  // no name", "a hop without alpha").
  std::string why;
  // The amounts a scaling changes (none for a line left alone).
  std::vector<AmountSpan> amounts;
};

struct RecipeText {
  std::vector<Fermentable> fermentables;
  std::vector<Hop> hops;
  std::vector<Yeast> yeasts;
  std::vector<Misc> miscs;
  std::vector<MashStep> mashSteps;
  // The recipe lines; empty where the text has none (the figures then take
  // the recipe's gallons field, a 60 minute boil, 75 % efficiency).
  std::optional<double> batchLitres;
  std::optional<double> boilSizeLitres;
  std::optional<double> boilMinutes;
  std::optional<double> efficiencyPercent;
  std::optional<double> ageDays;
  std::string brewer;
  std::string tasteNotes;
  std::vector<TextLine> lines;  // as many as the text has

  // Lines that are ingredients or mash steps, and kUnread lines (which look
  // like an ingredient or a recipe line but could not be read): the M of
  // "Lines read: N of M".
  int IngredientLines() const;
  // Those of them that were read: the N.
  int LinesRead() const;
};

// Reads every line; `decimalMark` is the country's ('.' or ',').
RecipeText ReadRecipeText(const std::vector<std::string>& lines, char decimalMark);

// The text with every read amount scaled, for a new batch size: each amount
// is written again in its own units and form (pounds and ounces stay so, a
// fraction stays a fraction, a decimal keeps its mark and at least its
// decimals; more where those would be 1 % off), the import's "(3.30 kg)"
// beside it worked out anew. `given` is
// ReadRecipeText of the same lines (read again when it is of other lines). Mashed grain is
// multiplied by `grainFactor` (the size factor times old over new efficiency), every other amount
// (and the Batch and Boil size lines) by `sizeFactor`. When the two differ the Efficiency line is
// written with the new efficiency, or one is added at the end of a text that had none, so the new
// text reads to the figures it was scaled for. Lines not read come back unchanged; a factor that is
// not a positive finite number changes nothing. A scaled line may be a few characters longer than
// it was: a caller that stores it checks the memo's line length.
std::vector<std::string> ScaleRecipeText(const std::vector<std::string>& lines,
                                         const RecipeText& given, double sizeFactor,
                                         double grainFactor, char decimalMark);

}  // namespace brewing
