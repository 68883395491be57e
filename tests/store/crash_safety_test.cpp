// What the brewer's tables survive: a brewing session (first start, a recipe
// saved with its text and replaced, a log entry with three hop rows, a
// recipe deleted, 50 recipes imported, Pack of all three tables) is run over
// the fault double in memory. Every operation of it is failed in turn, and
// the power is cut at every operation with the unsynced writes dropped,
// kept or torn. After each, a restart must open every table, every index
// must agree with its table, and every record committed before the fault
// must be there once with its memo text.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "store/engine/errors.h"
#include "store/engine/memo_stream.h"
#include "store/tables.h"
#include "support/fault_file_system.h"
#include "support/memory_file_system.h"

namespace store {
namespace {

using test_support::FaultFileSystem;
using test_support::MemoryFileSystem;

constexpr int kImported = 50;

struct Recipe {
  std::string name;
  std::string text;
};
struct Hop {
  std::string name;
  int32_t boil = 0;
};
struct Entry {
  int32_t recipe = 0;
  std::string notes;
  std::vector<Hop> hops;
};
// What the tables hold: records that navigation shows, by identifier.
struct Book {
  std::map<int32_t, Recipe> recipes;
  std::map<int32_t, Entry> logs;
  std::set<int32_t> deleting;  // in flight: a deletion that may have happened
};

// One run of the program over `fs`: opened at construction, and closed the
// way the program ends (the halt path closes the same way).
class Session {
 public:
  explicit Session(FileSystem& fs)
      : engine_(fs, clock_, DateSettings{kDateAmerican, true}), tables_(engine_, fs, "/data/") {
    engine_.SetFatalHandler([this](int number, const std::string&) { halted_ = number; });
    tables_.OpenTables();
  }
  // Start-up halted, or went on without an index it could not build (the
  // first use of that index fails: the brewer starts the program again).
  bool Halted() const { return halted_ != 0; }
  bool StartedWhole() {
    HaltingOff off(engine_);
    for (auto [area, order] : {std::pair{kRecipeArea, kRecipeNameOrder},
                               {kRecipeArea, kRecipeIdOrder},
                               {kLogArea, kRecipeLogOrder},
                               {kLogArea, kLogIdOrder},
                               {kHopArea, kHopLogOrder}}) {
      engine_.Select(area);
      if (engine_.SET_ORDER_TO(order) != 0) return false;
    }
    return !Halted();
  }
  Tables& T() { return tables_; }
  Engine& E() { return engine_; }

  int StoreMemo(int32_t& field, const std::string& text) {
    MemoStream memo;
    if (int rc = engine_.AssignMemo(memo, field)) return rc;
    if (int rc = memo.Rewrite()) return rc;
    if (int rc = memo.WriteLine(text)) return rc;
    return memo.Close();
  }
  std::string LoadMemo(int32_t& field) {
    MemoStream memo;
    std::string line;
    if (engine_.AssignMemo(memo, field) != 0 || memo.Reset() != 0) return "<unreadable>";
    memo.ReadLine(&line);
    memo.Close();
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
  }

