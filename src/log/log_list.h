#pragma once
// The log pick list: one line per log entry as the tables give it
// (store/log_listing.h: "date started" blank-filled to 11 characters, a
// blank and the recipe's name, cut to 66 characters), shown under the
// header "Date        Recipe".
//
// Order: "--- New Entry ---" first; then by the start date, newest first, and
// within a date by the rest of the line in descending character order. Two
// entries with equal lines are both kept, the newer entry (higher ID_LOG)
// first, so each can be chosen; the lines of the tables tell same-day brews
// of a recipe apart on screen (" #2", " #3", ...).
//
// Each Open Log fills a list of its own, which the list selection dialog
// reads while it runs; the list goes with the dialog, so nothing of it stays
// in memory between two Open Logs.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "recipes/entry_list.h"
#include "recipes/list_selection_dialog.h"
#include "store/engine/date_text.h"
#include "store/log_listing.h"

namespace logbook {

// One line: `number` is the entry's ID_LOG (0 for "--- New Entry ---").
using LogListItem = recipes::ListEntry;

inline constexpr std::string_view kNewEntryText = "--- New Entry ---";
inline constexpr std::string_view kLogListHeader = "Date        Recipe";
inline constexpr size_t kLogLineLength = store::kLogLineLength;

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
  // The same with the tables' lines, each line's logId its number.
  void Fill(std::vector<store::LogLine> lines);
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
  // A text's place in the order, worked out once per item so that neither a
  // comparison nor the list allocates for it: the order's key is the date
  // as year.month.day followed by the rest of the line, and only the date
  // part differs from the line, so only it is kept here.
  struct SortKey {
    bool newEntry = false;
    uint8_t dateLength = 0;
    std::array<char, 10> date{};  // DateSortText of the first 10 characters
  };
  SortKey KeyOf(std::string_view text) const;
  // The order of two keys with the texts they were made of.
  static int CompareKeys(const SortKey& a, std::string_view aText, const SortKey& b,
                         std::string_view bText);
  // Item order: the text order, then the higher ID first.
  static bool Before(const SortKey& a, std::string_view aText, int32_t aId, const SortKey& b,
                     std::string_view bText, int32_t bId);
  size_t SearchKey(const SortKey& key, std::string_view text) const;
  // Both Fills: `Item` has a text and a number (ListEntry) or a logId
  // (store::LogLine).
  template <class Item>
  void FillFrom(std::vector<Item>& items);

  store::DateForm form_;
  std::vector<LogListItem> items_;
  std::vector<SortKey> keys_;  // keys_[i] belongs to items_[i]
};

// Refills `list` from the log table: every entry when `recipeId` is 0;
// otherwise "--- New Entry ---" and that recipe's entries, or nothing when
// the recipe has none. Leaves the log table selected. 0, or the engine's
// error number (store::ListLogLines) with the list left empty.
int FillLogList(store::Tables& tables, LogList& list, int32_t recipeId);

// The selection dialog over `list` (not yet run): "Log Selection", centred,
// help context 10.
std::unique_ptr<recipes::ListSelectionDialog> LogSelectionDialog(const LogList& list);

}  // namespace logbook
