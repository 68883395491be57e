#include "store/recipe_listing.h"

#include <algorithm>
#include <array>
#include <cstring>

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
    for (uint32_t at = 0; at < order.size(); ++at) order[at] = at;
    std::vector<uint32_t> scratch(order.size());
    RadixSort(order.data(), order.data() + order.size(), 0, scratch.data());
    return order;
  }

 private:
  // Most significant byte first: the positions are dealt into 256 runs by
  // their keys' byte at `depth`, each run then by the next byte, so that a
  // byte shared by a run (a category, the start of a name) is read once per
  // key, not once per comparison; a short run is sorted by comparison.
  void RadixSort(uint32_t* begin, uint32_t* end, size_t depth, uint32_t* scratch) const {
    constexpr ptrdiff_t kShortRun = 32;
    const unsigned char* keys = reinterpret_cast<const unsigned char*>(keys_.data());
    const size_t width = width_;
    for (;;) {
      const ptrdiff_t n = end - begin;
      if (n < 2 || depth == width) return;
      if (n < kShortRun) {
        std::sort(begin, end, [keys, width, depth](uint32_t a, uint32_t b) {
          return std::memcmp(keys + a * width + depth, keys + b * width + depth, width - depth) < 0;
        });
        return;
      }
      std::array<uint32_t, 257> start{};
      for (const uint32_t* p = begin; p != end; ++p) ++start[keys[*p * width + depth] + 1u];
      // A byte every key of the run shares: on to the next one.
      if (start[keys[*begin * width + depth] + 1u] == static_cast<uint32_t>(n)) {
        ++depth;
        continue;
      }
      for (size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
      std::array<uint32_t, 256> next{};
      std::copy(start.begin(), start.end() - 1, next.begin());
      for (const uint32_t* p = begin; p != end; ++p) scratch[next[keys[*p * width + depth]]++] = *p;
      std::copy(scratch, scratch + n, begin);
      for (size_t b = 0; b < 256; ++b)
        RadixSort(begin + start[b], begin + start[b + 1], depth + 1, scratch);
      return;
    }
  }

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
  // A damaged header may claim billions of records: the reads will say so.
  const uint32_t count = engine.RecCount();
  read.reserve(count < (1u << 20) ? count : (1u << 20));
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
