#pragma once
// BeerJSON 1.0 documents as other brewing programs write them, read into the
// recipe model (recipe_model.h): texts in UTF-8, every amount converted from
// the unit the file gives to the model's own (kilograms, litres, degrees
// Celsius, minutes, SRM, specific gravity, percent).
//
// ReadBeerJson is a pure function of the bytes. It turns each recipe into
// the model as soon as the parser has read it, so that beside the bytes and
// the recipes it holds one recipe's JSON at most (a 64 MB file is read in
// well under a second, in about its own size again). What it accepts:
//  - a JSON object with a "beerjson" object; every entry of its "recipes"
//    list is a recipe. The other record lists (hop varieties, styles,
//    equipment, ...) are passed over, and so are members the model has no
//    place for;
//  - every unit the standard names, in any letter case: mass mg g kg lb oz;
//    volume ml l tsp tbsp floz cup pt qt gal bbl (US) and ifloz ipt iqt igal
//    ibbl (imperial); temperature C F; time sec min hr day week; colour SRM
//    EBC Lovi (Lovibond read as SRM, as BeerXML does for grains); gravity sg
//    plato brix; percent %;
//  - a UTF-8 byte order mark.
// A value that is missing reads as 0 or empty (unknown), and so does an
// amount the model has no place for (a count such as "1 pkg", a hop or
// fermentable measured by volume). One that is there but cannot be used (a
// number that is not a number, an unknown unit, a negative amount, a
// gravity no wort has, anything over a billion) is left at 0 and named in
// the recipe's readNotes; an SG given in thousandths (1053 under "sg") is
// read as 1.053 and named too. The rest of the recipe is kept. The file is refused
// only when it is not JSON, larger than kMaxBeerJsonBytes, nested deeper
// than any BeerJSON document, or holds no "beerjson" object or a recipe
// that is not an object.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/recipe_model.h"

namespace exchange {

// Far beyond any recipe collection; the import says so rather than reading it.
inline constexpr uint64_t kMaxBeerJsonBytes = 64u << 20;

struct BeerJsonReadResult {
  bool ok = false;
  std::vector<Recipe> recipes;
  // When !ok: what is wrong; where in the text (1-based lines and columns, 0
  // when it is not a fault of the text) or in the document ("where", a path
  // such as "beerjson.recipes[2]", empty when it is not).
  std::string error;
  int line = 0;
  int column = 0;
  std::string where;
};

BeerJsonReadResult ReadBeerJson(std::string_view bytes);

// "line 3, column 7" or "at beerjson.recipes[2]", to follow the error in a
// message; empty when the result says nowhere.
std::string BeerJsonErrorPlace(const BeerJsonReadResult& result);

}  // namespace exchange
