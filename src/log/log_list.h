#pragma once
// The log pick list: one line per log entry, "date started" blank-filled to
// 11 characters, a blank and the recipe's name, cut to 66 characters, shown
// under the header "Date        Recipe".
//
// Order: "--- New Entry ---" first; then by the start date, newest first, and
// within a date by the rest of the line in descending character order. Two
// entries with equal lines (two brews of one recipe started the same day)
// are both kept, the newer entry (higher ID_LOG) first, so each can be
// chosen. FillLogList tells them apart on screen: the second and later
// brews of a day, by ID_LOG, end in " #2", " #3", ... (the name cut to keep
// the line within 66 characters).
//
// The list is owned by the Cookbook (Cookbook::logList) once the first Open
// Log made it; the list selection dialog reads it while it runs.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "recipes/cookbook.h"
#include "recipes/entry_list.h"
#include "recipes/list_selection_dialog.h"
#include "store/engine/date_text.h"

namespace logbook {

// One line: `number` is the entry's ID_LOG (0 for "--- New Entry ---").
using LogListItem = recipes::ListEntry;

inline constexpr std::string_view kNewEntryText = "--- New Entry ---";
inline constexpr std::string_view kLogListHeader = "Date        Recipe";
inline constexpr size_t kLogLineLength = 66;

class LogList final : public recipes::SelectionList {
 public:
  explicit LogList(store::DateForm form = store::kDateAmerican) : form_(form) {}

  // Negative when `a` comes before `b`, 0 when equal, positive after.
  int Compare(std::string_view a, std::string_view b) const;

  // Inserts in order; false (nothing inserted) only when an item with the
  // same text and the same ID is already there.
  bool Insert(LogListItem item);
  // Replaces the list with `items`, giving exactly the list that Clear and
  // then Insert of each item in turn would give, but sorted once.
  void Fill(std::vector<LogListItem> items);
  // Removes the first item with `text`; false when there is none.
  bool RemoveLogLine(std::string_view text);
  // Removes the item with `text` and `id` or, when there is none, the item
  // of entry `id` (not 0) under its same-day mark; false when neither is.
  bool RemoveLogLine(std::string_view text, int32_t id);
  void Clear() {
    items_.clear();
    keys_.clear();
  }
  bool Empty() const { return items_.empty(); }

  size_t Count() const override { return items_.size(); }
  const recipes::ListEntry& At(size_t position) const override { return items_[position]; }
  // The first item whose text equals `text`, or where it would go.
  size_t Search(std::string_view text) const override;

 private:
  // A text's place in the order, worked out once per item so that a
  // comparison allocates nothing.
  struct SortKey {
    bool newEntry = false;
    std::string text;  // the date as year.month.day and the rest of the line
  };
  SortKey KeyOf(std::string_view text) const;
  static int CompareKeys(const SortKey& a, const SortKey& b);
  // Item order: the text order, then the higher ID first.
  static bool Before(const SortKey& a, int32_t aId, const SortKey& b, int32_t bId);
  size_t SearchKey(const SortKey& key) const;
  void Erase(size_t position);

  store::DateForm form_;
  std::vector<LogListItem> items_;
  std::vector<SortKey> keys_;  // keys_[i] belongs to items_[i]
};

// The trimmed recipe names by ID_RCP, found in the recipe table on first
// use; kept for one fill of the list, over which the table does not change.
using RecipeNames = std::map<int32_t, std::string>;

// The Cookbook's log list, made on first use.
LogList& CookbookLogList(recipes::Cookbook& cookbook);

// The line of the current log record. Looks the recipe up in the recipe
// table and returns with the log table selected.
std::string LogLine(store::Tables& tables);
// The same line, with the recipe name taken from `names` or looked up once
// and kept there.
std::string LogLine(store::Tables& tables, RecipeNames& names);

// Refills `list` from the log table: every entry when `recipeId` is 0;
// otherwise "--- New Entry ---" and that recipe's entries, or nothing when
// the recipe has none. Leaves the log table selected without filter or
// while-condition.
void FillLogList(store::Tables& tables, LogList& list, int32_t recipeId);

// The selection dialog over `list` (not yet run): "Log Selection", centred,
// help context 10.
std::unique_ptr<recipes::ListSelectionDialog> LogSelectionDialog(const LogList& list);

}  // namespace logbook
