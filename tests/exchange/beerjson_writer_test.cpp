/*
 * Tests WriteBeerJson from both ends: recipes go out as text and come back through ReadBeerJson,
 * and the same text is parsed with nlohmann to look at single members. ReadBack and ExpectSame
 * carry the round trip: the first turns bytes into the one recipe they must hold, the second
 * compares two recipes field by field. The later tests cover what a round trip alone can't show,
 * such as the units chosen, the members left out, the words replaced and the exact bytes of the
 * layout. Each test builds its own recipes, so the tests share no state and can run in any order.
 */
#include "exchange/beerjson_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "exchange/beerjson_document.h"
#include "exchange/beerjson_recipes.h"

namespace exchange {
namespace {

using Json = nlohmann::json;

// The model as ReadBeerJson gives it back, field by field.
void ExpectSame(const Recipe& a, const Recipe& b) {
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.type, b.type);
  EXPECT_EQ(a.brewer, b.brewer);
  EXPECT_EQ(a.styleName, b.styleName);
  EXPECT_EQ(a.styleCategory, b.styleCategory);
  EXPECT_EQ(a.styleGuide, b.styleGuide);
  EXPECT_EQ(a.styleNumber, b.styleNumber);
  EXPECT_EQ(a.stylePlaceholder, b.stylePlaceholder);
  // Numbers are compared to within a few units in the last place, since a value stored in one unit
  // and written in another may come back with its last bits changed.
  EXPECT_DOUBLE_EQ(a.batchSizeL, b.batchSizeL);
  EXPECT_DOUBLE_EQ(a.boilSizeL, b.boilSizeL);
  EXPECT_DOUBLE_EQ(a.boilTimeMin, b.boilTimeMin);
  EXPECT_DOUBLE_EQ(a.efficiencyPercent, b.efficiencyPercent);
  EXPECT_DOUBLE_EQ(a.og, b.og);
  EXPECT_DOUBLE_EQ(a.fg, b.fg);
  EXPECT_DOUBLE_EQ(a.ageDays, b.ageDays);
  EXPECT_EQ(a.tasteNotes, b.tasteNotes);
  EXPECT_EQ(a.notes, b.notes);
  // The size check must stop the function, because the loop indexes b with a's count. An ASSERT
  // returns from this helper only, so the calling test runs on after it fails.
  ASSERT_EQ(a.fermentables.size(), b.fermentables.size());
  for (size_t i = 0; i < a.fermentables.size(); ++i) {
    const Fermentable &x = a.fermentables[i], &y = b.fermentables[i];
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.type, y.type) << x.name;
    EXPECT_DOUBLE_EQ(x.amountKg, y.amountKg) << x.name;
    EXPECT_DOUBLE_EQ(x.yieldPercent, y.yieldPercent) << x.name;
    EXPECT_DOUBLE_EQ(x.colorSrm, y.colorSrm) << x.name;
  }
  ASSERT_EQ(a.hops.size(), b.hops.size());
  for (size_t i = 0; i < a.hops.size(); ++i) {
    const Hop &x = a.hops[i], &y = b.hops[i];
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.use, y.use) << x.name;
    EXPECT_EQ(x.form, y.form) << x.name;
    EXPECT_DOUBLE_EQ(x.alphaPercent, y.alphaPercent) << x.name;
    EXPECT_DOUBLE_EQ(x.amountKg, y.amountKg) << x.name;
    EXPECT_DOUBLE_EQ(x.timeMin, y.timeMin) << x.name;
  }
  ASSERT_EQ(a.yeasts.size(), b.yeasts.size());
  for (size_t i = 0; i < a.yeasts.size(); ++i) {
    const Yeast &x = a.yeasts[i], &y = b.yeasts[i];
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.type, y.type) << x.name;
    EXPECT_EQ(x.form, y.form) << x.name;
    EXPECT_EQ(x.laboratory, y.laboratory) << x.name;
    EXPECT_EQ(x.productId, y.productId) << x.name;
    EXPECT_DOUBLE_EQ(x.amount, y.amount) << x.name;
    EXPECT_EQ(x.amountIsWeight, y.amountIsWeight) << x.name;
    EXPECT_DOUBLE_EQ(x.attenuationPercent, y.attenuationPercent) << x.name;
  }
  ASSERT_EQ(a.miscs.size(), b.miscs.size());
  for (size_t i = 0; i < a.miscs.size(); ++i) {
    const Misc &x = a.miscs[i], &y = b.miscs[i];
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.type, y.type) << x.name;
    EXPECT_EQ(x.use, y.use) << x.name;
    EXPECT_DOUBLE_EQ(x.amount, y.amount) << x.name;
    EXPECT_EQ(x.amountIsWeight, y.amountIsWeight) << x.name;
    EXPECT_DOUBLE_EQ(x.timeMin, y.timeMin) << x.name;
  }
  ASSERT_EQ(a.mashSteps.size(), b.mashSteps.size());
  for (size_t i = 0; i < a.mashSteps.size(); ++i) {
    const MashStep &x = a.mashSteps[i], &y = b.mashSteps[i];
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.type, y.type) << x.name;
    EXPECT_DOUBLE_EQ(x.stepTempC, y.stepTempC) << x.name;
    EXPECT_DOUBLE_EQ(x.stepTimeMin, y.stepTimeMin) << x.name;
  }
}

