#include "ui/controls/history.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/controls/button.h"
#include "ui/controls/history_store.h"
#include "ui/controls/input_line.h"
#include "ui/core/dialog.h"
#include "ui/sample_app.h"
#include "ui/script.h"

namespace ui {
namespace {

std::vector<std::string> List(const HistoryStore& store, uint8_t id) {
  std::vector<std::string> out;
  for (int i = 0; i < store.Count(id); ++i) out.emplace_back(store.Entry(id, i));
  return out;
}

std::vector<std::string> OldestFirst(const HistoryStore& store, uint8_t id) {
  std::vector<std::string> out;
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
  store.Add(1, "Ale");
  EXPECT_EQ(List(store, 1), (Texts{"Ale", "Stout", "Lager"}));
  EXPECT_EQ(OldestFirst(store, 1), (Texts{"Lager", "Stout", "Ale"}));
  // Equality is exact but for blanks around the text: case makes a
  // different entry.
  store.Add(1, "ale");
  store.Add(1, "Ale ");
  EXPECT_EQ(store.Count(1), 4);
  EXPECT_EQ(store.BytesUsed(), (3 + 5 + 5 + 3) + 4 * HistoryStore::kEntryOverhead);
  EXPECT_EQ(store.Entry(1, 4), "");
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

  store.Add(3, text('j'));  // drops 'a', the oldest, from list 1
  EXPECT_EQ(store.Count(1), 7);
  EXPECT_EQ(store.Entry(1, 6), text('c'));
  EXPECT_EQ(List(store, 2), (Texts{text('b')}));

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
  EXPECT_EQ(store.Entry(1, 0).size(), HistoryStore::kMaxEntryLength);
  // A cut that falls among blanks leaves none at the end.
  store.Add(2, std::string(250, 'y') + std::string(10, ' ') + "z");
  EXPECT_EQ(store.Entry(2, 0), std::string(250, 'y'));
  store.Clear();
  EXPECT_EQ(store.Count(1), 0);
  EXPECT_EQ(store.BytesUsed(), 0u);
}

// ---- The history button in a running dialog --------------------------------

// A dialog at the desktop's top left: a category line on screen row 4
// (columns 3..19) with its history button at columns 20..22, a second line
// on row 7 and an OK button on rows 11-12. The history window opens over the
// line with its first entry on screen row 4.
class HistoryRun {
 public:
  explicit HistoryRun(std::vector<std::string> past)
      : script_(test::Make<test::SampleApp>(), {80, 25}, [this, past](Program& p) {
          for (const std::string& t : past) store_.Add(1, t);
          Dialog d(Rect{0, 0, 40, 14}, "Recipe");
          line_ = d.Insert(std::make_unique<InputLine>(Rect{3, 3, 20, 4}, 15));
          d.Insert(std::make_unique<History>(Rect{20, 3, 23, 4}, line_, 1, store_));
          d.Insert(std::make_unique<InputLine>(Rect{3, 6, 20, 7}, 15));
          d.Insert(std::make_unique<Button>(Rect{3, 10, 13, 12}, "O~K~", CmdOK, kBfDefault));
          d.SelectNext(true);
          result_ = p.ExecView(d);
        }) {}
  test::Script& S() { return script_; }
  InputLine& Line() { return *line_; }
  HistoryStore& Store() { return store_; }
  Command Result() const { return result_; }
  std::vector<std::string> Entries() const {
    std::vector<std::string> out;
    for (int i = 0; i < store_.Count(1); ++i) out.emplace_back(store_.Entry(1, i));
    return out;
  }
  bool ListOpen() const {
    // The window's frame replaces the dialog's blank row above the line.
    return script_.Text(2, 3, 1) == "\u2554" || script_.Text(2, 3, 1) == "\u250C";
  }

