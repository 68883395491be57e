/*
 * Builds the closing message of an import from lists gathered recipe by recipe. KeptValue and
 * NoteReadValues add to such lists, and ImportFactsText turns them into sentences after the
 * added-and-skipped one. Each later sentence brings its own leading blank and is dropped when it
 * has nothing to tell, so any combination of them reads as running text.
 */
#include "exchange/import_summary.h"

#include <algorithm>

namespace exchange {

std::string SomeNames(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size() && i < kNamesTold; ++i) {
    if (i > 0) text += ", ";
    text += names[i];
  }
  // Exactly kNamesTold names get no tail, and the subtraction cannot wrap below zero because it
  // runs only when there are more.
  if (names.size() > kNamesTold)
    text += " and " + std::to_string(names.size() - kNamesTold) + " more";
  return text;
}

std::string RecipeCount(size_t n) {
  return std::to_string(n) + (n == 1 ? " recipe" : " recipes");
}

double KeptValue(double value, double most, const char* field, std::vector<std::string>& leftOut) {
  // Asks what may stay rather than what must go: a NaN fails both comparisons and is left out like
  // a negative, while 0 and `most` themselves are kept.
  if (value >= 0 && value <= most) return value;
  leftOut.push_back(field);
  return 0;
}

std::string LeftOutText(const std::vector<std::string>& recipes) {
  if (recipes.empty()) return {};
  return " Values too large were left out: " + SomeNames(recipes) + ".";
}

std::string AddedAndSkippedText(size_t added, const std::vector<std::string>& skipped,
                                SkippedNames form) {
  std::string text = RecipeCount(added) + " added";
  if (!skipped.empty()) {
    const bool colon = form == SkippedNames::kAfterColon;
    text += (colon ? "; " : ", ") + std::to_string(skipped.size()) +
            " skipped as already in the book" + (colon ? ": " : " (") + SomeNames(skipped) +
            (colon ? "" : ")");
  }
  return text + ".";
}

std::string Joined(const std::vector<std::string>& texts) {
  std::string text;
  for (const std::string& t : texts) {
    // Looks at the text so far, not at a position, so empty texts at the front bring no comma; an
    // empty one further on still does.
    if (!text.empty()) text += ", ";
    text += t;
  }
  return text;
}

void NoteReadValues(const std::string& recipe, const std::vector<ValueNote>& notes,
                    ReadValues& values) {
  // Points and Plato share a list because the summary has one sentence for both; the words added
  // to the field name keep them apart.
  std::vector<std::string> comma, converted, unreadable, impossible;
  for (const ValueNote& note : notes) {
    switch (note.kind) {
      case ValueNote::Kind::kDecimalComma:
        comma.push_back(note.field);
        break;
      case ValueNote::Kind::kPoints:
        converted.push_back(note.field + " from points");
        break;
      case ValueNote::Kind::kPlato:
        converted.push_back(note.field + " from degrees Plato");
        break;
      case ValueNote::Kind::kUnreadable:
        unreadable.push_back(note.field);
        break;
      case ValueNote::Kind::kImpossible:
        impossible.push_back(note.field);
        break;
    }
  }
  // Fields keep the order in which they first appear: HOP ALPHA, OG, HOP ALPHA for Stout becomes
  // "Stout (HOP ALPHA, OG)".
  auto add = [&](std::vector<std::string>& fields, std::vector<std::string>& to) {
    if (fields.empty()) return;
    // A field of every hop is named once.
    std::vector<std::string> once;
    for (const std::string& f : fields)
      if (std::find(once.begin(), once.end(), f) == once.end()) once.push_back(f);
    // One entry for the whole recipe, so the limit in SomeNames counts recipes and not fields.
    to.push_back(recipe + " (" + Joined(once) + ")");
  };
  add(comma, values.decimalComma);
  add(converted, values.converted);
  add(unreadable, values.unreadable);
  add(impossible, values.impossible);
}

std::string ImportFactsText(const ImportFacts& f) {
  std::string text = AddedAndSkippedText(f.added, f.skipped, f.form);
  auto say = [&](const char* what, const std::vector<std::string>& names) {
    if (!names.empty()) text += std::string(" ") + what + ": " + SomeNames(names) + ".";
  };
  say("Names cut to 50 characters", f.shortened);
  say("Texts cut to 1024 lines", f.textCut);
  text += LeftOutText(f.tooLarge);
  say("Decimal commas read as points", f.values.decimalComma);
  say("Gravities converted to SG", f.values.converted);
  say("Not numbers, left at 0", f.values.unreadable);
  say("Impossible values left at 0", f.values.impossible);
  say("Left out for bytes that are not UTF-8", f.refused);
  if (f.replaced) text += " Characters outside the PC character set were replaced by ?.";
  return text;
}

}  // namespace exchange
