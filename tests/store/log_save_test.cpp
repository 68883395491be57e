// A log entry is saved with its hop rows as one: whichever operation of the
// save fails, or wherever the power goes, the entry and its rows are those of
// before the save or those of the save, never a mix, and a restart opens
// every table whole.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "store/crash_check.h"

namespace store {
namespace {

using namespace crash_check;

const Recipe kPorter{"Porter", "Roast barley"};
const Entry kFirstBrew{1, "Fermented cool", {{"Fuggle", 60}, {"Goldings", 15}, {"Cascade", 5}}};

// The saves tried: a new entry with three hop rows, and the stored entry
// saved again with its rows changed and one removed, or one added.
struct Case {
  const char* name;
  int32_t id;
  Entry entry;
};
const Case kCases[] = {
    {"new entry", 2, {1, "Dry hopped", {{"Hallertau", 60}, {"Saaz", 20}, {"Tettnang", 5}}}},
    {"entry saved with a row less", 1, {1, "Fermented warm", {{"Northern", 60}, {"Goldings", 10}}}},
    {"entry saved with a row more",
     1,
     {1,
      "Fermented warm",
      {{"Northern", 60}, {"Goldings", 10}, {"Cascade", 5}, {"Willamette", 1}}}},
};

// The tables before the save: a recipe and one entry with three hop rows.
Book Seed(io::FileSystem& fs) {
  Session s(fs);
  Book book;
  EXPECT_EQ(s.SaveRecipe(1, kPorter), 0);
  EXPECT_EQ(s.SaveLog(1, kFirstBrew), 0);
  book.recipes[1] = kPorter;
  book.logs[1] = kFirstBrew;
  s.Close();
  return book;
}

// The save of `c` in a session of its own; false when the session did not
// even start (a failure while opening the tables).
bool Save(io::FileSystem& fs, const Case& c, int* rc) {
  Session s(fs);
  if (!s.StartedWhole()) return false;
  *rc = s.SaveLog(c.id, c.entry);
  s.Close();
  return true;
}

TEST(LogSaveTest, AFailedOperationLeavesTheEntryAsItWasAndTheSaveCanBeMadeAgain) {
  Figures figures;
  for (const Case& c : kCases) {
    for (int n = 1;; n += Stride()) {
      MemoryFileSystem memory;
      FaultFileSystem fs(memory);
      const Book before = Seed(fs);
      fs.FailAt(n, n % 3 == 0 ? io::kErrDiskFull : io::kErrDiskWrite);
      int rc = 0;
      const bool failed = !Save(fs, c, &rc) || rc != 0;
      if (!failed && fs.Operations() < n) break;  // every operation tried
      ++figures.points;
      fs.ClearFaults();
      const std::string point = std::string(c.name) + " N=" + std::to_string(n);
      // Told as failed (or never begun: the start failed): nothing of it is
      // there, after a restart either.
      if (failed) Record(&figures, point, Check(fs, before, Book{}));
      // The brewer presses F2 again: the save is made, once.
      Book after = before;
      after.logs[c.id] = c.entry;
      if (failed) {
        int again = 0;
        if (!Save(fs, c, &again) || again != 0) {
          Record(&figures, point, {"the save made again failed with " + std::to_string(again)});
          continue;
        }
      }
      Record(&figures, point + " again", Check(fs, after, Book{}));
    }
  }
  Report("log entry save, failed operations", figures);
}

TEST(LogSaveTest, APowerCutLeavesTheEntryWholeBeforeOrAfterTheSave) {
  Figures figures;
  for (const Case& c : kCases) {
    for (int n = 1;; n += Stride()) {
      bool ran = false;
      for (int variant = 0; variant < 3; ++variant) {
        MemoryFileSystem memory;
        FaultFileSystem fs(memory);
        const Book before = Seed(fs);
        fs.Fail(test_support::Op::kAny, n, io::kErrDiskWrite, true);
        int rc = 0;
        if (Save(fs, c, &rc) && rc == 0) {
          ran = true;
          break;
        }
        const auto pending = fs.PendingChanges();
        const int last = static_cast<int>(pending.size()) - 1;
        if (variant == 0) fs.Crash();
        if (variant == 1) fs.Crash(FaultFileSystem::KeepFirst(static_cast<int>(pending.size())));
        if (variant == 2)
          fs.Crash(last >= 0 ? FaultFileSystem::TearAt(last, pending[last].size / 2)
                             : FaultFileSystem::KeepFirst(0));
        fs.ClearFaults();
        Book inFlight;
        inFlight.logs[c.id] = c.entry;
        Record(&figures,
               std::string(c.name) + " cut at " + std::to_string(n) + " variant " +
                   std::to_string(variant),
               Check(fs, before, inFlight));
      }
      if (ran) break;
      ++figures.points;
    }
  }
  Report("log entry save, power cuts", figures);
}

}  // namespace
}  // namespace store
