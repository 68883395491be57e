// Damaged runs: every file operation of a working script is failed in turn,
// and unsynced writes are dropped after each commit. The engine must answer
// with its own error numbers, never crash, and leave files that open again.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>

#include "engine_fixture.h"
#include "io/errors.h"
#include "store/engine/memo_stream.h"
#include "support/memory_file_system.h"

namespace engine_test {
namespace {

// Five characters for values up to 99999, as in "    9"; the index expects this length for each
// key.
std::string IdKey(const Recipe& r) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%5d", r.ID_RCP);
  return buf;
}

// Creates, fills, edits and packs a recipe table; stops at the first error.
int Script(store::Engine& engine, const std::string& dir, Recipe& recipe) {
  const std::string table = dir + "/ZYMORCP";
  auto key = [&recipe] { return IdKey(recipe); };
  store::MemoStream memo;
  int rc = 0;
  // Keeps the first error and tells the caller whether to go on. In the chained conditions below,
  // || stops at the first failure, so no later engine call runs after it.
  auto step = [&rc](int result) {
    if (rc == 0) rc = result;
    return rc == 0;
  };
  if (!step(engine.CreateDbf(table + ".DBF", RecipeSchema()))) return rc;
  if (!step(engine.USE(table, RecipeSchema(), recipe))) return rc;
  if (!step(engine.Index_On(key, dir + "/RCPID"))) return rc;
  if (!step(engine.Set_Index_To(key, dir + "/RCPID NOCACHE", 1))) return rc;
  if (!step(engine.AssignMemo(memo, recipe.TXT_RCP))) return rc;
  for (int i = 1; i <= 4; ++i) {
    engine.ClearRecord();
    recipe.ID_RCP = i;
    recipe.NAM_RCP = "Ale " + std::to_string(i);
    // The text is written and closed before Append stores the record that refers to it.
    if (!step(memo.Rewrite()) || !step(memo.WriteLine("line " + std::to_string(i))) ||
        !step(memo.Close()) || !step(engine.Append()))
      return rc;
  }
  if (!step(engine.FIND("    2"))) return rc;
  // Record 2 gets a new key, so Replace has to move its index entry; deleting it then gives Pack a
  // record to drop, leaving three of four.
  recipe.ID_RCP = 9;
  if (!step(memo.Rewrite()) || !step(memo.WriteLine("changed")) || !step(memo.Close()) ||
      !step(engine.Replace()) || !step(engine.DeleteRec()) || !step(engine.Pack()))
    return rc;
  // Closing can fail as well, so its result counts as part of the script.
  return engine.CloseDatabases();
}

// Whatever a failed run left must open, or fail to open, with an engine
// error; an opened table must read to its end, memo texts included.
void CheckLeftovers(FaultFileSystem& fs, const std::string& table, const base::DateClock& clock) {
  store::Engine engine(fs, clock, store::DateSettings{});
  engine.SetHalting(false);
  Recipe recipe;
  if (engine.USE(table, RecipeSchema(), recipe) != 0) {
    EXPECT_NE(engine.ErrorNumber(), io::kErrInternal);
    return;
  }
  store::MemoStream memo;
  ASSERT_EQ(engine.AssignMemo(memo, "TXT_RCP"), 0);
  for (uint32_t r = 1; r <= engine.RecCount(); ++r) {
    if (engine.GO(r) != 0) break;  // a lost record is reported, not a crash
    if (memo.Reset() == 0) memo.Close();
  }
}

TEST_F(EngineTest, EveryFailedOperationEndsInACleanError) {
  engine_->SetHalting(false);
  for (int n = 1; n < 2000; ++n) {
    const std::string dir = Path("run" + std::to_string(n));
    std::filesystem::create_directory(dir);
    fs_.FailAt(n, n % 3 == 0 ? io::kErrDiskFull : io::kErrDiskWrite);
    int rc = 0;
    int used = 0;
    {
      store::Engine engine(fs_, clock_, store::DateSettings{});
      engine.SetHalting(false);
      Recipe recipe;
      rc = Script(engine, dir, recipe);
      if (rc != 0) {
        EXPECT_EQ(engine.ErrorNumber(), rc);
        EXPECT_FALSE(engine.ErrorMessage().empty()) << "operation " << n;
      }
    }
    used = fs_.Operations();
    fs_.FailAt(0);
    CheckLeftovers(fs_, dir + "/ZYMORCP", clock_);
    if (rc == 0 && used < n) {
      EXPECT_GT(n, 50);  // the script did reach the files
      return;
    }
  }
  FAIL() << "the script never ran to its end";
}

TEST_F(EngineTest, CommittedAppendsSurviveLosingUnsyncedWrites) {
  OpenRecipes();
  store::MemoStream memo;
  ASSERT_EQ(engine_->AssignMemo(memo, recipe_.TXT_RCP), 0);
  for (int i = 1; i <= 5; ++i) {
    engine_->ClearRecord();
    recipe_.ID_RCP = i;
    ASSERT_EQ(memo.Rewrite(), 0);
    ASSERT_EQ(memo.WriteLine("brew " + std::to_string(i)), 0);
    ASSERT_EQ(memo.Close(), 0);
    ASSERT_EQ(engine_->Append(), 0);
    // A power cut now: what the commits put on disk is all there is.
    fs_.Crash();
    // A second engine reads the files as after a restart, while the first keeps them open and goes
    // on appending in the next round.
    store::Engine reader(fs_, clock_, store::DateSettings{});
    reader.SetHalting(false);
    Recipe seen;
    ASSERT_EQ(reader.Select(2), 0);
    ASSERT_EQ(reader.USE(Path("ZYMORCP"), RecipeSchema(), seen), 0) << reader.ErrorMessage();
    // The header must already count the new record, so the commit covers the count as well as the
    // record and its text.
    ASSERT_EQ(reader.RecCount(), static_cast<uint32_t>(i));
    ASSERT_EQ(reader.GO(static_cast<uint32_t>(i)), 0);
    EXPECT_EQ(seen.ID_RCP, i);
    store::MemoStream text;
    ASSERT_EQ(reader.AssignMemo(text, seen.TXT_RCP), 0);
    ASSERT_EQ(text.Reset(), 0) << reader.ErrorMessage();
    std::string line;
    text.ReadLine(&line);
    EXPECT_EQ(line, "brew " + std::to_string(i));
    Bytes b = ReadFile(Path("ZYMORCP.DBF"));
    EXPECT_EQ(static_cast<uint8_t>(b.back()), 0x1A);
    // 321 bytes come before the records, each record takes 112 and the end mark one: 434 bytes
    // after the first append, 546 after the second.
    EXPECT_EQ(b.size(), 32u * 10 + 1 + 112u * static_cast<size_t>(i) + 1);
  }
}

// Mending an append cut short (TableFile::Mend) writes too: wherever the
// power goes while an open mends, and whatever the disk keeps of the mend's
// unsynced writes, in any order, the next open mends what is left into the
// same two records.
TEST_F(EngineTest, APowerCutWhileAnOpenMendsATableLeavesOneTheNextOpenMends) {
  OpenHops();
  AddHop(1, "A", 1);
  AddHop(2, "B", 2);
  ASSERT_EQ(engine_->CloseDatabases(), 0);
  const Bytes two = ReadFile(Path("ZYMOHOP.DBF"));
  const size_t records = 32 * 6 + 1 + 2 * 31;  // where the end marker is
  const Bytes torn = two.substr(0, records) + two.substr(records - 31, 12);
  auto counting = [](Bytes b, char count) {
    b[4] = count;
    return b;
  };
  struct Case {
    const char* what;
    Bytes file;
  };
  const Case cases[] = {
      {"count past the records", counting(two, 3)},
      {"count past a torn record", counting(torn, 3)},
      {"a torn record past the count", torn},
  };
  const std::string path = "/data/ZYMOHOP.DBF";
  for (const Case& c : cases) {
    int cuts = 0;
    for (int n = 1;; ++n) {
      test_support::MemoryFileSystem memory;
      memory.Bytes(path) = c.file;
      FaultFileSystem fs(memory);
      {
        // Seen by the double before the power goes, so that its cuts copy it.
        std::unique_ptr<io::File> seen;
        ASSERT_EQ(fs.Open(path, io::OpenMode::kReadOnly, &seen), 0);
      }
      fs.Fail(test_support::Op::kAny, n, io::kErrDiskWrite, true);
      {
        store::Engine cut(fs, clock_, store::DateSettings{});
        cut.SetHalting(false);
        Hop hop;
        if (cut.USE("/data/ZYMOHOP", HopSchema(), hop) == 0 && fs.Operations() < n) break;
      }
      ++cuts;
      const auto pending = fs.PendingChanges();
      for (const auto& fates : FaultFileSystem::Reorderings(pending, 64, 1)) {
        SCOPED_TRACE(std::string(c.what) + ", cut at " + std::to_string(n));
        test_support::MemoryFileSystem disk;
        fs.CrashInto(FaultFileSystem::Decide(fates), disk);
        store::Engine next(disk, clock_, store::DateSettings{});
        next.SetHalting(false);
        Hop hop;
        ASSERT_EQ(next.USE("/data/ZYMOHOP", HopSchema(), hop), 0) << next.ErrorMessage();
        EXPECT_EQ(next.RecCount(), 2u);
        ASSERT_EQ(next.CloseDatabases(), 0);
        // The two records, then nothing a reader would take for one: the
        // end marker, or the end of the file where the marker was lost.
        const Bytes after = disk.Bytes(path);
        EXPECT_EQ(after.substr(0, records), two.substr(0, records));
        EXPECT_TRUE(after.size() == records || after[records] == '\x1a');
      }
    }
    EXPECT_GT(cuts, 2) << c.what << ": the mend's writes were reached";
  }
}

TEST_F(EngineTest, FlippedHeaderBytesNeverCrashTheReader) {
  OpenRecipes();
  for (int i = 0; i < 3; ++i) {
    engine_->ClearRecord();
    recipe_.ID_RCP = i;
    ASSERT_EQ(engine_->Append(), 0);
  }
  ASSERT_EQ(engine_->CloseDatabases(), 0);
  const Bytes good = ReadFile(Path("ZYMORCP.DBF"));
  engine_->SetHalting(false);
  for (size_t at = 0; at < good.size(); ++at) {
    for (uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}, uint8_t{0x0D}}) {
      Bytes b = good;
      b[at] = static_cast<char>(value);
      WriteFile(Path("ZYMORCP.DBF"), b);
      if (engine_->USE(Path("ZYMORCP"), RecipeSchema(), recipe_) != 0) continue;
      while (!engine_->dEOF() && engine_->SKIP() == 0) {
      }
      // The test is about what a failure leaves: closing may fail too.
      (void)engine_->CloseDatabases();
    }
  }
}

