#pragma once
// What a BeerXML recipe becomes in the recipe book: the fields of a recipe
// record and a readable text, all in CP 437 and within what the table holds.
//
//  - name: at most 50 characters, a longer one cut at a word (nameCut);
//  - category from the style's name, method from the type: 15 characters;
//  - gravities as given; batch size in gallons from litres, one decimal;
//    weeks of ageing from the days, rounded; a value the field cannot hold
//    (over 99.9 gallons, 99 weeks, 9.999 gravity, or below 0) is left at 0
//    and named in `tooLarge`;
//  - the text: the notes, then the recipe lines the text reader reads
//    ("Batch: 20.0 L", "Boil size: 25.0 L", "Boil: 90 min", "Efficiency:
//    72 %", "Age: 24 days", "Brewer: ...", "Taste notes: ..."), then a
//    section each for fermentables (pounds and ounces with kilograms, colour,
//    yield, type), hops (ounces with grams, alpha, minutes or whole days of
//    a dry hop, use, form), yeasts (maker, type, form, amount, attenuation),
//    miscs (amount, minutes, use, type), mash steps (Fahrenheit with Celsius)
//    and the style; every line at most kMaxLineLength characters (longer
//    ones wrapped at a word), at most kMaxLines lines (textCut when more were
//    left out);
//  - a recipe ZYMO exported (its placeholder style) whose records are what
//    its notes say comes back with the notes as its text, line for line, so
//    an export and an import give the book's text again; its category and
//    method are the book's, and no style is added. When its records no
//    longer match its notes (another program changed them), the lines of
//    the notes the text reader reads as records are left out and written
//    anew from the records, so none stands twice;
//  - characters outside the PC character set become '?' (replaced).

#include <string>
#include <vector>

#include "exchange/recipe_from_book.h"
#include "exchange/recipe_model.h"

namespace exchange {

struct BookRecipe : BookFields {
  bool nameCut = false;
  bool textCut = false;
  bool replaced = false;
  std::vector<std::string> tooLarge;  // the names of the fields left at 0
};

inline constexpr size_t kMaxNameLength = 50;
inline constexpr size_t kMaxLineLength = 253;
inline constexpr size_t kMaxLines = 1024;

// `decimalMark` is the country's, as the export read the text with it.
BookRecipe BookRecipeFrom(const Recipe& recipe, char decimalMark = '.');

// "7 lb 4.0 oz (3.30 kg)", "15.0 oz (0.43 kg)": the ounces rounded before the
// pounds are split off, so 16 ounces are a pound.
std::string PoundsAndOunces(double kg);

}  // namespace exchange
