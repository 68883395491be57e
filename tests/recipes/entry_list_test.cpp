#include "recipes/entry_list.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace recipes {
namespace {

std::string Texts(const EntryList& list) {
  std::string out;
  for (size_t i = 0; i < list.Count(); ++i) out += list.At(i).text + "|";
  return out;
}

TEST(EntryList, KeepsByteOrderWithoutDuplicates) {
  EntryList list;
  EXPECT_TRUE(list.Insert({1, "ale"}));
  EXPECT_TRUE(list.Insert({2, "Stout"}));
  EXPECT_TRUE(list.Insert({3, "Stout Imperial"}));
  EXPECT_TRUE(list.Insert({4, "\x84pfel"}));  // CP 437 letters sort after ASCII
  EXPECT_FALSE(list.Insert({5, "ale"}));
  // Capital S (0x53) comes before a (0x61), and 0x84 after both. That holds only if bytes compare
  // as unsigned; as signed chars 0x84 would be negative and come first.
  EXPECT_EQ(Texts(list), "Stout|Stout Imperial|ale|\x84pfel|");
  EXPECT_EQ(list.At(2).number, 1);  // the first entry of a text stays
}

TEST(EntryList, FillGivesWhatOneByOneInsertsGive) {
  const std::vector<std::vector<ListEntry>> cases = {
      {{1, "ale"}, {2, "Stout"}, {3, "Stout Imperial"}, {4, "\x84pfel"}, {5, "ale"}},
      {{7, "Mild"}, {8, "Mild"}, {9, "Mild"}},  // the first of equal texts stays
      {{1, ""}, {2, "a"}, {3, ""}, {4, "A"}, {5, "a "}},
      {},
  };
  for (size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE("case " + std::to_string(c));
    EntryList inserted;
    for (const ListEntry& e : cases[c]) inserted.Insert(e);
    // FillSorted takes the entries in order, or sorts those that are not.
    std::vector<ListEntry> inOrder = cases[c];
    std::stable_sort(inOrder.begin(), inOrder.end(),
                     [](const ListEntry& a, const ListEntry& b) { return a.text < b.text; });
    for (int way = 0; way < 3; ++way) {
      SCOPED_TRACE("way " + std::to_string(way));
      EntryList filled;
      filled.Insert({99, "stale"});
      if (way == 0) filled.Fill(cases[c]);
      if (way == 1) filled.FillSorted(cases[c]);
      if (way == 2) filled.FillSorted(inOrder);
      ASSERT_EQ(Texts(filled), Texts(inserted));
      for (size_t i = 0; i < filled.Count(); ++i)
        EXPECT_EQ(filled.At(i).number, inserted.At(i).number);
    }
  }
}

TEST(EntryList, SearchAndRemove) {
  EntryList list;
  for (const char* t : {"b", "d", "f"}) list.Insert({0, t});
  bool found = true;
  // A text not in the list gives the index where it would go: c falls between b and d, so 1. For z
  // that is 3, equal to Count and no valid entry.
  EXPECT_EQ(list.Search("c", &found), 1u);
  EXPECT_FALSE(found);
  EXPECT_EQ(list.Search("d", &found), 1u);
  EXPECT_TRUE(found);
  EXPECT_EQ(list.Search("z"), 3u);
  EXPECT_TRUE(list.Remove("d"));
  EXPECT_FALSE(list.Remove("d"));
  EXPECT_EQ(Texts(list), "b|f|");
}

// The longest text, which sizes every pick list dialog, follows each way
// the list changes, also when a longest text goes or a fill replaces a
// longer list.
TEST(EntryList, LongestTextFollowsEveryChange) {
  EntryList list;
  EXPECT_EQ(list.LongestText(), 0u);
  list.Fill({{1, "Stout"}, {2, "Barley Wine"}, {3, "Stout"}, {4, "Ale"}});
  EXPECT_EQ(list.LongestText(), 11u);
  list.Insert({5, "Imperial Stout"});
  EXPECT_EQ(list.LongestText(), 14u);
  EXPECT_TRUE(list.Insert({6, "Imperial Stout Again And Longer"}));
  EXPECT_EQ(list.LongestText(), 31u);
  EXPECT_TRUE(list.Remove("Imperial Stout Again And Longer"));
  EXPECT_EQ(list.LongestText(), 14u);
  EXPECT_TRUE(list.Remove("Ale"));  // not a longest one
  EXPECT_EQ(list.LongestText(), 14u);
  list.FillSorted({{1, "Bock"}, {2, "Mild"}, {3, "Mild"}});
  EXPECT_EQ(list.LongestText(), 4u);
  list.FillSorted({{1, "Porter"}, {2, "Ale"}});  // out of order: sorted as Fill does
  EXPECT_EQ(list.LongestText(), 6u);
  list.Clear();
  EXPECT_EQ(list.LongestText(), 0u);
}

}  // namespace
}  // namespace recipes