// Fails each file operation of one engine operation in turn and collects the
// messages the failures produced.
std::set<std::string> MessagesOfFailures(FaultFileSystem& fs, const std::function<void()>& setUp,
                                         const std::function<int(store::Engine&)>& operation,
                                         const base::DateClock& clock,
                                         const std::function<void()>& after = nullptr) {
  std::set<std::string> messages;
  for (int n = 1; n < 500; ++n) {
    setUp();
    store::Engine engine(fs, clock, store::DateSettings{});
    engine.SetHalting(false);
    fs.FailAt(n);
    int rc = operation(engine);
    int used = fs.Operations();
    fs.FailAt(0);
    if (rc != 0) messages.insert(engine.ErrorMessage());
    if (after) after();
    if (rc == 0 && used < n) break;
  }
  return messages;
}

TEST_F(EngineTest, CreateAndPackFailuresNameWhatFailed) {
  const std::string table = Path("T.DBF");
  auto created = MessagesOfFailures(
      fs_, [&] { std::filesystem::remove(table); },
      [&](store::Engine& engine) { return engine.CreateDbf(table, RecipeSchema()); }, clock_);
  EXPECT_TRUE(created.count("Error writing " + table + ". [CreateDbf]"));
  EXPECT_TRUE(created.count("Cannot create memo file " + Path("T.DBT") + " [CreateDbf]"));

  Recipe recipe;
  // Its engine is gone when the lambda returns, so the operation under test opens a closed table
  // of three records.
  auto fill = [&] {
    std::filesystem::remove(table);
    store::Engine engine(fs_, clock_, store::DateSettings{});
    ASSERT_EQ(engine.CreateDbf(table, RecipeSchema()), 0);
    ASSERT_EQ(engine.USE(table, RecipeSchema(), recipe), 0);
    store::MemoStream memo;
    ASSERT_EQ(engine.AssignMemo(memo, recipe.TXT_RCP), 0);
    for (int i = 0; i < 3; ++i) {
      engine.ClearRecord();
      // The middle record is marked deleted, so a finished Pack keeps two of the three.
      recipe.deleted = i == 1;
      ASSERT_EQ(memo.Rewrite(), 0);
      ASSERT_EQ(memo.WriteLine("text"), 0);
      ASSERT_EQ(memo.Close(), 0);
      ASSERT_EQ(engine.Append(), 0);
    }
  };
  auto packed = MessagesOfFailures(
      fs_, fill,
      [&](store::Engine& engine) {
        // USE belongs to the failing operation, so its messages are collected together with those
        // of Pack.
        if (int rc = engine.USE(table, RecipeSchema(), recipe)) return rc;
        return engine.Pack();
      },
      clock_,
      [&] {
        // Packed or not, every kept record's text is still there.
        store::Engine engine(fs_, clock_, store::DateSettings{});
        engine.SetHalting(false);
        // Unlike the leftovers of the script, this table must open after any failure: a broken
        // Pack may not cost the table.
        ASSERT_EQ(engine.USE(table, RecipeSchema(), recipe), 0) << engine.ErrorMessage();
        store::MemoStream memo;
        ASSERT_EQ(engine.AssignMemo(memo, recipe.TXT_RCP), 0);
        for (uint32_t r = 1; r <= engine.RecCount(); ++r) {
          ASSERT_EQ(engine.GO(r), 0);
          // After a failed Pack the deleted record can still be present; its text is not checked.
          if (recipe.deleted) continue;
          std::string line;
          ASSERT_EQ(memo.Reset(), 0) << engine.ErrorMessage();
          memo.ReadLine(&line);
          EXPECT_EQ(line, "text") << "record " << r;
          memo.Close();
        }
      });
  EXPECT_TRUE(packed.count("Error packing " + table));
  EXPECT_TRUE(packed.count("Unable to create temporary file for PackMemoFile"));
}

