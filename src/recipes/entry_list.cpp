#include "recipes/entry_list.h"

#include <algorithm>

namespace recipes {
namespace {

// Byte order of unsigned characters: CP 437 letters above 127 sort after ASCII.
bool TextLess(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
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
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
  return true;
}

void EntryList::Fill(std::vector<ListEntry> entries) {
  // A stable sort keeps equal texts in arrival order, so the one kept is the
  // one Insert would have kept.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const ListEntry& a, const ListEntry& b) { return TextLess(a.text, b.text); });
  auto end = std::unique(entries.begin(), entries.end(),
                         [](const ListEntry& a, const ListEntry& b) { return a.text == b.text; });
  entries.erase(end, entries.end());
  entries_ = std::move(entries);
}

bool EntryList::Remove(std::string_view text) {
  bool found = false;
  size_t at = Search(text, &found);
  if (found) entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
  return found;
}

}  // namespace recipes