// Takes bytes that must hold exactly one recipe. It returns a value, so it can't use ASSERT, which
// needs a void function; on a wrong count it records the failure and hands back an empty Recipe,
// so that callers never index an empty list.
Recipe ReadBack(const std::string& bytes) {
  BeerJsonReadResult read = ReadBeerJson(bytes);
  EXPECT_TRUE(read.ok) << read.error;
  if (read.recipes.size() != 1) {
    ADD_FAILURE() << "not one recipe: " << bytes;
    return {};
  }
  EXPECT_TRUE(read.recipes[0].readNotes.empty());
  return read.recipes[0];
}

TEST(BeerJsonWrite, EveryFieldOfTheModelComesBackAsItWent) {
  for (const Recipe& r : test::ModelRecipes()) {
    // A failure inside the helpers is reported at the helper's own line, so the trace is what
    // tells which model recipe was being compared.
    SCOPED_TRACE(r.name);
    // The text is kept for two checks. ExpectSame forgives a difference in the last bits, while
    // the comparison of bytes further down forgives nothing, so a number that drifts on each pass
    // shows up there.
    std::string bytes = WriteBeerJson({r});
    ExpectSame(ReadBack(bytes), r);
    // What ZYMO wrote, read and written again, is the same file.
    EXPECT_EQ(WriteBeerJson({ReadBack(bytes)}), bytes);
  }
}

TEST(BeerJsonWrite, AmountsAreUnitAndValuePairsWithAPoint) {
  Json j = Json::parse(WriteBeerJson({test::FullRecipe()}));
  // A const reference, so that looking up a member can't quietly add it to the document.
  const Json& r = j["beerjson"]["recipes"][0];
  EXPECT_EQ(j["beerjson"]["version"], 1.0);
  // The extra brackets keep the commas of the braces away from the macro. nlohmann compares
  // integers and floating numbers by value, so 20 here matches 20.0 in the file as well.
  EXPECT_EQ(r["batch_size"], (Json{{"unit", "l"}, {"value", 20}}));
  EXPECT_EQ(r["ingredients"]["fermentable_additions"][0]["amount"],
            (Json{{"unit", "kg"}, {"value", 4.5}}));
  // Hops are held in kg but written in grams, so an addition of 0.02 kg must appear as 20.
  EXPECT_EQ(r["ingredients"]["hop_additions"][0]["amount"], (Json{{"unit", "g"}, {"value", 20}}));
  EXPECT_EQ(r["original_gravity"], (Json{{"unit", "sg"}, {"value", 1.062}}));
  EXPECT_EQ(r["efficiency"]["brewhouse"], (Json{{"unit", "%"}, {"value", 72}}));
  // The standard's times are whole numbers: half a minute goes as seconds,
  // whole days of dry hopping and ageing as days.
  EXPECT_EQ(r["ingredients"]["hop_additions"][5]["timing"]["time"],
            (Json{{"unit", "sec"}, {"value", 30}}));
  // This addition carries its time as "duration", while the boil addition above has "time": the
  // writer picks the member as well as the unit.
  EXPECT_EQ(r["ingredients"]["hop_additions"][3]["timing"]["duration"],
            (Json{{"unit", "day"}, {"value", 3}}));
  EXPECT_EQ(r["fermentation"]["fermentation_steps"][0]["step_time"],
            (Json{{"unit", "day"}, {"value", 24}}));
  // Comparing with a number would let 60.0 pass for 60, so the kind of number is checked by
  // itself.
  EXPECT_TRUE(r["boil"]["boil_time"]["value"].is_number_integer());
  std::string bytes = WriteBeerJson({test::FullRecipe()});
  EXPECT_NE(bytes.find(R"("unit": "kg",)"), std::string::npos);
  // Both searches give the first hit, so they agree when the first comma in the text is one that
  // ends a line.
  EXPECT_EQ(bytes.find(','), bytes.find(",\n")) << "no decimal comma, one member a line";
}

