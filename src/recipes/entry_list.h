#pragma once
// Pick-list entries: a number and a display text, kept sorted by text in
// ascending byte order (capitals before small letters, a prefix first) with
// no two equal texts. The number of a recipe entry is its record number,
// which a pack changes: chosen entries are resolved through their text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace recipes {

struct ListEntry {
  int32_t number = 0;
  std::string text;
};

class EntryList {
 public:
  // Inserts in order; an entry whose text is already present is discarded and
  // false returned.
  bool Insert(ListEntry entry);
  // Replaces the entries with `entries`, giving exactly what Clear and then
  // Insert of each in turn would give (the first of equal texts kept), but
  // sorted once.
  void Fill(std::vector<ListEntry> entries);
  // The same for entries already in order (equal texts side by side): the
  // first of equal texts kept, without a sort. Entries found out of order
  // are sorted as Fill does.
  void FillSorted(std::vector<ListEntry> entries);
  // The position of the entry with `text`, or where it would be inserted;
  // `found` tells which.
  size_t Search(std::string_view text, bool* found = nullptr) const;
  // Removes the entry with `text` when present; returns whether it was.
  bool Remove(std::string_view text);
  const ListEntry& At(size_t position) const { return entries_[position]; }
  size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  void Clear() {
    entries_.clear();
    longest_ = 0;
    longestKnown_ = true;
  }
  // The length of the longest text, 0 when empty. Kept as entries come and
  // go, so that a pick list of 100,000 recipes is not walked at every F3
  // to size its dialog; only removing a longest text makes the next call
  // walk the list once.
  size_t LongestText() const;

 private:
  std::vector<ListEntry> entries_;
  mutable size_t longest_ = 0;
  mutable bool longestKnown_ = true;
};

}  // namespace recipes
