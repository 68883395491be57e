// Index files are committed once per run, not once per write: the journal's
// "B" line marks an index dirty the first time it changes, the record and
// its memo text keep their own commits, and the index file is committed and
// ended at close. A start after a power cut rebuilds every dirty index from
// its table, so that nothing committed is lost from any key order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "io/errors.h"
#include "store/engine/date_text.h"
#include "store/engine/engine.h"
#include "store/engine/memo_stream.h"
#include "support/fault_file_system.h"
#include "support/memory_file_system.h"
#include "support/recording_file_system.h"
#include "test_tables.h"

namespace engine_test {
namespace {

using test_support::FaultFileSystem;
using test_support::MemoryFileSystem;
using test_support::RecordingFileSystem;

std::string Name10(const std::string& name) {
  return (name + std::string(10, ' ')).substr(0, 10);
}

// The recipe table with the identifier and name indexes open, as the
// program keeps them, over `fs`.
struct Book {
  explicit Book(io::FileSystem& fs) : engine(fs, clock, store::DateSettings{}) {
    engine.SetHalting(false);
  }
  // Opens both indexes; an index the journal names as behind is rebuilt
  // first, as the program's start does. Returns the Set_Index_To failures.
  std::vector<int> Open(bool create) {
    std::vector<int> refused;
    if (create) {
      EXPECT_EQ(engine.CreateDbf("/d/R", RecipeSchema()), 0);
    }
    EXPECT_EQ(engine.USE("/d/R", RecipeSchema(), recipe), 0) << engine.ErrorMessage();
    EXPECT_EQ(engine.AssignMemo(memo, recipe.TXT_RCP), 0);
    const store::KeyMaker keys[] = {byId, byName};
    const char* names[] = {"/d/ID", "/d/NAME"};
    for (int order = 1; order <= 2; ++order) {
      const store::KeyMaker& key = keys[order - 1];
      if (create) {
        EXPECT_EQ(engine.Index_On(key, names[order - 1]), 0);
      }
      if (int rc = engine.Set_Index_To(key, names[order - 1], order)) {
        refused.push_back(rc);
        EXPECT_EQ(engine.Index_On(key, names[order - 1]), 0) << engine.ErrorMessage();
        EXPECT_EQ(engine.Set_Index_To(key, names[order - 1], order), 0) << engine.ErrorMessage();
      }
    }
    return refused;
  }
  int Add(int32_t id, const std::string& text) {
    engine.ClearRecord();
    recipe.ID_RCP = id;
    recipe.NAM_RCP = "Ale " + std::to_string(1000 - id);
    if (!text.empty()) {
      if (int rc = memo.Rewrite()) return rc;
      if (int rc = memo.WriteLine(text)) return rc;
      if (int rc = memo.Close()) return rc;
    }
    return engine.Append();
  }

