/*
 * Matches a free-form ingredient name to typical figures by cutting it into lower-case words and
 * putting those words through one long chain of tests. The first test that fits returns, so the
 * order of the tests decides which entry wins, and a new test has to be placed by how particular
 * it is. Words are compared whole, apart from a prefix test for the crystal family. Nothing is
 * kept between calls, and a name that passes no test gives an empty result.
 */
#include "brewing/malts.h"

#include <vector>

#include "base/number.h"
#include "brewing/text_scan.h"

namespace brewing {
namespace {

// The PC character set's umlauts and sharp s spelled out, as German
// brewers write them without the letters ("Muenchner"): CP 437 bytes.
const char* SpelledOut(unsigned char c) {
  // Both codes of a pair give the same lower-case letters, so the spelling can join a word without
  // being lowered first.
  switch (c) {
    case 0x81:  // u umlaut
    case 0x9A:
      return "ue";
    case 0x84:  // a umlaut
    case 0x8E:
      return "ae";
    case 0x94:  // o umlaut
    case 0x99:
      return "oe";
    case 0xE1:  // sharp s
      return "ss";
    default:
      return nullptr;
  }
}

// The name's words in lower case: letters and digits, everything else a gap
// ("2-row" is "2" and "row", "60L" is "60l").
std::vector<std::string> Words(std::string_view name) {
  std::vector<std::string> words;
  std::string word;
  for (char c : name) {
    // The spelling is added to the word being built and does not end it, so an umlaut in the
    // middle of a name leaves one word: "muenchner", not three pieces.
    if (const char* spelled = SpelledOut(static_cast<unsigned char>(c))) {
      word += spelled;
    } else if (scan::IsLetter(c) || scan::IsDigit(c)) {
      word += scan::Lower(c);
    } else if (!word.empty()) {
      // Empty words are kept out, however many gaps follow each other; the join below reads the
      // first character of a word without checking its length.
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  // "C-40" is one word, as "C40" is.
  for (size_t i = 0; i + 1 < words.size(); ++i) {
    // "C-40" has come out as "c" and "40" and becomes "c40", while "special b" stays two words
    // because "b" is not "c".
    if (words[i] == "c" && scan::IsDigit(words[i + 1][0])) {
      words[i] += words[i + 1];
      words.erase(words.begin() + static_cast<long>(i) + 1);
    }
  }
  return words;
}

bool Has(const std::vector<std::string>& words, std::string_view word) {
  for (const std::string& w : words)
    if (w == word) return true;
  return false;
}

bool HasAny(const std::vector<std::string>& words, std::initializer_list<std::string_view> any) {
  for (std::string_view word : any)
    if (Has(words, word)) return true;
  return false;
}

// The word has to be longer than the prefix: "caramunich" has the prefix "cara", the word "cara"
// alone does not.
bool HasPrefix(const std::vector<std::string>& words, std::string_view prefix) {
  for (const std::string& w : words)
    if (w.size() > prefix.size() && w.compare(0, prefix.size(), prefix) == 0) return true;
  return false;
}

// "60", "60l", "c60": the colour a crystal malt's
// name gives; 0 when none.
double CrystalColour(const std::vector<std::string>& words) {
  for (const std::string& w : words) {
    // The "c" is skipped only when a digit follows it, so "c60" is read from its second character
    // and "crystal" from its first, where it fails for want of digits.
    size_t start = w.size() > 1 && w[0] == 'c' && scan::IsDigit(w[1]) ? 1 : 0;
    size_t end = start;
    while (end < w.size() && scan::IsDigit(w[end])) ++end;
    // One to three digits count, with nothing or a single "l" after them. "60l" gives 60; "2row"
    // fails on its rest "row" and "1000" on its length, and the search goes on with the next word.
    if (end == start || end - start > 3) continue;
    std::string_view rest = std::string_view(w).substr(end);
    if (!rest.empty() && rest != "l") continue;
    double value = 0;
    // A value of 0 is refused because 0 is the answer for "no colour".
    if (base::ParseNumber(w.substr(start, end - start), '.', &value) && value > 0 && value <= 600)
      return value;
  }
  return 0;
}

TypicalMalt Entry(std::string entry, double lovibond, double yield, FermentableType type) {
  return TypicalMalt{std::move(entry), lovibond, yield, type};
}

}  // namespace

std::optional<TypicalMalt> FindTypicalMalt(std::string_view name) {
  using T = FermentableType;
  const std::vector<std::string> w = Words(name);
  // Needed in two places: it keeps flaked corn out of the corn sugar test and selects the adjuncts
  // further down.
  bool flaked = HasAny(w, {"flaked", "flakes", "rolled"});
  bool extract = HasAny(w, {"extract", "dme", "lme", "spraymalt"});
  // Sugars and extracts first: "malt extract" is no grain, "honey malt" no honey.
  if (extract) {
    bool dry = HasAny(w, {"dry", "dried", "spray", "dme", "spraymalt", "powder"});
    // The darkest word is asked first, so "extra dark" is 17.5 and not 2.5; an extract with none
    // of these words gets 4.
    double colour = Has(w, "dark") ? 17.5 : Has(w, "amber") ? 10 : (Has(w, "extra") ? 2.5 : 4);
    if (dry) return Entry("Dry malt extract", colour, 95.7, T::kDryExtract);
    return Entry("Liquid malt extract", colour, 78.3, T::kExtract);
  }
  if (Has(w, "syrup") && Has(w, "malt")) return Entry("Liquid malt extract", 4, 78.3, T::kExtract);
  if (HasAny(w, {"honey", "honig"})) {
    if (Has(w, "malt")) return Entry("Honey malt", 25, 80, T::kGrain);
    return Entry("Honey", 1, 76, T::kSugar);
  }
  // "Corn" and "priming" need the word "sugar" beside them, while "dextrose" and "glucose" are
  // enough by themselves.
  if (HasAny(w, {"corn", "dextrose", "glucose", "priming"}) && !flaked &&
      (Has(w, "sugar") || HasAny(w, {"dextrose", "glucose"})))
    return Entry("Corn sugar", 0, 91.3, T::kSugar);
  if (HasAny(w, {"candi", "candy"}))
    return Entry("Candi sugar", Has(w, "dark") ? 80 : 1, 78, T::kSugar);
  // Has to stand before the table sugar test, which would take any name with "sugar" in it.
  if (Has(w, "brown") && Has(w, "sugar")) return Entry("Brown sugar", 15, 100, T::kSugar);
  if (HasAny(w, {"sugar", "sucrose", "zucker", "kandiszucker"}))
    return Entry("Table sugar", 0, 100, T::kSugar);
  // Grains from the most particular to the base malts.
  if (HasAny(w, {"carapils", "carafoam", "dextrin", "dextrine"}))
    return Entry("Dextrine malt", 1.5, 72, T::kGrain);
  if (Has(w, "special") && Has(w, "b")) return Entry("Special B", 180, 65, T::kGrain);
  // A bare number also gets in here, so the block checks again and may fall through: "2-row" gives
  // the colour 2, is neither named nor in the short form, and goes on to the pale malt test.
  if (HasAny(w, {"crystal", "caramel"}) || HasPrefix(w, "cara") || HasPrefix(w, "karamell") ||
      CrystalColour(w) > 0) {
    bool named =
        HasAny(w, {"crystal", "caramel"}) || HasPrefix(w, "cara") || HasPrefix(w, "karamell");
    double colour = CrystalColour(w);
    // "c60" alone names a crystal malt; a number alone does not.
    bool shortForm = false;
    for (const std::string& word : w)
      if (word.size() > 1 && word[0] == 'c' && scan::IsDigit(word[1])) shortForm = true;
    if (named || shortForm) {
      if (colour == 0) colour = 40;
      return Entry("Crystal " + base::GeneralNumber(colour, 6, '.'), colour, 74, T::kGrain);
    }
  }
  if (HasAny(w, {"chocolate", "schokomalz", "schokoladenmalz"}))
    return Entry("Chocolate malt", 350, 60, T::kGrain);
  if (HasAny(w, {"roestmalz", "roestgerste"})) return Entry("Roasted barley", 300, 55, T::kGrain);
  // The second half takes "roast" only when it is the whole name, since beside other words it may
  // describe another grain.
  if ((HasAny(w, {"roasted", "roast"}) && Has(w, "barley")) ||
      w == std::vector<std::string>{"roast"})
    return Entry("Roasted barley", 300, 55, T::kGrain);
  if (Has(w, "black")) return Entry("Black malt", 500, 55, T::kGrain);
  if (flaked && HasAny(w, {"oats", "oat", "oatmeal"}))
    return Entry("Flaked oats", 1, 72, T::kAdjunct);
  if (flaked && Has(w, "barley")) return Entry("Flaked barley", 1.5, 70, T::kAdjunct);
  if (flaked && Has(w, "wheat")) return Entry("Flaked wheat", 2, 77, T::kAdjunct);
  if (flaked && HasAny(w, {"corn", "maize"})) return Entry("Flaked corn", 1, 80, T::kAdjunct);
  // Oats count as flaked without the word being there, but a lone "oat" does not: it is accepted
  // only by the flaked test above.
  if (HasAny(w, {"oats", "oatmeal", "haferflocken", "hafer"}))
    return Entry("Flaked oats", 1, 72, T::kAdjunct);
  if (HasAny(w, {"biscuit", "victory"})) return Entry("Biscuit malt", 25, 75, T::kGrain);
  if (HasAny(w, {"munich", "muenchner", "munchner", "muenchener"}))
    return Entry("Munich malt", 9, 80, T::kGrain);
  if (HasAny(w, {"vienna", "wiener"})) return Entry("Vienna malt", 3.5, 78, T::kGrain);
  if (HasAny(w, {"rye", "roggen", "roggenmalz"})) return Entry("Rye malt", 3.5, 77, T::kGrain);
  if (HasAny(w, {"wheat", "weizen", "weizenmalz"})) return Entry("Wheat malt", 2, 84, T::kGrain);
  if (HasAny(w, {"pilsner", "pilsener", "pils", "pilsen", "lager", "pilsnermalz"}))
    return Entry("Pilsner malt", 1.7, 81, T::kGrain);
  // "2-row" arrives as the words "2" and "row", "2row" as a single word, so both forms are tested.
  bool twoRow = (Has(w, "row") && HasAny(w, {"2", "two"})) || HasAny(w, {"2row", "tworow"});
  // Comes last because "pale" describes other malts too: "pale wheat" has already returned as
  // wheat malt.
  if (twoRow || Has(w, "pale") || (Has(w, "maris") && Has(w, "otter")) ||
      (Has(w, "golden") && Has(w, "promise")) || (Has(w, "base") && Has(w, "malt")))
    return Entry("Pale malt", 2, 80, T::kGrain);
  return std::nullopt;
}

}  // namespace brewing
