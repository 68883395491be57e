/*
 * Checks ReadBeerJson, which turns BeerJSON text into model recipes, over units, vocabulary,
 * unusable values and refused files. Tests about a single recipe pass only the JSON members under
 * test; these are wrapped into a whole document, read, and compared with fields in the model's own
 * units. Two kinds of trouble are kept apart throughout: a bad value leaves a note on its recipe
 * and the read still succeeds, while a bad document fails as a whole and yields no recipes.
 * Several tests also require that readNotes stays empty, so a reader that converts correctly but
 * complains needlessly fails too.
 */
#include "exchange/beerjson_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <functional>
#include <initializer_list>
#include <string>

#include "terminal/made_locale.h"

namespace exchange {
namespace {

// A document of one recipe with `members` (JSON text) besides its name.
std::string OneRecipe(const std::string& members) {
  // The comma goes in only when members follow, because a trailing comma before the closing brace
  // would be a syntax error and every test built on an empty list would fail for the wrong reason.
  return R"({"beerjson": {"version": 1.0, "recipes": [{"name": "Test")" +
         std::string(members.empty() ? "" : ", ") + members + "}]}}";
}

// Returns a value, so it cannot use the ASSERT macros, which need a void function. It records a
// failure and hands back an empty Recipe instead; callers must therefore check a list's size, or
// use at(), before they look at its elements.
Recipe ReadOne(const std::string& members) {
  BeerJsonReadResult read = ReadBeerJson(OneRecipe(members));
  EXPECT_TRUE(read.ok) << read.error << " in " << members;
  if (read.recipes.size() != 1) {
    ADD_FAILURE() << "no recipe in " << members;
    return {};
  }
  return read.recipes[0];
}

// std::to_string writes six decimals, so 11.6 becomes 11.600000 and a case that needs finer digits
// would be rounded before the reader sees it. It also follows the C locale's decimal sign, so this
// helper only makes valid JSON while that sign is a point.
std::string Amount(const char* unit, double value) {
  return R"({"unit": ")" + std::string(unit) + R"(", "value": )" + std::to_string(value) + "}";
}

struct UnitCase {
  const char* unit;
  double value;
  double expected;  // in the model's unit
};

// Each unit through a member that measures its quantity.
void CheckUnits(const char* what, const std::function<std::string(const std::string&)>& members,
                const std::function<double(const Recipe&)>& get,
                std::initializer_list<UnitCase> cases) {
  for (const UnitCase& c : cases) {
    Recipe r = ReadOne(members(Amount(c.unit, c.value)));
    // The tolerance is absolute for expected values up to 1 and relative above that: 0.0005 kg
    // must match within 1e-9, 10080 minutes within about 1e-5. The max also keeps it positive for
    // the expected -40 degrees.
    EXPECT_NEAR(get(r), c.expected, 1e-9 * std::max(1.0, c.expected)) << what << " in " << c.unit;
    EXPECT_TRUE(r.readNotes.empty()) << what << " in " << c.unit;
  }
}

// Each group names one quantity, a member that carries it and the model field it lands in. The
// unusual spellings (KG, L, SG, srm) are there to show that these units are accepted in either
// case.
TEST(BeerJsonRead, EveryUnitOfTheStandardIsConverted) {
  auto fermentable = [](const std::string& member) {
    return R"("ingredients": {"fermentable_additions": [{"name": "Malt", "type": "grain", )" +
           member + "}]}";
  };
  // The getters use at(0), so a recipe that came back without the addition throws and fails the
  // test instead of reading past the end of an empty vector.
  CheckUnits(
      "mass", [&](const std::string& m) { return fermentable(R"("amount": )" + m); },
      [](const Recipe& r) { return r.fermentables.at(0).amountKg; },
      {{"mg", 500, 0.0005},
       {"g", 28, 0.028},
       {"kg", 4.5, 4.5},
       {"lb", 2, 0.90718474},
       {"oz", 16, 0.45359237},
       {"KG", 1, 1}});
  // The barrels differ by system: bbl is 31 US gallons, 31 x 3.785411784 = 117.347765304 l, and
  // ibbl is 36 imperial gallons, 36 x 4.54609 = 163.65924 l.
  CheckUnits(
      "volume", [](const std::string& m) { return R"("batch_size": )" + m; },
      [](const Recipe& r) { return r.batchSizeL; },
      {{"ml", 250, 0.25},
       {"l", 20, 20},
       {"L", 20, 20},
       {"tsp", 1, 0.00492892159375},
       {"tbsp", 1, 0.01478676478125},
       {"floz", 1, 0.0295735295625},
       {"cup", 1, 0.2365882365},
       {"pt", 1, 0.473176473},
       {"qt", 1, 0.946352946},
       {"gal", 5, 18.92705892},
       {"bbl", 1, 117.347765304},
       {"ifloz", 1, 0.0284130625},
       {"ipt", 1, 0.56826125},
       {"iqt", 1, 1.1365225},
       {"igal", 1, 4.54609},
       {"ibbl", 1, 163.65924}});
  // 152 F gives (152 - 32) x 5 / 9 = 66.67 C. At -40 both scales agree, which checks the offset
  // and the factor together, below zero.
  CheckUnits(
      "temperature",
      [](const std::string& m) {
        return R"("mash": {"name": "M", "mash_steps": [{"name": "Rest", "type": "infusion", )"
               R"("step_temperature": )" +
               m + "}]}";
      },
      [](const Recipe& r) { return r.mashSteps.at(0).stepTempC; },
      {{"C", 66, 66}, {"F", 152, 66.666666666666667}, {"F", -40, -40}});
  CheckUnits(
      "time", [](const std::string& m) { return R"("boil": {"boil_time": )" + m + "}"; },
      [](const Recipe& r) { return r.boilTimeMin; },
      {{"sec", 90, 1.5},
       {"s", 30, 0.5},
       {"min", 60, 60},
       {"hr", 1.5, 90},
       {"day", 2, 2880},
       {"week", 1, 10080}});
  // 19.7 EBC divided by 1.97 is 10 SRM, while both Lovibond spellings are expected to keep their
  // number unchanged as SRM.
  CheckUnits(
      "colour", [&](const std::string& m) { return fermentable(R"("color": )" + m); },
      [](const Recipe& r) { return r.fermentables.at(0).colorSrm; },
      {{"SRM", 10, 10}, {"srm", 3, 3}, {"EBC", 19.7, 10}, {"Lovi", 60, 60}, {"Lovibond", 2, 2}});
  // Plato and Brix share one formula: 11.6 gives 1 + 11.6 / (258.6 - 10.20336), about 1.0467.
  CheckUnits(
      "gravity", [](const std::string& m) { return R"("original_gravity": )" + m; },
      [](const Recipe& r) { return r.og; },
      {{"sg", 1.048, 1.048},
       {"SG", 1.1, 1.1},
       {"plato", 11.6, 1 + 11.6 / (258.6 - 0.8796 * 11.6)},
       {"brix", 12, 1 + 12 / (258.6 - 0.8796 * 12)}});
  CheckUnits(
      "percent", [](const std::string& m) { return R"("efficiency": {"brewhouse": )" + m + "}"; },
      [](const Recipe& r) { return r.efficiencyPercent; }, {{"%", 72.5, 72.5}});
}

// One amount field serves both kilograms and litres, and amountIsWeight tells which. So 11.5 g is
// 0.0115 with the flag set, and 35 ml is 0.035 with it clear; an amount read without its flag is
// ambiguous.
TEST(BeerJsonRead, AmountsOfAdditionsComeAsWeightOrVolume) {
  Recipe r = ReadOne(R"("ingredients": {"fermentable_additions": [],
      "culture_additions": [
        {"name": "US-05", "type": "ale", "form": "dry", "amount": {"unit": "g", "value": 11.5}},
        {"name": "WLP001", "type": "ale", "form": "liquid", "amount": {"unit": "ml", "value": 35}},
        {"name": "Pack", "type": "ale", "form": "dry", "amount": {"unit": "pkg", "value": 1}}],
      "miscellaneous_additions": [
        {"name": "Lactic acid", "type": "water agent", "amount": {"unit": "tsp", "value": 1}}]})");
  ASSERT_EQ(r.yeasts.size(), 3u);
  EXPECT_DOUBLE_EQ(r.yeasts[0].amount, 0.0115);
  EXPECT_TRUE(r.yeasts[0].amountIsWeight);
  EXPECT_DOUBLE_EQ(r.yeasts[1].amount, 0.035);
  EXPECT_FALSE(r.yeasts[1].amountIsWeight);
  // A count has no place in the model: unknown, and no fault of the file.
  EXPECT_EQ(r.yeasts[2].amount, 0);
  // A pkg unit is passed over silently, unlike a unit such as furlong on a batch size, which must
  // leave a kUnreadable note.
  EXPECT_TRUE(r.readNotes.empty());
  ASSERT_EQ(r.miscs.size(), 1u);
  EXPECT_DOUBLE_EQ(r.miscs[0].amount, 0.00492892159375);
  EXPECT_FALSE(r.miscs[0].amountIsWeight);
}

// One large recipe pairs the standard's lower-case words with the model's capitalised ones. The
// values are chosen so that a more specific member competes with a general one: grain_group with
// type, and an addition's own use with the use inside its timing.
TEST(BeerJsonRead, TheStandardsWordsBecomeTheModels) {
  Recipe r = ReadOne(R"("type": "partial mash", "author": "Jane Doe",
      "ingredients": {
        "fermentable_additions": [
          {"name": "DME", "type": "dry extract", "yield": {"potential": {"unit": "sg", "value": 1.046}},
           "color": {"unit": "SRM", "value": 4}},
          {"name": "Flaked maize", "type": "grain", "grain_group": "adjunct",
           "yield": {"fine_grind": {"unit": "%", "value": 80}}, "color": {"unit": "Lovi", "value": 1}}],
        "hop_additions": [
          {"name": "Magnum", "form": "pellet", "alpha_acid": {"unit": "%", "value": 12},
           "timing": {"use": "add_to_boil", "time": {"unit": "min", "value": 60}}},
          {"name": "Saaz", "form": "leaf", "alpha_acid": {"unit": "%", "value": 3.5}, "use": "first wort",
           "timing": {"use": "add_to_boil", "time": {"unit": "min", "value": 60}}},
          {"name": "Citra", "alpha_acid": {"unit": "%", "value": 12},
           "timing": {"use": "add_to_fermentation", "duration": {"unit": "day", "value": 3}}},
          {"name": "Mosaic", "alpha_acid": {"unit": "%", "value": 12}, "use": "dry hop",
           "timing": {"use": "add_to_boil", "time": {"unit": "day", "value": 4}}},
          {"name": "Comet", "alpha_acid": {"unit": "%", "value": 9.5}, "use": "Whirlpool",
           "timing": {"use": "add_to_boil", "time": {"unit": "min", "value": 0}}}],
        "miscellaneous_additions": [
          {"name": "Gypsum", "type": "water agent", "amount": {"unit": "g", "value": 5},
           "timing": {"use": "add_to_mash", "time": {"unit": "min", "value": 60}}},
          {"name": "Oak", "type": "wood", "amount": {"unit": "oz", "value": 1}, "use": "secondary",
           "timing": {"use": "add_to_fermentation", "duration": {"unit": "week", "value": 2}}}],
        "culture_additions": [
          {"name": "Saison", "type": "ale", "form": "liquid", "producer": "Wyeast",
           "product_id": "3724", "amount": {"unit": "ml", "value": 125},
           "attenuation": {"unit": "%", "value": 78}}]},
      "mash": {"name": "Single", "grain_temperature": {"unit": "C", "value": 20},
        "mash_steps": [{"name": "Saccharification", "type": "infusion",
          "step_temperature": {"unit": "C", "value": 67}, "step_time": {"unit": "min", "value": 60}}]},
      "fermentation": {"name": "F", "fermentation_steps": [
        {"name": "Primary", "step_time": {"unit": "day", "value": 14}},
        {"name": "Conditioning", "step_time": {"unit": "week", "value": 3}}]},
      "style": {"name": "Saison", "category": "Belgian Ale", "category_number": 25,
        "style_letter": "B", "style_guide": "BJCP 2015", "type": "beer"},
      "taste": {"notes": "Dry, peppery.", "rating": 4},
      "notes": "Ferment warm.")");
  EXPECT_EQ(r.type, "Partial Mash");
  EXPECT_EQ(r.brewer, "Jane Doe");
  ASSERT_EQ(r.fermentables.size(), 2u);
  EXPECT_EQ(r.fermentables[0].type, "Dry Extract");
  // A potential of 1.046 sg stands for the full yield, 46 points out of 46. It is compared with a
  // tolerance because the percentage is computed; the next fermentable states its 80 % directly
  // and must match exactly.
  EXPECT_NEAR(r.fermentables[0].yieldPercent, 100, 1e-9);
  EXPECT_EQ(r.fermentables[1].type, "Adjunct");
  EXPECT_EQ(r.fermentables[1].yieldPercent, 80);
  ASSERT_EQ(r.hops.size(), 5u);
  EXPECT_EQ(r.hops[0].use, "Boil");
  EXPECT_EQ(r.hops[0].form, "Pellet");
  // The timing says add_to_boil, but the hop's own "first wort" wins. With no such word, as for
  // the next hop, add_to_fermentation alone becomes a dry hop and its duration becomes the time, 3
  // x 1440 = 4320 minutes.
  EXPECT_EQ(r.hops[1].use, "First Wort");
  EXPECT_EQ(r.hops[1].form, "Leaf");
  EXPECT_EQ(r.hops[2].use, "Dry Hop");
  EXPECT_EQ(r.hops[2].timeMin, 3 * 1440);
  // A dry hop that some writers time as a boil addition.
  EXPECT_EQ(r.hops[3].use, "Dry Hop");
  EXPECT_EQ(r.hops[3].timeMin, 4 * 1440);
  EXPECT_EQ(r.hops[4].use, "Whirlpool");
  ASSERT_EQ(r.miscs.size(), 2u);
  EXPECT_EQ(r.miscs[0].type, "Water Agent");
  EXPECT_EQ(r.miscs[0].use, "Mash");
  EXPECT_EQ(r.miscs[0].timeMin, 60);
  EXPECT_EQ(r.miscs[1].type, "Wood");
  EXPECT_EQ(r.miscs[1].use, "Secondary");
  EXPECT_EQ(r.miscs[1].timeMin, 2 * 10080);
  ASSERT_EQ(r.yeasts.size(), 1u);
  EXPECT_EQ(r.yeasts[0].type, "Ale");
  EXPECT_EQ(r.yeasts[0].form, "Liquid");
  EXPECT_EQ(r.yeasts[0].laboratory, "Wyeast");
  EXPECT_EQ(r.yeasts[0].productId, "3724");
  EXPECT_EQ(r.yeasts[0].attenuationPercent, 78);
  ASSERT_EQ(r.mashSteps.size(), 1u);
  EXPECT_EQ(r.mashSteps[0].type, "Infusion");
  // The conditioning, not the primary fermentation, is the age.
  EXPECT_EQ(r.ageDays, 21);
  EXPECT_EQ(r.styleName, "Saison");
  EXPECT_EQ(r.styleCategory, "Belgian Ale");
  // The category number and the style letter are separate members, 25 and "B", and are joined into
  // one string.
  EXPECT_EQ(r.styleNumber, "25B");
  EXPECT_EQ(r.styleGuide, "BJCP 2015");
  EXPECT_FALSE(r.stylePlaceholder);
  EXPECT_EQ(r.tasteNotes, "Dry, peppery.");
  EXPECT_EQ(r.notes, "Ferment warm.");
  EXPECT_TRUE(r.readNotes.empty());
}

// The placeholder is told by its style guide, and its notes carry what the style cannot. The name
// "Unknown" must come back empty, and the Method line must replace the plain "all grain" type.
// Inside the raw string \n stays a JSON escape, so the reader sees a real line break only after
// parsing.
TEST(BeerJsonRead, ZymosPlaceholderStyleGivesBackTheBooksCategoryAndMethod) {
  Recipe r = ReadOne(R"("type": "all grain", "style": {"name": "Unknown", "category": "",
      "style_guide": "ZYMO", "type": "beer", "notes": "Category: \nMethod: BIAB, no sparge"})");
  EXPECT_TRUE(r.stylePlaceholder);
  EXPECT_EQ(r.styleName, "");
  EXPECT_EQ(r.type, "BIAB, no sparge");
}