  // A recipe saved as the recipe window does: a new one appended, a stored
  // one replaced.
  int SaveRecipe(int32_t id, const Recipe& r) {
    HaltingOff off(engine_);
    bool stored = tables_.FindRecipe(id);
    if (int rc = engine_.ErrorNumber()) return rc;
    if (!stored) engine_.ClearRecord();
    tables_.recipe.ID_RCP = id;
    tables_.recipe.NAM_RCP = r.name;
    if (int rc = StoreMemo(tables_.recipe.TXT_RCP, r.text)) return rc;
    return stored ? engine_.Replace() : engine_.Append();
  }
  int DeleteRecipe(int32_t id) {
    HaltingOff off(engine_);
    if (!tables_.FindRecipe(id)) return engine_.ErrorNumber() ? engine_.ErrorNumber() : 0;
    return engine_.DeleteRec();
  }
  int SaveLog(int32_t id, const Entry& e) {
    HaltingOff off(engine_);
    bool stored = tables_.FindLog(id);
    if (int rc = engine_.ErrorNumber()) return rc;
    if (!stored) engine_.ClearRecord();
    tables_.log.ID_LOG = id;
    tables_.log.ID_RCP = e.recipe;
    tables_.log.DTE_ST = "12/20/2026";
    if (int rc = StoreMemo(tables_.log.TXT_LOG, e.notes)) return rc;
    if (int rc = stored ? engine_.Replace() : engine_.Append()) return rc;
    // Hop rows already stored (a retried save) are written over, not added.
    std::vector<uint32_t> rows;
    tables_.VisitLogHops(id, [&] {
      rows.push_back(engine_.RecNo());
      return true;
    });
    if (int rc = engine_.ErrorNumber()) return rc;
    for (size_t i = 0; i < e.hops.size(); ++i) {
      engine_.Select(kHopArea);
      if (i < rows.size()) {
        if (int rc = engine_.GO(rows[i])) return rc;
      } else {
        engine_.ClearRecord();
      }
      tables_.hop.ID_LOG = id;
      tables_.hop.NAM_HOP = e.hops[i].name;
      tables_.hop.TME_BOIL = e.hops[i].boil;
      if (int rc = i < rows.size() ? engine_.Replace() : engine_.Append()) return rc;
    }
    return 0;
  }
  int Pack() {
    HaltingOff off(engine_);
    for (int area : {kRecipeArea, kLogArea, kHopArea}) {
      engine_.Select(area);
      if (int rc = engine_.Pack()) return rc;
    }
    return 0;
  }
  void Close() { tables_.CloseTables(); }

