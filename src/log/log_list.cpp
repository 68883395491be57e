#include "log/log_list.h"

#include <algorithm>
#include <cstdint>

#include "store/text.h"

namespace logbook {

LogList::SortKey LogList::KeyOf(std::string_view text) const {
  SortKey key;
  key.newEntry = text == kNewEntryText;
  if (key.newEntry) return key;
  std::string date(text.substr(0, 10));
  const std::string sortDate = store::DateSortText(date, form_);
  key.text.reserve(sortDate.size() + (text.size() > 10 ? text.size() - 10 : 0));
  key.text = sortDate;
  if (text.size() > 10) key.text.append(text.substr(10));
  return key;
}

int LogList::CompareKeys(const SortKey& a, const SortKey& b) {
  if (a.newEntry || b.newEntry) return a.newEntry == b.newEntry ? 0 : (a.newEntry ? -1 : 1);
  int c = a.text.compare(b.text);
  return c == 0 ? 0 : (c > 0 ? -1 : 1);
}

int LogList::Compare(std::string_view a, std::string_view b) const {
  return CompareKeys(KeyOf(a), KeyOf(b));
}

bool LogList::Before(const SortKey& a, int32_t aId, const SortKey& b, int32_t bId) {
  int c = CompareKeys(a, b);
  return c < 0 || (c == 0 && aId > bId);
}

bool LogList::Insert(LogListItem item) {
  SortKey key = KeyOf(item.text);
  // The list is kept in the order Before gives, so the first item not before
  // the new one is found by halving.
  size_t low = 0;
  size_t high = items_.size();
  while (low < high) {
    size_t mid = low + (high - low) / 2;
    if (Before(keys_[mid], items_[mid].number, key, item.number))
      low = mid + 1;
    else
      high = mid;
  }
  if (low < items_.size() && items_[low].text == item.text && items_[low].number == item.number)
    return false;
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(low), std::move(item));
  keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(low), std::move(key));
  return true;
}

void LogList::Fill(std::vector<LogListItem> items) {
  std::vector<SortKey> keys;
  keys.reserve(items.size());
  for (const LogListItem& item : items) keys.push_back(KeyOf(item.text));
  auto before = [&](size_t a, size_t b) {
    return Before(keys[a], items[a].number, keys[b], items[b].number);
  };
  // The order of Before, ties by arrival as a stable sort would leave them.
  // Each position carries the first 16 bytes of its key text as two numbers
  // (zeros after a short text), so that most steps compare those and never
  // reach the texts, and only a tie on them compares the texts.
  struct Sorting {
    uint64_t high;
    uint64_t low;
    size_t at;
  };
  std::vector<Sorting> sorting(items.size());
  for (size_t i = 0; i < sorting.size(); ++i) {
    const std::string& text = keys[i].text;
    uint64_t part[2] = {0, 0};
    for (size_t k = 0; k < 16; ++k)
      part[k / 8] = part[k / 8] << 8 | (k < text.size() ? static_cast<unsigned char>(text[k]) : 0u);
    sorting[i] = {part[0], part[1], i};
  }
  std::sort(sorting.begin(), sorting.end(), [&](const Sorting& a, const Sorting& b) {
    const SortKey& ka = keys[a.at];
    const SortKey& kb = keys[b.at];
    if (ka.newEntry != kb.newEntry) return ka.newEntry;
    if (!ka.newEntry) {
      // Later texts first.
      if (a.high != b.high) return a.high > b.high;
      if (a.low != b.low) return a.low > b.low;
      if (int c = CompareKeys(ka, kb)) return c < 0;
    }
    if (items[a.at].number != items[b.at].number) return items[a.at].number > items[b.at].number;
    return a.at < b.at;
  });
  std::vector<size_t> order(sorting.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = sorting[i].at;

  Clear();
  items_.reserve(items.size());
  keys_.reserve(items.size());
  // Within a run of items of equal place and ID, one-by-one inserting puts
  // each newcomer first and drops it when the first one has its text: keep
  // them in arrival order, drop a repeat of the last one kept, then turn the
  // run round.
  std::vector<size_t> kept;
  for (size_t from = 0; from < order.size();) {
    size_t to = from + 1;
    while (to < order.size() && !before(order[from], order[to])) ++to;
    kept.clear();
    for (size_t i = from; i < to; ++i)
      if (kept.empty() || items[kept.back()].text != items[order[i]].text) kept.push_back(order[i]);
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
      items_.push_back(std::move(items[*it]));
      keys_.push_back(std::move(keys[*it]));
    }
    from = to;
  }
}

size_t LogList::SearchKey(const SortKey& key) const {
  size_t low = 0;
  size_t high = items_.size();
  while (low < high) {
    size_t mid = low + (high - low) / 2;
    if (CompareKeys(keys_[mid], key) < 0)
      low = mid + 1;
    else
      high = mid;
  }
  return low;
}

