/*
 * Turns the lines of a recipe into settings, fermentables, hops, yeasts, miscs and mash steps,
 * with one result line per input line. A single reader takes the lines in order, because a heading
 * sets the section for the lines after it, and a closing step fills in the hop times that depend
 * on the boil. For each line the possible readings are tried in a fixed order until one takes it.
 * Items are appended to the list of their kind and the line keeps the index, so the lists must not
 * be reordered. Ingredients that lack something essential are marked unread with a reason.
 */
#include "brewing/recipe_text.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "brewing/line_parts.h"
#include "brewing/malts.h"
#include "brewing/text_scan.h"
#include "brewing/units.h"

namespace brewing {

// The names are more than display text: ReadFermentable compares them with the stored text of a
// type keyword, so a changed name has to change there as well.
const char* FermentableTypeName(FermentableType type) {
  switch (type) {
    case FermentableType::kGrain:
      return "Grain";
    case FermentableType::kSugar:
      return "Sugar";
    case FermentableType::kExtract:
      return "Extract";
    case FermentableType::kDryExtract:
      return "Dry Extract";
    case FermentableType::kAdjunct:
      return "Adjunct";
  }
  return "Grain";
}

const char* HopUseName(HopUse use) {
  switch (use) {
    case HopUse::kBoil:
      return "Boil";
    case HopUse::kFirstWort:
      return "First Wort";
    case HopUse::kAroma:
      return "Aroma";
    case HopUse::kWhirlpool:
      return "Whirlpool";
    case HopUse::kDryHop:
      return "Dry Hop";
    case HopUse::kMash:
      return "Mash";
  }
  return "Boil";
}

namespace {

using namespace scan;
using namespace parts;

// kNone and kMash name no kind of ingredient; under them ReadIngredient judges a line by its
// content.
enum class Section { kNone, kFermentables, kHops, kYeasts, kMiscs, kMash };

struct HeadingName {
  std::string_view text;
  Section section;
};

// Compared with the whole text before the colon, so the order of the entries does not matter here,
// unlike in kSettings.
const HeadingName kHeadings[] = {
    {"fermentables", Section::kFermentables},
    {"fermentable", Section::kFermentables},
    {"grain bill", Section::kFermentables},
    {"grains", Section::kFermentables},
    {"grain", Section::kFermentables},
    {"grist", Section::kFermentables},
    {"malts", Section::kFermentables},
    {"malt", Section::kFermentables},
    {"malt bill", Section::kFermentables},
    {"hops", Section::kHops},
    {"hop", Section::kHops},
    {"hop schedule", Section::kHops},
    {"hop additions", Section::kHops},
    {"hopping", Section::kHops},
    {"yeast", Section::kYeasts},
    {"yeasts", Section::kYeasts},
    {"miscs", Section::kMiscs},
    {"misc", Section::kMiscs},
    {"miscellaneous", Section::kMiscs},
    {"other", Section::kMiscs},
    {"others", Section::kMiscs},
    {"other ingredients", Section::kMiscs},
    {"extras", Section::kMiscs},
    {"mash", Section::kMash},
    {"mash steps", Section::kMash},
    {"mash schedule", Section::kMash},
    {"mash profile", Section::kMash},
    {"mashing", Section::kMash},
};

// An empty result means the name is unknown; it is kept apart from kNone so that Read can tell "no
// heading" from a section.
std::optional<Section> KnownHeading(std::string_view key) {
  std::string trimmed = Trim(key);
  for (const HeadingName& h : kHeadings)
    if (EqualsNoCase(trimmed, h.text)) return h.section;
  return std::nullopt;
}

// A few words, no digits: what a heading looks like.
bool HeadingLike(std::string_view key) {
  // At most 40 bytes and five words, counted by the spaces. "Hop schedule" passes; "Step 2" fails
  // on its digit.
  std::string trimmed = Trim(key);
  if (trimmed.empty() || trimmed.size() > 40) return false;
  int words = 1;
  for (char c : trimmed) {
    if (IsDigit(c) || c == ':' || c == ',') return false;
    if (c == ' ') ++words;
  }
  return words <= 5;
}

struct SettingName {
  std::string_view text;
  Setting setting;
};

// The first name that fits wins, so a longer name stands before the shorter one it starts with.
// With "boil" ahead of "boil size", the line "Boil size: 25 L" would stop at "boil", find no
// number behind it and be no setting.
const SettingName kSettings[] = {
    {"batch size", Setting::kBatch},
    {"batch volume", Setting::kBatch},
    {"batch", Setting::kBatch},
    {"boil size", Setting::kBoilSize},
    {"boil volume", Setting::kBoilSize},
    {"pre-boil volume", Setting::kBoilSize},
    {"boil time", Setting::kBoilTime},
    {"boil", Setting::kBoilTime},
    {"brewhouse efficiency", Setting::kEfficiency},
    {"efficiency", Setting::kEfficiency},
    {"ageing", Setting::kAge},
    {"aging", Setting::kAge},
    {"age", Setting::kAge},
    {"brewer", Setting::kBrewer},
    {"taste notes", Setting::kTasteNotes},
};

// One full stop is let through, so "5 gal." counts as finished while "5 gal of water" does not.
bool RestIsEmpty(std::string_view line, size_t pos) {
  pos = SkipBlanks(line, pos);
  if (pos < line.size() && line[pos] == '.') pos = SkipBlanks(line, pos + 1);
  return pos >= line.size();
}

class Reader {
 public:
  Reader(RecipeText& out, char decimalMark) : out_(out), mark_(decimalMark) {}

