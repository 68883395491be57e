#pragma once
// A BeerJSON 1.0 document of recipes from the recipe model, as other brewing
// programs read it: one "beerjson" object with a "recipes" list, UTF-8,
// every amount a {"unit": ..., "value": ...} pair, numbers with a point
// whatever the locale. The document validates against the standard's JSON
// schema: every member it requires is there, none it forbids.
//
// What the model leaves unknown (0 or empty) is left out where BeerJSON lets
// it (gravities, boil, age, taste notes, a hop's timing); where BeerJSON
// requires a member, it is written as 0 or an empty text (batch size,
// efficiency, author, amounts, yield, alpha acid, colour), so that nothing
// is claimed the recipe did not say. A mash's grain temperature, which the
// model does not keep, is written as 20 degrees Celsius; a taste's rating,
// which it does not keep either, as 0.
//
// The words of the model map onto the standard's lower-case ones; where the
// standard has none for a BeerXML word, the nearest is written and the word
// kept beside it so ReadBeerJson gives it back: a hop or misc "use" ("first
// wort", "secondary", as the standard's own converter writes it), an adjunct
// as a grain of the "adjunct" group. The age is a fermentation step named
// "Age"; a placeholder style (stylePlaceholder) has the style guide "ZYMO"
// and notes with the book's own category and method.
//
// The result is a pure function of the recipes: the same recipes give the
// same bytes.

#include <string>
#include <vector>

#include "exchange/recipe_model.h"

namespace exchange {

std::string WriteBeerJson(const std::vector<Recipe>& recipes);

}  // namespace exchange
