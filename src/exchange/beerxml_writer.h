#pragma once
// A BeerXML 1.0 document of recipes of the model (recipe_model.h), as strict
// readers take it: one <RECIPES> record, UTF-8, every text escaped, numbers
// with a point whatever the country setting, every record with the fields
// the standard requires and the values within its limits.
//
//  - a gravity or an age that is unknown (0) is left out, never written as 0;
//  - the style is never empty: a recipe without one (every recipe of the
//    book) gets a placeholder style named after its category, else
//    "Unknown", marked with kPlaceholderStyleGuide, its notes carrying the
//    category and the method as the book has them;
//  - the type is one of the standard's three (RecipeType of the type text);
//  - empty ingredient lists are written as empty elements, and a MASH always.

#include <string>
#include <vector>

#include "exchange/recipe_model.h"

namespace exchange {

std::string WriteBeerXml(const std::vector<Recipe>& recipes);

// The same document in pieces, for a writer that streams a large book:
// BeerXmlStart, BeerXmlRecipe of each recipe, BeerXmlEnd, one after another,
// give WriteBeerXml's bytes.
std::string BeerXmlStart();
std::string BeerXmlRecipe(const Recipe& recipe);
std::string BeerXmlEnd();

}  // namespace exchange
