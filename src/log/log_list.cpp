#include "log/log_list.h"

#include "store/text.h"

namespace logbook {

std::string LogList::SortText(std::string_view key) const {
  std::string date(key.substr(0, 10));
  std::string rest(key.size() > 10 ? key.substr(10) : std::string_view());
  return store::DateSortText(date, form_) + rest;
}

int LogList::Compare(std::string_view a, std::string_view b) const {
  bool aNew = a == kNewEntryText;
  bool bNew = b == kNewEntryText;
  if (aNew || bNew) return aNew == bNew ? 0 : (aNew ? -1 : 1);
  std::string sa = SortText(a);
  std::string sb = SortText(b);
  if (sa == sb) return 0;
  return sa > sb ? -1 : 1;
}

bool LogList::Before(const LogListItem& a, std::string_view text, int32_t id) const {
  int c = Compare(a.text, text);
  return c < 0 || (c == 0 && a.number > id);
}

bool LogList::Insert(LogListItem item) {
  size_t pos = 0;
  while (pos < items_.size() && Before(items_[pos], item.text, item.number)) ++pos;
  if (pos < items_.size() && items_[pos].text == item.text && items_[pos].number == item.number)
    return false;
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(pos), std::move(item));
  return true;
}

size_t LogList::Search(std::string_view text) const {
  size_t pos = 0;
  while (pos < items_.size() && Compare(items_[pos].text, text) < 0) ++pos;
  return pos;
}

bool LogList::RemoveLogLine(std::string_view text) {
  for (size_t pos = Search(text); pos < items_.size() && Compare(items_[pos].text, text) == 0;
       ++pos)
    if (items_[pos].text == text) {
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(pos));
      return true;
    }
  return false;
}

bool LogList::RemoveLogLine(std::string_view text, int32_t id) {
  for (size_t pos = Search(text); pos < items_.size() && Compare(items_[pos].text, text) == 0;
       ++pos)
    if (items_[pos].text == text && items_[pos].number == id) {
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(pos));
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

std::string LogLine(store::Tables& tables) {
  store::Engine& engine = tables.GetEngine();
  int32_t recipeId = tables.log.ID_RCP;
  std::string line = store::PadRight(tables.log.DTE_ST, 11) + " ";
  if (tables.FindRecipe(recipeId)) line += store::TrimRight(tables.recipe.NAM_RCP);
  engine.Select(store::kLogArea);
  if (line.size() > kLogLineLength) line.resize(kLogLineLength);
  return line;
}

void FillLogList(store::Tables& tables, LogList& list, int32_t recipeId) {
  list.Clear();
  store::Engine& engine = tables.GetEngine();
  store::LogRecord& log = tables.log;
  engine.Select(store::kLogArea);
  engine.Set_Filter_To([&log] { return log.ID_LOG != 0; });
  engine.GoTop();
  engine.SET_ORDER_TO(store::kRecipeLogOrder);
  bool any = true;
  if (recipeId != 0) {
    engine.FIND(store::IdKey(recipeId));
    any = engine.Found();
    if (any) {
      list.Insert({0, std::string(kNewEntryText)});
      engine.Set_While_To([&log, recipeId] { return log.ID_RCP == recipeId; });
    }
  } else {
    engine.GoTop();
  }
  while (any && !engine.dEOF()) {
    list.Insert({log.ID_LOG, LogLine(tables)});
    engine.SKIP(1);
  }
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
