#include "exchange/beerjson_document.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>

namespace exchange {
namespace {

using Json = nlohmann::json;

// No BeerJSON document nests a tenth as deep; the parser would follow any
// depth, and so would the memory it takes.
constexpr int kMaxDepth = 64;
// A parser message quotes what it read last, which may be a whole string.
constexpr size_t kMaxErrorLength = 120;
constexpr double kMostValue = 1e9;
// The style guide of the style ZYMO writes only because a format wants one.
constexpr const char* kPlaceholderStyleGuide = "ZYMO";

enum class Quantity { kMass, kVolume, kCount, kTemperature, kTime, kColor, kGravity, kPercent };

// model value = file value x scale + offset.
struct Unit {
  const char* name;
  Quantity quantity;
  double scale;
  double offset = 0;
};

constexpr double kUsGallonL = 3.785411784;
constexpr double kImperialGallonL = 4.54609;

// Every unit the standard names, and the few other spellings writers use
// ("s", "Lovibond"). Lovibond is read as SRM, as BeerXML gives grain colours.
constexpr Unit kUnits[] = {
    {"mg", Quantity::kMass, 1e-6},
    {"g", Quantity::kMass, 1e-3},
    {"kg", Quantity::kMass, 1},
    {"lb", Quantity::kMass, 0.45359237},
    {"oz", Quantity::kMass, 0.028349523125},
    {"ml", Quantity::kVolume, 1e-3},
    {"l", Quantity::kVolume, 1},
    {"tsp", Quantity::kVolume, kUsGallonL / 768},
    {"tbsp", Quantity::kVolume, kUsGallonL / 256},
    {"floz", Quantity::kVolume, kUsGallonL / 128},
    {"cup", Quantity::kVolume, kUsGallonL / 16},
    {"pt", Quantity::kVolume, kUsGallonL / 8},
    {"qt", Quantity::kVolume, kUsGallonL / 4},
    {"gal", Quantity::kVolume, kUsGallonL},
    {"bbl", Quantity::kVolume, kUsGallonL * 31},  // the US beer barrel
    {"ifloz", Quantity::kVolume, kImperialGallonL / 160},
    {"ipt", Quantity::kVolume, kImperialGallonL / 8},
    {"iqt", Quantity::kVolume, kImperialGallonL / 4},
    {"igal", Quantity::kVolume, kImperialGallonL},
    {"ibbl", Quantity::kVolume, kImperialGallonL * 36},
    {"1", Quantity::kCount, 1},
    {"unit", Quantity::kCount, 1},
    {"each", Quantity::kCount, 1},
    {"dimensionless", Quantity::kCount, 1},
    {"pkg", Quantity::kCount, 1},
    {"c", Quantity::kTemperature, 1},
    {"f", Quantity::kTemperature, 5.0 / 9, -160.0 / 9},
    {"sec", Quantity::kTime, 1.0 / 60},
    {"s", Quantity::kTime, 1.0 / 60},
    {"min", Quantity::kTime, 1},
    {"hr", Quantity::kTime, 60},
    {"day", Quantity::kTime, 60 * 24},
    {"week", Quantity::kTime, 60 * 24 * 7},
    {"srm", Quantity::kColor, 1},
    {"lovi", Quantity::kColor, 1},
    {"lovibond", Quantity::kColor, 1},
    {"ebc", Quantity::kColor, 1 / 1.97},
    {"sg", Quantity::kGravity, 1},
    {"plato", Quantity::kGravity, 0},
    {"brix", Quantity::kGravity, 0},
    {"%", Quantity::kPercent, 1},
};

std::string Lower(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

const Unit* FindUnit(const std::string& name) {
  std::string lower = Lower(name);
  for (const Unit& unit : kUnits)
    if (lower == unit.name) return &unit;
  return nullptr;
}

// SG from degrees Plato (Brix is near enough the same scale for wort).
double SgFromPlato(double plato) {
  return 1 + plato / (258.6 - 0.8796 * plato);
}

// The standard's lower-case words as the model keeps them: "all grain" ->
// "All Grain", "water agent" -> "Water Agent", "mixed-culture" ->
// "Mixed-culture".
std::string Capitalized(const std::string& word) {
  std::string out = Lower(word);
  bool start = true;
  for (char& ch : out) {
    if (start) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    start = ch == ' ';
  }
  return out;
}

std::string Trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The word of `words` that `text` is, letter case aside; empty when none.
std::string OneOf(const std::string& text, std::initializer_list<const char*> words) {
  std::string lower = Lower(text);
  for (const char* word : words)
    if (lower == Lower(word)) return word;
  return {};
}

// The values of one recipe, with the notes on those it could not use.
class RecipeReader {
 public:
  explicit RecipeReader(Recipe& recipe) : notes_(recipe.readNotes) {}

  std::string Text(const Json& parent, const char* key, const std::string& field) {
    const Json* value = Member(parent, key);
    if (!value) return {};
    if (value->is_string()) return value->get<std::string>();
    Note(ValueNote::Kind::kUnreadable, field);
    return {};
  }

  // The object or list under `key`, null when there is none or it is
  // something else (noted).
  const Json* Object(const Json& parent, const char* key, const std::string& field) {
    return Typed(parent, key, field, &Json::is_object);
  }
  const Json* List(const Json& parent, const char* key, const std::string& field) {
    return Typed(parent, key, field, &Json::is_array);
  }

  // The value of the {"unit": ..., "value": ...} under `key` in the model's
  // unit when it measures `quantity`; 0 when it is missing or unusable (noted).
  double Measure(const Json& parent, const char* key, Quantity quantity, const std::string& field) {
    Quantity found = quantity;
    double value = Measured(parent, key, {quantity}, field, &found);
    return found == quantity ? value : 0;
  }

  // The same for an amount that may come in one of several quantities
  // (mass or volume, say); `*found` says which it was.
  double Measured(const Json& parent, const char* key, std::initializer_list<Quantity> allowed,
                  const std::string& field, Quantity* found) {
    const Json* measure = Member(parent, key);
    if (!measure) return 0;
    const Json* unitName = measure->is_object() ? Member(*measure, "unit") : nullptr;
    const Json* number = measure->is_object() ? Member(*measure, "value") : nullptr;
    const Unit* unit =
        unitName && unitName->is_string() ? FindUnit(unitName->get<std::string>()) : nullptr;
    bool fits = false;
    for (Quantity q : allowed) fits = fits || (unit && unit->quantity == q);
    if (!fits || !number || !number->is_number()) {
      Note(ValueNote::Kind::kUnreadable, field);
      return 0;
    }
    *found = unit->quantity;
    double value = number->get<double>();
    if (unit->quantity == Quantity::kGravity) return Gravity(value, *unit, field);
    value = value * unit->scale + unit->offset;
    if (!std::isfinite(value) || !Possible(unit->quantity, value)) {
      Note(ValueNote::Kind::kImpossible, field);
      return 0;
    }
    return value;
  }

  void Note(ValueNote::Kind kind, const std::string& field) { notes_.push_back({kind, field}); }

 private:
  static const Json* Member(const Json& parent, const char* key) {
    if (!parent.is_object()) return nullptr;
    auto it = parent.find(key);
    return it == parent.end() || it->is_null() ? nullptr : &*it;
  }

  const Json* Typed(const Json& parent, const char* key, const std::string& field,
                    bool (Json::*is)() const noexcept) {
    const Json* value = Member(parent, key);
    if (!value) return nullptr;
    if ((value->*is)()) return value;
    Note(ValueNote::Kind::kUnreadable, field);
    return nullptr;
  }

  static bool Possible(Quantity quantity, double value) {
    // Beyond any brew (a billion kilograms, litres or minutes) and beyond
    // what the writers take back as whole numbers.
    if (value > kMostValue) return false;
    switch (quantity) {
      case Quantity::kTemperature:
        return value >= -273.15;
      case Quantity::kPercent:
        return value >= 0 && value <= 100;
      default:
        return value >= 0;
    }
  }

  // A gravity as SG. Some writers give an SG in thousandths (1053 for
  // 1.053) under "sg"; it is read so and noted.
  double Gravity(double value, const Unit& unit, const std::string& field) {
    double sg = value;
    if (unit.scale == 0) {
      sg = value > -10 && value <= 60 ? SgFromPlato(value) : 0;
    } else if (value >= 900 && value <= 2000) {
      sg = value / 1000;
      Note(ValueNote::Kind::kPoints, field);
    }
    if (value == 0) return 0;
    if (!(sg >= 0.8 && sg <= 2)) {
      Note(ValueNote::Kind::kImpossible, field);
      return 0;
    }
    return sg;
  }

  std::vector<ValueNote>& notes_;
};

// What `each` is given for every object in the list under `key`.
template <class Each>
void ForEach(RecipeReader& in, const Json& parent, const char* key, const std::string& field,
             Each each) {
  const Json* list = in.List(parent, key, field);
  if (!list) return;
  for (const Json& item : *list) {
    if (item.is_object())
      each(item);
    else
      in.Note(ValueNote::Kind::kUnreadable, field);
  }
}

const Json kNothing = Json::object();

// The model's amount of an addition: kilograms when weighed, else litres.
// A count ("1 pkg") has no place in it and is left unknown.
void ReadAmount(RecipeReader& in, const Json& item, const std::string& field, double* amount,
                bool* isWeight) {
  Quantity found = Quantity::kCount;
  double value = in.Measured(item, "amount", {Quantity::kMass, Quantity::kVolume, Quantity::kCount},
                             field, &found);
  *isWeight = found == Quantity::kMass;
  *amount = found == Quantity::kCount ? 0 : value;
}

Fermentable ReadFermentable(RecipeReader& in, const Json& item) {
  Fermentable f;
  f.name = in.Text(item, "name", "fermentable name");
  std::string type = in.Text(item, "type", "fermentable type");
  std::string known = OneOf(type, {"Grain", "Sugar", "Extract", "Dry Extract"});
  f.type = !known.empty() ? known : Capitalized(type);
  // BeerXML's adjuncts are BeerJSON's grains or others of the adjunct group.
  if (Lower(in.Text(item, "grain_group", "fermentable grain_group")) == "adjunct")
    f.type = "Adjunct";
  bool weighed = false;
  double amount = 0;
  ReadAmount(in, item, "fermentable amount", &amount, &weighed);
  f.amountKg = weighed ? amount : 0;
  f.colorSrm = in.Measure(item, "color", Quantity::kColor, "fermentable color");
  if (const Json* yield = in.Object(item, "yield", "fermentable yield")) {
    f.yieldPercent = in.Measure(*yield, "fine_grind", Quantity::kPercent, "fermentable yield");
    if (f.yieldPercent == 0)
      f.yieldPercent = in.Measure(*yield, "coarse_grind", Quantity::kPercent, "fermentable yield");
    double potential = in.Measure(*yield, "potential", Quantity::kGravity, "fermentable yield");
    // Points per pound per gallon against sucrose's 46.
    if (f.yieldPercent == 0 && potential > 1)
      f.yieldPercent = std::min(100.0, (potential - 1) * 1000 / 46 * 100);
  }
  return f;
}

// A hop's use: the BeerXML word that some writers put beside the timing,
// else what the timing says.
Hop ReadHop(RecipeReader& in, const Json& item) {
  Hop h;
  h.name = in.Text(item, "name", "hop name");
  std::string form = in.Text(item, "form", "hop form");
  std::string knownForm = OneOf(form, {"Pellet", "Plug", "Leaf"});
  h.form = !knownForm.empty() ? knownForm : Capitalized(form);
  h.alphaPercent = in.Measure(item, "alpha_acid", Quantity::kPercent, "hop alpha_acid");
  bool weighed = false;
  double amount = 0;
  ReadAmount(in, item, "hop amount", &amount, &weighed);
  h.amountKg = weighed ? amount : 0;
  const Json* timingMember = in.Object(item, "timing", "hop timing");
  const Json& timing = timingMember ? *timingMember : kNothing;
  std::string when = Lower(in.Text(timing, "use", "hop timing"));
  h.use = OneOf(in.Text(item, "use", "hop use"),
                {"Boil", "Dry Hop", "Mash", "First Wort", "Aroma", "Whirlpool"});
  if (h.use.empty()) {
    if (when == "add_to_mash") h.use = "Mash";
    if (when == "add_to_boil") h.use = "Boil";
    if (when == "add_to_fermentation" || when == "add_to_package") h.use = "Dry Hop";
  }
  double time = in.Measure(timing, "time", Quantity::kTime, "hop time");
  double duration = in.Measure(timing, "duration", Quantity::kTime, "hop duration");
  h.timeMin = h.use == "Dry Hop" && duration > 0 ? duration : time;
  return h;
}

Yeast ReadCulture(RecipeReader& in, const Json& item) {
  Yeast y;
  y.name = in.Text(item, "name", "culture name");
  y.type = Capitalized(in.Text(item, "type", "culture type"));
  y.form = Capitalized(in.Text(item, "form", "culture form"));
  y.laboratory = in.Text(item, "producer", "culture producer");
  y.productId = in.Text(item, "product_id", "culture product_id");
  ReadAmount(in, item, "culture amount", &y.amount, &y.amountIsWeight);
  y.attenuationPercent = in.Measure(item, "attenuation", Quantity::kPercent, "culture attenuation");
  return y;
}

Misc ReadMisc(RecipeReader& in, const Json& item) {
  Misc m;
  m.name = in.Text(item, "name", "misc name");
  std::string type = in.Text(item, "type", "misc type");
  std::string known = OneOf(type, {"Water Agent"});
  m.type = !known.empty() ? known : Capitalized(type);
  ReadAmount(in, item, "misc amount", &m.amount, &m.amountIsWeight);
  const Json* timingMember = in.Object(item, "timing", "misc timing");
  const Json& timing = timingMember ? *timingMember : kNothing;
  std::string when = Lower(in.Text(timing, "use", "misc timing"));
  m.use =
      OneOf(in.Text(item, "use", "misc use"), {"Boil", "Mash", "Primary", "Secondary", "Bottling"});
  if (m.use.empty()) {
    if (when == "add_to_mash") m.use = "Mash";
    if (when == "add_to_boil") m.use = "Boil";
    if (when == "add_to_fermentation") m.use = "Primary";
    if (when == "add_to_package") m.use = "Bottling";
  }
  double time = in.Measure(timing, "time", Quantity::kTime, "misc time");
  double duration = in.Measure(timing, "duration", Quantity::kTime, "misc duration");
  m.timeMin = time > 0 ? time : duration;
  return m;
}

MashStep ReadMashStep(RecipeReader& in, const Json& item) {
  MashStep s;
  s.name = in.Text(item, "name", "mash step name");
  s.type = Capitalized(in.Text(item, "type", "mash step type"));
  s.stepTempC =
      in.Measure(item, "step_temperature", Quantity::kTemperature, "mash step temperature");
  s.stepTimeMin = in.Measure(item, "step_time", Quantity::kTime, "mash step time");
  return s;
}

// BeerJSON has no recipe age: it is the fermentation step that ages the beer.
double AgeDays(RecipeReader& in, const Json& recipe) {
  const Json* fermentation = in.Object(recipe, "fermentation", "fermentation");
  if (!fermentation) return 0;
  double minutes = 0;
  ForEach(in, *fermentation, "fermentation_steps", "fermentation step", [&](const Json& step) {
    std::string name = Lower(in.Text(step, "name", "fermentation step name"));
    if (name == "age" || name == "aging" || name == "ageing" || name == "conditioning")
      minutes += in.Measure(step, "step_time", Quantity::kTime, "age");
  });
  return minutes / (60 * 24);
}

void ReadStyle(RecipeReader& in, const Json& style, Recipe& r) {
  r.styleName = in.Text(style, "name", "style name");
  r.styleCategory = in.Text(style, "category", "style category");
  r.styleGuide = in.Text(style, "style_guide", "style_guide");
  if (auto it = style.find("category_number"); it != style.end() && it->is_number_integer())
    r.styleNumber = std::to_string(it->get<int64_t>());
  r.styleNumber += in.Text(style, "style_letter", "style_letter");
  if (r.styleGuide != kPlaceholderStyleGuide) return;
  // ZYMO's own: the notes hold the book's category and method as they were,
  // and the guide is only the mark.
  r.stylePlaceholder = true;
  r.styleGuide.clear();
  std::string notes = in.Text(style, "notes", "style notes");
  size_t start = 0;
  while (start < notes.size()) {
    size_t end = std::min(notes.find('\n', start), notes.size());
    std::string line = notes.substr(start, end - start);
    if (line.rfind("Category:", 0) == 0) r.styleName = r.styleCategory = Trimmed(line.substr(9));
    if (line.rfind("Method:", 0) == 0) r.type = Trimmed(line.substr(7));
    start = end + 1;
  }
}

Recipe ReadRecipe(const Json& item) {
  Recipe r;
  RecipeReader in(r);
  r.name = in.Text(item, "name", "name");
  std::string type = in.Text(item, "type", "type");
  std::string known = OneOf(type, {"All Grain", "Extract", "Partial Mash"});
  r.type = !known.empty() ? known : Capitalized(type);
  r.brewer = in.Text(item, "author", "author");
  if (const Json* style = in.Object(item, "style", "style")) ReadStyle(in, *style, r);
  r.batchSizeL = in.Measure(item, "batch_size", Quantity::kVolume, "batch_size");
  if (const Json* boil = in.Object(item, "boil", "boil")) {
    r.boilSizeL = in.Measure(*boil, "pre_boil_size", Quantity::kVolume, "pre_boil_size");
    r.boilTimeMin = in.Measure(*boil, "boil_time", Quantity::kTime, "boil_time");
  }
  if (const Json* efficiency = in.Object(item, "efficiency", "efficiency"))
    r.efficiencyPercent = in.Measure(*efficiency, "brewhouse", Quantity::kPercent, "efficiency");
  r.og = in.Measure(item, "original_gravity", Quantity::kGravity, "original_gravity");
  r.fg = in.Measure(item, "final_gravity", Quantity::kGravity, "final_gravity");
  r.ageDays = AgeDays(in, item);
  if (const Json* taste = in.Object(item, "taste", "taste"))
    r.tasteNotes = in.Text(*taste, "notes", "taste notes");
  r.notes = in.Text(item, "notes", "notes");
  const Json* ingredientsMember = in.Object(item, "ingredients", "ingredients");
  const Json& ingredients = ingredientsMember ? *ingredientsMember : kNothing;
  ForEach(in, ingredients, "fermentable_additions", "fermentable",
          [&](const Json& f) { r.fermentables.push_back(ReadFermentable(in, f)); });
  ForEach(in, ingredients, "hop_additions", "hop",
          [&](const Json& h) { r.hops.push_back(ReadHop(in, h)); });
  ForEach(in, ingredients, "culture_additions", "culture",
          [&](const Json& y) { r.yeasts.push_back(ReadCulture(in, y)); });
  ForEach(in, ingredients, "miscellaneous_additions", "misc",
          [&](const Json& m) { r.miscs.push_back(ReadMisc(in, m)); });
  if (const Json* mash = in.Object(item, "mash", "mash"))
    ForEach(in, *mash, "mash_steps", "mash step",
            [&](const Json& s) { r.mashSteps.push_back(ReadMashStep(in, s)); });
  return r;
}

// How deep the brackets go, strings aside; a scan of the bytes before any
// of them is parsed.
bool NestedTooDeep(std::string_view bytes) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    char ch = bytes[i];
    if (inString) {
      if (ch == '\\')
        ++i;
      else if (ch == '"')
        inString = false;
    } else if (ch == '"') {
      inString = true;
    } else if (ch == '{' || ch == '[') {
      if (++depth > kMaxDepth) return true;
    } else if (ch == '}' || ch == ']') {
      --depth;
    }
  }
  return false;
}

// The parser's own words, without its prefix and position (the result
// carries those), in printable ASCII and of a length a message box takes.
std::string ParserMessage(const std::string& what) {
  std::string message = what;
  size_t column = message.find("column ");
  size_t colon = column == std::string::npos ? std::string::npos : message.find(": ", column);
  if (colon != std::string::npos) {
    message = message.substr(colon + 2);
  } else if (size_t bracket = message.find("] "); bracket != std::string::npos) {
    message = message.substr(bracket + 2);
  }
  for (char& ch : message)
    if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7F) ch = '?';
  if (message.size() > kMaxErrorLength) message = message.substr(0, kMaxErrorLength - 3) + "...";
  return message;
}

