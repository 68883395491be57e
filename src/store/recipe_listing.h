#pragma once
// What the recipe pick lists show of the recipe table: the category and the
// name of every stored recipe, in the orders the lists offer, and the
// templates. The lists are built from these and never move through the
// table themselves.
//
// Each call selects the recipe area, leaves it selected (in identifier order
// after ListRecipes, in name order after ListTemplates) and returns 0 or the
// engine's error number (its message in the engine), halting as the caller
// has set it; after a failure `*out` holds what was read before it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/tables.h"

namespace store {

// The orders of the recipe pick list, both byte by byte (capitals before
// small letters, CP 437 letters after ASCII, a text before a longer one that
// starts with it):
//  - kByCategory: the category blank-filled to 16 characters, a blank, then
//    the name without its trailing blanks (the category-order line);
//  - kByName: the name without its trailing blanks.
enum class RecipeOrder { kByCategory, kByName };

struct RecipeListing {
  uint32_t recordNo = 0;
  int32_t id = 0;
  std::string category;  // CAT_RCP as stored
  std::string name;      // NAM_RCP without trailing blanks
};

// Every stored recipe (the blank record and those marked deleted left out)
// in `order`; recipes that sort alike come in identifier order, then in
// record order, as a walk of the identifier index meets them. The table is
// read once in file order converting only the identifier, the name and the
// category, whatever its index orders.
int ListRecipes(Tables& tables, RecipeOrder order, std::vector<RecipeListing>* out);

// The stored recipes whose names start with `prefix`, in the order of the
// name index (its first 25 characters, then record order).
int ListRecipesNamedFrom(Tables& tables, std::string_view prefix, std::vector<RecipeListing>* out);

// The record count of `area`'s table, the blank record included.
uint32_t StoredRecords(Tables& tables, int area);

}  // namespace store