TEST_F(EngineTest, RecordWriteFailuresNameTheirOperation) {
  const std::string table = Path("H.DBF");
  Hop hop;
  auto fresh = [&] {
    std::filesystem::remove(table);
    store::Engine engine(fs_, clock_, store::DateSettings{});
    ASSERT_EQ(engine.CreateDbf(table, HopSchema()), 0);
    ASSERT_EQ(engine.USE(table, HopSchema(), hop), 0);
    // Leaves one record in the table, so that USE has something to read.
    ASSERT_EQ(engine.Append(), 0);
  };
  auto writes = MessagesOfFailures(
      fs_, fresh,
      [&](store::Engine& engine) {
        // As n grows, the fault moves from opening through Append and Replace to DeleteRec, so one
        // series collects the messages of all four.
        if (int rc = engine.USE(table, HopSchema(), hop)) return rc;
        if (int rc = engine.Append()) return rc;
        if (int rc = engine.Replace()) return rc;
        return engine.DeleteRec();
      },
      clock_);
  // Append and Replace share this message, so it does not tell which of them failed.
  EXPECT_TRUE(writes.count("File:  " + table + " [Replace/Append/PutDbfRecord]"));
  EXPECT_TRUE(writes.count("File:  " + table + " [DeleteRec/RecallRec]"));
  EXPECT_TRUE(writes.count("File:  " + table + "  [GetDbfRecord]"));
  EXPECT_TRUE(writes.count("Error reading " + table));
}