void PlaceOf(std::string_view bytes, size_t offset, BeerJsonReadResult& result) {
  result.line = 1;
  result.column = 1;
  for (size_t i = 0; i < offset && i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      ++result.line;
      result.column = 1;
    } else {
      ++result.column;
    }
  }
}

// Takes each recipe out of the document as the parser finishes it, so that
// only one recipe's members are ever held as JSON, and drops every other
// record list the same way. Depths as the parser counts them: the root
// object 0, the "beerjson" object 1, its lists 2, their entries 3. The
// first entry of "recipes" that is not an object is noted (error, where).
class RecipeCollector {
 public:
  bool Keep(int depth, Json::parse_event_t event, Json& parsed) {
    using Event = Json::parse_event_t;
    if (event == Event::key) {
      if (keys_.size() <= static_cast<size_t>(depth)) keys_.resize(static_cast<size_t>(depth) + 1);
      keys_[static_cast<size_t>(depth)] = parsed.get<std::string>();
      return true;
    }
    bool ended = event == Event::object_end || event == Event::array_end || event == Event::value;
    if (depth == 1 && Key(1) == "beerjson") {
      if (event == Event::object_start) inBeerJson_ = true;
      if (ended) inBeerJson_ = false;
    } else if (depth == 2 && inBeerJson_ && Key(2) == "recipes") {
      if (event == Event::array_start) inRecipes_ = true;
      if (event == Event::array_end) inRecipes_ = false;
      if (event == Event::object_start || (event == Event::value && !parsed.is_null()))
        Note("The recipes are not a list.", "beerjson.recipes");
    } else if (depth == 3 && ended) {
      if (!inRecipes_) return false;  // an entry of another list
      if (event == Event::object_end)
        recipes.push_back(ReadRecipe(parsed));
      else
        Note("A recipe is not an object.", "beerjson.recipes[" + std::to_string(entry_) + "]");
      ++entry_;
      return false;
    }
    return true;
  }

