// What users wait for in an index: FIND on a large index with its nodes in
// memory (warm) and read from the file (cold, NOCACHE), building one
// (Index_On, also run by Pack), a full SKIP walk in key order, and an Append
// with the program's two recipe indexes open. Each comes with its floor
// measured in the same run: the raw reads, the one large write, or the
// commits the operation cannot do without.
//
//   ZYMO_BENCH_DIR=/var/tmp bench_index --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "io/errors.h"
#include "step_check.h"
#include "store/engine/engine.h"
#include "store/engine/index_file.h"
#include "store/engine/test_tables.h"
#include "support/counting_file_system.h"

namespace {

constexpr int kRecords = 100000;
constexpr int kKeyLength = 25;  // the recipe name key, the longest the system uses

std::string TempDir() {
  const char* env = std::getenv("ZYMO_BENCH_DIR");
  std::string pattern = std::string(env && *env ? env : "/var/tmp") + "/zymo-bench-XXXXXX";
  return mkdtemp(pattern.data()) != nullptr ? pattern : "/var/tmp";
}

using test_support::CountingFileSystem;

// Name-like keys in random record order, some of them equal.
std::vector<store::IndexEntry> Entries() {
  std::mt19937 random(42);
  std::vector<store::IndexEntry> entries;
  for (int i = 0; i < kRecords; ++i) {
    char key[kKeyLength + 1];
    std::snprintf(key, sizeof key, "RECIPE %08u%-10s",
                  static_cast<unsigned>(random() % (kRecords * 4)), "");
    entries.push_back({std::string(key, kKeyLength), static_cast<uint32_t>(i + 1)});
  }
  return entries;
}

struct Fixture {
  Fixture() : dir(TempDir()), path(dir + "/BENCH.IND"), entries(Entries()) {
    std::string message;
    store::IndexFile::Create(fs, path, kKeyLength, entries, &index, &message);
  }
  ~Fixture() {
    index.reset();
    std::filesystem::remove_all(dir);
  }
  CountingFileSystem fs;
  std::string dir;
  std::string path;
  std::vector<store::IndexEntry> entries;
  std::unique_ptr<store::IndexFile> index;
};

// FIND with every node in memory (the index walked once beforehand), and
// with every node read from the file (NOCACHE).
void FindBench(benchmark::State& state, bool warm) {
  Fixture f;  // outside the timed loop
  f.index->SetCaching(warm);
  uint32_t node = 0;
  for (f.index->First(&node); node != 0; f.index->Next(node, &node)) {
  }
  std::mt19937 random(7);
  const long readsBefore = f.fs.reads;
  for (auto _ : state) {
    const std::string& key = f.entries[random() % kRecords].key;
    f.index->Find(key, &node);
    benchmark::DoNotOptimize(node);
  }
  state.counters["reads_per_find"] =
      static_cast<double>(f.fs.reads - readsBefore) / static_cast<double>(state.iterations());
}

void BM_FindWarm(benchmark::State& state) {
  FindBench(state, true);
}
BENCHMARK(BM_FindWarm);

void BM_FindCold(benchmark::State& state) {
  FindBench(state, false);
}
BENCHMARK(BM_FindCold);

// Floor of a FIND: one node read per level of a balanced tree (17 levels for
// 100,000 entries), at random places in the file.
void BM_FindFloor_NodeReads(benchmark::State& state) {
  Fixture f;  // outside the timed loop
  std::unique_ptr<io::File> file;
  f.fs.Open(f.path, io::OpenMode::kReadOnly, &file);
  std::mt19937 random(7);
  char node[kKeyLength + store::kNodeOverhead];
  const int levels = 17;
  for (auto _ : state) {
    for (int level = 0; level < levels; ++level) {
      size_t got = 0;
      file->Read((1 + random() % kRecords) * sizeof node, node, sizeof node, &got);
    }
    benchmark::DoNotOptimize(node);
  }
}
BENCHMARK(BM_FindFloor_NodeReads);

void BM_IndexOn(benchmark::State& state) {
  Fixture f;  // outside the timed loop
  const std::string path = f.dir + "/BUILD.IND";
  for (auto _ : state) {
    std::unique_ptr<store::IndexFile> built;
    std::string message;
    store::IndexFile::Create(f.fs, path, kKeyLength, f.entries, &built, &message);
    built->Close();
  }
}
BENCHMARK(BM_IndexOn)->Unit(benchmark::kMillisecond);

// Floor of a build: writing the finished file's bytes in one go.
void BM_IndexOnFloor_OneWrite(benchmark::State& state) {
  Fixture f;  // outside the timed loop
  const std::string path = f.dir + "/FLOOR.IND";
  std::vector<char> bytes((kRecords + 1) * (kKeyLength + store::kNodeOverhead), 'x');
  for (auto _ : state) {
    std::unique_ptr<io::File> file;
    f.fs.Open(path, io::OpenMode::kCreate, &file);
    file->Write(0, bytes.data(), bytes.size());
  }
}
BENCHMARK(BM_IndexOnFloor_OneWrite)->Unit(benchmark::kMillisecond);

void BM_SkipWalk(benchmark::State& state) {
  Fixture f;  // outside the timed loop
  for (auto _ : state) {
    uint32_t node = 0;
    uint32_t visited = 0;
    f.index->First(&node);
    while (node != 0) {
      ++visited;
      f.index->Next(node, &node);
    }
    benchmark::DoNotOptimize(visited);
  }
}
BENCHMARK(BM_SkipWalk)->Unit(benchmark::kMillisecond);

// Floor of a walk: every node read once, one read each.
void BM_SkipWalkFloor_NodeReads(benchmark::State& state) {
  Fixture f;  // outside the timed loop
  std::unique_ptr<io::File> file;
  f.fs.Open(f.path, io::OpenMode::kReadOnly, &file);
  char node[kKeyLength + store::kNodeOverhead];
  for (auto _ : state) {
    for (uint64_t k = 1; k <= kRecords; ++k) {
      size_t got = 0;
      file->Read(k * sizeof node, node, sizeof node, &got);
    }
    benchmark::DoNotOptimize(node);
  }
}
BENCHMARK(BM_SkipWalkFloor_NodeReads)->Unit(benchmark::kMillisecond);

// --- Append with the two recipe indexes open, against its commits ----------

// Bare commits: one pwrite of a recipe record's 112 bytes to the end of a
// file and its fdatasync, to each of several files; with `header`, also the
// 8 bytes at the start of the file that a table's record count lives in, as
// every append to a table must rewrite (two blocks made durable, not one).
class BareCommits {
 public:
  BareCommits(const std::string& dir, int files, bool header = false) : header_(header) {
    for (int i = 0; i < files; ++i) {
      const std::string path =
          dir + "/BARE" + std::to_string(files) + (header ? "H" : "") + "_" + std::to_string(i);
      fds_.push_back(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644));
    }
  }
  ~BareCommits() {
    for (int fd : fds_) ::close(fd);
  }
  // Seconds taken.
  double Commit() {
    const std::string record(112, 'x');
    auto start = std::chrono::steady_clock::now();
    for (int fd : fds_) {
      if (::pwrite(fd, record.data(), record.size(), (header_ ? kHeaderRoom : 0) + end_) < 0)
        std::abort();
      if (header_ && ::pwrite(fd, record.data(), 8, 0) < 0) std::abort();
      ::fdatasync(fd);
    }
    end_ += static_cast<off_t>(record.size());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

 private:
  // Where the records start: past a table header's first block.
  static constexpr off_t kHeaderRoom = 4096;
  bool header_;
  std::vector<int> fds_;
  off_t end_ = 0;
};

// Append of a new recipe, as a save or an import makes it: identifier and
// name index open (names arriving in order, as an exported file lists them),
// the next identifier taken from the bottom of the identifier order first.
// state.range(0) = 1 with the node cache, 0 with NOCACHE, 2 with no index
// open (the same append on the table alone, what the indexes add to). Each
// append and its floors take turns, so that all see the same disk: one bare
// commit (x_floor1), the one an indexed append makes (the table's; the
// index journal's line is committed once, at the first append, and the
// index files at close), and the same commit with the table header's record
// count rewritten too (x_floor1h), what a table append cannot do without.
void BM_AppendTwoIndexes(benchmark::State& state) {
  const std::string dir = TempDir();
  const std::string options = state.range(0) ? "" : " NOCACHE";
  io::PosixFileSystem fs;
  base::SystemDateClock clock;
  double appendTime = 0;
  double floor1 = 0;
  double floor1h = 0;
  {
    BareCommits one(dir, 1);
    BareCommits oneWithHeader(dir, 1, true);
    store::Engine engine(fs, clock, store::DateSettings{});
    engine_test::Recipe recipe;
    store::KeyMaker byId = [&recipe] { return engine_test::Id5(recipe.ID_RCP); };
    store::KeyMaker byName = [&recipe] {
      std::string name = recipe.NAM_RCP.substr(0, kKeyLength);
      return name + std::string(kKeyLength - name.size(), ' ');
    };
    SET_UP(engine.CreateDbf(dir + "/ZYMORCP", engine_test::RecipeSchema()));
    SET_UP(engine.USE(dir + "/ZYMORCP", engine_test::RecipeSchema(), recipe));
    SET_UP(engine.Index_On(byId, dir + "/RCPID"));
    SET_UP(engine.Index_On(byName, dir + "/RCPNAM"));
    if (state.range(0) != 2) {
      engine.Set_Index_To(byId, dir + "/RCPID" + options, 1);
      engine.Set_Index_To(byName, dir + "/RCPNAM" + options, 2);
    }
    int32_t id = 0;
    for (auto _ : state) {
      // The three take turns at going first: a commit that follows another
      // file's is not timed like one that follows the program's own work.
      const int turn = id % 3;
      for (int k = 0; k < 3; ++k) {
        const int which = (turn + k) % 3;
        if (which == 1) {
          floor1 += one.Commit();
        } else if (which == 2) {
          floor1h += oneWithHeader.Commit();
        } else {
          auto start = std::chrono::steady_clock::now();
          engine.GoBottom();
          engine.ClearRecord();
          recipe.ID_RCP = ++id % 99999;
          recipe.NAM_RCP = "Recipe " + std::to_string(100000 + id);
          if (engine.Append() != 0) state.SkipWithError("append");
          const double took =
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
          state.SetIterationTime(took);
          appendTime += took;
        }
      }
    }
    state.counters["records"] = id;
  }
  state.counters["x_floor1"] = appendTime / floor1;
  state.counters["x_floor1h"] = appendTime / floor1h;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AppendTwoIndexes)
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