struct NoteCase {
  const char* members;
  ValueNote::Kind kind;
  const char* field;
};

// A value the recipe cannot use costs that value alone, named by its field.
TEST(BeerJsonRead, AValueThatCannotBeUsedIsLeftAtZeroAndNamed) {
  using K = ValueNote::Kind;
  // kUnreadable covers a wrong JSON type or a missing or unsuitable unit; kImpossible covers a
  // number that was understood but cannot be true. 1e308 gallons overflows a double once
  // multiplied by 3.785, whereas 1e300 weeks is still finite in minutes, about 1e304, so a test
  // for infinity alone would not catch it.
  const NoteCase cases[] = {
      {R"("batch_size": {"unit": "furlong", "value": 20})", K::kUnreadable, "batch_size"},
      {R"("batch_size": "20 l")", K::kUnreadable, "batch_size"},
      {R"("batch_size": {"unit": "l", "value": "20"})", K::kUnreadable, "batch_size"},
      {R"("batch_size": {"value": 20})", K::kUnreadable, "batch_size"},
      {R"("batch_size": {"unit": "gal", "value": 1e308})", K::kImpossible, "batch_size"},
      {R"("batch_size": {"unit": "l", "value": -20})", K::kImpossible, "batch_size"},
      {R"("efficiency": {"brewhouse": {"unit": "%", "value": 150}})", K::kImpossible, "efficiency"},
      {R"("original_gravity": {"unit": "sg", "value": 7})", K::kImpossible, "original_gravity"},
      {R"("original_gravity": {"unit": "plato", "value": 80})", K::kImpossible, "original_gravity"},
      {R"("final_gravity": {"unit": "kg", "value": 1.01})", K::kUnreadable, "final_gravity"},
      {R"("boil": {"boil_time": {"unit": "min", "value": -5}})", K::kImpossible, "boil_time"},
      {R"("boil": {"boil_time": {"unit": "week", "value": 1e300}})", K::kImpossible, "boil_time"},
      {R"("mash": {"mash_steps": [{"name": "R", "step_temperature": {"unit": "C", "value": -300}}]})",
       K::kImpossible, "mash step temperature"},
      {R"("ingredients": {"hop_additions": [{"name": "H", "amount": {"unit": "g", "value": -1}}]})",
       K::kImpossible, "hop amount"},
      {R"("ingredients": {"hop_additions": 5})", K::kUnreadable, "hop"},
      {R"("ingredients": {"hop_additions": [7]})", K::kUnreadable, "hop"},
      {R"("ingredients": {"culture_additions": [{"name": 5}]})", K::kUnreadable, "culture name"},
      {R"("type": ["all grain"])", K::kUnreadable, "type"},
  };
  for (const NoteCase& c : cases) {
    Recipe r = ReadOne(c.members);
    EXPECT_EQ(r.name, "Test") << c.members;
    // These zero checks run for every case, so a new case must not also set a valid batch size,
    // gravity, efficiency or boil time.
    EXPECT_EQ(r.batchSizeL, 0) << c.members;
    EXPECT_EQ(r.og + r.fg + r.efficiencyPercent + r.boilTimeMin, 0) << c.members;
    // Exactly one note is wanted, so a fault reported twice fails as well. Being fatal, this check
    // also protects the indexing below and ends the test at the first case that breaks it.
    ASSERT_EQ(r.readNotes.size(), 1u) << c.members;
    EXPECT_EQ(r.readNotes[0].kind, c.kind) << c.members;
    EXPECT_EQ(r.readNotes[0].field, c.field) << c.members;
  }
}