  base::FixedDateClock clock{base::ClockReading{1992, 6, 15, 0}};
  store::Engine engine;
  Recipe recipe;
  store::MemoStream memo;
  store::KeyMaker byId = [this] { return Id5(recipe.ID_RCP); };
  store::KeyMaker byName = [this] { return Name10(recipe.NAM_RCP); };
};

// The files an operation committed, in order ("sync" lines only).
std::vector<std::string> Syncs(RecordingFileSystem& fs) {
  std::vector<std::string> synced;
  for (const std::string& change : fs.Changes())
    if (change.rfind("sync ", 0) == 0) synced.push_back(change.substr(5));
  fs.Clear();
  return synced;
}

using Paths = std::vector<std::string>;

TEST(IndexSync, AnOperationCommitsItsRecordAndMemoTextOnly) {
  MemoryFileSystem memory;
  RecordingFileSystem fs(memory);
  Book book(fs);
  ASSERT_TRUE(book.Open(true).empty());
  Syncs(fs);

  // The first change of the open indexes pays for their journal line.
  ASSERT_EQ(book.Add(1, ""), 0);
  EXPECT_EQ(Syncs(fs), (Paths{"/d/INDEX.JNL", "/d/R.DBF"}));
  for (int32_t id = 2; id <= 20; ++id) {
    ASSERT_EQ(book.Add(id, ""), 0);
    ASSERT_EQ(Syncs(fs), (Paths{"/d/R.DBF"})) << "append " << id;
  }
  // A recipe with its text: the text, then the record that points to it.
  ASSERT_EQ(book.Add(21, "12 lines of method"), 0);
  EXPECT_EQ(Syncs(fs), (Paths{"/d/R.DBT", "/d/R.DBF"}));
  // A key change in place: the record's image first, then the record.
  ASSERT_EQ(book.engine.FIND(Id5(5)), 0);
  book.recipe.NAM_RCP = "Porter";
  ASSERT_EQ(book.engine.Replace(), 0);
  EXPECT_EQ(Syncs(fs), (Paths{"/d/INDEX.JNL", "/d/R.DBF"}));
  // Opened again into its slot: committed on the way, so it opens clean.
  ASSERT_EQ(book.engine.Set_Index_To(book.byName, "/d/NAME", 2), 0) << book.engine.ErrorMessage();
  EXPECT_EQ(Syncs(fs), (Paths{"/d/NAME.IND"}));
  ASSERT_EQ(book.Add(23, ""), 0);
  EXPECT_EQ(Syncs(fs), (Paths{"/d/INDEX.JNL", "/d/R.DBF"}));

  // Closing commits each index before the journal forgets it.
  ASSERT_EQ(book.engine.CloseDatabases(), 0);
  const std::vector<std::string> closing = fs.Changes();
  auto at = [&closing](const std::string& change) {
    for (size_t i = 0; i < closing.size(); ++i)
      if (closing[i] == change) return static_cast<int>(i);
    return -1;
  };
  ASSERT_GE(at("sync /d/ID.IND"), 0);
  ASSERT_GE(at("sync /d/NAME.IND"), 0);
  ASSERT_GE(at("remove /d/INDEX.JNL"), 0);
  EXPECT_LT(at("sync /d/ID.IND"), at("truncate /d/INDEX.JNL 0"));
  EXPECT_LT(at("sync /d/NAME.IND"), at("truncate /d/INDEX.JNL 0"));

  // Clean: the next run opens both without a rebuild, and its first append
  // pays the journal line again.
  Book again(fs);
  EXPECT_TRUE(again.Open(false).empty());
  Syncs(fs);
  ASSERT_EQ(again.Add(24, ""), 0);
  EXPECT_EQ(Syncs(fs), (Paths{"/d/INDEX.JNL", "/d/R.DBF"}));
}

// What a save of a new recipe makes the file system do once the indexes are
// in memory: the next identifier from the last record without reading it
// again, the record with its end marker in one write, the count, the one
// commit, and one write for each index (the new leaf and the node it hangs
// from are neighbours in the file when keys arrive in order, as here at the
// end of the identifiers and the start of the names).
TEST(IndexSync, AnAppendInKeyOrderIsOneWriteForEachPartAndNoRead) {
  MemoryFileSystem memory;
  RecordingFileSystem fs(memory);
  Book book(fs);
  ASSERT_TRUE(book.Open(true).empty());
  for (int32_t id = 1; id <= 20; ++id) ASSERT_EQ(book.Add(id, ""), 0);
  ASSERT_EQ(book.engine.SET_ORDER_TO(1), 0);
  for (int32_t id = 21; id <= 23; ++id) {
    fs.Clear();
    ASSERT_EQ(book.engine.GoBottom(), 0);
    ASSERT_EQ(book.recipe.ID_RCP, id - 1);
    ASSERT_EQ(book.Add(id, ""), 0);
    std::vector<std::string> calls;
    for (const std::string& change : fs.Changes()) {
      // "write PATH OFFSET BYTES": the path and the byte count.
      std::vector<std::string> words;
      for (size_t at = 0; at != std::string::npos;) {
        const size_t end = change.find(' ', at);
        words.push_back(change.substr(at, end == std::string::npos ? end : end - at));
        at = end == std::string::npos ? end : end + 1;
      }
      calls.push_back(words[0] + " " + words[1] +
                      (words.size() > 3 ? " " + std::to_string(words[3].size() / 2) : ""));
    }
    EXPECT_EQ(calls, (Paths{"write /d/R.DBF 113", "write /d/R.DBF 8", "sync /d/R.DBF",
                            "write /d/ID.IND 52", "write /d/NAME.IND 62"}))
        << "append " << id;
    EXPECT_TRUE(fs.Reads().empty()) << "append " << id;
  }
}

// Every record of the table, by both keys: found, and in key order.
void ExpectEveryRecordByEveryKey(Book& book, int32_t count) {
  store::Engine& engine = book.engine;
  ASSERT_EQ(engine.RecCount(), static_cast<uint32_t>(count));
  for (int32_t id = 1; id <= count; ++id) {
    ASSERT_EQ(engine.SET_ORDER_TO(1), 0);
    ASSERT_EQ(engine.FIND(Id5(id)), 0);
    ASSERT_TRUE(engine.Found()) << "id " << id;
    ASSERT_EQ(engine.RecNo(), static_cast<uint32_t>(id));
    ASSERT_EQ(engine.SET_ORDER_TO(2), 0);
    ASSERT_EQ(engine.FIND(Name10("Ale " + std::to_string(1000 - id))), 0);
    ASSERT_TRUE(engine.Found()) << "name of " << id;
    ASSERT_EQ(engine.RecNo(), static_cast<uint32_t>(id));
  }
  std::string previous;
  int32_t walked = 0;
  for (engine.GoTop(); !engine.dEOF(); engine.SKIP(), ++walked) {
    const std::string key = Name10(book.recipe.NAM_RCP);
    EXPECT_LE(previous, key);
    previous = key;
  }
  EXPECT_EQ(walked, count);
}

TEST(IndexSync, APowerCutLeavesIndexesTheNextStartRebuilds) {
  constexpr int32_t kAppends = 300;
  struct Case {
    const char* what;
    int32_t before;  // appends in an earlier run, closed cleanly
    bool tear;       // the last unsynced write torn in half, the rest kept
  };
  for (const Case& c :
       {Case{"every unsynced write lost", 0, false}, Case{"lost, after a clean run", 40, false},
        Case{"the last one torn", 40, true}}) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem memory;
    FaultFileSystem fs(memory);
    if (c.before > 0) {
      Book first(fs);
      ASSERT_TRUE(first.Open(true).empty());
      for (int32_t id = 1; id <= c.before; ++id) ASSERT_EQ(first.Add(id, "text"), 0);
      ASSERT_EQ(first.engine.CloseDatabases(), 0);
    }
    auto book = std::make_unique<Book>(fs);
    ASSERT_TRUE(book->Open(c.before == 0).empty());
    for (int32_t id = c.before + 1; id <= c.before + kAppends; ++id)
      ASSERT_EQ(book->Add(id, id % 3 == 0 ? "text " + std::to_string(id) : ""), 0);
    // The index writes of every one of those appends are still unsynced.
    int indexWrites = 0;
    for (const FaultFileSystem::Pending& p : fs.PendingChanges())
      indexWrites += p.path.find(".IND") != std::string::npos;
    ASSERT_GE(indexWrites, kAppends);
    // The power goes: the closing engine reaches no disk any more.
    fs.Fail(test_support::Op::kAny, 1, io::kErrDiskWrite, true);
    book.reset();
    if (c.tear) {
      const int last = static_cast<int>(fs.PendingChanges().size()) - 1;
      fs.Crash([last](int index, const FaultFileSystem::Pending& p) -> uint64_t {
        return index < last ? p.size + 1 : p.size / 2;
      });
    } else {
      fs.Crash();
    }
    fs.ClearFaults();
    Book after(fs);
    const std::vector<int> refused = after.Open(false);
    EXPECT_EQ(refused, (std::vector<int>{io::kErrCorruptIndex, io::kErrCorruptIndex}));
    ExpectEveryRecordByEveryKey(after, c.before + kAppends);
    ASSERT_EQ(after.engine.CloseDatabases(), 0);
    // Rebuilt and closed: clean from here on.
    Book clean(fs);
    EXPECT_TRUE(clean.Open(false).empty());
  }
}

TEST(IndexSync, TheJournalStaysShortThroughManyReplacesAndStillNamesItsIndexes) {
  MemoryFileSystem memory;
  FaultFileSystem fs(memory);
  auto book = std::make_unique<Book>(fs);
  ASSERT_TRUE(book->Open(true).empty());
  for (int32_t id = 1; id <= 20; ++id) ASSERT_EQ(book->Add(id, ""), 0);
  // Each Replace leaves its record image in the journal; the names change
  // back and forth, so both indexes are written every time.
  size_t largest = 0;
  for (int round = 0; round < 1000; ++round) {
    // One compaction that cannot take the name: the old journal goes on.
    if (round == 300) fs.Fail(test_support::Op::kRename, 1, io::kErrDiskWrite);
    const int32_t id = round % 20 + 1;
    ASSERT_EQ(book->engine.SET_ORDER_TO(1), 0);
    ASSERT_EQ(book->engine.FIND(Id5(id)), 0);
    ASSERT_TRUE(book->engine.Found());
    book->recipe.NAM_RCP = "Ale " + std::to_string(1000 - id) + (round % 40 < 20 ? "x" : "");
    ASSERT_EQ(book->engine.Replace(), 0) << book->engine.ErrorMessage();
    largest = std::max(largest, memory.Bytes("/d/INDEX.JNL").size());
  }
  EXPECT_LT(largest, size_t{80} << 10);
  fs.Fail(test_support::Op::kAny, 1, io::kErrDiskWrite, true);
  book.reset();
  fs.Crash();
  fs.ClearFaults();
  Book after(fs);
  EXPECT_EQ(after.Open(false), (std::vector<int>{io::kErrCorruptIndex, io::kErrCorruptIndex}));
  ExpectEveryRecordByEveryKey(after, 20);
}

}  // namespace
}  // namespace engine_test
