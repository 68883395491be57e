#pragma once
// What the crash tests share: a run of the program's tables over a file
// system (Session), what a run has committed (Book), and the restart that
// checks the tables against it (Check): every table opens, every index agrees
// with its table (walked in order, FIND by every key, a Replace), every
// committed record is there once with its memo text, and every log entry has
// all its hop rows or none of the new ones.
//
// Header only: the test folder builds its *_test.cpp files alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "io/errors.h"
#include "store/engine/memo_stream.h"
#include "store/log_save.h"
#include "store/tables.h"
#include "store/text.h"
#include "support/fault_file_system.h"
#include "support/memory_file_system.h"

namespace store::crash_check {

using test_support::FaultFileSystem;
using test_support::MemoryFileSystem;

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
  explicit Session(io::FileSystem& fs)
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
  // A log entry saved as the log window does: the record and its hop rows
  // as one, the rows already stored (a retried save) written over.
  int SaveLog(int32_t id, const Entry& e) {
    HaltingOff off(engine_);
    std::vector<uint32_t> old;
    tables_.VisitLogHops(id, [&] {
      old.push_back(engine_.RecNo());
      return true;
    });
    if (int rc = engine_.ErrorNumber()) return rc;
    std::vector<HopRowSave> rows(std::max(old.size(), e.hops.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
      rows[i].recordNo = i < old.size() ? old[i] : 0;
      rows[i].keep = i < e.hops.size();
      if (!rows[i].keep) continue;
      rows[i].values.NAM_HOP = e.hops[i].name;
      rows[i].values.TME_BOIL = e.hops[i].boil;
    }
    bool stored = tables_.FindLog(id);
    if (int rc = engine_.ErrorNumber()) return rc;
    const uint32_t recNo = stored ? engine_.RecNo() : 0;
    if (!stored) engine_.ClearRecord();
    tables_.log.ID_LOG = id;
    tables_.log.ID_RCP = e.recipe;
    tables_.log.DTE_ST = "12/20/2026";
    if (int rc = StoreMemo(tables_.log.TXT_LOG, e.notes)) return rc;
    std::string message;
    return SaveLogEntry(tables_, recNo, rows, &message);
  }
  // A recipe of an exchange file stored as the import stores it: the
  // identifier taken first, the name looked up in name order, the text
  // written line by line, then the record appended. 0 with nothing stored
  // for a name already there; `*id` is the identifier it takes.
  int ImportRecipe(const Recipe& r, int32_t* id) {
    HaltingOff off(engine_);
    tables_.SelectOrdered(kRecipeArea, kRecipeNameOrder);
    *id = tables_.NextRecipeId();
    if (tables_.FindRecipeByName(r.name) && TrimRight(tables_.recipe.NAM_RCP) == r.name) return 0;
    if (int rc = engine_.ErrorNumber()) return rc;
    engine_.ClearRecord();
    tables_.recipe.ID_RCP = *id;
    tables_.recipe.NAM_RCP = r.name;
    MemoStream memo;
    if (int rc = engine_.AssignMemo(memo, tables_.recipe.TXT_RCP)) return rc;
    if (int rc = memo.Rewrite()) return rc;
    for (const std::string& line : {r.text, std::string("Boil 60 min"), std::string()})
      if (int rc = memo.WriteLine(line)) return rc;
    if (int rc = memo.Close()) return rc;
    engine_.Select(kRecipeArea);
    return engine_.Append();
  }
  // The program's Pack command: a pending log entry save put back first.
  int PackTables() {
    bool stopped = false;
    std::string message;
    return tables_.PackTables(nullptr, &stopped, &message);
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
  base::FixedDateClock clock_{base::ClockReading{2026, 12, 20, 43200}};
  Engine engine_;
  Tables tables_;
  int halted_ = 0;
};

// What a reader that takes the records up to the end mark (0x1A) or the end
// of the file finds against the header's count: empty when they agree.
inline std::string ReaderView(io::FileSystem& fs, const std::string& path) {
  std::unique_ptr<io::File> file;
  if (fs.Open(path, io::OpenMode::kReadOnly, &file) != 0) return "missing";
  uint64_t size = 0;
  file->Size(&size);
  std::string bytes(size, '\0');
  size_t got = 0;
  file->Read(0, bytes.data(), bytes.size(), &got);
  if (got < 12) return "no header";
  auto u16 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8;
  };
  const uint32_t count = u16(4) | u16(6) << 16;
  const uint32_t header = u16(8);
  const uint32_t length = u16(10);
  uint32_t records = 0;
  for (uint64_t at = header; at < got && bytes[at] != '\x1a' && length > 0; at += length) ++records;
  if (records == count) return "";
  return "the header counts " + std::to_string(count) + " records, a reader finds " +
         std::to_string(records);
}

// The restart and its checks; a message per fault found, empty when sound.
inline std::vector<std::string> Check(io::FileSystem& fs, const Book& committed,
                                      const Book& inFlight) {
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
  // Every log entry shown holds the hop rows of one save, all of them:
  // those of the committed one or those of the one in flight.
  auto hopsOf = [&t](int32_t id) {
    std::multiset<std::string> hops;
    t.VisitLogHops(id, [&] {
      hops.insert(t.hop.NAM_HOP.substr(0, t.hop.NAM_HOP.find(' ')));
      return true;
    });
    return hops;
  };
  auto namesOf = [](const Book& book, int32_t id) {
    std::optional<std::multiset<std::string>> names;
    if (auto it = book.logs.find(id); it != book.logs.end()) {
      names.emplace();
      for (const Hop& h : it->second.hops) names->insert(h.name);
    }
    return names;
  };
  std::set<int32_t> shown;
  e.Select(kLogArea);
  for (uint32_t r = 1; r <= e.RecCount(); ++r) {
    e.GO(r);
    if (!t.log.deleted && t.log.ID_LOG != 0) shown.insert(t.log.ID_LOG);
  }
  for (int32_t id : shown) {
    t.FindLog(id);
    const std::string notes = s.LoadMemo(t.log.TXT_LOG);
    const std::multiset<std::string> hops = hopsOf(id);
    auto whole = [&](const Book& book) {
      auto names = namesOf(book, id);
      return names && *names == hops && book.logs.at(id).notes == notes;
    };
    if (!whole(committed) && !whole(inFlight))
      fault("log " + std::to_string(id) + " holds '" + notes + "' and " +
            std::to_string(hops.size()) + " hop rows of no one save");
  }
  for (const auto& [id, entry] : committed.logs)
    if (shown.count(id) == 0) fault("log " + std::to_string(id) + " lost");
  // No hop row outlives its entry.
  e.Select(kHopArea);
  for (uint32_t r = 1; r <= e.RecCount(); ++r) {
    e.GO(r);
    if (!t.hop.deleted && t.hop.ID_LOG != 0 && shown.count(t.hop.ID_LOG) == 0)
      fault("hop row " + std::to_string(r) + " of no log entry");
  }
  s.Close();
  // Another reader of the files, one that reads records up to the end mark
  // whatever the header counts, sees the same tables.
  for (const char* name : {"ZYMORCP.DBF", "ZYMOLOG.DBF", "ZYMOHOP.DBF"}) {
    const std::string view = ReaderView(fs, std::string("/data/") + name);
    if (!view.empty()) fault(std::string(name) + ": " + view);
  }
  return faults;
}

// Every operation is a fault point; ZYMO_CRASH_STRIDE=k tries every k-th.
// Sanitizer builds, several times slower, try every 5th unless told.
inline int Stride() {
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
  int sampled = 0;  // points of a reordering sweep with more fates than it tried
  int states = 0;
  int failures = 0;
};

// One state checked at `point`; the first few faults fail the test by name.
inline void Record(Figures* f, const std::string& point, const std::vector<std::string>& faults) {
  ++f->states;
  if (faults.empty()) return;
  ++f->failures;
  if (f->failures <= 5) ADD_FAILURE() << point << ": " << faults.front();
}

// The figures in the test's output; any failure fails the test.
inline void Report(const char* what, const Figures& f) {
  const std::string sampled =
      f.sampled > 0 ? " (" + std::to_string(f.sampled) + " of them sampled)" : "";
  std::printf("%s: points tried %d%s, states checked %d, failures: %d\n", what, f.points,
              sampled.c_str(), f.states, f.failures);
  EXPECT_EQ(f.failures, 0);
}

// One scenario of a power-cut sweep over `fs`: sets up what it needs, then
// calls fs.Fail(Op::kAny, n, ..., true) so that from its own n-th operation
// on nothing reaches the disk, and runs, noting what it committed and what
// was in flight. True when it ran to its end: n is past its operations.
using Scenario = std::function<bool(FaultFileSystem& fs, int n, Book* committed, Book* inFlight)>;

// The fates of the pending changes as letters: W kept whole, T torn, - lost.
inline std::string Letters(const FaultFileSystem::Fates& fates) {
  std::string out;
  for (FaultFileSystem::Fate f : fates)
    out += f == FaultFileSystem::Fate::kWhole ? 'W' : f == FaultFileSystem::Fate::kTorn ? 'T' : '-';
  return out;
}

// The power cut at every Stride()-th operation of `scenario`, each of its
// moments cut the ways FaultFileSystem::Reorderings gives (at most `fates`
// of them, seeded by the operation): any subset of every file's unsynced
// writes reaching the disk, each whole, torn or lost, and of the directory
// changes not yet synced. Every disk must restart whole (Check).
inline void SweepReorderings(const Scenario& scenario, size_t fates, Figures* figures) {
  for (int n = 1;; n += Stride()) {
    MemoryFileSystem memory;
    FaultFileSystem fs(memory);
    Book committed;
    Book inFlight;
    if (scenario(fs, n, &committed, &inFlight)) break;
    ++figures->points;
    fs.ClearFaults();
    const std::vector<FaultFileSystem::Pending> pending = fs.PendingChanges();
    const std::vector<FaultFileSystem::Fates> tried =
        FaultFileSystem::Reorderings(pending, fates, static_cast<uint64_t>(n));
    // A full list may be every combination or a sample: counted as sampled.
    if (tried.size() >= fates) ++figures->sampled;
    for (const FaultFileSystem::Fates& f : tried) {
      MemoryFileSystem disk;
      fs.CrashInto(FaultFileSystem::Decide(f), disk);
      Record(figures, "cut at " + std::to_string(n) + " fates " + Letters(f),
             Check(disk, committed, inFlight));
    }
  }
}

}  // namespace store::crash_check
