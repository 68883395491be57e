// A BeerJSON file from outside read, turned into recipe fields and texts,
// which must stay within what the recipe table holds, and written again,
// which must read back as the same number of recipes with nothing unusable
// in them. Input: the file. The seeds are samples of the standard's own
// package (@beerjson/beerjson 1.0.2, MIT licence) and a file of the tests.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "exchange/beerjson_document.h"
#include "exchange/beerjson_writer.h"
#include "exchange/beerxml_recipe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  exchange::BeerJsonReadResult read =
      exchange::ReadBeerJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!read.ok && (!read.recipes.empty() || read.error.empty())) std::abort();
  for (const exchange::Recipe& recipe : read.recipes) {
    for (double value : {recipe.batchSizeL, recipe.boilSizeL, recipe.boilTimeMin,
                         recipe.efficiencyPercent, recipe.og, recipe.fg, recipe.ageDays})
      if (!std::isfinite(value) || value < 0) std::abort();
    exchange::BookRecipe book = exchange::BookRecipeFrom(recipe);
    if (book.name.size() > exchange::kMaxNameLength || book.category.size() > 15 ||
        book.method.size() > 15 || book.textLines.size() > exchange::kMaxLines)
      std::abort();
    for (const auto& line : book.textLines)
      if (line.size() > exchange::kMaxLineLength) std::abort();
  }
  if (!read.ok) return 0;
  exchange::BeerJsonReadResult again =
      exchange::ReadBeerJson(exchange::WriteBeerJson(read.recipes));
  if (!again.ok || again.recipes.size() != read.recipes.size()) std::abort();
  for (const exchange::Recipe& recipe : again.recipes)
    if (!recipe.readNotes.empty()) std::abort();
  return 0;
}