 private:
  HistoryStore store_;
  InputLine* line_ = nullptr;
  Command result_ = 0;
  test::Script script_;
};

TEST(HistoryButtonTest, DownOpensTheListWithTheTypedTextRecordedAndEnterPicks) {
  HistoryRun run({"Ale", "Lager"});
  run.S().Type("Stout");
  run.S().Press("Down");
  ASSERT_TRUE(run.ListOpen());
  EXPECT_EQ(run.Entries(), (Texts{"Stout", "Lager", "Ale"}));
  EXPECT_EQ(run.S().Text(3, 4, 7), " Stout ");
  EXPECT_EQ(run.S().Text(3, 5, 7), " Lager ");
  EXPECT_EQ(run.S().Text(3, 6, 5), " Ale ");
  // The entry before the one just recorded has the focus.
  EXPECT_EQ(run.S().Attr(4, 5), 0x2F);
  run.S().Press("Down");
  run.S().Press("Enter");
  EXPECT_FALSE(run.ListOpen());
  EXPECT_EQ(run.Line().Text(), "Ale");
  EXPECT_EQ(run.Line().Edit().SelEnd(), 3);  // picked text selected
  EXPECT_EQ(run.Result(), 0);                // the dialog is still open
}

// On an empty line nothing is recorded, and the second-newest entry had the
// focus: Enter picked the wrong one.
TEST(HistoryButtonTest, AnEmptyLineOpensOnTheNewestEntry) {
  HistoryRun run({"Ale", "Lager"});
  run.S().Press("Down");
  ASSERT_TRUE(run.ListOpen());
  EXPECT_EQ(run.Entries(), (Texts{"Lager", "Ale"}));
  run.S().Press("Enter");
  EXPECT_EQ(run.Line().Text(), "Lager");
}

// Stored fields come back padded: "Lager          " beside "Lager".
TEST(HistoryStoreTest, EntriesAreTrimmedBeforeTheyAreAddedAndCompared) {
  HistoryStore store;
  store.Add(1, "Lager");
  store.Add(1, "Lager          ");
  store.Add(1, "  Ale ");
  store.Add(1, "               ");
  EXPECT_EQ(store.Count(1), 2);
  EXPECT_EQ(store.Entry(1, 0), "Ale");
  EXPECT_EQ(store.Entry(1, 1), "Lager");
}

TEST(HistoryButtonTest, EscOrAClickOutsideLeavesTheLineAsItWas) {
  for (bool byClick : {false, true}) {
    HistoryRun run({"Ale"});
    run.S().Type("Porter");
    run.S().Press("Down");
    ASSERT_TRUE(run.ListOpen());
    if (byClick)
      run.S().Click(35, 8);
    else
      run.S().Press("Esc");
    EXPECT_FALSE(run.ListOpen()) << byClick;
    EXPECT_EQ(run.Line().Text(), "Porter") << byClick;
    EXPECT_EQ(run.Result(), 0) << "Esc closes the list, not the dialog";
  }
}

TEST(HistoryButtonTest, ClickOnTheArrowOpensAndDoubleClickPicks) {
  HistoryRun run({"Ale", "Lager", "Bock"});
  run.S().Click(21, 4);
  ASSERT_TRUE(run.ListOpen());
  // Nothing typed: an empty text is not recorded, the list is as it was.
  EXPECT_EQ(run.Entries(), (Texts{"Bock", "Lager", "Ale"}));
  run.S().DoubleClick(6, 6);
  EXPECT_FALSE(run.ListOpen());
  EXPECT_EQ(run.Line().Text(), "Ale");
}

TEST(HistoryButtonTest, PressingAButtonOrLeavingTheLineRecordsItsText) {
  {
    HistoryRun run({"Ale"});
    run.S().Type("Lager");
    run.S().Press("Tab");
    EXPECT_EQ(run.Entries(), (Texts{"Lager", "Ale"}));
  }
  {
    HistoryRun run({"Ale"});
    run.S().Type("Weizen");
    run.S().Press("Enter");
    EXPECT_EQ(run.Result(), CmdOK);
    EXPECT_EQ(run.Entries(), (Texts{"Weizen", "Ale"}));
  }
}

}  // namespace
}  // namespace ui