size_t LogList::Search(std::string_view text) const {
  return SearchKey(KeyOf(text));
}

void LogList::Erase(size_t position) {
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(position));
  keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(position));
}

bool LogList::RemoveLogLine(std::string_view text) {
  SortKey key = KeyOf(text);
  for (size_t pos = SearchKey(key); pos < items_.size() && CompareKeys(keys_[pos], key) == 0; ++pos)
    if (items_[pos].text == text) {
      Erase(pos);
      return true;
    }
  return false;
}

bool LogList::RemoveLogLine(std::string_view text, int32_t id) {
  SortKey key = KeyOf(text);
  for (size_t pos = SearchKey(key); pos < items_.size() && CompareKeys(keys_[pos], key) == 0; ++pos)
    if (items_[pos].text == text && items_[pos].number == id) {
      Erase(pos);
      return true;
    }
  // The entry's line as the record gives it lacks the same-day mark the
  // list gave it.
  if (id != 0)
    for (size_t pos = 0; pos < items_.size(); ++pos)
      if (items_[pos].number == id) {
        Erase(pos);
        return true;
      }
  return false;
}

LogList& CookbookLogList(recipes::Cookbook& cookbook) {
  auto* list = dynamic_cast<LogList*>(cookbook.logList.get());
  if (!list) {
    auto made = std::make_unique<LogList>(cookbook.Engine().Dates().Settings().form);
    list = made.get();
    cookbook.logList = std::move(made);
  }
  return *list;
}

std::string LogLine(store::Tables& tables, RecipeNames& names) {
  store::Engine& engine = tables.GetEngine();
  int32_t recipeId = tables.log.ID_RCP;
  std::string line = store::PadRight(tables.log.DTE_ST, 11) + " ";
  auto known = names.find(recipeId);
  if (known == names.end()) {
    std::string name;
    if (tables.FindRecipe(recipeId)) name = store::TrimRight(tables.recipe.NAM_RCP);
    known = names.emplace(recipeId, std::move(name)).first;
  }
  line += known->second;
  engine.Select(store::kLogArea);
  if (line.size() > kLogLineLength) line.resize(kLogLineLength);
  return line;
}

std::string LogLine(store::Tables& tables) {
  RecipeNames names;
  return LogLine(tables, names);
}

namespace {

// Two brews of one recipe started on one day would read alike: the second
// and later ones, by identifier, carry "#2", "#3", ... after the name, the
// name cut so that the mark stays. The mark sorts them before the first, as
// the newer entry always came first.
void NumberSameDayBrews(std::vector<LogListItem>& items) {
  std::map<std::string, std::vector<size_t>> alike;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].number != 0) alike[items[i].text].push_back(i);
  for (auto& [text, at] : alike) {
    if (at.size() < 2) continue;
    std::sort(at.begin(), at.end(),
              [&items](size_t a, size_t b) { return items[a].number < items[b].number; });
    for (size_t k = 1; k < at.size(); ++k) {
      const std::string mark = " #" + std::to_string(k + 1);
      items[at[k]].text = store::TrimRight(text.substr(0, kLogLineLength - mark.size())) + mark;
    }
  }
}

}  // namespace

void FillLogList(store::Tables& tables, LogList& list, int32_t recipeId) {
  list.Clear();
  store::Engine& engine = tables.GetEngine();
  store::LogRecord& log = tables.log;
  engine.Select(store::kLogArea);
  engine.Set_Filter_To([&log] { return log.ID_LOG != 0; });
  engine.GoTop();
  engine.SET_ORDER_TO(store::kRecipeLogOrder);
  bool any = true;
  std::vector<LogListItem> items;
  RecipeNames names;
  if (recipeId != 0) {
    engine.FIND(store::IdKey(recipeId));
    any = engine.Found();
    if (any) {
      items.push_back({0, std::string(kNewEntryText)});
      engine.Set_While_To([&log, recipeId] { return log.ID_RCP == recipeId; });
    }
  } else {
    engine.GoTop();
  }
  while (any && !engine.dEOF()) {
    items.push_back({log.ID_LOG, LogLine(tables, names)});
    // A step that fails with halting off stays where it was.
    if (engine.SKIP(1) != 0) break;
  }
  NumberSameDayBrews(items);
  list.Fill(std::move(items));
  engine.Set_While_To(nullptr);
  engine.Set_Filter_To(nullptr);
}

std::unique_ptr<recipes::ListSelectionDialog> LogSelectionDialog(const LogList& list) {
  auto dialog = std::make_unique<recipes::ListSelectionDialog>(
      ui::Rect{5, 5, 0, 18}, "Log Selection", recipes::kSearchLine,
      static_cast<const recipes::SelectionList&>(list), kLogListHeader);
  dialog->options |= ui::kOfCentered;
  dialog->helpCtx = 10;
  return dialog;
}

}  // namespace logbook
