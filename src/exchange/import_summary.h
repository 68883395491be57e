#pragma once
// The sentence that ends an import, said once for both kinds of file: how
// many recipes were added and which were passed over as already in the
// book. The two commands have always punctuated it their own way, and the
// brewer knows each by it:
//   kNamesAfterColon  "2 recipes added; 1 skipped as already in the book: Bock."
//   kNamesInBrackets  "2 recipes added, 1 skipped as already in the book (Bock)."
// At most kNamesTold names are listed, then "and N more".

#include <cstddef>
#include <string>
#include <vector>

#include "exchange/recipe_model.h"

namespace exchange {

inline constexpr size_t kNamesTold = 3;

enum class SkippedNames { kAfterColon, kInBrackets };

std::string AddedAndSkippedText(size_t added, const std::vector<std::string>& skipped,
                                SkippedNames form);

// "A, B, C and 2 more": the first kNamesTold names, then how many others.
std::string SomeNames(const std::vector<std::string>& names);

// "1 recipe", "2 recipes".
std::string RecipeCount(size_t n);

// What an imported recipe's number fields hold at most (N 4.1 gallons, N 2
// weeks, N 5.3 gravities), every import's values rounded to the field's
// decimals first: a value the table cannot hold would fail the append and
// end the import there.
inline constexpr double kMostGallons = 99.9;
inline constexpr double kMostWeeks = 99;
inline constexpr double kMostGravity = 9.999;

// `value` when it lies from 0 to `most`; otherwise 0, with `field` added to
// `leftOut`, so the recipe is still imported and the brewer told.
double KeptValue(double value, double most, const char* field, std::vector<std::string>& leftOut);

// " Values too large were left out: A, B." for the recipes some value of
// which was left at 0 (empty when none), to follow an import's summary.
std::string LeftOutText(const std::vector<std::string>& recipes);

// The recipes, each with its fields ("Stout (OG, HOP ALPHA)"), some value of
// which a reader read in another form than the format's, or not at all.
struct ReadValues {
  std::vector<std::string> decimalComma;  // "4,5" read as 4.5
  std::vector<std::string> converted;     // "Stout (OG from points)"
  std::vector<std::string> unreadable;    // not a number: left at 0
  std::vector<std::string> impossible;    // no such value can be: left at 0
};

// Adds what `notes` (a reader's, recipe_model.h) say of `recipe` to `values`.
void NoteReadValues(const std::string& recipe, const std::vector<ValueNote>& notes,
                    ReadValues& values);

// "A, B": the texts joined by ", ".
std::string Joined(const std::vector<std::string>& texts);

// What an import did, for the one message every import ends with.
struct ImportFacts {
  size_t added = 0;
  std::vector<std::string> skipped;
  SkippedNames form = SkippedNames::kAfterColon;
  std::vector<std::string> shortened;  // names cut to 50 characters
  std::vector<std::string> textCut;    // texts cut to 1024 lines
  std::vector<std::string> tooLarge;   // a value its field cannot hold left at 0
  ReadValues values;
  std::vector<std::string> refused;  // left out: bytes that are not UTF-8
  bool replaced = false;             // characters outside the PC character set
};

// The added-and-skipped sentence, then a sentence for each kind of thing
// the brewer should know, names as SomeNames gives them: what was cut, left
// at 0, read in another form, left out, replaced.
std::string ImportFactsText(const ImportFacts& facts);

}  // namespace exchange
