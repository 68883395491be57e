/*
 * Pins down how the history store orders, replaces and drops entries. Each list is addressed by an
 * id and read newest first by index or oldest first by callback, but all lists share one byte
 * budget. Adding to one list can therefore push out entries of another. The expected byte counts
 * include a fixed overhead for each entry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/history_store.h"

namespace ui {
namespace {

std::vector<std::string> List(const HistoryStore& store, uint8_t id) {
  std::vector<std::string> out;
  for (int i = 0; i < store.Count(id); ++i) out.emplace_back(store.Entry(id, i));
  return out;
}

std::vector<std::string> OldestFirst(const HistoryStore& store, uint8_t id) {
  std::vector<std::string> out;
  // The views are copied into strings, so the result stays usable after the store changes.
  store.ForEachOldestFirst(id, [&](std::string_view s) { out.emplace_back(s); });
  return out;
}

using Texts = std::vector<std::string>;

TEST(HistoryStoreTest, MostRecentFirstEqualTextsReplacedEmptyIgnored) {
  HistoryStore store;
  store.Add(1, "Ale");
  store.Add(1, "Lager");
  store.Add(1, "");
  store.Add(1, "Stout");
  // The earlier "Ale" goes and the new one takes the front, which leaves "Lager" as the oldest.
  store.Add(1, "Ale");
  EXPECT_EQ(List(store, 1), (Texts{"Ale", "Stout", "Lager"}));
  EXPECT_EQ(OldestFirst(store, 1), (Texts{"Lager", "Stout", "Ale"}));
  // Equality is exact: case and trailing blanks make a different entry.
  store.Add(1, "ale");
  store.Add(1, "Ale ");
  EXPECT_EQ(store.Count(1), 5);
  // The texts take 20 bytes and the five overheads 3 each, 35 in all.
  EXPECT_EQ(store.BytesUsed(), (3 + 5 + 5 + 3 + 4) + 5 * HistoryStore::kEntryOverhead);
  // Valid indexes are 0 to 4 here; one outside on either side gives an empty text.
  EXPECT_EQ(store.Entry(1, 5), "");
  EXPECT_EQ(store.Entry(1, -1), "");
}

TEST(HistoryStoreTest, ListsAreSeparateButEqualTextsInOtherListsStay) {
  HistoryStore store;
  store.Add(1, "Ale");
  store.Add(2, "Ale");
  store.Add(3, "Cascade");
  store.Add(1, "Ale");
  EXPECT_EQ(List(store, 1), (Texts{"Ale"}));
  EXPECT_EQ(List(store, 2), (Texts{"Ale"}));
  EXPECT_EQ(List(store, 3), (Texts{"Cascade"}));
  EXPECT_EQ(store.Count(4), 0);
}

TEST(HistoryStoreTest, OldestEntriesOfTheWholeStoreAreDroppedWhenFull) {
  HistoryStore store;
  // 100-byte texts cost 103 each: nine fit in 1024 bytes (927), the tenth does not.
  auto text = [](char c) { return std::string(100, c); };
  store.Add(1, text('a'));
  store.Add(2, text('b'));
  for (char c = 'c'; c <= 'i'; ++c) store.Add(1, text(c));
  EXPECT_EQ(store.BytesUsed(), 927u);
  EXPECT_EQ(store.Count(1), 8);
  EXPECT_EQ(store.Count(2), 1);

  // 927 + 103 is 1030, over 1024, so one entry must go.
  store.Add(3, text('j'));  // drops 'a', the oldest, from list 1
  EXPECT_EQ(store.Count(1), 7);
  EXPECT_EQ(store.Entry(1, 6), text('c'));
  EXPECT_EQ(List(store, 2), (Texts{text('b')}));

  // Dropping 'b' leaves 1027 with the new entry, still too much; dropping 'c' gives 924. Age
  // decides, whichever list holds the entry.
  store.Add(3, std::string(200, 'k'));  // needs 203: drops 'b' and 'c'
  EXPECT_EQ(store.Count(2), 0);
  EXPECT_EQ(store.Count(1), 6);
  EXPECT_EQ(store.Entry(1, 5), text('d'));
  EXPECT_LE(store.BytesUsed(), HistoryStore::kCapacity);
}

TEST(HistoryStoreTest, ExactFitKeepsEverythingAndReplacingDoesNotEvict) {
  HistoryStore store;
  // Four entries of 253 characters cost exactly 1024 bytes.
  for (char c = 'a'; c <= 'd'; ++c) store.Add(1, std::string(253, c));
  EXPECT_EQ(store.BytesUsed(), 1024u);
  EXPECT_EQ(store.Count(1), 4);
  // Re-adding an entry frees its own room first, so nothing else goes.
  store.Add(1, std::string(253, 'a'));
  EXPECT_EQ(store.Count(1), 4);
  EXPECT_EQ(store.Entry(1, 0), std::string(253, 'a'));
  EXPECT_EQ(store.Entry(1, 3), std::string(253, 'b'));
}

TEST(HistoryStoreTest, OverlongTextIsCutToARecord) {
  HistoryStore store;
  store.Add(1, std::string(300, 'x'));
  // Text over the limit is stored shortened, not refused.
  EXPECT_EQ(store.Entry(1, 0).size(), HistoryStore::kMaxEntryLength);
  store.Clear();
  EXPECT_EQ(store.Count(1), 0);
  EXPECT_EQ(store.BytesUsed(), 0u);
}

}  // namespace
}  // namespace ui
