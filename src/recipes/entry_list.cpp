#include "recipes/entry_list.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string_view>

namespace recipes {
namespace {

// Byte order of unsigned characters: CP 437 letters above 127 sort after
// ASCII (char_traits<char> compares characters as unsigned char).
bool TextLess(std::string_view a, std::string_view b) {
  return a.compare(b) < 0;
}

}  // namespace

size_t EntryList::Search(std::string_view text, bool* found) const {
  auto it =
      std::lower_bound(entries_.begin(), entries_.end(), text,
                       [](const ListEntry& e, std::string_view t) { return TextLess(e.text, t); });
  if (found) *found = it != entries_.end() && it->text == text;
  return static_cast<size_t>(it - entries_.begin());
}

bool EntryList::Insert(ListEntry entry) {
  bool found = false;
  size_t at = Search(entry.text, &found);
  if (found) return false;
  longest_ = std::max(longest_, entry.text.size());
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
  return true;
}

void EntryList::Fill(std::vector<ListEntry> entries) {
  // Positions are sorted, not entries, so that the sort moves numbers, not
  // texts. Equal texts keep their arrival order, so the one kept is the one
  // Insert would have kept.
  std::vector<uint32_t> order(entries.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&entries](uint32_t a, uint32_t b) {
    const int c = std::string_view(entries[a].text).compare(entries[b].text);
    return c < 0 || (c == 0 && a < b);
  });
  std::vector<ListEntry> sorted;
  sorted.reserve(entries.size());
  size_t longest = 0;
  for (uint32_t at : order)
    if (sorted.empty() || sorted.back().text != entries[at].text) {
      longest = std::max(longest, entries[at].text.size());
      sorted.push_back(std::move(entries[at]));
    }
  entries_ = std::move(sorted);
  longest_ = longest;
  longestKnown_ = true;
}

void EntryList::FillSorted(std::vector<ListEntry> entries) {
  size_t longest = entries.empty() ? 0 : entries[0].text.size();
  for (size_t i = 1; i < entries.size(); ++i) {
    if (TextLess(entries[i].text, entries[i - 1].text)) return Fill(std::move(entries));
    longest = std::max(longest, entries[i].text.size());
  }
  // Equal texts are neighbours now: the first of each run stays.
  auto end = std::unique(entries.begin(), entries.end(),
                         [](const ListEntry& a, const ListEntry& b) { return a.text == b.text; });
  entries.erase(end, entries.end());
  entries_ = std::move(entries);
  // Dropping equal texts keeps every length that was there.
  longest_ = longest;
  longestKnown_ = true;
}

bool EntryList::Remove(std::string_view text) {
  bool found = false;
  size_t at = Search(text, &found);
  if (!found) return false;
  if (entries_[at].text.size() >= longest_) longestKnown_ = false;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

size_t EntryList::LongestText() const {
  if (!longestKnown_) {
    longest_ = 0;
    for (const ListEntry& entry : entries_) longest_ = std::max(longest_, entry.text.size());
    longestKnown_ = true;
  }
  return longest_;
}

}  // namespace recipes
