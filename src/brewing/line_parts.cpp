/*
 * Splits a recipe line into parts and sorts their text into a name and a list of attributes. In
 * the first part ReadItem looks for the earliest place from which everything to the part's end
 * reads as attributes, and what stands before it is the name; later parts are read whole or not at
 * all. ReadRun does the reading for both, taking numbers through ReadAttributeUnit and words
 * through the keyword table. Attributes point into that static table, and the lookups at the end
 * return the first match in line order.
 */
#include "brewing/line_parts.h"

#include <algorithm>

#include "brewing/units.h"

namespace brewing::parts {
namespace {

using namespace scan;

// Spellings that start with a shorter one come first ("dry hop" before "dry").
constexpr Keyword kKeywords[] = {
    {"first wort hops", Word::kFirstWort, "", true},
    {"first wort hop", Word::kFirstWort, "", true},
    {"first wort", Word::kFirstWort, "", true},
    {"first-wort", Word::kFirstWort, "", true},
    {"fwh", Word::kFirstWort, "", true},
    {"whirlpool", Word::kWhirlpool, "", true},
    {"hop stand", Word::kWhirlpool, "", true},
    {"hop-stand", Word::kWhirlpool, "", true},
    {"hopstand", Word::kWhirlpool, "", true},
    {"dry hopped", Word::kDryHop, "", true},
    {"dry hopping", Word::kDryHop, "", true},
    {"dry hop", Word::kDryHop, "", true},
    {"dry-hop", Word::kDryHop, "", true},
    {"dryhop", Word::kDryHop, "", true},
    {"flame out", Word::kFlameOut, "", true},
    {"flame-out", Word::kFlameOut, "", true},
    {"flameout", Word::kFlameOut, "", true},
    {"knock out", Word::kFlameOut, "", true},
    {"knockout", Word::kFlameOut, "", true},
    {"aroma", Word::kAroma, "", false},
    {"boil", Word::kBoil, "Boil", true},
    {"mash", Word::kMash, "Mash", false},
    {"pellets", Word::kHopForm, "Pellet", true},
    {"pellet", Word::kHopForm, "Pellet", true},
    {"plugs", Word::kHopForm, "Plug", true},
    {"plug", Word::kHopForm, "Plug", true},
    {"whole leaf", Word::kHopForm, "Leaf", true},
    {"leaf", Word::kHopForm, "Leaf", true},
    {"dry extract", Word::kFermentableType, "Dry Extract", false},
    {"grain", Word::kFermentableType, "Grain", false},
    {"sugar", Word::kFermentableType, "Sugar", false},
    {"extract", Word::kFermentableType, "Extract", false},
    {"adjunct", Word::kFermentableType, "Adjunct", false},
    {"ale", Word::kYeastType, "Ale", false},
    {"lager", Word::kYeastType, "Lager", false},
    {"wheat", Word::kYeastType, "Wheat", false},
    {"wine", Word::kYeastType, "Wine", false},
    {"champagne", Word::kYeastType, "Champagne", false},
    {"dry", Word::kYeastForm, "Dry", false},
    {"liquid", Word::kYeastForm, "Liquid", false},
    {"slant", Word::kYeastForm, "Slant", false},
    {"culture", Word::kYeastForm, "Culture", false},
    {"primary", Word::kMiscUse, "Primary", false},
    {"secondary", Word::kMiscUse, "Secondary", false},
    {"bottling", Word::kMiscUse, "Bottling", false},
    {"fining", Word::kMiscType, "Fining", false},
    {"spice", Word::kMiscType, "Spice", false},
    {"herb", Word::kMiscType, "Herb", false},
    {"flavour", Word::kMiscType, "Flavor", false},
    {"flavor", Word::kMiscType, "Flavor", false},
    {"water agent", Word::kMiscType, "Water Agent", false},
    {"other", Word::kMiscType, "Other", false},
    {"infusion", Word::kStepType, "Infusion", false},
    {"temperature", Word::kStepType, "Temperature", false},
    {"decoction", Word::kStepType, "Decoction", false},
};

// A spelling of a time unit and the minutes in one of it.
struct UnitWord {
  std::string_view text;
  double factor;
};

const UnitWord kTimeUnits[] = {
    {"minutes", 1},
    {"minute", 1},
    {"mins", 1},
    {"min", 1},
    {"hours", 60},
    {"hour", 60},
    {"hrs", 60},
    {"hr", 60},
    {"days", kMinutesPerDay},
    {"day", kMinutesPerDay},
    {"weeks", 7 * kMinutesPerDay},
    {"week", 7 * kMinutesPerDay},
};

// WordFrom takes the first spelling that matches, so longer ones stand first: with "alpha" ahead
// of "alpha acids", the word "acids" would be left over and fail the run.
const std::string_view kAlphaWords[] = {"alpha acids", "alpha acid", "alpha", "a.a.", "aa"};
const std::string_view kYieldWords[] = {"yield", "potential"};
const std::string_view kAttenuationWords[] = {"apparent attenuation", "attenuation", "atten."};

// Returns the length of the matched spelling, which callers use both as the test and as the
// distance to move on; 0 means no match.
size_t WordFrom(std::string_view text, size_t pos, const std::string_view* words, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (WordAt(text, pos, words[i])) return words[i].size();
  return 0;
}

}  // namespace

std::span<const Keyword> Keywords() {
  return kKeywords;
}

// Units are tried in a fixed order and the first match wins. On false neither *attr nor *end has
// been written, and ReadRun relies on this: it goes on to fill the same Attr as an amount or a
// bare time.
bool ReadAttributeUnit(std::string_view text, size_t pos, char decimalMark, const Number& number,
                       Attr* attr, size_t* end) {
  (void)decimalMark;
  if (pos < text.size() && text[pos] == '%') {
    attr->kind = AttrKind::kPercent;
    attr->value = number.value;
    // The sign alone makes a percent, so *end is first set just past it and moves further only
    // when a qualifier follows. "5.5 % alpha" becomes 5.5 with kAlpha; "5.5 %" keeps kNone, which
    // FirstPercent accepts for any qualifier.
    size_t after = SkipBlanks(text, pos + 1);
    *end = pos + 1;
    if (size_t n = WordFrom(text, after, kAlphaWords, std::size(kAlphaWords))) {
      attr->qualifier = Qualifier::kAlpha;
      *end = after + n;
    } else if (size_t y = WordFrom(text, after, kYieldWords, std::size(kYieldWords))) {
      attr->qualifier = Qualifier::kYield;
      *end = after + y;
    } else if (size_t a = WordFrom(text, after, kAttenuationWords, std::size(kAttenuationWords))) {
      attr->qualifier = Qualifier::kAttenuation;
      *end = after + a;
    }
    return true;
  }
  // The alpha words also stand in for the percent sign, so "5.5 AA" reads the same as "5.5% AA".
  if (size_t n = WordFrom(text, pos, kAlphaWords, std::size(kAlphaWords))) {
    attr->kind = AttrKind::kPercent;
    attr->qualifier = Qualifier::kAlpha;
    attr->value = number.value;
    *end = pos + n;
    return true;
  }
  if (WordAt(text, pos, "ppg")) {
    attr->kind = AttrKind::kPpg;
    attr->value = number.value;
    *end = pos + 3;
    return true;
  }
  for (const UnitWord& u : kTimeUnits) {
    if (!WordAt(text, pos, u.text)) continue;
    attr->kind = AttrKind::kTime;
    attr->value = number.value * u.factor;
    // Keeps how the time was written, which the minutes alone cannot show: "3 days" and "72 hours"
    // are both 4320, but only the first sets the flag.
    attr->days = u.factor >= kMinutesPerDay;
    *end = pos + u.text.size();
    return true;
  }
  size_t degree = DegreeAt(text, pos);
  // With a degree mark the unit letter is looked for after it and any blanks; without one, right
  // at `pos`. So "60 °L" and "60L" end up in the same test below.
  size_t letter = degree > 0 ? SkipBlanks(text, pos + degree) : pos;
  if (WordAt(text, letter, "f") || WordAt(text, letter, "c")) {
    attr->kind = AttrKind::kTemperature;
    bool fahrenheit = Lower(text[letter]) == 'f';
    attr->value = fahrenheit ? CelsiusFromFahrenheit(number.value) : number.value;
    *end = letter + 1;
    return true;
  }
  // Lovibond figures are stored unchanged beside SRM ones; only EBC is converted. ReadRun asks
  // here before it tries an amount, so a number followed by "l" is a colour, not litres.
  if (WordAt(text, letter, "lovibond") || WordAt(text, letter, "l")) {
    attr->kind = AttrKind::kColour;
    attr->value = number.value;
    *end = letter + (WordAt(text, letter, "lovibond") ? 8 : 1);
    return true;
  }
  if (WordAt(text, letter, "srm")) {
    attr->kind = AttrKind::kColour;
    attr->value = number.value;
    *end = letter + 3;
    return true;
  }
  if (WordAt(text, pos, "ebc")) {
    attr->kind = AttrKind::kColour;
    attr->value = SrmFromEbc(number.value);
    *end = pos + 3;
    return true;
  }
  return false;
}

namespace {

// What a stretch of a line says, as long as every piece of it is an
// attribute; `failAt` is where the first piece that is not one starts.
struct Run {
  // Also holds the pieces read before a failure, so it means something only when `whole` is true.
  std::vector<Attr> attrs;
  // True as well for a stretch of nothing but blanks and punctuation, such as "()"; callers
  // therefore check that `attrs` is not empty too.
  bool whole = false;
  size_t failAt = 0;
};

// Reads pieces from `begin` until `end` or the first one it does not know. `firstPart` makes it
// stricter, since a name may stand there: no amounts, and only keywords marked inFirstPart. "White
// Wheat" thus keeps its second word in the name.
Run ReadRun(std::string_view line, size_t begin, size_t end, char decimalMark, bool firstPart) {
  Run run;
  run.attrs.reserve(4);
  // Cut at the end only, so that no match reaches into the next part while positions still count
  // from the start of the line.
  std::string_view text = line.substr(0, end);
  size_t p = SkipBlanks(text, begin);
  bool afterAt = false;  // "@ 60": a hop's or a misc's minutes
  while (p < end) {
    char c = text[p];
    if (c == '(' || c == ')' || c == '@' || c == '-' || c == '+' || c == '.') {
      // Other punctuation clears the flag again, so a bare number counts as minutes only when it
      // directly follows "@" or "at".
      afterAt = c == '@';
      p = SkipBlanks(text, p + 1);
      continue;
    }
    if (WordAt(text, p, "at") || WordAt(text, p, "for")) {
      // "for" is skipped like "at" but does not let a bare number be a time: "for 60" fails at the
      // 60 where "at 60" is read.
      afterAt = Lower(c) == 'a';
      p = SkipBlanks(text, p + (Lower(c) == 'a' ? 2 : 3));
      continue;
    }
    Attr attr;
    size_t next = 0;
    // A number is tried as a value with a unit, then as an amount, then as bare minutes. In a
    // first part the amount is left out, so "Cascade 2 oz" fails at the 2 and keeps it in the
    // name.
    if (auto number = NumberAt(text, p, decimalMark)) {
      size_t unitAt = SkipBlanks(text, number->end);
      if (ReadAttributeUnit(text, unitAt, decimalMark, *number, &attr, &next)) {
        run.attrs.push_back(attr);
      } else if (std::optional<Amount> amount =
                     firstPart ? std::nullopt : AmountAt(text, p, decimalMark)) {
        attr.kind = AttrKind::kAmount;
        attr.begin = amount->begin;
        attr.end = amount->end;
        next = amount->end;
        run.attrs.push_back(attr);
      } else if (afterAt && number->decimals == 0 && !number->fraction &&
                 (unitAt >= end || text[unitAt] == ')')) {
        // A bare whole number after "at" ending the part is a time in
        // minutes ("1 oz Cascade @ 60"); a temperature always has its unit,
        // and "at 1.04" is a gravity.
        attr.kind = AttrKind::kTime;
        attr.value = number->value;
        next = number->end;
        run.attrs.push_back(attr);
      } else {
        run.failAt = p;
        return run;
      }
      afterAt = false;
      p = SkipBlanks(text, next);
      continue;
    }
    const Keyword* found = nullptr;
    const char first = Lower(c);
    // The first match wins, which is why the table's order matters: "dry hop" has to be met before
    // "dry". Comparing the first letter just skips most entries cheaply.
    for (const Keyword& k : kKeywords) {
      if (k.text[0] == first && (!firstPart || k.inFirstPart) && WordAt(text, p, k.text)) {
        found = &k;
        break;
      }
    }
    if (found == nullptr) {
      run.failAt = p;
      return run;
    }
    attr.kind = AttrKind::kKeyword;
    // Points into the static table, so copies of the attribute stay valid after the run is gone.
    attr.keyword = found;
    run.attrs.push_back(attr);
    afterAt = false;
    p = SkipBlanks(text, p + found->text.size());
  }
  run.whole = true;
  run.failAt = end;
  return run;
}

// The parts of a line after `begin`, split at ", " or "; " outside
// parentheses (a comma between digits is a decimal mark or nothing).
std::vector<std::pair<size_t, size_t>> Parts(std::string_view line, size_t begin) {
  // There is at least one part, possibly empty, so ReadItem may take the front without a check.
  // "Cascade 5,5 %, 60 min" gives "Cascade 5,5 %" and " 60 min": the first comma has no blank
  // after it.
  std::vector<std::pair<size_t, size_t>> parts;
  int depth = 0;
  size_t start = begin;
  for (size_t i = begin; i < line.size(); ++i) {
    char c = line[i];
    if (c == '(') ++depth;
    // A stray ")" must not take the depth below 0, or later separators would no longer be seen as
    // outside parentheses.
    if (c == ')' && depth > 0) --depth;
    bool separator = (c == ',' || c == ';') && depth == 0 &&
                     (i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\t');
    if (separator) {
      parts.emplace_back(start, i);
      start = i + 1;
    }
  }
  parts.emplace_back(start, line.size());
  return parts;
}

// Removes what linked a name to the attributes cut off after it, so "Cascade:" from "Cascade: 60
// min" becomes "Cascade". It repeats until nothing changes, as one link may hide another: "Cascade
// (@" loses both. The word links include their blank, so "Wheat" does not lose its "at".
std::string StripTrailingLinks(std::string name) {
  for (bool changed = true; changed;) {
    changed = false;
    name = Trim(name);
    for (std::string_view tail : {"-", "@", "(", "+", ":", " at", " for"}) {
      if (name.size() >= tail.size() &&
          EqualsNoCase(std::string_view(name).substr(name.size() - tail.size()), tail)) {
        name.resize(name.size() - tail.size());
        changed = true;
      }
    }
  }
  return name;
}

}  // namespace

// For "Cascade 5.5% AA at 60 minutes" the run fails at "Cascade", the search moves to "5.5%", and
// from there all is read: the name is "Cascade", with an alpha percent and a time of 60. If no
// start reaches the end of the part, as in "Cascade 5.5% US", the whole part stays the name.
Item ReadItem(std::string_view line, size_t begin, char decimalMark) {
  Item item;
  auto parts = Parts(line, begin);
  auto [firstBegin, firstEnd] = parts.front();
  item.firstPart = Trim(line.substr(firstBegin, firstEnd - firstBegin));
  size_t nameEnd = firstEnd;
  size_t s = SkipBlanks(line, firstBegin);
  while (s < firstEnd) {
    Run run = ReadRun(line, s, firstEnd, decimalMark, true);
    if (run.whole && !run.attrs.empty()) {
      nameEnd = s;
      item.attrs = std::move(run.attrs);
      // Judged on the first part's attributes alone; a colour or time added by a later part does
      // not change it.
      item.onlyColourInName = std::all_of(item.attrs.begin(), item.attrs.end(), [](const Attr& a) {
        return a.kind == AttrKind::kColour;
      });
      break;
    }
    // A run that read some pieces before it failed fails at the same piece
    // from any of them: go on from there (keeps long lines linear).
    size_t next = run.failAt;
    // Nothing was read from here, so skip to the next blank or "(". Starting at s + 1 guarantees
    // progress, and stopping at "(" lets "Cascade(5.5%)" split without a blank.
    if (next <= s) {
      next = s + 1;
      while (next < firstEnd && line[next] != ' ' && line[next] != '\t' && line[next] != '(')
        ++next;
    }
    s = SkipBlanks(line, next);
  }
  item.name = StripTrailingLinks(std::string(line.substr(firstBegin, nameEnd - firstBegin)));
  // From the first attribute on, unknown text no longer joins the name: "Cascade, US, 60 min" is
  // named "Cascade, US", while "Cascade, 60 min, US" keeps "Cascade" and sets `unread`.
  bool attrsSeen = !item.attrs.empty();
  for (size_t i = 1; i < parts.size(); ++i) {
    auto [b, e] = parts[i];
    std::string part = Trim(line.substr(b, e - b));
    if (part.empty()) continue;
    // Reads the line itself rather than the trimmed copy, so that an amount's begin and end are
    // positions in the line.
    Run run = ReadRun(line, b, e, decimalMark, false);
    if (run.whole && !run.attrs.empty()) {
      item.attrs.insert(item.attrs.end(), run.attrs.begin(), run.attrs.end());
      attrsSeen = true;
    } else if (!attrsSeen) {
      item.name += ", " + part;
      item.firstPart += ", " + part;
    } else {
      item.unread = true;
    }
  }
  return item;
}

// The pointer leads into the item's own vector: it is good only while the item lives and its
// attributes are not added to or removed.
const Attr* First(const Item& item, AttrKind kind) {
  for (const Attr& a : item.attrs)
    if (a.kind == kind) return &a;
  return nullptr;
}

const Attr* FirstWord(const Item& item, Word word) {
  for (const Attr& a : item.attrs)
    if (a.kind == AttrKind::kKeyword && a.keyword->word == word) return &a;
  return nullptr;
}

// A percent without a qualifier counts as the one asked for, and line order decides between them:
// for "5 %, 6 % alpha" a request for kAlpha returns the 5.
const Attr* FirstPercent(const Item& item, Qualifier qualifier) {
  for (const Attr& a : item.attrs)
    if (a.kind == AttrKind::kPercent &&
        (a.qualifier == qualifier || a.qualifier == Qualifier::kNone))
      return &a;
  return nullptr;
}

}  // namespace brewing::parts