// 1053 is divided by 1000 and used, yet still noted as kPoints, so here a note does not mean the
// value was dropped. An sg of 7, by contrast, is rejected as impossible.
TEST(BeerJsonRead, AGravityInThousandthsUnderSgIsReadAsItsSgAndNamed) {
  Recipe r = ReadOne(R"("original_gravity": {"unit": "sg", "value": 1053})");
  EXPECT_DOUBLE_EQ(r.og, 1.053);
  ASSERT_EQ(r.readNotes.size(), 1u);
  EXPECT_EQ(r.readNotes[0].kind, ValueNote::Kind::kPoints);
  EXPECT_EQ(r.readNotes[0].field, "original_gravity");
}

// Line and column count from 1 and are 0 when the failure has no text position; where holds a path
// such as beerjson.recipes[1], with indexes from 0, or is empty.
struct RefusalCase {
  std::string bytes;
  const char* error;  // a part of the message
  int line;
  int column;
  const char* where;
};

TEST(BeerJsonRead, AFileThatIsNotBeerJsonIsRefusedSayingWhere) {
  // In the second case column 19 is the bracket after the stray comma. In the third it is the
  // quote after the lone \xC3, the byte where the UTF-8 sequence breaks, not the lead byte at
  // column 40. The 65 brackets are one level more than the limit of 64.
  const RefusalCase cases[] = {
      {"", "unexpected end of input", 1, 1, ""},
      {"{\n  \"beerjson\": {\n    \"recipes\": [1,]\n", "syntax error", 3, 19, ""},
      {"{\"beerjson\": {\"recipes\": [{\"name\": \"Caf\xC3\"}]}}", "UTF-8", 1, 41, ""},
      {"[]", "no \"beerjson\" object", 0, 0, ""},
      {R"({"beerjson": []})", "no \"beerjson\" object", 0, 0, ""},
      {R"({"recipes": []})", "no \"beerjson\" object", 0, 0, ""},
      {R"({"beerjson": {"recipes": {}}})", "not a list", 0, 0, "beerjson.recipes"},
      {R"({"beerjson": {"recipes": [{}, 3]}})", "not an object", 0, 0, "beerjson.recipes[1]"},
      {R"({"beerjson": {"recipes": [[{}]]}})", "not an object", 0, 0, "beerjson.recipes[0]"},
      {std::string(65, '[') + std::string(65, ']'), "nests deeper than 64", 0, 0, ""},
      {R"({"beerjson": {"version": 1e400}})", "number overflow", 0, 0, ""},
  };
  for (const RefusalCase& c : cases) {
    BeerJsonReadResult read = ReadBeerJson(c.bytes);
    EXPECT_FALSE(read.ok) << c.bytes;
    EXPECT_NE(read.error.find(c.error), std::string::npos) << c.bytes << ": " << read.error;
    EXPECT_EQ(read.line, c.line) << c.bytes;
    EXPECT_EQ(read.column, c.column) << c.bytes;
    EXPECT_EQ(read.where, c.where) << c.bytes;
    // Even the good {} before the stray 3 is not delivered: a list item that is not an object
    // refuses the document, while the same mistake inside hop_additions only leaves a note.
    EXPECT_TRUE(read.recipes.empty()) << c.bytes;
  }
}

