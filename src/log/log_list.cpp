#include "log/log_list.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace logbook {
namespace {

constexpr size_t kDateWidth = 10;

// What follows the date in an order key.
std::string_view Rest(std::string_view text) {
  return text.size() > kDateWidth ? text.substr(kDateWidth) : std::string_view();
}

// Eight bytes as a number that orders as the bytes do.
uint64_t BigEndian(const unsigned char* bytes) {
  uint64_t value = 0;
  for (int k = 0; k < 8; ++k) value = value << 8 | bytes[k];
  return value;
}

}  // namespace

LogList::SortKey LogList::KeyOf(std::string_view text) const {
  SortKey key;
  key.newEntry = text == kNewEntryText;
  if (key.newEntry) return key;
  const std::string_view date = text.substr(0, kDateWidth);
  char* out = key.date.data();
  if (form_ == store::kDateAnsi) {
    // Year first already: the date as it stands.
    out = std::copy(date.begin(), date.end(), out);
  } else if (date.size() == kDateWidth) {
    // As DateSortText puts a whole date: year, month and day apart by points.
    const bool american = form_ == store::kDateAmerican;
    const std::string_view month = date.substr(american ? 0 : 3, 2);
    const std::string_view day = date.substr(american ? 3 : 0, 2);
    out = std::copy(date.begin() + 6, date.end(), out);
    *out++ = '.';
    out = std::copy(month.begin(), month.end(), out);
    *out++ = '.';
    out = std::copy(day.begin(), day.end(), out);
  } else {
    // A part date (never one the tables give) the slow way.
    const std::string sorted = store::DateSortText(std::string(date), form_);
    out = std::copy_n(sorted.begin(), std::min(sorted.size(), key.date.size()), out);
  }
  key.dateLength = static_cast<uint8_t>(out - key.date.data());
  return key;
}

int LogList::CompareKeys(const SortKey& a, std::string_view aText, const SortKey& b,
                         std::string_view bText) {
  if (a.newEntry || b.newEntry) return a.newEntry == b.newEntry ? 0 : (a.newEntry ? -1 : 1);
  const std::string_view aDate(a.date.data(), a.dateLength);
  const std::string_view bDate(b.date.data(), b.dateLength);
  int c = 0;
  if (aDate.size() == bDate.size()) {
    c = aDate.compare(bDate);
    if (c == 0) c = Rest(aText).compare(Rest(bText));
  } else {
    // Keys of part dates differ in length: compared whole.
    c = (std::string(aDate) + std::string(Rest(aText)))
            .compare(std::string(bDate) + std::string(Rest(bText)));
  }
  // Later texts first.
  return c == 0 ? 0 : (c > 0 ? -1 : 1);
}

int LogList::Compare(std::string_view a, std::string_view b) const {
  return CompareKeys(KeyOf(a), a, KeyOf(b), b);
}

bool LogList::Before(const SortKey& a, std::string_view aText, int32_t aId, const SortKey& b,
                     std::string_view bText, int32_t bId) {
  int c = CompareKeys(a, aText, b, bText);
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
    if (Before(keys_[mid], items_[mid].text, items_[mid].number, key, item.text, item.number))
      low = mid + 1;
    else
      high = mid;
  }
  if (low < items_.size() && items_[low].text == item.text && items_[low].number == item.number)
    return false;
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(low), std::move(item));
  keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(low), key);
  return true;
}

namespace {

int32_t NumberOf(const LogListItem& item) {
  return item.number;
}
int32_t NumberOf(const store::LogLine& line) {
  return line.logId;
}

}  // namespace

void LogList::Fill(std::vector<LogListItem> items) {
  FillFrom(items);
}

void LogList::Fill(std::vector<store::LogLine> lines) {
  FillFrom(lines);
}