  // Returns what became of one line and adds any item to the result. The order of the attempts
  // matters, since many lines would fit more than one of them.
  TextLine Read(std::string_view line) {
    TextLine result;
    size_t start = SkipBlanks(line, 0);
    // A list mark is dropped only when a blank follows it; a dash joined to the next character
    // stays part of the line.
    if (start < line.size() && (line[start] == '-' || line[start] == '*' ||
                                static_cast<unsigned char>(line[start]) == 0x07 ||
                                static_cast<unsigned char>(line[start]) == 0xF9 ||
                                static_cast<unsigned char>(line[start]) == 0xFA)) {
      if (start + 1 < line.size() && (line[start + 1] == ' ' || line[start + 1] == '\t'))
        start = SkipBlanks(line, start + 1);
    }
    size_t end = line.size();
    while (end > start && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
    // A blank line leaves the section in force, so a gap inside a list of hops does not end it.
    if (start >= end) return result;
    // Only the tail is cut. The front stays, with `start` marking where reading begins, so the
    // positions stored in the amounts still count from the beginning of the caller's line.
    line = line.substr(0, end);
    if (line.back() == ':' && HeadingLike(line.substr(start, end - 1 - start))) {
      // A heading of an unknown name clears the section: after "Notes:" the lines are no longer
      // taken for hops.
      section_ = KnownHeading(line.substr(start, end - 1 - start)).value_or(Section::kNone);
      result.kind = LineKind::kHeading;
      return result;
    }
    // A copy, because a heading with text behind it ("Hops: 1 oz Magnum, 12 %, 60 min") holds for
    // this line alone and leaves section_ as it was.
    Section section = section_;
    size_t colon = line.find(':', start);
    if (colon != std::string_view::npos) {
      if (auto known = KnownHeading(line.substr(start, colon - start))) {
        section = *known;
        start = SkipBlanks(line, colon + 1);
      }
    }
    // Passed over when a heading in front has changed the section for this line, since what
    // follows the colon then belongs to that section.
    if (section == section_ && ReadSetting(line, start, &result)) return result;
    // Under a mash heading a step comes before an amount, so a step that starts with a quantity is
    // not taken for an ingredient.
    if (section == Section::kMash && ReadMashStep(line, start, section, &result)) return result;
    if (auto amount = AmountAt(line, start, mark_)) {
      ReadIngredient(line, *amount, section, &result, nullptr);
      return result;
    }
    // A hop schedule's time first: "60 min - 1 oz Magnum, 12 %".
    Attr lead;
    size_t leadEnd = 0;
    auto leadNumber = NumberAt(line, start, mark_);
    if (leadNumber &&
        ReadAttributeUnit(line, SkipBlanks(line, leadNumber->end), mark_, *leadNumber, &lead,
                          &leadEnd) &&
        lead.kind == AttrKind::kTime) {
      // In "60 min - 1 oz Magnum, 12 %" the number and "min" make the lead, the dash is stepped
      // over and the amount is found at "1 oz". If no amount follows, the line goes on to the
      // attempts below.
      size_t next = SkipBlanks(line, leadEnd);
      if (next < line.size() && (line[next] == '-' || line[next] == ':' || line[next] == ','))
        next = SkipBlanks(line, next + 1);
      if (auto amount = AmountAt(line, next, mark_)) {
        ReadIngredient(line, *amount, section, &result, &lead);
        return result;
      }
    }
    // Outside a mash heading a step is tried after the amounts, so a hop line that names its stand
    // temperature is read as a hop first.
    if (section != Section::kMash && ReadMashStep(line, start, section, &result)) return result;
    // Without an amount in front, a line can be a yeast only under a yeast heading.
    if (section == Section::kYeasts) ReadYeast(line, start, nullptr, &result);
    return result;
  }

  // A first-wort or mash hop is in for the whole boil, which a later line
  // may give.
  void Finish() {
    // Has to run after the last line. The hops are kept by index because the list may move its
    // elements as it grows; with no boil time in the text they get 60 minutes.
    for (size_t i : wholeBoilHops_) out_.hops[i].minutes = out_.boilMinutes.value_or(60);
  }

 private:
  // Clears the amounts and the item too, so an unread line points to no ingredient and offers no
  // amount to scale.
  static void Unread(TextLine* result, std::string why) {
    result->kind = LineKind::kUnread;
    result->why = std::move(why);
    result->amounts.clear();
    result->item = -1;
  }

  // False means "not a setting" and lets Read go on with its other attempts; true means the line
  // is dealt with, which includes being marked unread.
  bool ReadSetting(std::string_view line, size_t start, TextLine* result) {
    const SettingName* found = nullptr;
    for (const SettingName& s : kSettings) {
      if (WordAt(line, start, s.text)) {
        found = &s;
        break;
      }
    }
    if (found == nullptr) return false;
    size_t p = SkipBlanks(line, start + found->text.size());
    bool colon = p < line.size() && line[p] == ':';
    if (colon) p = SkipBlanks(line, p + 1);
    if (found->setting == Setting::kBrewer || found->setting == Setting::kTasteNotes) {
      // Free text needs the colon, or a sentence that happens to start with the same word would be
      // taken. A later line replaces an earlier one here, while the numeric settings keep the
      // first.
      if (!colon || p >= line.size()) return false;
      std::string value = Trim(line.substr(p));
      (found->setting == Setting::kBrewer ? out_.brewer : out_.tasteNotes) = value;
      result->kind = LineKind::kSetting;
      result->setting = found->setting;
      return true;
    }
    auto number = NumberAt(line, p, mark_);
    // Sentences such as "Boil the wort hard" end here and stay open to the other attempts.
    if (!number) return false;
    size_t unitAt = SkipBlanks(line, number->end);
    std::optional<double> value;
    std::vector<AmountSpan> spans;
    const char* missing = "";
    switch (found->setting) {
      case Setting::kBatch:
      case Setting::kBoilSize: {
        missing = found->setting == Setting::kBatch ? "a batch size without L or gal"
                                                    : "a boil size without L or gal";
        auto amount = AmountAt(line, p, mark_);
        // The limit is on the unit and not on the amount: a unit worth less than 0.5 in base
        // units, as a millilitre is, makes no batch or boil size.
        if (amount && amount->unit.kind == UnitKind::kVolume && amount->unit.base >= 0.5 &&
            RestIsEmpty(line, amount->end)) {
          value = amount->Base();
          spans.push_back({amount->begin, amount->end - amount->begin, Scaling::kSize});
        } else if (amount) {
          // There is an amount, but of another kind or with more text behind it, so the line is
          // left to the other attempts.
          return false;
        }
        break;
      }
      case Setting::kBoilTime: {
        missing = "a boil time without min";
        Attr attr;
        size_t end = 0;
        if (ReadAttributeUnit(line, unitAt, mark_, *number, &attr, &end)) {
          // A boil time in days is refused, and so is one with words after it, which is more
          // likely a hop or a note.
          if (attr.kind != AttrKind::kTime || attr.days || !RestIsEmpty(line, end)) return false;
          value = attr.value;
        } else if (colon && RestIsEmpty(line, number->end)) {
          // A bare number counts only after a colon: "Boil: 60" is a boil time, "Boil 60" is not.
          value = number->value;
        }
        break;
      }
      case Setting::kEfficiency:
        missing = "an efficiency without %";
        // "72 %", or a bare "Efficiency: 72".
        if ((unitAt < line.size() && line[unitAt] == '%' && RestIsEmpty(line, unitAt + 1)) ||
            (colon && RestIsEmpty(line, number->end)))
          value = number->value;
        break;
      case Setting::kAge: {
        missing = "an age without days";
        Attr attr;
        size_t end = 0;
        if (ReadAttributeUnit(line, unitAt, mark_, *number, &attr, &end)) {
          if (attr.kind != AttrKind::kTime || !RestIsEmpty(line, end)) return false;
          // Times arrive in minutes, also those written in days, so 14 days come as 20160 and are
          // divided back to 14.
          value = attr.value / kMinutesPerDay;
        } else if (colon && RestIsEmpty(line, number->end)) {
          value = number->value;
        }
        break;
      }
      default:
        return false;
    }
    // Only a line with a colon, a number and nothing more, like "Batch: 20", is reported as
    // lacking its unit. Anything longer is taken for ordinary text.
    if (!value) {
      if (!colon || !RestIsEmpty(line, unitAt)) return false;
      Unread(result, missing);
      return true;
    }
    std::optional<double>* field = nullptr;
    switch (found->setting) {
      case Setting::kBatch:
        field = &out_.batchLitres;
        break;
      case Setting::kBoilSize:
        field = &out_.boilSizeLitres;
        break;
      case Setting::kBoilTime:
        field = &out_.boilMinutes;
        break;
      case Setting::kEfficiency:
        field = &out_.efficiencyPercent;
        break;
      default:
        // Age is the one setting left here: the text settings returned earlier and the others have
        // their own case.
        field = &out_.ageDays;
        break;
    }
    // The first value stays when a setting is repeated; the later line is still marked as a
    // setting.
    if (!field->has_value()) *field = value;
    result->kind = LineKind::kSetting;
    result->setting = found->setting;
    result->amounts = spans;
    return true;
  }

  // Outside a Mash heading only these lines can be a step (see below);
  // telling them apart before the whole line is read keeps long notes cheap.
  static bool MayBeMashStep(std::string_view line, size_t start) {
    // Casts a wide net: a digit at the start, "mash" at the start, or one of four word stems
    // anywhere, even inside a word, as "rest" is in "interest". ReadMashStep makes the real
    // decision.
    if (start < line.size() && IsDigit(line[start])) return true;
    if (WordAt(line, start, "mash") ||
        (line.size() - start >= 4 && EqualsNoCase(line.substr(start, 4), "mash")))
      return true;
    for (size_t i = start; i + 4 <= line.size(); ++i) {
      char c = Lower(line[i]);
      if ((c == 'r' && EqualsNoCase(line.substr(i, 4), "rest")) ||
          (c == 'i' && EqualsNoCase(line.substr(i, 4), "infu")) ||
          (c == 'd' && EqualsNoCase(line.substr(i, 4), "deco")) ||
          (c == 't' && EqualsNoCase(line.substr(i, 4), "temp")))
        return true;
    }
    return false;
  }

  // The line has to give a temperature and look like a step; until both are settled nothing is
  // stored, so a false leaves the result untouched.
  bool ReadMashStep(std::string_view line, size_t start, Section section, TextLine* result) {
    if (section != Section::kMash && !MayBeMashStep(line, start)) return false;
    Item item = ReadItem(line, start, mark_);
    const Attr* temperature = First(item, AttrKind::kTemperature);
    if (temperature == nullptr) return false;
    const Attr* type = FirstWord(item, Word::kStepType);
    // Under the heading a temperature is enough. Elsewhere the line needs a step type, no name at
    // all, or one of the two name patterns below.
    bool looksLikeStep = section == Section::kMash || item.name.empty() || type != nullptr;
    std::string lower;
    for (char c : item.name) lower += Lower(c);
    if (lower.compare(0, 4, "mash") == 0) looksLikeStep = true;
    size_t words = static_cast<size_t>(std::count(lower.begin(), lower.end(), ' ')) + 1;
    // The limit of two words lets "protein rest" through and keeps out "let the beer rest", which
    // counts four.
    if (words <= 2 && lower.size() >= 4 && lower.compare(lower.size() - 4, 4, "rest") == 0)
      looksLikeStep = true;
    if (!looksLikeStep) return false;
    MashStep step;
    step.name = item.name;
    step.type = type ? std::string(type->keyword->stored) : "";
    step.tempC = temperature->value;
    if (const Attr* time = First(item, AttrKind::kTime)) step.minutes = time->value;
    result->kind = LineKind::kMashStep;
    result->item = static_cast<int>(out_.mashSteps.size());
    out_.mashSteps.push_back(step);
    return true;
  }

  static bool Any(const Item& item, std::initializer_list<Word> words) {
    for (Word w : words)
      if (FirstWord(item, w)) return true;
    return false;
  }

  void ReadIngredient(std::string_view line, const Amount& amount, Section section,
                      TextLine* result, const Attr* leadingTime) {
    Item item = ReadItem(line, amount.end, mark_);
    // Added behind the line's own attributes, so that a time given further on in the line stands
    // ahead of it.
    if (leadingTime) item.attrs.push_back(*leadingTime);
    Section kind = section;
    // A heading settles the kind; only without one, or under a mash heading, does the content
    // decide.
    if (kind == Section::kNone || kind == Section::kMash) kind = KindByContent(item, amount);
    // Yeasts are let through without a name because ReadYeast has its own rule for them. A
    // nameless line of no known kind is not reported, as it may be plain text.
    if (item.name.empty() && kind != Section::kYeasts) {
      if (kind == Section::kNone) return;
      Unread(result, "an amount and a unit, no name");
      return;
    }
    AmountSpan span{amount.begin, amount.end - amount.begin, Scaling::kSize};
    switch (kind) {
      case Section::kFermentables:
        ReadFermentable(item, amount, span, result);
        break;
      case Section::kHops:
        ReadHop(item, amount, span, result);
        break;
      case Section::kYeasts:
        // Gets the line instead of the item: ReadYeast also serves lines without an amount and so
        // does its own reading.
        ReadYeast(line, amount.end, &amount, result);
        break;
      case Section::kMiscs:
        ReadMisc(item, amount, span, result);
        break;
      default:
        break;
    }
  }

  // A packet of yeast outside a heading: its name says so ("1 pkg Safale
  // US-05"); what feeds the yeast does not make a yeast.
  static bool NamesAYeast(const std::string& name) {
    std::string lower;
    for (char c : name) lower += Lower(c);
    // Asked before the clues, since "yeast nutrient" also contains "yeast".
    for (std::string_view food : {"nutrient", "energizer", "hulls"})
      if (lower.find(food) != std::string::npos) return false;
    for (std::string_view clue :
         {"yeast", "safale", "saflager", "safbrew", "wlp", "us-05", "s-04", "w-34", "fermentis",
          "lallemand", "lalbrew", "white labs", "nottingham", "windsor", "kveik", "mangrove"})
      if (lower.find(clue) != std::string::npos) return true;
    return false;
  }

  static bool KitchenMeasure(const Unit& unit) {
    return unit.name == "tsp" || unit.name == "tbsp" || unit.name == "cup";
  }

  // Goes from the surest sign to the weakest: alpha and hop words, colour and yield, yeast and
  // misc words, and only then the unit and the name. A test moved up would claim lines that a
  // surer sign further down should decide.
  static Section KindByContent(const Item& item, const Amount& amount) {
    bool time = First(item, AttrKind::kTime) != nullptr;
    bool bare = false;
    for (const Attr& a : item.attrs) {
      if (a.kind == AttrKind::kPercent && a.qualifier == Qualifier::kAlpha) return Section::kHops;
      // A percentage without a qualifier proves nothing yet; it is remembered and weighed at the
      // end, together with the time.
      if (a.kind == AttrKind::kPercent && a.qualifier == Qualifier::kNone) bare = true;
    }
    if (Any(item, {Word::kFirstWort, Word::kWhirlpool, Word::kDryHop, Word::kFlameOut, Word::kAroma,
                   Word::kHopForm}))
      return Section::kHops;
    for (const Attr& a : item.attrs)
      if (a.kind == AttrKind::kColour || a.kind == AttrKind::kPpg ||
          (a.kind == AttrKind::kPercent && a.qualifier == Qualifier::kYield))
        return Section::kFermentables;
    if (Any(item, {Word::kFermentableType})) return Section::kFermentables;
    // The bare percentage has to be ruled out because FirstPercent can also return one without a
    // qualifier.
    if (FirstPercent(item, Qualifier::kAttenuation) && !bare) return Section::kYeasts;
    if (Any(item, {Word::kYeastType, Word::kYeastForm})) return Section::kYeasts;
    if (Any(item, {Word::kMiscUse, Word::kMiscType})) return Section::kMiscs;
    // A volume is left out so that a yeast starter in millilitres is not taken for a packet.
    if (amount.unit.kind != UnitKind::kVolume && NamesAYeast(item.name)) return Section::kYeasts;
    // "1 oz Magnum, 12 %, 60 min" has a time, so the percentage is read as a hop's; without a time
    // the line is taken for a fermentable.
    if (bare) return time ? Section::kHops : Section::kFermentables;
    if (amount.unit.kind == UnitKind::kVolume && !KitchenMeasure(amount.unit)) {
      // Millilitres, litres and gallons outside a heading are water, a
      // starter or the batch ("5 gallons of water", "1600 ml starter"),
      // not a misc, unless the line says a misc's time or use.
      return First(item, AttrKind::kTime) || Any(item, {Word::kBoil, Word::kMash}) ? Section::kMiscs
                                                                                   : Section::kNone;
    }
    // What gets here is a mass, a count or a kitchen measure, and the last two go to the miscs: "1
    // tsp" of something is neither grain nor hops.
    if (amount.unit.kind != UnitKind::kMass) return Section::kMiscs;
    if (FindTypicalMalt(item.name)) return Section::kFermentables;
    // With nothing else to go by, the unit decides: kilograms and pounds suggest grain, while
    // grams and ounces fall through to the miscs.
    if (amount.unit.name == "kg" || amount.unit.name == "lb") return Section::kFermentables;
    return Section::kMiscs;
  }

  // What the line states comes before the typical values, and each value filled in is flagged as
  // assumed. Nothing is stored until the line has passed its checks.
  void ReadFermentable(const Item& item, const Amount& amount, AmountSpan span, TextLine* result) {
    if (amount.unit.kind != UnitKind::kMass) {
      Unread(result, "a fermentable by volume or count, not by weight");
      return;
    }
    Fermentable f;
    f.name = item.onlyColourInName ? item.firstPart : item.name;
    f.kg = amount.Base();
    // A colour given as a part of its own ("60L, 118.2 SRM") tells more than
    // one inside the name: the last one is taken.
    const Attr* colour = nullptr;
    for (const Attr& a : item.attrs)
      if (a.kind == AttrKind::kColour) colour = &a;
    const Attr* ppg = First(item, AttrKind::kPpg);
    const Attr* yield = FirstPercent(item, Qualifier::kYield);
    const Attr* type = FirstWord(item, Word::kFermentableType);
    // A percentage without a qualifier can be a yield, but not when it is above 100.
    if (yield && yield->qualifier == Qualifier::kNone && yield->value > 100) yield = nullptr;
    auto typical = FindTypicalMalt(f.name);
    if (colour) f.colorSrm = colour->value;
    // 46 ppg stand for 100 %, so 37 ppg become about 80.4 %. A stated percentage overrides this on
    // the next line.
    if (ppg) f.yieldPercent = ppg->value / 0.46;
    if (yield) f.yieldPercent = yield->value;
    if (type) {
      std::string_view stored = type->keyword->stored;
      for (FermentableType t :
           {FermentableType::kGrain, FermentableType::kSugar, FermentableType::kExtract,
            FermentableType::kDryExtract, FermentableType::kAdjunct})
        if (stored == FermentableTypeName(t)) f.type = t;
    } else if (typical) {
      f.type = typical->type;
      f.typeAssumed = true;
      f.assumedFrom = typical->entry;
    } else {
      f.typeAssumed = true;
    }
    if (!colour) {
      if (typical) {
        f.colorSrm = typical->colorLovibond;
        f.assumedFrom = typical->entry;
      } else if (!(yield || ppg || type)) {
        // With no colour, yield, ppg or type and an unknown name there is nothing to judge the
        // line by, so it is reported and no figures are made up.
        Unread(result, "a fermentable without a colour, and none typical for its name");
        return;
      }
      // A line with its yield or type and no colour is the import's form of
      // a colourless fermentable.
      f.colorAssumed = true;
    }
    if (!yield && !ppg) {
      f.yieldAssumed = true;
      // The typical yield is used only when the stated type agrees. Honey marked as an adjunct
      // gets the 75 of its type and not the 76 listed for honey, which is a sugar.
      if (typical && (!type || typical->type == f.type)) {
        f.yieldPercent = typical->yieldPercent;
        f.assumedFrom = typical->entry;
      } else {
        f.yieldPercent = TypicalYield(f.type);
        // Keeps the malt's own entry when the colour has already come from it.
        if (f.assumedFrom.empty()) f.assumedFrom = FermentableTypeName(f.type);
      }
    }
    // Decides two things: WorkOutFigures applies the brewhouse efficiency to mashed items alone,
    // and their amounts scale as grain.
    f.mashed = f.type == FermentableType::kGrain || f.type == FermentableType::kAdjunct;
    span.scaling = f.mashed ? Scaling::kGrain : Scaling::kSize;
    result->kind = LineKind::kFermentable;
    // Taken before the item is added, so the size is the index it will have.
    result->item = static_cast<int>(out_.fermentables.size());
    result->amounts = {span};
    out_.fermentables.push_back(std::move(f));
  }

  static double TypicalYield(FermentableType type) {
    switch (type) {
      case FermentableType::kSugar:
        return 100;
      case FermentableType::kExtract:
        return 78.3;
      case FermentableType::kDryExtract:
        return 95.7;
      case FermentableType::kAdjunct:
        return 75;
      case FermentableType::kGrain:
        break;
    }
    // Grain, and any value outside the listed types.
    return 78;
  }

  // Weight and alpha are required, as the bitterness formulas need both; a time is required only
  // where no other sign tells when the hop goes in.
  void ReadHop(const Item& item, const Amount& amount, AmountSpan span, TextLine* result) {
    if (amount.unit.kind != UnitKind::kMass) {
      Unread(result, "a hop by volume or count, not by weight");
      return;
    }
    const Attr* alpha = FirstPercent(item, Qualifier::kAlpha);
    if (alpha == nullptr) {
      Unread(result, "a hop without alpha");
      return;
    }
    Hop hop;
    hop.name = item.name;
    // The base unit of mass is the kilogram, hence the factor.
    hop.grams = amount.Base() * 1000;
    hop.alphaPercent = alpha->value;
    const Attr* time = First(item, AttrKind::kTime);
    bool flameOut = FirstWord(item, Word::kFlameOut) != nullptr;
    std::optional<HopUse> use;
    for (const Attr& a : item.attrs) {
      // The first word that names a use wins and the later ones are skipped.
      if (a.kind != AttrKind::kKeyword || use) continue;
      switch (a.keyword->word) {
        case Word::kBoil:
          use = HopUse::kBoil;
          break;
        case Word::kFirstWort:
          use = HopUse::kFirstWort;
          break;
        case Word::kAroma:
          use = HopUse::kAroma;
          break;
        case Word::kWhirlpool:
          use = HopUse::kWhirlpool;
          break;
        case Word::kDryHop:
          use = HopUse::kDryHop;
          break;
        case Word::kMash:
          use = HopUse::kMash;
          break;
        default:
          break;
      }
    }
    // With no use named, a time in days can only mean a dry hop; one in minutes leaves the boil as
    // the default.
    if (!use && time && time->days) use = HopUse::kDryHop;
    hop.use = use.value_or(HopUse::kBoil);
    if (time) {
      hop.minutes = time->value;
    } else if (hop.use == HopUse::kFirstWort || hop.use == HopUse::kMash) {
      // This is the index the hop gets when it is added below. No return may come between here and
      // there, or Finish would set the minutes of another hop or reach past the end.
      wholeBoilHops_.push_back(out_.hops.size());
    } else if (hop.use == HopUse::kBoil && !flameOut) {
      // Aroma, whirlpool and dry hops, and those marked flame-out, pass without a time and keep
      // the default minutes.
      Unread(result, "a hop without a time");
      return;
    }
    // The time is held in minutes for every use, so five days are stored as 7200 and give 5 here.
    if (hop.use == HopUse::kDryHop) hop.dryHopDays = hop.minutes / kMinutesPerDay;
    if (const Attr* t = First(item, AttrKind::kTemperature)) hop.standTempC = t->value;
    if (const Attr* form = FirstWord(item, Word::kHopForm)) hop.form = form->keyword->stored;
    result->kind = LineKind::kHop;
    result->item = static_cast<int>(out_.hops.size());
    result->amounts = {span};
    out_.hops.push_back(std::move(hop));
  }

  void ReadMisc(const Item& item, const Amount& amount, AmountSpan span, TextLine* result) {
    Misc misc;
    misc.name = item.name;
    // Base() is in base units; dividing by the unit's worth brings back the number in the line's
    // own unit, which is stored beside it.
    misc.amount = amount.Base() / amount.unit.base;
    misc.unit = std::string(amount.unit.name);
    if (const Attr* time = First(item, AttrKind::kTime)) misc.minutes = time->value;
    for (const Attr& a : item.attrs) {
      if (a.kind != AttrKind::kKeyword) continue;
      Word w = a.keyword->word;
      // The first use and the first type stay; later words do not replace them.
      if (misc.use.empty() && (w == Word::kBoil || w == Word::kMash || w == Word::kMiscUse))
        misc.use = a.keyword->stored;
      if (misc.type.empty() && w == Word::kMiscType) misc.type = a.keyword->stored;
    }
    result->kind = LineKind::kMisc;
    result->item = static_cast<int>(out_.miscs.size());
    result->amounts = {span};
    out_.miscs.push_back(std::move(misc));
  }

  // `amount` is null for a line that starts with the name. Such lines are judged more strictly and
  // are dropped without a report when they do not look like a yeast.
  void ReadYeast(std::string_view line, size_t start, const Amount* amount, TextLine* result) {
    Item item = ReadItem(line, start, mark_);
    // A yeast the file gave no name: what is left of the import's line
    // ("Ale, Dry, 75 % attenuation") still says it is one.
    for (const Keyword& k : Keywords()) {
      // A name that is nothing but such a keyword is turned into an attribute. It goes to the
      // front because it stood first in the line and the first type or form found is kept.
      if ((k.word == Word::kYeastType || k.word == Word::kYeastForm) &&
          EqualsNoCase(item.name, k.text)) {
        Attr attr;
        attr.keyword = &k;
        item.attrs.insert(item.attrs.begin(), attr);
        item.name.clear();
        break;
      }
    }
    if (item.name.empty()) {
      bool saysYeast = Any(item, {Word::kYeastType, Word::kYeastForm}) ||
                       FirstPercent(item, Qualifier::kAttenuation) != nullptr;
      if (!saysYeast) {
        // Reported only when an amount was given; without one the line may be any text under the
        // heading.
        if (amount) Unread(result, "an amount and a unit, no name");
        return;
      }
    }
    // Without an amount in front, a line under Yeast: is a yeast unless it
    // is a sentence, a label ("OG: 1.055") or says a time or a temperature
    // ("Pitch at 18 °C").
    if (!amount && (First(item, AttrKind::kTime) || First(item, AttrKind::kTemperature) ||
                    (!item.name.empty() && item.name.back() == '.') ||
                    line.find(':', start) != std::string_view::npos))
      return;
    Yeast yeast;
    yeast.name = item.name;
    size_t open = yeast.name.rfind(" (");
    if (!yeast.name.empty() && yeast.name.back() == ')' && open != std::string::npos) {
      // The 3 covers the blank and the two brackets. "Ale Yeast (Lab, 1056)" has 21 characters
      // with the blank at 9, so 9 characters are taken from 11 on: "Lab, 1056", which is split
      // into laboratory "Lab" and product "1056".
      std::string maker = yeast.name.substr(open + 2, yeast.name.size() - open - 3);
      yeast.name = Trim(yeast.name.substr(0, open));
      if (!yeast.name.empty() && yeast.name.back() == ',')
        yeast.name = Trim(yeast.name.substr(0, yeast.name.size() - 1));
      size_t comma = maker.find(", ");
      if (comma != std::string::npos) {
        yeast.laboratory = Trim(maker.substr(0, comma));
        yeast.product = Trim(maker.substr(comma + 2));
      } else if (std::any_of(maker.begin(), maker.end(), IsDigit)) {
        yeast.product = Trim(maker);
      } else {
        yeast.laboratory = Trim(maker);
      }
    }
    if (amount) {
      // Kept as written, since packets and vials have no unit to convert to.
      yeast.amount = Trim(line.substr(amount->begin, amount->end - amount->begin));
      result->amounts.push_back({amount->begin, amount->end - amount->begin, Scaling::kSize});
    }
    for (const Attr& a : item.attrs) {
      // Some programs call a yeast of no listed type "Other".
      bool other = a.kind == AttrKind::kKeyword && a.keyword->word == Word::kMiscType &&
                   a.keyword->stored == "Other";
      if (a.kind == AttrKind::kKeyword && (a.keyword->word == Word::kYeastType || other) &&
          yeast.type.empty())
        yeast.type = a.keyword->stored;
      if (a.kind == AttrKind::kKeyword && a.keyword->word == Word::kYeastForm && yeast.form.empty())
        yeast.form = a.keyword->stored;
      // attenuationAssumed doubles as the sign that no percentage has been taken yet, so the first
      // one counts. A bare percentage is accepted; alpha and yield are not.
      if (a.kind == AttrKind::kPercent && yeast.attenuationAssumed &&
          a.qualifier != Qualifier::kAlpha && a.qualifier != Qualifier::kYield) {
        yeast.attenuationPercent = a.value;
        yeast.attenuationAssumed = false;
      }
      // An amount further on in the line is used only when none stood in front.
      if (a.kind == AttrKind::kAmount && yeast.amount.empty()) {
        yeast.amount = Trim(line.substr(a.begin, a.end - a.begin));
        result->amounts.push_back({a.begin, a.end - a.begin, Scaling::kSize});
      }
    }
    result->kind = LineKind::kYeast;
    result->item = static_cast<int>(out_.yeasts.size());
    out_.yeasts.push_back(std::move(yeast));
  }

  // The caller's result, filled while the lines are read; it has to outlive the reader.
  RecipeText& out_;
  char mark_;
  // Set by headings that stand alone on their line and kept until the next one.
  Section section_ = Section::kNone;
  // Indexes into out_.hops of the first-wort and mash hops that gave no time; Finish fills them
  // in.
  std::vector<size_t> wholeBoilHops_;
};

}  // namespace

// Unread lines count here and not in LinesRead, so the difference between the two is the number of
// unread lines. A new line kind counts as an ingredient in both until it is excluded.
int RecipeText::IngredientLines() const {
  int count = 0;
  for (const TextLine& line : lines)
    if (line.kind != LineKind::kOther && line.kind != LineKind::kHeading &&
        line.kind != LineKind::kSetting)
      ++count;
  return count;
}

int RecipeText::LinesRead() const {
  int count = 0;
  for (const TextLine& line : lines)
    if (line.kind != LineKind::kOther && line.kind != LineKind::kHeading &&
        line.kind != LineKind::kSetting && line.kind != LineKind::kUnread)
      ++count;
  return count;
}

RecipeText ReadRecipeText(const std::vector<std::string>& lines, char decimalMark) {
  RecipeText read;
  // Any mark other than a comma is treated as a point.
  Reader reader(read, decimalMark == ',' ? ',' : '.');
  read.lines.reserve(lines.size());
  // One entry per input line, blank ones included, so an index into read.lines is also the line's
  // number in the caller's text; WorkOutFigures reports lines by that index.
  for (const std::string& line : lines) read.lines.push_back(reader.Read(line));
  reader.Finish();
  return read;
}

}  // namespace brewing
