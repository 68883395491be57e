#pragma once
// A recipe of the book as the exchange formats carry it: the fields of its
// record and what the recipe-text reader (brewing/recipe_text.h) finds in
// its text, turned into the recipe model (recipe_model.h) that the BeerXML
// and BeerJSON writers write.
//
//  - name, the category as a placeholder style (stylePlaceholder, the
//    category and the method kept as the book has them), the method as the
//    type, gravities (0 stays unknown);
//  - the ingredient and mash step lines the reader reads become records,
//    with what the formats require filled in where the line gives nothing
//    (a misc's type "Other" and use "Boil", a step's type "Infusion");
//  - the recipe lines give batch and boil size, boil time, efficiency, age,
//    brewer and taste notes; without them the batch is the gallons field,
//    the boil size the batch, the boil the longest hop time or 60 minutes,
//    the efficiency 75 %, the age the weeks field as days;
//  - the hops of the latest brew stand in for hop lines when the text has
//    none;
//  - the whole text goes as the notes, so nothing the reader does not read
//    is lost on the way, and ZYMO's import can take it back as it is.
// Texts come in CP 437 and go out UTF-8.

#include <string>
#include <vector>

#include "exchange/recipe_model.h"

namespace exchange {

// The fields of a recipe as the book keeps them, in CP 437 with trailing
// blanks removed: what an export writes and an import stores.
struct BookFields {
  std::string name;
  std::string category;
  std::string method;
  double gallons = 0;
  int weeks = 0;
  double og = 0;
  double fg = 0;
  std::vector<std::string> textLines;
};

// A hop of a brew's log, as the hop table keeps it.
struct LoggedHop {
  std::string name;  // CP 437
  double aau = 0;    // the alpha acid percentage the worksheet works with
  double ounces = 0;
  int boilMinutes = 0;
};

inline constexpr double kDefaultBoilMinutes = 60;
inline constexpr double kDefaultEfficiency = 75;

// `decimalMark` is the country's, with which the brewer typed the text.
Recipe RecipeFromBook(const BookFields& book, const std::vector<LoggedHop>& latestHops,
                      char decimalMark);

// "All Grain", "Extract" or "Partial Mash", recognised in the method text
// (letter case ignored); anything else is "All Grain".
std::string RecipeType(const std::string& method);

// CP 437 to UTF-8: a tab stays a tab; the other control codes become their
// PC glyphs, which XML and JSON can carry where the raw codes cannot.
std::string Utf8FromCp437(const std::string& cp437);

}  // namespace exchange
