// The one message every import ends with: each kind of thing the brewer
// should know is said once, names first, fields in brackets, in the form of
// the command that ran.

#include "exchange/import_summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace exchange {
namespace {

// The facts go in and the exact message comes out; what only labels a failed check.
struct SummaryCase {
  const char* what;
  ImportFacts facts;
  const char* text;
};

// Leaves the other facts at their defaults, so a case sets only those it is about.
ImportFacts Facts(size_t added) {
  ImportFacts f;
  f.added = added;
  return f;
}

TEST(ImportSummary, EachKindSaidOnceWithItsNamesAndFields) {
  using K = ValueNote::Kind;
  // Keeps the default form, which puts skipped names after a colon; the BeerXML case below asks
  // for brackets.
  ImportFacts zex = Facts(2);
  zex.skipped = {"Bock"};
  zex.tooLarge = {"Barley Wine"};
  ImportFacts beerxml = Facts(1);
  beerxml.form = SkippedNames::kInBrackets;
  beerxml.skipped = {"Bock"};
  beerxml.tooLarge = {"Punk IPA (OG, batch size)"};
  // One recipe may fall under several kinds. Plato and points share the sentence on converted
  // gravities, each field with its source, while the impossible OG goes into a sentence of its
  // own.
  NoteReadValues("Punk IPA", {{K::kPlato, "OG"}, {K::kPoints, "FG"}, {K::kImpossible, "OG"}},
                 beerxml.values);
  // The same field noted twice is told once.
  NoteReadValues("Mild", {{K::kDecimalComma, "HOP ALPHA"}, {K::kDecimalComma, "HOP ALPHA"}},
                 beerxml.values);
  beerxml.refused = {"M?rzen"};
  beerxml.replaced = true;
  ImportFacts many = Facts(0);
  // Five names, of which three are told and 5 - 3 = 2 are counted.
  many.refused = {"A", "B", "C", "D", "E"};
  const SummaryCase cases[] = {
      {"nothing to say", Facts(3), "3 recipes added."},
      {"an exchange file", zex,
       "2 recipes added; 1 skipped as already in the book: Bock. Values too large were left "
       "out: Barley Wine."},
      {"a BeerXML file", beerxml,
       "1 recipe added, 1 skipped as already in the book (Bock). Values too large were left out: "
       "Punk IPA (OG, batch size). Decimal commas read as points: Mild (HOP ALPHA). Gravities "
       "converted to SG: Punk IPA (OG from degrees Plato, FG from points). Impossible values left "
       "at 0: Punk IPA (OG). Left out for bytes that are not UTF-8: M?rzen. Characters outside "
       "the PC character set were replaced by ?."},
      {"more names than are told", many,
       "0 recipes added. Left out for bytes that are not UTF-8: A, B, C and 2 more."},
  };
  for (const SummaryCase& c : cases) EXPECT_EQ(ImportFactsText(c.facts), c.text) << c.what;
}

}  // namespace
}  // namespace exchange
