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
//  - the text: the notes, then a section each for fermentables (pounds and
//    ounces with kilograms), hops (ounces with grams, alpha, minutes, use),
//    yeasts, miscs, mash steps (Fahrenheit with Celsius) and the style; every
//    line at most kMaxLineLength characters (longer ones wrapped at a word),
//    at most kMaxLines lines (textCut when more were left out);
//  - characters outside the PC character set become '?' (replaced).

#include <string>
#include <vector>

#include "exchange/beerxml_document.h"
#include "exchange/beerxml_writer.h"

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

BookRecipe BookRecipeFrom(const BeerXmlRecipe& recipe);

}  // namespace exchange