  std::vector<Recipe> recipes;
  std::string error;
  std::string where;

 private:
  const std::string& Key(int depth) const {
    static const std::string kNone;
    return static_cast<size_t>(depth) < keys_.size() ? keys_[static_cast<size_t>(depth)] : kNone;
  }
  void Note(std::string what, std::string place) {
    if (!error.empty()) return;
    error = std::move(what);
    where = std::move(place);
  }

  std::vector<std::string> keys_;
  bool inBeerJson_ = false;
  bool inRecipes_ = false;
  size_t entry_ = 0;
};

BeerJsonReadResult Refused(std::string error, std::string where = {}) {
  BeerJsonReadResult result;
  result.error = std::move(error);
  result.where = std::move(where);
  return result;
}

}  // namespace

BeerJsonReadResult ReadBeerJson(std::string_view bytes) {
  if (bytes.size() > kMaxBeerJsonBytes)
    return Refused("The file is larger than 64 MiB, the most an import reads.");
  if (NestedTooDeep(bytes))
    return Refused("The file nests deeper than " + std::to_string(kMaxDepth) +
                   " levels, which no BeerJSON file does.");
  RecipeCollector collector;
  Json document;
  try {
    document = Json::parse(bytes.begin(), bytes.end(),
                           [&collector](int depth, Json::parse_event_t event, Json& parsed) {
                             return collector.Keep(depth, event, parsed);
                           });
  } catch (const Json::parse_error& e) {
    BeerJsonReadResult result = Refused(ParserMessage(e.what()));
    // The parser counts the bytes it read, the one it stopped at included.
    PlaceOf(bytes, e.byte > 0 ? e.byte - 1 : 0, result);
    return result;
  } catch (const Json::exception& e) {
    // A number beyond what a double holds, say: the parser knows no place.
    return Refused(ParserMessage(e.what()));
  } catch (const std::bad_alloc&) {
    return Refused("Not enough memory to read the file.");
  }
  // What is left of the document is its frame: the recipes were taken out
  // as they were read.
  auto root = document.is_object() ? document.find("beerjson") : document.end();
  if (!document.is_object() || root == document.end() || !root->is_object())
    return Refused("The file holds no \"beerjson\" object.");
  if (!collector.error.empty()) return Refused(collector.error, collector.where);
  BeerJsonReadResult result;
  result.recipes = std::move(collector.recipes);
  result.ok = true;
  return result;
}

std::string BeerJsonErrorPlace(const BeerJsonReadResult& result) {
  if (result.line > 0)
    return "line " + std::to_string(result.line) + ", column " + std::to_string(result.column);
  if (!result.where.empty()) return "at " + result.where;
  return {};
}

}  // namespace exchange
