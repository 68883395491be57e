/*
 * Builds an exchange recipe from three sources: the fields of the book's record, what
 * brewing::ReadRecipeText finds in its text, and the logged hops of the latest brew. A batch size
 * or age found in the text wins over the field, and defaults fill what is left. The text is parsed
 * as it is stored and the strings are converted to UTF-8 afterwards, while amounts become
 * kilograms or litres. The order in RecipeFromBook matters: the boil time needs the finished hop
 * list, and the boil size needs the batch size.
 */
#include "exchange/recipe_from_book.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

#include "base/cp437.h"
#include "brewing/recipe_text.h"
#include "brewing/units.h"

namespace exchange {
namespace {

std::string Lower(const std::string& text) {
  std::string lower;
  // The loop takes unsigned char because std::tolower is undefined for negative values, which CP
  // 437 letters above 127 would be where char is signed.
  for (unsigned char ch : text) lower += static_cast<char>(std::tolower(ch));
  return lower;
}

// "11.5 g", "125 ml", "1 pkg": the amount in kilograms or litres, and
// whether it is a weight; nothing for a count or an unknown unit.
struct Measure {
  double amount = 0;
  bool isWeight = false;
};

// Factors lead to kilograms for weights and to litres for the rest: 500 mg gives 500 * 1e-6 =
// 0.0005 kg.
Measure FromUnit(double value, const std::string& unit) {
  static const struct {
    const char* unit;
    double factor;
    bool weight;
  } kUnits[] = {
      {"mg", 1e-6, true},
      {"g", 1e-3, true},
      {"kg", 1, true},
      {"oz", brewing::kGramsPerOunce / 1000, true},
      {"lb", brewing::kKgPerPound, true},
      {"ml", 1e-3, false},
      {"l", 1, false},
      {"tsp", 4.92892159375e-3, false},
      {"tbsp", 14.78676478125e-3, false},
      {"cup", 0.2365882365, false},
      {"gal", brewing::kLitresPerGallon, false},
  };
  std::string lower = Lower(unit);
  // The whole unit must match, so "pkg" or "lbs" finds nothing and the amount becomes 0, which the
  // model reads as unknown.
  for (const auto& u : kUnits)
    if (lower == u.unit) return {value * u.factor, u.weight};
  return {};
}

Measure FromText(const std::string& text) {
  size_t at = text.find_first_not_of(' ');
  if (at == std::string::npos) return {};
  double value = 0;
  // Stops at the first character that is not part of the number and leaves `ptr` there: "11.5 g"
  // gives 11.5 and the rest " g", whose blanks are then stripped.
  auto [ptr, ec] = std::from_chars(text.data() + at, text.data() + text.size(), value);
  if (ec != std::errc()) return {};
  std::string unit(ptr, text.data() + text.size());
  size_t first = unit.find_first_not_of(' ');
  unit = first == std::string::npos ? std::string() : unit.substr(first);
  return FromUnit(value, unit);
}

// Returns the table's own spelling, not the caller's, so "water agent" goes out as "Water Agent".
const char* MiscType(const std::string& type) {
  static const char* const kTypes[] = {"Spice", "Fining", "Water Agent", "Herb", "Flavor", "Other"};
  for (const char* t : kTypes)
    if (Lower(type) == Lower(t)) return t;
  return "Other";
}

const char* MiscUse(const std::string& use) {
  static const char* const kUses[] = {"Boil", "Mash", "Primary", "Secondary", "Bottling"};
  for (const char* u : kUses)
    if (Lower(use) == Lower(u)) return u;
  return "Boil";
}

// BeerXML's hop uses; a whirlpool or stand is the late "Aroma" addition.
const char* HopUse(brewing::HopUse use) {
  return use == brewing::HopUse::kWhirlpool ? "Aroma" : brewing::HopUseName(use);
}

}  // namespace

std::string Utf8FromCp437(const std::string& cp437) {
  std::string out;
  for (unsigned char ch : cp437) {
    if (ch == '\t')
      out += '\t';
    else
      base::AppendUtf8(out, base::Cp437ToUnicode(ch));
  }
  return out;
}

std::string RecipeType(const std::string& method) {
  std::string lower = Lower(method);
  // Partial is looked for first, so a method that names both, such as "Partial mash with extract",
  // is a Partial Mash.
  if (lower.find("partial") != std::string::npos) return "Partial Mash";
  if (lower.find("extract") != std::string::npos) return "Extract";
  return "All Grain";
}

Recipe RecipeFromBook(const BookFields& book, const std::vector<LoggedHop>& latestHops,
                      char decimalMark) {
  Recipe r;
  r.name = Utf8FromCp437(book.name);
  r.type = Utf8FromCp437(book.method);
  r.styleName = r.styleCategory = Utf8FromCp437(book.category);
  r.stylePlaceholder = true;
  r.og = book.og;
  r.fg = book.fg;
  for (size_t i = 0; i < book.textLines.size(); ++i) {
    // Goes between lines only, so the notes gain no line end after the last one.
    if (i) r.notes += '\n';
    r.notes += Utf8FromCp437(book.textLines[i]);
  }

  // The reader gets the raw CP 437 lines, not the converted notes, which is why each text it
  // returns is converted below.
  brewing::RecipeText text = brewing::ReadRecipeText(book.textLines, decimalMark);
  for (const brewing::Fermentable& f : text.fermentables)
    r.fermentables.push_back({Utf8FromCp437(f.name), brewing::FermentableTypeName(f.type), f.kg,
                              f.yieldPercent, f.colorSrm});
  for (const brewing::Hop& h : text.hops) {
    Hop hop;
    hop.name = Utf8FromCp437(h.name);
    hop.use = HopUse(h.use);
    hop.form = Utf8FromCp437(h.form);
    hop.alphaPercent = h.alphaPercent;
    hop.amountKg = h.grams / 1000;
    hop.timeMin = h.minutes;
    r.hops.push_back(std::move(hop));
  }
  // All or nothing: a single hop line in the text is enough to keep the logged hops out, so the
  // two lists never mix.
  if (text.hops.empty()) {
    for (const LoggedHop& h : latestHops) {
      Hop hop;
      hop.name = Utf8FromCp437(h.name);
      hop.use = "Boil";
      hop.alphaPercent = h.aau;
      // Ounces to grams to kilograms: 2 ounces are about 56.7 g, or 0.0567 kg.
      hop.amountKg = h.ounces * brewing::kGramsPerOunce / 1000;
      hop.timeMin = h.boilMinutes;
      r.hops.push_back(std::move(hop));
    }
  }
  for (const brewing::Yeast& y : text.yeasts) {
    Yeast yeast;
    yeast.name = Utf8FromCp437(y.name);
    yeast.type = Utf8FromCp437(y.type);
    yeast.form = Utf8FromCp437(y.form);
    yeast.laboratory = Utf8FromCp437(y.laboratory);
    yeast.productId = Utf8FromCp437(y.product);
    Measure m = FromText(y.amount);
    yeast.amount = m.amount;
    yeast.amountIsWeight = m.isWeight;
    // An assumed attenuation goes out as 0, unknown, so that it does not pass for a figure from
    // the recipe.
    yeast.attenuationPercent = y.attenuationAssumed ? 0 : y.attenuationPercent;
    r.yeasts.push_back(std::move(yeast));
  }
  for (const brewing::Misc& m : text.miscs) {
    Misc misc;
    misc.name = Utf8FromCp437(m.name);
    misc.type = MiscType(m.type);
    misc.use = MiscUse(m.use);
    Measure measure = FromUnit(m.amount, m.unit);
    misc.amount = measure.amount;
    misc.amountIsWeight = measure.isWeight;
    misc.timeMin = m.minutes;
    r.miscs.push_back(std::move(misc));
  }
  for (const brewing::MashStep& s : text.mashSteps)
    r.mashSteps.push_back({s.name.empty() ? "Mash step" : Utf8FromCp437(s.name),
                           s.type.empty() ? "Infusion" : Utf8FromCp437(s.type), s.tempC,
                           s.minutes});

  // Tests whether the text gave a size, not whether it is above 0. Without one, 5 gallons become
  // about 18.9 litres.
  r.batchSizeL = text.batchLitres ? *text.batchLitres : book.gallons * brewing::kLitresPerGallon;
  r.boilSizeL = text.boilSizeLitres ? *text.boilSizeLitres : r.batchSizeL;
  double longestHop = 0;
  // A dry hop's time is days held as minutes: 7 days would otherwise make a boil of 10080 minutes.
  for (const Hop& h : r.hops)
    if (h.use != "Dry Hop") longestHop = std::max(longestHop, h.timeMin);
  r.boilTimeMin = text.boilMinutes ? *text.boilMinutes
                  : longestHop > 0 ? longestHop
                                   : kDefaultBoilMinutes;
  r.efficiencyPercent = text.efficiencyPercent ? *text.efficiencyPercent : kDefaultEfficiency;
  r.ageDays = text.ageDays ? *text.ageDays : book.weeks * 7.0;
  // Fields the recipe lines would not give back as they are.
  if (std::round(r.batchSizeL / brewing::kLitresPerGallon * 10) / 10 != book.gallons)
    r.bookGallons = book.gallons;
  // Compared as rounded weeks: 30 days are 4.3 weeks and round to 4, so a field of 4 is not
  // carried but a field of 5 is.
  if (std::lround(r.ageDays / 7) != book.weeks) r.bookWeeks = book.weeks;
  r.brewer = Utf8FromCp437(text.brewer);
  r.tasteNotes = Utf8FromCp437(text.tasteNotes);
  return r;
}

}  // namespace exchange
