// The node cache changes reads only. A session of the kind the program runs
// (appends with an identifier index and a name index open, key-changing
// replaces, deletions, FIND, GoTop, GoBottom and steps between them, a
// Pack and an Index_On rebuild) is run twice, once with NOCACHE and once
// with the cache, and must hand the file system the same writes, syncs,
// renames and removals in the same order, and see the same records. And with
// the cache on, no node of an open index is read from the file twice.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "io/errors.h"
#include "store/engine/date_text.h"
#include "store/engine/engine.h"
#include "store/engine/index_file.h"
#include "support/memory_file_system.h"
#include "support/recording_file_system.h"
#include "test_tables.h"

namespace engine_test {
namespace {

using test_support::MemoryFileSystem;
using test_support::RecordingFileSystem;

struct Outcome {
  std::vector<std::string> changes;  // what reached the file system
  std::vector<std::string> seen;     // what navigation showed
};

// One session over a fresh file system in memory; `options` is appended to
// both index names.
Outcome RunSession(const std::string& options) {
  MemoryFileSystem memory;
  RecordingFileSystem fs(memory);
  base::FixedDateClock clock{base::ClockReading{1992, 6, 15, 0}};
  store::Engine engine(fs, clock, store::DateSettings{store::kDateAmerican, true});
  Outcome out;
  engine.SetFatalHandler([&out](int number, const std::string& message) {
    out.seen.push_back("halt " + std::to_string(number) + " " + message);
  });
  Recipe recipe;
  store::KeyMaker byId = [&recipe] { return Id5(recipe.ID_RCP); };
  store::KeyMaker byName = [&recipe] {
    std::string name = recipe.NAM_RCP.substr(0, 25);
    return name + std::string(25 - name.size(), ' ');
  };
  auto note = [&](const std::string& what) {
    out.seen.push_back(what + " rc=" + std::to_string(engine.ErrorNumber()) + " rec=" +
                       std::to_string(engine.RecNo()) + " eof=" + std::to_string(engine.dEOF()) +
                       " found=" + std::to_string(engine.Found()) +
                       " id=" + std::to_string(recipe.ID_RCP) + " " + recipe.NAM_RCP);
  };
  engine.Select(1);
  EXPECT_EQ(engine.CreateDbf("/d/ZYMORCP", RecipeSchema()), 0);
  EXPECT_EQ(engine.USE("/d/ZYMORCP", RecipeSchema(), recipe), 0);
  EXPECT_EQ(engine.Index_On(byId, "/d/RCPID"), 0);
  EXPECT_EQ(engine.Index_On(byName, "/d/RCPNAM"), 0);
  engine.Set_Index_To(byId, "/d/RCPID" + options, 1);
  engine.Set_Index_To(byName, "/d/RCPNAM" + options, 2);

  std::mt19937 random(1992);
  int32_t nextId = 1;
  auto saveNew = [&](const std::string& name) {
    // As an import does it: the name looked up, the next identifier taken
    // from the bottom of the identifier order, then the append.
    engine.SET_ORDER_TO(2);
    engine.FIND(name);
    note("find name");
    if (engine.Found()) return;
    engine.SET_ORDER_TO(1);
    engine.GoBottom();
    note("bottom");
    engine.ClearRecord();
    recipe.ID_RCP = nextId++;
    recipe.NAM_RCP = name;
    recipe.CAT_RCP = "Ale";
    EXPECT_EQ(engine.Append(), 0);
    note("append");
  };
  auto phase = [&](int count, int namesFrom) {
    for (int i = 0; i < count; ++i) {
      // Mostly names in order, as an exported file lists them; some at
      // random, some twice.
      const int n = i % 5 == 4 ? static_cast<int>(random() % 900) : namesFrom + i;
      saveNew("Recipe " + std::to_string(1000 + n));
      if (i % 7 == 3) {
        // A replace that changes the name.
        engine.SET_ORDER_TO(1);
        engine.FIND(Id5(static_cast<int32_t>(1 + random() % (nextId - 1))));
        note("find id");
        if (engine.Found()) {
          recipe.NAM_RCP = "Renamed " + std::to_string(random() % 1000);
          EXPECT_EQ(engine.Replace(), 0);
          note("replace");
        }
      }
      if (i % 11 == 5) {
        engine.SET_ORDER_TO(1);
        engine.FIND(Id5(static_cast<int32_t>(1 + random() % (nextId - 1))));
        if (engine.Found()) {
          EXPECT_EQ(engine.DeleteRec(), 0);
        }
        note("delete");
      }
      if (i % 13 == 0) {
        // Order changes followed by steps from the current record.
        engine.SET_ORDER_TO(2);
        engine.SKIP(1);
        note("skip");
        engine.SET_ORDER_TO(1);
        engine.SKIP(-2);
        note("skip back");
        engine.GoTop();
        note("top");
        engine.SET_ORDER_TO(2);
        engine.GoBottom();
        note("bottom by name");
        engine.SKIP(-1);
        note("skip back by name");
      }
    }
  };
  phase(120, 0);
  engine.SetDeletedHidden(true);
  EXPECT_EQ(engine.Pack(), 0);
  note("pack");
  phase(60, 120);
  EXPECT_EQ(engine.Index_On(byName, "/d/RCPNAM" + options), 0);
  note("rebuild");
  phase(60, 180);
  for (int order : {1, 2}) {
    engine.SET_ORDER_TO(order);
    for (engine.GoTop(); !engine.dEOF() && engine.ErrorNumber() == 0; engine.SKIP()) note("walk");
  }
  EXPECT_EQ(engine.CloseDatabases(), 0);
  out.changes = fs.Changes();
  return out;
}

TEST(IndexCache, ChangesReachTheFileSystemAsWithoutIt) {
  const Outcome cold = RunSession(" NOCACHE");
  const Outcome warm = RunSession("");
  ASSERT_GT(cold.changes.size(), 1000u);
  EXPECT_EQ(warm.seen, cold.seen);
  ASSERT_EQ(warm.changes.size(), cold.changes.size());
  for (size_t i = 0; i < cold.changes.size(); ++i)
    ASSERT_EQ(warm.changes[i], cold.changes[i]) << "change " << i;
}

TEST(IndexCache, EveryNodeIsReadFromTheFileOnce) {
  MemoryFileSystem memory;
  RecordingFileSystem fs(memory);
  constexpr uint32_t kCount = 500;
  std::vector<store::IndexEntry> entries;
  for (uint32_t r = 1; r <= kCount; ++r) entries.push_back({Id5((r * 7919) % 1000), r});
  std::unique_ptr<store::IndexFile> index;
  std::string message;
  ASSERT_EQ(store::IndexFile::Create(fs, "/X.IND", 5, entries, &index, &message), io::kOk);
  fs.Clear();
  std::mt19937 random(7);
  uint32_t node = 0;
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(index->Find(Id5(random() % 1000), &node), io::kOk);
  for (uint32_t r = kCount + 1; r <= kCount + 100; ++r) {
    ASSERT_EQ(index->Append(Id5(static_cast<int32_t>(1000 + r)), r), io::kOk);
    ASSERT_EQ(index->Last(&node), io::kOk);
    ASSERT_EQ(index->First(&node), io::kOk);
  }
  ASSERT_EQ(index->Replace(Id5(1000 + kCount + 50), Id5(3), kCount + 50), io::kOk);
  size_t walked = 0;
  for (index->First(&node); node != 0; index->Next(node, &node)) ++walked;
  EXPECT_EQ(walked, kCount + 100);

  std::set<uint64_t> offsets;
  for (const RecordingFileSystem::ReadCall& read : fs.Reads())
    EXPECT_TRUE(offsets.insert(read.offset).second) << "node at " << read.offset << " read again";
  EXPECT_LE(offsets.size(), kCount + 1);

  // Without the cache the same work reads nodes again and again.
  index->SetCaching(false);
  fs.Clear();
  for (int i = 0; i < 100; ++i) ASSERT_EQ(index->Find(Id5(random() % 1000), &node), io::kOk);
  EXPECT_GT(fs.Reads().size(), 100u);
}

TEST(IndexCache, OrderChangeLooksUpTheCurrentEntryOnlyWhenAStepNeedsIt) {
  MemoryFileSystem memory;
  RecordingFileSystem fs(memory);
  base::FixedDateClock clock{base::ClockReading{1992, 6, 15, 0}};
  store::Engine engine(fs, clock, store::DateSettings{store::kDateAmerican, true});
  Recipe recipe;
  store::KeyMaker byId = [&recipe] { return Id5(recipe.ID_RCP); };
  store::KeyMaker byName = [&recipe] { return (recipe.NAM_RCP + "     ").substr(0, 5); };
  ASSERT_EQ(engine.CreateDbf("/d/R", RecipeSchema()), 0);
  ASSERT_EQ(engine.USE("/d/R", RecipeSchema(), recipe), 0);
  ASSERT_EQ(engine.Index_On(byId, "/d/ID"), 0);
  ASSERT_EQ(engine.Index_On(byName, "/d/NAME"), 0);
  // Read from the file, so that every lookup shows as reads.
  ASSERT_EQ(engine.Set_Index_To(byId, "/d/ID NOCACHE", 1), 0);
  ASSERT_EQ(engine.Set_Index_To(byName, "/d/NAME NOCACHE", 2), 0);
  const char* names[] = {"Stout", "Bock", "Mild", "Ale", "Pils"};
  for (int i = 0; i < 5; ++i) {
    engine.ClearRecord();
    recipe.ID_RCP = i + 1;
    recipe.NAM_RCP = names[i];
    ASSERT_EQ(engine.Append(), 0);
  }
  ASSERT_EQ(engine.SET_ORDER_TO(1), 0);
  ASSERT_EQ(engine.FIND(Id5(3)), 0);
  ASSERT_TRUE(engine.Found());
  fs.Clear();
  ASSERT_EQ(engine.SET_ORDER_TO(2), 0);
  EXPECT_TRUE(fs.Reads().empty());
  // The step finds "Mild" in the name order and goes on to "Pils".
  ASSERT_EQ(engine.SKIP(), 0);
  EXPECT_EQ(recipe.NAM_RCP.substr(0, 4), "Pils");
  EXPECT_FALSE(fs.Reads().empty());
  // Nor after GO: the positioning that follows does not need the entry.
  ASSERT_EQ(engine.SET_ORDER_TO(1), 0);
  ASSERT_EQ(engine.GO(2), 0);
  fs.Clear();
  ASSERT_EQ(engine.SET_ORDER_TO(2), 0);
  EXPECT_TRUE(fs.Reads().empty());
  ASSERT_EQ(engine.GoBottom(), 0);
  EXPECT_EQ(recipe.NAM_RCP.substr(0, 5), "Stout");
}

}  // namespace
}  // namespace engine_test
