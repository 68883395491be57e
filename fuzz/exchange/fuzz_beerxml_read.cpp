// A BeerXML file from outside read and turned into recipe fields and texts,
// which must stay within what the recipe table holds. Input: the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "exchange/beerxml_document.h"
#include "exchange/beerxml_recipe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  exchange::BeerXmlReadResult read =
      exchange::ReadBeerXml(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const exchange::Recipe& recipe : read.recipes) {
    exchange::BookRecipe book = exchange::BookRecipeFrom(recipe);
    if (book.name.size() > exchange::kMaxNameLength || book.category.size() > 15 ||
        book.method.size() > 15 || book.textLines.size() > exchange::kMaxLines)
      std::abort();
    for (const auto& line : book.textLines)
      if (line.size() > exchange::kMaxLineLength) std::abort();
  }
  return 0;
}