// A long line goes out with all its pieces in one text, committed before the
// record names it: a save that fails at any step of the memo write, with the
// power cut right after, leaves the record's old text; a save that went
// through leaves the whole line.
TEST_F(EngineTest, AFailedWriteOfALongLineLeavesTheOldText) {
  OpenRecipes();
  engine_->SetHalting(false);
  store::MemoStream memo;
  ASSERT_EQ(engine_->AssignMemo(memo, recipe_.TXT_RCP), 0);
  engine_->ClearRecord();
  recipe_.ID_RCP = 1;
  ASSERT_EQ(memo.Rewrite(), 0);
  ASSERT_EQ(memo.WriteLine("old text"), 0);
  ASSERT_EQ(memo.Close(), 0);
  ASSERT_EQ(engine_->Append(), 0);
  std::string paragraph;
  for (int i = 0; i < 60; ++i) paragraph += "Whirlpool. ";  // 660 characters, three pieces
  auto storedText = [this] {
    store::Engine reader(fs_, clock_, store::DateSettings{});
    reader.SetHalting(false);
    Recipe seen;
    std::vector<std::string> lines;
    EXPECT_EQ(reader.USE(Path("ZYMORCP"), RecipeSchema(), seen), 0) << reader.ErrorMessage();
    store::MemoStream text;
    EXPECT_EQ(reader.AssignMemo(text, seen.TXT_RCP), 0);
    EXPECT_EQ(text.Reset(), 0) << reader.ErrorMessage();
    while (!text.Eof()) {
      std::string line;
      text.ReadLine(&line);
      lines.push_back(line);
    }
    return lines;
  };
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    fs_.FailAt(n, n % 2 == 0 ? io::kErrDiskFull : io::kErrDiskWrite);
    int rc = memo.Rewrite();
    if (rc == 0) rc = memo.WriteLine(paragraph);
    if (rc == 0) rc = memo.Close();
    const int used = fs_.Operations();
    fs_.FailAt(0);
    fs_.Crash();
    if (rc != 0) {
      EXPECT_EQ(recipe_.TXT_RCP, 1) << "the field keeps the old text's block";
      EXPECT_EQ(storedText(), (std::vector<std::string>{"old text", ""}));
      continue;
    }
    ASSERT_LT(used, n) << "the write succeeded with a failed operation";
    ASSERT_GT(n, 1);
    ASSERT_EQ(engine_->Replace(), 0) << engine_->ErrorMessage();
    fs_.Crash();
    EXPECT_EQ(storedText(), (std::vector<std::string>{paragraph, ""}));
    break;
  }
}

}  // namespace
}  // namespace engine_test