 private:
  FixedDateClock clock_{ClockReading{2026, 12, 20, 43200}};
  Engine engine_;
  Tables tables_;
  int halted_ = 0;
};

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

// The restart and its checks; a message per fault found, empty when sound.
std::vector<std::string> Check(FileSystem& fs, const Book& committed, const Book& inFlight) {
  std::vector<std::string> faults;
  auto fault = [&faults](const std::string& what) { faults.push_back(what); };
  Session s(fs);
  if (s.Halted()) {
    fault("restart halted with " + std::to_string(s.E().ErrorNumber()));
    return faults;
  }
  Engine& e = s.E();
  HaltingOff off(e);
  struct Order {
    int area;
    int order;
    std::function<std::string()> key;
    bool descending;
    const bool* deleted;
  };
  Tables& t = s.T();
  const std::vector<Order> orders = {
      {kRecipeArea, kRecipeIdOrder, [&t] { return t.RecipeIdKey(); }, false, &t.recipe.deleted},
      {kRecipeArea, kRecipeNameOrder, [&t] { return t.RecipeNameKey(); }, false, &t.recipe.deleted},
      {kLogArea, kLogIdOrder, [&t] { return t.LogIdKey(); }, false, &t.log.deleted},
      {kLogArea, kRecipeLogOrder, [&t] { return t.RecipeLogKey(); }, true, &t.log.deleted},
      {kHopArea, kHopLogOrder, [&t] { return t.HopKey(); }, true, &t.hop.deleted},
  };
  for (const Order& o : orders) {
    const std::string name = std::to_string(o.area) + "/" + std::to_string(o.order);
    e.Select(o.area);
    // The records navigation shows, in record order.
    std::multiset<std::string> expected;
    for (uint32_t r = 1; r <= e.RecCount(); ++r) {
      if (e.GO(r) != 0) fault(name + ": record " + std::to_string(r) + " unreadable");
      if (!e.dEOF() && e.RecNo() == r && !*o.deleted) expected.insert(o.key());
    }
    // Walked in key order: every one of them once, in order.
    e.SET_ORDER_TO(o.order);
    std::multiset<std::string> walked;
    std::string last;
    for (e.GoTop(); !e.dEOF() && e.ErrorNumber() == 0; e.SKIP(1)) {
      std::string key = o.key();
      if (!walked.empty() && (o.descending ? key > last : key < last))
        fault(name + ": out of order at " + key);
      walked.insert(key);
      last = key;
      if (walked.size() > expected.size() + 1) break;
    }
    if (e.ErrorNumber() != 0) fault(name + ": walk failed with " + std::to_string(e.ErrorNumber()));
    if (walked != expected) fault(name + ": index and table disagree");
    for (const std::string& key : expected) {
      if (e.FIND(key) != 0 || !e.Found() || o.key() != key) fault(name + ": FIND " + key);
    }
    // A Replace of the first record, unchanged, goes through every index.
    e.GoTop();
    if (!e.dEOF() && e.Replace() != 0)
      fault(name + ": Replace failed with " + std::to_string(e.ErrorNumber()));
  }
  // Every committed record once, with its text; nothing else but what was in
  // flight when the fault came.
  std::map<int32_t, int> seen;
  e.Select(kRecipeArea);
  for (uint32_t r = 1; r <= e.RecCount(); ++r) {
    e.GO(r);
    if (t.recipe.deleted || t.recipe.ID_RCP == 0) continue;
    const int32_t id = t.recipe.ID_RCP;
    ++seen[id];
    const std::string text = s.LoadMemo(t.recipe.TXT_RCP);
    auto ok = [&](const Book& book) {
      auto it = book.recipes.find(id);
      return it != book.recipes.end() && t.recipe.NAM_RCP.rfind(it->second.name, 0) == 0 &&
             text == it->second.text;
    };
    if (!ok(committed) && !ok(inFlight))
      fault("recipe " + std::to_string(id) + " holds '" + text + "'");
  }
  for (const auto& [id, recipe] : committed.recipes) {
    if (seen[id] != 1 && !(seen[id] == 0 && inFlight.deleting.count(id) != 0))
      fault("recipe " + std::to_string(id) + " stored " + std::to_string(seen[id]) + " times");
  }
  for (const auto& [id, entry] : committed.logs) {
    if (!t.FindLog(id)) {
      fault("log " + std::to_string(id) + " lost");
      continue;
    }
    if (s.LoadMemo(t.log.TXT_LOG) != entry.notes) fault("log notes lost");
    std::set<std::string> hops;
    t.VisitLogHops(id, [&] {
      hops.insert(t.hop.NAM_HOP.substr(0, t.hop.NAM_HOP.find(' ')));
      return true;
    });
    if (hops.size() != entry.hops.size()) fault("log hops: " + std::to_string(hops.size()));
  }
  s.Close();
  return faults;
}

// Every operation is a fault point; ZYMO_CRASH_STRIDE=k tries every k-th.
// Sanitizer builds, several times slower, try every 5th unless told.
int Stride() {
  if (const char* text = std::getenv("ZYMO_CRASH_STRIDE"); text != nullptr && std::atoi(text) > 0)
    return std::atoi(text);
#if defined(__SANITIZE_ADDRESS__)
  return 5;
#else
  return 1;
#endif
}

struct Figures {
  int points = 0;
  int states = 0;
  int failures = 0;
};

// Runs the session from a first start. When a step fails, `retry` tries it
// once more (as the brewer would press F2 again after the message), which
// must then succeed (*unusable otherwise); without it the session stops.
void RunSession(FileSystem& fs, Book* committed, Book* inFlight, bool retry, bool* faulted,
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

class CrashSafetyTest : public ::testing::Test {
 protected:
  void Report(const char* what, const Figures& f) {
    std::printf("%s: points tried %d, states checked %d, failures: %d\n", what, f.points, f.states,
                f.failures);
    EXPECT_EQ(f.failures, 0);
  }
  void Record(Figures* f, const std::string& point, const std::vector<std::string>& faults) {
    ++f->states;
    if (faults.empty()) return;
    ++f->failures;
    if (f->failures <= 5) ADD_FAILURE() << point << ": " << faults.front();
  }
};

TEST_F(CrashSafetyTest, EveryFailedOperationLeavesTablesThatRestartWhole) {
  Figures figures;
  for (int n = 1;; n += Stride()) {
    MemoryFileSystem memory;
    FaultFileSystem fs(memory);
    // Every third failure is a full disk, the rest I/O errors.
    fs.FailAt(n, n % 3 == 0 ? kErrDiskFull : kErrDiskWrite);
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
      fs.Fail(test_support::Op::kAny, n, kErrDiskWrite, true);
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

}  // namespace
}  // namespace store
