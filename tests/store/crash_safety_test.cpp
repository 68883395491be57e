// What the brewer's tables survive: a brewing session (first start, a recipe
// saved with its text and replaced, a log entry with three hop rows, a
// recipe deleted, 50 recipes imported, Pack of all three tables) is run over
// the fault double in memory. Every operation of it is failed in turn, and
// the power is cut at every operation with the unsynced writes dropped,
// kept or torn, and then with any subset of them kept, in any order (over
// the session and over a log save, an import and a Pack of their own).
// After each, a restart must open every table, every index must agree with
// its table, and every record committed before the fault must be there
// once with its memo text.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/crash_check.h"

namespace store {
namespace {

using namespace crash_check;

constexpr int kImported = 50;

// The session's steps; each changes `committed` only once it succeeded, and
// names in `inFlight` what it may or may not have stored when it fails.
using Step = std::function<int(Session&, Book& committed, Book& inFlight)>;

std::vector<Step> Steps() {
  std::vector<Step> steps;
  auto saveRecipe = [](int32_t id, Recipe r) {
    return [id, r](Session& s, Book& book, Book& flight) {
      flight.recipes[id] = r;
      int rc = s.SaveRecipe(id, r);
      if (rc == 0) book.recipes[id] = r;
      return rc;
    };
  };
  steps.push_back(saveRecipe(1, {"Porter", "Roast barley, 2 oz"}));
  steps.push_back(saveRecipe(1, {"Robust Porter", "Roast barley, 3 oz"}));
  steps.push_back([](Session& s, Book& book, Book& flight) {
    Entry e{1, "Fermented cool", {{"Fuggle", 60}, {"Goldings", 15}, {"Cascade", 5}}};
    flight.logs[1] = e;
    int rc = s.SaveLog(1, e);
    if (rc == 0) book.logs[1] = e;
    return rc;
  });
  steps.push_back(saveRecipe(2, {"Mild", "Crystal malt"}));
  auto deleteRecipe = [](int32_t id) {
    return [id](Session& s, Book& book, Book& flight) {
      flight.deleting.insert(id);
      int rc = s.DeleteRecipe(id);
      if (rc == 0) book.recipes.erase(id);
      return rc;
    };
  };
  steps.push_back(deleteRecipe(2));
  for (int i = 0; i < kImported; ++i)
    steps.push_back(
        saveRecipe(3 + i, {"Import " + std::to_string(i), "Text " + std::to_string(i)}));
  steps.push_back(deleteRecipe(10));
  steps.push_back([](Session& s, Book&, Book&) { return s.Pack(); });
  return steps;
}

// Runs the session from a first start. When a step fails, `retry` tries it
// once more (as the brewer would press F2 again after the message), which
// must then succeed (*unusable otherwise); without it the session stops.
void RunSession(io::FileSystem& fs, Book* committed, Book* inFlight, bool retry, bool* faulted,
                bool* unusable = nullptr) {
  std::optional<Session> s;
  s.emplace(fs);
  if (!s->StartedWhole()) {
    *faulted = true;
    return;  // a halt at start-up: the program ends there
  }
  for (const Step& step : Steps()) {
    Book flight;
    if (step(*s, *committed, flight) == 0) continue;
    *faulted = true;
    *inFlight = flight;
    if (!retry) return;
    if (step(*s, *committed, flight) != 0) {
      if (unusable != nullptr) *unusable = true;
      return;
    }
  }
  if (s->E().CloseDatabases() != 0) *faulted = true;
}

class CrashSafetyTest : public ::testing::Test {};

TEST_F(CrashSafetyTest, EveryFailedOperationLeavesTablesThatRestartWhole) {
  Figures figures;
  for (int n = 1;; n += Stride()) {
    MemoryFileSystem memory;
    FaultFileSystem fs(memory);
    // Every third failure is a full disk, the rest I/O errors.
    fs.FailAt(n, n % 3 == 0 ? io::kErrDiskFull : io::kErrDiskWrite);
    Book committed;
    Book inFlight;
    bool faulted = false;
    bool unusable = false;
    RunSession(fs, &committed, &inFlight, true, &faulted, &unusable);
    if (!faulted && fs.Operations() < n) break;  // the whole session ran: every N tried
    ++figures.points;
    fs.ClearFaults();
    if (unusable) Record(&figures, "N=" + std::to_string(n), {"a retried step failed again"});
    // A failure at start-up ends that run: the next start must still come
    // up and the rest of the session work.
    if (committed.recipes.empty() && committed.logs.empty()) {
      Book again;
      Book ignored;
      bool twice = false;
      RunSession(fs, &again, &ignored, false, &twice);
      if (twice) Record(&figures, "N=" + std::to_string(n), {"session after a failed start"});
      committed = again;
    }
    Record(&figures, "N=" + std::to_string(n), Check(fs, committed, inFlight));
  }
  Report("failed operations", figures);
}

TEST_F(CrashSafetyTest, APowerCutAtEveryOperationLosesNothingCommitted) {
  Figures figures;
  for (int n = 1;; n += Stride()) {
    // Three disks: one that loses every unsynced write, one that keeps them
    // all (a process killed), one that tears the last write in half.
    bool ran = false;
    for (int variant = 0; variant < 3; ++variant) {
      MemoryFileSystem memory;
      FaultFileSystem fs(memory);
      // From operation n on nothing reaches the disk: the power is gone.
      fs.Fail(test_support::Op::kAny, n, io::kErrDiskWrite, true);
      Book committed;
      Book inFlight;
      bool faulted = false;
      RunSession(fs, &committed, &inFlight, false, &faulted);
      if (!faulted) {
        ran = true;
        break;
      }
      const std::vector<FaultFileSystem::Pending> pending = fs.PendingChanges();
      const int last = static_cast<int>(pending.size()) - 1;
      if (variant == 0) fs.Crash();
      if (variant == 1) fs.Crash(FaultFileSystem::KeepFirst(static_cast<int>(pending.size())));
      if (variant == 2)
        fs.Crash(last >= 0 ? FaultFileSystem::TearAt(last, pending[last].size / 2)
                           : FaultFileSystem::KeepFirst(0));
      fs.ClearFaults();
      Record(&figures, "cut at " + std::to_string(n) + " variant " + std::to_string(variant),
             Check(fs, committed, inFlight));
    }
    if (ran) break;
    ++figures.points;
  }
  Report("power cuts", figures);
}

// The power cut again, now with the disk free to reorder: any subset of a
// file's unsynced writes may survive, a later one without an earlier one
// (the header's new count without the record it counts), each whole, torn
// or lost, and so may the directory changes not yet synced. Every state
// reachable so opens to what was committed, with no halt.
class ReorderedPowerCutTest : public ::testing::Test {
 protected:
  // Runs `scenario` after `seed` has made the tables (in a session of its
  // own, closed), the power failing from the scenario's n-th operation on.
  static Scenario After(std::function<void(Session&, Book*)> seed,
                        std::function<bool(Session&, Book*, Book*)> run) {
    return [seed, run](FaultFileSystem& fs, int n, Book* committed, Book* inFlight) {
      {
        Session s(fs);
        seed(s, committed);
        s.Close();
      }
      fs.Fail(test_support::Op::kAny, n, io::kErrDiskWrite, true);
      Session s(fs);
      if (!s.StartedWhole()) return false;
      const bool whole = run(s, committed, inFlight);
      return s.E().CloseDatabases() == 0 && whole;
    };
  }
};

TEST_F(ReorderedPowerCutTest, TheBrewingSessionOpensToWhatItCommitted) {
  Figures figures;
  SweepReorderings(
      [](FaultFileSystem& fs, int n, Book* committed, Book* inFlight) {
        fs.Fail(test_support::Op::kAny, n, io::kErrDiskWrite, true);
        bool faulted = false;
        RunSession(fs, committed, inFlight, false, &faulted);
        return !faulted;
      },
      32, &figures);
  Report("reordered power cuts, brewing session", figures);
}

const Recipe kPorter{"Porter", "Roast barley"};

TEST_F(ReorderedPowerCutTest, ALogSaveWithHopRowsIsWholeBeforeOrAfter) {
  Figures figures;
  SweepReorderings(
      After(
          [](Session& s, Book* book) {
            const Entry first{1, "Fermented cool", {{"Fuggle", 60}, {"Goldings", 15}}};
            EXPECT_EQ(s.SaveRecipe(1, kPorter), 0);
            EXPECT_EQ(s.SaveLog(1, first), 0);
            book->recipes[1] = kPorter;
            book->logs[1] = first;
          },
          [](Session& s, Book* book, Book* flight) {
            // The stored entry with a row changed and one added, then a
            // new entry with three rows.
            const std::pair<int32_t, Entry> saves[] = {
                {1, {1, "Fermented warm", {{"Northern", 60}, {"Goldings", 10}, {"Saaz", 1}}}},
                {2, {1, "Dry hopped", {{"Hallertau", 60}, {"Saaz", 20}, {"Tettnang", 5}}}},
            };
            for (const auto& [id, entry] : saves) {
              flight->logs[id] = entry;
              if (s.SaveLog(id, entry) != 0) return false;
              book->logs[id] = entry;
            }
            return true;
          }),
      256, &figures);
  Report("reordered power cuts, log entry save", figures);
}

TEST_F(ReorderedPowerCutTest, AnImportOpensWithTheRecipesItStored) {
  Figures figures;
  SweepReorderings(After(
                       [](Session& s, Book* book) {
                         EXPECT_EQ(s.SaveRecipe(1, kPorter), 0);
                         book->recipes[1] = kPorter;
                       },
                       [](Session& s, Book* book, Book* flight) {
                         // A file of six recipes, one of them a name already stored.
                         for (const char* name :
                              {"Bitter", "Porter", "Stout", "Mild", "Old Ale", "Barley Wine"}) {
                           const Recipe r{name, std::string("Text of ") + name};
                           int32_t id = 0;
                           const int rc = s.ImportRecipe(r, &id);
                           if (id != 0 && std::string(name) != kPorter.name)
                             flight->recipes[id] = r;
                           if (rc != 0) return false;
                           if (std::string(name) != kPorter.name) book->recipes[id] = r;
                         }
                         return true;
                       }),
                   128, &figures);
  Report("reordered power cuts, import", figures);
}

TEST_F(ReorderedPowerCutTest, APackOpensToTheSameRecords) {
  Figures figures;
  SweepReorderings(
      After(
          [](Session& s, Book* book) {
            for (int32_t id = 1; id <= 8; ++id) {
              const Recipe r{"Recipe " + std::to_string(id), "Text " + std::to_string(id)};
              EXPECT_EQ(s.SaveRecipe(id, r), 0);
              book->recipes[id] = r;
            }
            for (int32_t id = 1; id <= 2; ++id) {
              const Entry e{id, "Notes " + std::to_string(id), {{"Fuggle", 60}, {"Saaz", 5}}};
              EXPECT_EQ(s.SaveLog(id, e), 0);
              book->logs[id] = e;
            }
            for (int32_t id : {2, 5, 6}) {
              EXPECT_EQ(s.DeleteRecipe(id), 0);
              book->recipes.erase(id);
            }
          },
          [](Session& s, Book* book, Book* flight) {
            // A recipe saved first, as in most runs that pack: the index
            // journal is open when the pack begins.
            const Recipe r{"Recipe 9", "Text 9"};
            flight->recipes[9] = r;
            if (s.SaveRecipe(9, r) != 0) return false;
            book->recipes[9] = r;
            return s.PackTables() == 0;
          }),
      256, &figures);
  Report("reordered power cuts, Pack", figures);
}

}  // namespace
}  // namespace store