template <class Item>
void LogList::FillFrom(std::vector<Item>& items) {
  const size_t n = items.size();
  // The order of Before, ties by arrival as a stable sort would leave them.
  // Each position carries 16 leading bytes of its key (zeros after a short
  // one) as two numbers, so that most steps compare those and never reach
  // the texts, and only a tie on them compares the texts.
  struct Sorting {
    uint64_t high;
    uint64_t low;
    uint32_t at;
    // Kept here so that a step reads nothing else until a tie (the padding
    // has the room).
    bool newEntry;
  };
  std::vector<SortKey> keys(n);
  std::vector<Sorting> sorting(n);
  // The tables' lines all hold a whole date and two blanks before the name:
  // their keys agree in the points of the date and the blanks, which are
  // then left out of the leading bytes so that these reach further into
  // the name. Any other text makes every key lead with its first bytes.
  bool tablesLines = true;
  for (size_t i = 0; i < n; ++i) {
    const SortKey& key = keys[i] = KeyOf(items[i].text);
    if (!key.newEntry)
      tablesLines = tablesLines && key.dateLength == kDateWidth && key.date[4] == '.' &&
                    key.date[7] == '.' && Rest(items[i].text).substr(0, 2) == "  ";
  }
  for (size_t i = 0; i < n; ++i) {
    const SortKey& key = keys[i];
    std::string_view rest = Rest(items[i].text);
    std::array<unsigned char, 16> lead{};
    unsigned char* at = lead.data();
    if (tablesLines && !key.newEntry) {
      at = std::copy_n(key.date.data(), 4, at);
      at = std::copy_n(key.date.data() + 5, 2, at);
      at = std::copy_n(key.date.data() + 8, 2, at);
      rest.remove_prefix(2);
    } else {
      at = std::copy_n(key.date.data(), key.dateLength, at);
    }
    std::copy_n(rest.data(), std::min<size_t>(rest.size(), lead.data() + lead.size() - at), at);
    sorting[i] = {BigEndian(lead.data()), BigEndian(lead.data() + 8), static_cast<uint32_t>(i),
                  key.newEntry};
  }
  auto before = [&](size_t a, size_t b) {
    return Before(keys[a], items[a].text, NumberOf(items[a]), keys[b], items[b].text,
                  NumberOf(items[b]));
  };
  std::sort(sorting.begin(), sorting.end(), [&](const Sorting& a, const Sorting& b) {
    if (a.newEntry != b.newEntry) return a.newEntry;
    if (!a.newEntry) {
      // Later texts first.
      if (a.high != b.high) return a.high > b.high;
      if (a.low != b.low) return a.low > b.low;
      if (int c = CompareKeys(keys[a.at], items[a.at].text, keys[b.at], items[b.at].text))
        return c < 0;
    }
    const int32_t na = NumberOf(items[a.at]);
    const int32_t nb = NumberOf(items[b.at]);
    if (na != nb) return na > nb;
    return a.at < b.at;
  });
  // Neighbours in the sorted order whose leading bytes differ are apart.
  auto apart = [&](size_t i, size_t j) {
    return sorting[i].newEntry != sorting[j].newEntry || sorting[i].high != sorting[j].high ||
           sorting[i].low != sorting[j].low || before(sorting[i].at, sorting[j].at);
  };

  Clear();
  items_.reserve(n);
  keys_.reserve(n);
  // Within a run of items of equal place and ID, one-by-one inserting puts
  // each newcomer first and drops it when the first one has its text: keep
  // them in arrival order, drop a repeat of the last one kept, then turn the
  // run round.
  std::vector<uint32_t> kept;
  for (size_t from = 0; from < n;) {
    size_t to = from + 1;
    while (to < n && !apart(from, to)) ++to;
    kept.clear();
    for (size_t i = from; i < to; ++i)
      if (kept.empty() || items[kept.back()].text != items[sorting[i].at].text)
        kept.push_back(sorting[i].at);
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
      items_.push_back({NumberOf(items[*it]), std::move(items[*it].text)});
      keys_.push_back(keys[*it]);
    }
    from = to;
  }
}

size_t LogList::SearchKey(const SortKey& key, std::string_view text) const {
  size_t low = 0;
  size_t high = items_.size();
  while (low < high) {
    size_t mid = low + (high - low) / 2;
    if (CompareKeys(keys_[mid], items_[mid].text, key, text) < 0)
      low = mid + 1;
    else
      high = mid;
  }
  return low;
}

size_t LogList::Search(std::string_view text) const {
  return SearchKey(KeyOf(text), text);
}

int FillLogList(store::Tables& tables, LogList& list, int32_t recipeId) {
  list.Clear();
  std::vector<store::LogLine> lines;
  if (int rc = store::ListLogLines(tables, recipeId, &lines)) return rc;
  if (recipeId != 0 && !lines.empty()) lines.push_back({0, std::string(kNewEntryText)});
  list.Fill(std::move(lines));
  return 0;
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
