#include "ui/controls/history_store.h"

#include <algorithm>

namespace ui {

void HistoryStore::Add(uint8_t id, std::string_view text) {
  // Stored fields come back padded to their width: "Lager          " is the
  // entry "Lager", not a second one beside it.
  // Cut before the trailing blanks go, so that no cut leaves any behind and
  // adding an entry again gives the same entry.
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (text.size() > kMaxEntryLength) text = text.substr(0, kMaxEntryLength);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return;

  auto same = [&](const Record& r) { return r.id == id && r.text == text; };
  for (auto it = records_.begin(); it != records_.end();) {
    if (same(*it)) {
      bytesUsed_ -= Cost(*it);
      it = records_.erase(it);
    } else {
      ++it;
    }
  }

  Record fresh{id, std::string(text)};
  const size_t need = Cost(fresh);
  size_t drop = 0;
  while (drop < records_.size() && bytesUsed_ + need > kCapacity) {
    bytesUsed_ -= Cost(records_[drop]);
    ++drop;
  }
  records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(drop));
  records_.push_back(std::move(fresh));
  bytesUsed_ += need;
}

int HistoryStore::Count(uint8_t id) const {
  return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                        [id](const Record& r) { return r.id == id; }));
}

std::string_view HistoryStore::Entry(uint8_t id, int index) const {
  if (index < 0) return {};
  for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
    if (it->id != id) continue;
    if (index == 0) return it->text;
    --index;
  }
  return {};
}

void HistoryStore::ForEachOldestFirst(uint8_t id,
                                      const std::function<void(std::string_view)>& visit) const {
  for (const Record& r : records_)
    if (r.id == id) visit(r.text);
}

void HistoryStore::Clear() {
  records_.clear();
  bytesUsed_ = 0;
}

}  // namespace ui