TEST(BeerJsonRead, TheParsersWordsFitAMessageBox) {
  // An unterminated string of a megabyte with a control code in it.
  std::string bytes = "{\"beerjson\": \"" + std::string(1 << 20, 'x') + "\x01";
  BeerJsonReadResult read = ReadBeerJson(bytes);
  ASSERT_FALSE(read.ok);
  EXPECT_LE(read.error.size(), 120u);
  // A byte of 0x80 or more fails this test whether char is signed, when it is negative, or
  // unsigned, when it is above 0x7F.
  for (char ch : read.error) EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << read.error;
  EXPECT_EQ(BeerJsonErrorPlace(read), "line 1, column " + std::to_string(read.column));
}

TEST(BeerJsonRead, AFileBeyondTheSizeLimitSaysItIsTheSizeLimit) {
  std::string bytes = OneRecipe("");
  // Trailing spaces are legal JSON, so the padded text is still a valid document, and its one byte
  // over the limit is the only reason left to refuse it.
  bytes.resize(kMaxBeerJsonBytes + 1, ' ');
  BeerJsonReadResult read = ReadBeerJson(bytes);
  EXPECT_FALSE(read.ok);
  EXPECT_NE(read.error.find("64 MiB"), std::string::npos) << read.error;
}

TEST(BeerJsonRead, OtherRecordListsAndAByteOrderMarkAreNoObstacle) {
  // The byte order mark sits in an ordinary literal because a raw string would keep \xEF as four
  // characters; the compiler joins the two.
  BeerJsonReadResult read = ReadBeerJson(
      "\xEF\xBB\xBF"
      R"({"beerjson": {"version": 1.0, "hop_varieties": [{"name": "Cascade"}],
          "recipes": [{"name": "A"}, {"name": "B", "unknown member": {"x": [1, 2]}}],
          "styles": []}})");
  ASSERT_TRUE(read.ok) << read.error;
  ASSERT_EQ(read.recipes.size(), 2u);
  EXPECT_EQ(read.recipes[1].name, "B");
  // A missing recipes list is accepted, while one of the wrong type is refused.
  EXPECT_TRUE(ReadBeerJson(R"({"beerjson": {"version": 1.0}})").ok);
  // Only the standard's own list holds recipes.
  read = ReadBeerJson(R"({"other": {"recipes": [{"name": "X"}]},
      "beerjson": {"styles": {"recipes": [{"name": "Y"}]}, "recipes": [{"name": "A"}]}})");
  ASSERT_TRUE(read.ok) << read.error;
  ASSERT_EQ(read.recipes.size(), 1u);
  EXPECT_EQ(read.recipes[0].name, "A");
}

TEST(BeerJsonRead, NumbersReadTheSameUnderACommaLocale) {
  ui::MadeLocale german("de_DE", "UTF-8");
  if (!german.Ok()) GTEST_SKIP() << "SKIPPED: " << german.Why();
  ASSERT_TRUE(std::setlocale(LC_NUMERIC, german.Name().c_str()));
  // The JSON is written out by hand because Amount would print a decimal comma under this locale.
  // A reader that followed the locale would stop at the point and return 20.
  Recipe r = ReadOne(R"("batch_size": {"unit": "l", "value": 20.5})");
  // The locale belongs to the whole process, so it is put back before the check and later tests do
  // not inherit the comma.
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(r.batchSizeL, 20.5);
}

}  // namespace
}  // namespace exchange
