#pragma once
// The input-line history lists: per list identifier an ordered list of texts,
// most recent first. All lists share one store of a fixed byte budget, in
// which every entry costs its length plus a fixed overhead (list identifier,
// length byte, terminator); when a new entry does not fit, the oldest entries
// of the whole store, whatever their list, are dropped until it does.
//
// The store is a plain value owned by the application and lent by reference to
// the history buttons; it never touches a file (the shell saves and loads the
// lists it keeps through Add and ForEachOldestFirst).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class HistoryStore {
 public:
  static constexpr size_t kCapacity = 1024;
  // Identifier byte, length byte and a terminating zero travel with each text.
  static constexpr size_t kEntryOverhead = 3;
  // A text is kept in a length-prefixed record, so at most this many bytes.
  static constexpr size_t kMaxEntryLength = 255;

  // Puts `text`, without leading and trailing blanks, in front of list `id`.
  // A text of blanks is not added; a text
  // equal to one already in the list replaces it (the older copy is removed
  // first); a text longer than kMaxEntryLength is cut to it. Oldest entries
  // of the store are dropped until the new one fits.
  void Add(uint8_t id, std::string_view text);

  // Number of entries in list `id` (0 for a list never used).
  int Count(uint8_t id) const;
  // Entry `index` of list `id`, 0 = most recent. Empty for an index out of range.
  std::string_view Entry(uint8_t id, int index) const;
  // Calls `visit` with every entry of list `id`, from the oldest to the most
  // recent: the order in which Add must be replayed to rebuild the list.
  void ForEachOldestFirst(uint8_t id, const std::function<void(std::string_view)>& visit) const;

  // Bytes of the budget in use (sum of length + overhead of every entry).
  size_t BytesUsed() const { return bytesUsed_; }
  void Clear();

 private:
  struct Record {
    uint8_t id;
    std::string text;
  };
  static size_t Cost(const Record& r) { return r.text.size() + kEntryOverhead; }

  // All entries of all lists, oldest first; a new entry is appended.
  std::vector<Record> records_;
  size_t bytesUsed_ = 0;
};

}  // namespace ui