TEST(BeerJsonWrite, WhatTheModelDoesNotKnowIsNotClaimed) {
  Recipe r;
  // The recipe and its ingredients carry names and nothing more. Zero and empty text are the
  // model's way of saying that a value is not known.
  r.name = "Nothing known";
  r.fermentables = {{"Malt", "", 0, 0, 0}};
  r.hops = {{"Hop", "", "", 0, 0, 0}};
  r.yeasts = {{"Yeast", "", "", "", "", 0, false, 0}};
  Json j = Json::parse(WriteBeerJson({r}));
  const Json& out = j["beerjson"]["recipes"][0];
  // Left out where the standard lets it ...
  for (const char* member : {"original_gravity", "final_gravity", "boil", "fermentation", "taste",
                             "style", "mash", "notes"})
    EXPECT_FALSE(out.contains(member)) << member;
  // With neither use nor time known, the timing member stays, but as an empty object.
  EXPECT_EQ(out["ingredients"]["hop_additions"][0]["timing"], Json::object());
  // ... and 0 or an empty text where it must be there.
  EXPECT_EQ(out["ingredients"]["fermentable_additions"][0]["amount"]["value"], 0);
  EXPECT_EQ(out["ingredients"]["fermentable_additions"][0]["yield"]["fine_grind"]["value"], 0);
  EXPECT_EQ(out["ingredients"]["hop_additions"][0]["amount"]["value"], 0);
  EXPECT_EQ(out["author"], "");
  EXPECT_EQ(out["batch_size"]["value"], 0);
  EXPECT_EQ(out["efficiency"]["brewhouse"]["value"], 0);
  EXPECT_EQ(out["ingredients"]["hop_additions"][0]["alpha_acid"]["value"], 0);
  EXPECT_EQ(out["ingredients"]["culture_additions"][0]["amount"]["value"], 0);
}

// Values no file could have given (a model filled from elsewhere) never
// make a file that no reader takes.
TEST(BeerJsonWrite, ValuesNoReaderTakesAreWrittenAsUnknown) {
  Recipe r;
  r.name = "Wild";
  // JSON has no way to write NaN or infinity, 1e300 is finite but far beyond any whole number of
  // minutes an integer could hold, and a negative age has no meaning.
  r.batchSizeL = std::nan("");
  r.boilTimeMin = 1e300;
  r.ageDays = -3;
  r.hops = {{"Hop", "Boil", "Pellet", 5, 0.01, std::numeric_limits<double>::infinity()}};
  Recipe back = ReadBack(WriteBeerJson({r}));
  // ReadBack has already checked that the file is accepted without read notes; what is left is
  // that each wild value arrives as 0, the model's unknown.
  EXPECT_EQ(back.batchSizeL, 0);
  EXPECT_EQ(back.boilTimeMin, 0);
  EXPECT_EQ(back.ageDays, 0);
  EXPECT_EQ(back.hops.at(0).timeMin, 0);
}

// Follows one word from the model into the file and back. The trip need not end where it began:
// "BIAB" is written as "all grain" and read as "All Grain".
struct WordCase {
  const char* model;
  const char* written;  // the standard's word
  const char* read;     // what the model gets back
};

TEST(BeerJsonWrite, WordsTheStandardLacksBecomeTheNearestOne) {
  const WordCase types[] = {{"All grain", "all grain", "All Grain"},
                            {"BIAB", "all grain", "All Grain"},
                            {"Extract + grains", "extract", "Extract"},
                            {"partial mash", "partial mash", "Partial Mash"},
                            {"Mead", "mead", "Mead"}};
  for (const WordCase& c : types) {
    Recipe r;
    r.type = c.model;
    Json j = Json::parse(WriteBeerJson({r}));
    EXPECT_EQ(j["beerjson"]["recipes"][0]["type"], c.written) << c.model;
    EXPECT_EQ(ReadBack(WriteBeerJson({r})).type, c.read) << c.model;
  }
  // An empty culture type still has to be written as some word and becomes "other", whereas
  // "Wheat" goes to "ale" and "Kveik" has a word of its own.
  const WordCase cultures[] = {
      {"Wheat", "ale", "Ale"}, {"", "other", "Other"}, {"Kveik", "kveik", "Kveik"}};
  for (const WordCase& c : cultures) {
    Recipe r;
    r.yeasts = {{"Y", c.model, "", "", "", 0, false, 0}};
    Json j = Json::parse(WriteBeerJson({r}));
    EXPECT_EQ(j["beerjson"]["recipes"][0]["ingredients"]["culture_additions"][0]["type"], c.written)
        << c.model;
    EXPECT_EQ(ReadBack(WriteBeerJson({r})).yeasts.at(0).type, c.read) << c.model;
  }
}

TEST(BeerJsonWrite, TextsAreEscapedAndTheOutputIsTheSameEveryTime) {
  Recipe r = test::FullRecipe();
  // The 30 is the exact length of the text, with each escape counted as one character. It has to
  // follow any change to the literal, since a larger count would read past its end.
  r.notes = std::string("Quote \" backslash \\ bell \x07 end", 30);
  // The same recipe goes in twice and the second copy is the one checked below, so a badly escaped
  // first text would spoil what is read after it.
  std::string bytes = WriteBeerJson({r, r});
  EXPECT_EQ(bytes, WriteBeerJson({r, r}));
  BeerJsonReadResult read = ReadBeerJson(bytes);
  ASSERT_TRUE(read.ok) << read.error;
  ASSERT_EQ(read.recipes.size(), 2u);
  EXPECT_EQ(read.recipes[1].notes, r.notes);
  EXPECT_NE(bytes.find("\\u0007"), std::string::npos);
  // No recipes still gives a complete document, with an empty list and a newline at the end.
  EXPECT_EQ(WriteBeerJson({}),
            "{\n  \"beerjson\": {\n    \"version\": 1.0,\n    \"recipes\": []\n  }\n}\n");
}

}  // namespace
}  // namespace exchange
