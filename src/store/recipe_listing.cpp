#include "store/recipe_listing.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "store/text.h"

namespace store {
namespace {

constexpr size_t kCategoryColumn = 16;  // the category blank-filled, then a blank
constexpr size_t kNameWidth = 50;       // NAM_RCP, C 50
constexpr size_t kTieWidth = 8;         // identifier, then record number

// Sort keys of one width, laid end to end, so that the sort compares bytes
// in one block instead of building and comparing two texts a step. A name
// is filled with NUL bytes, below every character a name keeps at its end
// (TrimRight drops trailing NULs and blanks), so a name sorts before every
// longer one it starts, as the texts do; the identifier and the record
// number behind it make every key unique and give equal texts their walk
// order.
class SortKeys {
 public:
  explicit SortKeys(RecipeOrder order)
      : category_(order == RecipeOrder::kByCategory),
        width_((category_ ? kCategoryColumn + 1 : 0) + kNameWidth + kTieWidth) {}

  void Add(const RecipeListing& recipe) {
    const size_t at = keys_.size();
    keys_.resize(at + width_, '\0');
    char* key = keys_.data() + at;
    if (category_) {
      std::memset(key, ' ', kCategoryColumn + 1);
      std::memcpy(key, recipe.category.data(), std::min(recipe.category.size(), kCategoryColumn));
      key += kCategoryColumn + 1;
    }
    std::memcpy(key, recipe.name.data(), std::min(recipe.name.size(), kNameWidth));
    key += kNameWidth;
    // Big-endian, the identifier offset so that a negative one (a damaged
    // record) sorts below 0 as the identifier index has it.
    const uint32_t id = static_cast<uint32_t>(recipe.id) ^ 0x80000000u;
    for (int shift = 24, k = 0; shift >= 0; shift -= 8, ++k) {
      key[k] = static_cast<char>((id >> shift) & 0xFF);
      key[4 + k] = static_cast<char>((recipe.recordNo >> shift) & 0xFF);
    }
  }

  // The positions of the keys added, in key order.
  std::vector<uint32_t> Sorted() const {
    std::vector<uint32_t> order(keys_.size() / width_);
    std::iota(order.begin(), order.end(), 0u);
    const unsigned char* keys = reinterpret_cast<const unsigned char*>(keys_.data());
    const size_t width = width_;
    std::sort(order.begin(), order.end(), [keys, width](uint32_t a, uint32_t b) {
      return std::memcmp(keys + a * width, keys + b * width, width) < 0;
    });
    return order;
  }

 private:
  bool category_;
  size_t width_;
  std::string keys_;
};

}  // namespace

int ListRecipes(Tables& tables, RecipeOrder order, std::vector<RecipeListing>* out) {
  out->clear();
  Engine& engine = tables.GetEngine();
  if (int rc = engine.Select(kRecipeArea)) return rc;
  const RecipeRecord& recipe = tables.recipe;
  std::vector<RecipeListing> read;
  read.reserve(engine.RecCount());
  SortKeys keys(order);
  int rc = engine.ScanRecords({"ID_RCP", "NAM_RCP", "CAT_RCP"}, [&](uint32_t record) {
    if (recipe.deleted || recipe.ID_RCP == 0) return true;
    read.push_back({record, recipe.ID_RCP, recipe.CAT_RCP, TrimRight(recipe.NAM_RCP)});
    keys.Add(read.back());
    return true;
  });
  // As the walk of the identifier index that the list was built from left it.
  if (rc == 0) rc = engine.SET_ORDER_TO(kRecipeIdOrder);
  out->reserve(read.size());
  if (rc != 0) {
    *out = std::move(read);
    return rc;
  }
  for (uint32_t at : keys.Sorted()) out->push_back(std::move(read[at]));
  return 0;
}

int ListRecipesNamedFrom(Tables& tables, std::string_view prefix, std::vector<RecipeListing>* out) {
  out->clear();
  Engine& engine = tables.GetEngine();
  const RecipeRecord& recipe = tables.recipe;
  const bool found = tables.FindRecipeNameKey(prefix.substr(0, 25));
  if (int rc = engine.ErrorNumber(); rc != 0 || !found) return rc;
  while (!engine.dEOF() && recipe.NAM_RCP.compare(0, prefix.size(), prefix) == 0) {
    out->push_back({engine.RecNo(), recipe.ID_RCP, recipe.CAT_RCP, TrimRight(recipe.NAM_RCP)});
    // A step that fails stays on its record: taken again, it would list the
    // same recipe without end.
    if (int rc = engine.SKIP(1)) return rc;
  }
  return 0;
}

uint32_t StoredRecords(Tables& tables, int area) {
  Engine& engine = tables.GetEngine();
  return engine.Select(area) == 0 ? engine.RecCount() : 0;
}

}  // namespace store
