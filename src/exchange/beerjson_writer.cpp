#include "exchange/beerjson_writer.h"

#include <cctype>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

namespace exchange {
namespace {

// Members in the order they are set, as the standard's own files have them.
using Json = nlohmann::ordered_json;

constexpr double kMinutesPerDay = 60 * 24;
constexpr double kMostMinutes = 1e12;
// Required by a mash, not kept by the model: room temperature.
constexpr double kGrainTemperatureC = 20;

std::string Lower(const std::string& text) {
  std::string out = text;
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

// `word` as one of the standard's `words` (letter case aside), else `other`.
std::string Enum(const std::string& word, std::initializer_list<const char*> words,
                 const char* other) {
  std::string lower = Lower(word);
  for (const char* w : words)
    if (lower == w) return w;
  return other;
}

// Rounded far below what any brewer measures (a microgram, a millionth of a
// litre), so that arithmetic noise in the last digits (0.30000000000000004)
// never reaches the file.
double Rounded(double value, int decimals) {
  double scale = std::pow(10.0, decimals);
  double rounded = std::round(value * scale) / scale;
  return rounded == 0 ? 0 : rounded;  // no "-0.0"
}

// A value no reader would take (not finite) is written as unknown.
Json Measure(const char* unit, double value) {
  return Json{{"unit", unit}, {"value", std::isfinite(value) ? value : 0.0}};
}

// The standard's times are whole numbers: minutes, or days where the value
// is whole days and `days` asks for them, or seconds for what is neither.
Json Time(double minutes, bool days = false) {
  // Whole seconds must fit the integer they are written as.
  if (!(minutes >= 0 && minutes <= kMostMinutes)) minutes = 0;
  double wholeDays = std::round(minutes / kMinutesPerDay);
  if (days && minutes > 0 && std::abs(minutes - wholeDays * kMinutesPerDay) < 1e-6)
    return Json{{"unit", "day"}, {"value", static_cast<int64_t>(wholeDays)}};
  double wholeMinutes = std::round(minutes);
  if (std::abs(minutes - wholeMinutes) < 1e-6)
    return Json{{"unit", "min"}, {"value", static_cast<int64_t>(wholeMinutes)}};
  return Json{{"unit", "sec"}, {"value", static_cast<int64_t>(std::round(minutes * 60))}};
}

Json Percent(double value) {
  return Measure("%", Rounded(value, 4));
}

// Kilograms or litres as grams or millilitres: the units brewers weigh
// small additions in.
Json SmallAmount(double amount, bool isWeight) {
  return isWeight ? Measure("g", Rounded(amount * 1000, 6))
                  : Measure("ml", Rounded(amount * 1000, 6));
}

std::string RecipeType(const std::string& type) {
  std::string lower = Lower(type);
  std::string word = Enum(type,
                          {"all grain", "extract", "partial mash", "cider", "kombucha", "soda",
                           "other", "mead", "wine"},
                          "");
  if (!word.empty()) return word;
  // The book's method is free text ("All grain", "BIAB", "extract + grains").
  if (lower.find("partial") != std::string::npos) return "partial mash";
  if (lower.find("extract") != std::string::npos) return "extract";
  return "all grain";
}

Json FermentableObject(const exchange::Fermentable& f) {
  std::string lower = Lower(f.type);
  bool adjunct = lower == "adjunct";
  std::string type =
      adjunct
          ? "grain"
          : Enum(f.type,
                 {"dry extract", "extract", "grain", "sugar", "fruit", "juice", "honey", "other"},
                 "other");
  Json j{{"name", f.name}, {"type", type}};
  if (adjunct) j["grain_group"] = "adjunct";
  j["yield"] = Json{{"fine_grind", Percent(f.yieldPercent)}};
  // BeerXML gives grain colours in Lovibond and the others in SRM.
  j["color"] = Measure(type == "grain" ? "Lovi" : "SRM", Rounded(f.colorSrm, 4));
  j["amount"] = Measure("kg", Rounded(f.amountKg, 9));
  return j;
}

Json HopObject(const exchange::Hop& h) {
  Json j{{"name", h.name}};
  std::string form =
      Enum(h.form, {"extract", "leaf", "leaf (wet)", "pellet", "powder", "plug"}, "");
  if (!form.empty()) j["form"] = form;
  j["alpha_acid"] = Percent(h.alphaPercent);
  j["amount"] = Measure("g", Rounded(h.amountKg * 1000, 6));
  std::string use = Lower(h.use);
  // Required, and empty when the use is not known.
  Json timing = Json::object();
  if (use.empty()) {
  } else if (use == "dry hop") {
    timing["use"] = "add_to_fermentation";
    timing["duration"] = Time(h.timeMin, true);
  } else {
    timing["use"] = use == "mash" ? "add_to_mash" : "add_to_boil";
    timing["time"] = Time(h.timeMin);
    // The timing cannot tell a first wort or aroma hop from a boil one.
    if (use != "mash" && use != "boil") j["use"] = use;
  }
  j["timing"] = timing;
  return j;
}

Json CultureObject(const Yeast& y) {
  Json j{{"name", y.name},
         {"type", Enum(y.type,
                       {"ale", "bacteria", "brett", "champagne", "kveik", "lacto", "lager",
                        "malolactic", "mixed-culture", "other", "pedio", "spontaneous", "wine"},
                       // BeerXML's wheat yeasts are ale yeasts.
                       Lower(y.type) == "wheat" ? "ale" : "other")},
         {"form", Enum(y.form, {"liquid", "dry", "slant", "culture", "dregs"}, "liquid")}};
  if (!y.laboratory.empty()) j["producer"] = y.laboratory;
  if (!y.productId.empty()) j["product_id"] = y.productId;
  j["amount"] = SmallAmount(y.amount, y.amountIsWeight);
  if (y.attenuationPercent > 0) j["attenuation"] = Percent(y.attenuationPercent);
  return j;
}

Json MiscObject(const exchange::Misc& m) {
  Json j{
      {"name", m.name},
      {"type", Enum(m.type, {"spice", "fining", "water agent", "herb", "flavor", "wood", "other"},
                    "other")},
      {"amount", SmallAmount(m.amount, m.amountIsWeight)}};
  std::string use = Lower(m.use);
  if (use.empty()) return j;
  const char* when = use == "mash"                            ? "add_to_mash"
                     : use == "primary" || use == "secondary" ? "add_to_fermentation"
                     : use == "bottling"                      ? "add_to_package"
                                                              : "add_to_boil";
  j["timing"] = Json{{"use", when}, {"time", Time(m.timeMin)}};
  if (use == "secondary") j["use"] = use;
  return j;
}

Json MashStepObject(const exchange::MashStep& s) {
  return Json{{"name", s.name},
              {"type", Enum(s.type,
                            {"infusion", "temperature", "decoction", "souring mash", "souring wort",
                             "drain mash tun", "sparge"},
                            "infusion")},
              {"step_temperature", Measure("C", Rounded(s.stepTempC, 4))},
              {"step_time", Time(s.stepTimeMin)}};
}

// "10A" as category number 10 and letter "A"; a number that is not one is
// left out.
void StyleNumber(const std::string& number, Json& style) {
  size_t digits = 0;
  while (digits < number.size() && digits < 9 &&
         std::isdigit(static_cast<unsigned char>(number[digits])))
    ++digits;
  if (digits > 0) style["category_number"] = std::stoi(number.substr(0, digits));
  std::string letter = number.substr(digits);
  if (!letter.empty()) style["style_letter"] = letter;
}

Json StyleObject(const Recipe& r, const std::string& type) {
  const char* kind =
      type == "cider" || type == "kombucha" || type == "mead" || type == "soda" || type == "wine"
          ? type.c_str()
          : "beer";
  if (r.stylePlaceholder) {
    // The book's own category and method, which the style and the type
    // cannot carry as they are (an empty category, "All grain").
    return Json{{"name", r.styleName.empty() ? "Unknown" : r.styleName},
                {"category", r.styleName},
                {"style_guide", "ZYMO"},
                {"type", kind},
                {"notes", "Category: " + r.styleName + "\nMethod: " + r.type}};
  }
  Json style{{"name", r.styleName},
             {"category", r.styleCategory.empty() ? r.styleName : r.styleCategory}};
  StyleNumber(r.styleNumber, style);
  style["style_guide"] = r.styleGuide;
  style["type"] = kind;
  return style;
}

Json RecipeObject(const exchange::Recipe& r) {
  std::string type = RecipeType(r.type);
  Json j{{"name", r.name},
         {"type", type},
         {"author", r.brewer},
         {"batch_size", Measure("l", Rounded(r.batchSizeL, 6))},
         {"efficiency", Json{{"brewhouse", Percent(r.efficiencyPercent)}}}};
  if (r.stylePlaceholder || !r.styleName.empty()) j["style"] = StyleObject(r, type);
  Json ingredients{{"fermentable_additions", Json::array()}};
  for (const exchange::Fermentable& f : r.fermentables)
    ingredients["fermentable_additions"].push_back(FermentableObject(f));
  if (!r.hops.empty()) {
    ingredients["hop_additions"] = Json::array();
    for (const exchange::Hop& h : r.hops) ingredients["hop_additions"].push_back(HopObject(h));
  }
  if (!r.miscs.empty()) {
    ingredients["miscellaneous_additions"] = Json::array();
    for (const exchange::Misc& m : r.miscs)
      ingredients["miscellaneous_additions"].push_back(MiscObject(m));
  }
  if (!r.yeasts.empty()) {
    ingredients["culture_additions"] = Json::array();
    for (const Yeast& y : r.yeasts) ingredients["culture_additions"].push_back(CultureObject(y));
  }
  j["ingredients"] = ingredients;
  if (!r.mashSteps.empty()) {
    Json steps = Json::array();
    for (const exchange::MashStep& s : r.mashSteps) steps.push_back(MashStepObject(s));
    j["mash"] = Json{{"name", "Mash"},
                     {"grain_temperature", Measure("C", kGrainTemperatureC)},
                     {"mash_steps", steps}};
  }
  if (!r.notes.empty()) j["notes"] = r.notes;
  if (r.og > 0) j["original_gravity"] = Measure("sg", Rounded(r.og, 5));
  if (r.fg > 0) j["final_gravity"] = Measure("sg", Rounded(r.fg, 5));
  if (r.ageDays > 0) {
    Json step{{"name", "Age"}, {"step_time", Time(r.ageDays * kMinutesPerDay, true)}};
    j["fermentation"] = Json{{"name", "Ageing"}, {"fermentation_steps", Json::array({step})}};
  }
  if (r.boilTimeMin > 0 || r.boilSizeL > 0) {
    Json boil = Json::object();
    if (r.boilSizeL > 0) boil["pre_boil_size"] = Measure("l", Rounded(r.boilSizeL, 6));
    boil["boil_time"] = Time(r.boilTimeMin);
    j["boil"] = boil;
  }
  // The standard wants a rating beside the notes; the model has none.
  if (!r.tasteNotes.empty()) j["taste"] = Json{{"notes", r.tasteNotes}, {"rating", 0}};
  return j;
}

}  // namespace

std::string WriteBeerJson(const std::vector<exchange::Recipe>& recipes) {
  Json list = Json::array();
  for (const exchange::Recipe& r : recipes) list.push_back(RecipeObject(r));
  Json document{{"beerjson", Json{{"version", 1.0}, {"recipes", list}}}};
  // The model's texts are UTF-8; anything else becomes U+FFFD rather than a
  // file no reader takes.
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace exchange
