// Start-up on an empty and on a large database: OpenTables with valid indexes
// and with every index missing (rebuilt), the application from its
// construction to the first drawn screen, and its pick list against the walk
// of the records it is built from.
//
// The large database (10,000 recipes with texts, 50,000 log entries, 200,000
// hop additions) is generated once into $ZYMO_BENCH_DIR/zymo_large
// (default /var/tmp) and reused by later runs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "cpu_time.h"
#include "recipes/cookbook.h"
#include "recipes/recipe_list.h"
#include "shell/cookbook_app.h"
#include "step_check.h"
#include "store/engine/memo_stream.h"
#include "store/tables.h"
#include "ui/core/program.h"
#include "ui/screen/headless_backend.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRecipes = 10000;
constexpr int kLogs = 50000;
constexpr int kHops = 200000;

// Generating needs no durability: commits are left out to make it quick.
class NoSyncFileSystem final : public io::FileSystem {
 public:
  class NoSyncFile final : public io::File {
   public:
    explicit NoSyncFile(std::unique_ptr<io::File> f) : f_(std::move(f)) {}
    int Read(uint64_t o, void* d, size_t s, size_t* g) override { return f_->Read(o, d, s, g); }
    int Write(uint64_t o, const void* d, size_t s) override { return f_->Write(o, d, s); }
    int Size(uint64_t* s) override { return f_->Size(s); }
    int Truncate(uint64_t s) override { return f_->Truncate(s); }
    int Sync() override { return 0; }

   private:
    std::unique_ptr<io::File> f_;
  };
  int Open(const std::string& p, io::OpenMode m, std::unique_ptr<io::File>* f) override {
    std::unique_ptr<io::File> raw;
    int err = posix_.Open(p, m, &raw);
    if (err == 0) *f = std::make_unique<NoSyncFile>(std::move(raw));
    return err;
  }
  bool Exists(const std::string& p) override { return posix_.Exists(p); }
  int Remove(const std::string& p) override { return posix_.Remove(p); }
  int Rename(const std::string& a, const std::string& b) override { return posix_.Rename(a, b); }
  int FreeSpace(const std::string& p, uint64_t* b) override { return posix_.FreeSpace(p, b); }
  int SyncDir(const std::string&) override { return 0; }

 private:
  io::PosixFileSystem posix_;
};

std::string BenchDir() {
  const char* dir = std::getenv("ZYMO_BENCH_DIR");
  return dir && *dir ? dir : "/var/tmp";
}

base::FixedDateClock& Clock() {
  static base::FixedDateClock clock({2026, 12, 20, 43200});
  return clock;
}

// The large database, generated on first use.
std::string LargeDatabase() {
  std::string dir = BenchDir() + "/zymo_large/";
  if (fs::exists(dir + "DONE")) return dir;
  fs::remove_all(dir);
  fs::create_directories(dir);
  NoSyncFileSystem files;
  {
    // The tables are filled without their indexes, which the first start
    // then builds: appending ascending identifiers to an open index would
    // only measure a degenerate tree.
    store::Engine engine(files, Clock(), {store::kDateAmerican, true});
    store::Tables tables(engine, files, dir);
    engine.SetCentury(true);
    SET_UP(tables.CreateRecipeTable());
    SET_UP(tables.CreateLogTable());
    SET_UP(tables.CreateHopTable());
    engine.Select(store::kRecipeArea);
    SET_UP(engine.USE(dir + "ZYMORCP", store::RecipeSchema(), tables.recipe));
    engine.Select(store::kLogArea);
    SET_UP(engine.USE(dir + "ZYMOLOG", store::LogSchema(), tables.log));
    engine.Select(store::kHopArea);
    SET_UP(engine.USE(dir + "ZYMOHOP", store::HopSchema(), tables.hop));
    SET_UP(tables.AddBlankRecipe());
    SET_UP(tables.AddBlankLog());
    SET_UP(tables.AddBlankHop());
    for (int i = 1; i <= kRecipes; ++i) {
      engine.Select(store::kRecipeArea);
      engine.ClearRecord();
      tables.recipe.ID_RCP = i;
      tables.recipe.NAM_RCP = "Recipe number " + std::to_string(i);
      tables.recipe.CAT_RCP = "Category " + std::to_string(i % 40);
      tables.recipe.QTY_RCP = 5;
      store::MemoStream memo;
      engine.AssignMemo(memo, tables.recipe.TXT_RCP);
      memo.Rewrite();
      for (int line = 0; line < 20; ++line)
        memo.WriteLine("8 lb pale malt, 1 oz Cascade at 60 minutes");
      memo.Close();
      SET_UP(engine.Append());
    }
    for (int i = 1; i <= kLogs; ++i) {
      engine.Select(store::kLogArea);
      engine.ClearRecord();
      tables.log.ID_LOG = i;
      tables.log.ID_RCP = 1 + i % kRecipes;
      tables.log.DTE_ST = "12/" + std::to_string(10 + i % 18) + "/2026";
      tables.log.ST_GRAV = 1.050;
      SET_UP(engine.Append());
    }
    for (int i = 1; i <= kHops; ++i) {
      engine.Select(store::kHopArea);
      engine.ClearRecord();
      tables.hop.ID_LOG = 1 + i % kLogs;
      tables.hop.NAM_HOP = "Cascade";
      tables.hop.TME_BOIL = i % 61;
      SET_UP(engine.Append());
    }
    SET_UP(engine.CloseDatabases());
  }
  {
    store::Engine engine(files, Clock(), {store::kDateAmerican, true});
    store::Tables tables(engine, files, dir);
    tables.OpenTables();
    tables.CloseTables();
  }
  std::ofstream(dir + "DONE") << "generated\n";
  return dir;
}

std::string EmptyDatabase() {
  std::string dir = BenchDir() + "/zymo_empty/";
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void RemoveIndexes(const std::string& dir) {
  for (const char* name : {"RCPID.IND", "RCPNAM.IND", "LOGID.IND", "RCPLID.IND", "HOPLID.IND"})
    fs::remove(dir + name);
}

void BM_OpenTablesValidIndexes(benchmark::State& state) {
  std::string dir = LargeDatabase();
  io::PosixFileSystem files;
  for (auto _ : state) {
    store::Engine engine(files, Clock(), {store::kDateAmerican, true});
    store::Tables tables(engine, files, dir);
    tables.OpenTables();
    tables.CloseTables();
  }
}
BENCHMARK(BM_OpenTablesValidIndexes)->Unit(benchmark::kMillisecond);

void BM_OpenTablesIndexesMissing(benchmark::State& state) {
  std::string dir = LargeDatabase();
  io::PosixFileSystem files;
  for (auto _ : state) {
    state.PauseTiming();
    RemoveIndexes(dir);
    state.ResumeTiming();
    store::Engine engine(files, Clock(), {store::kDateAmerican, true});
    store::Tables tables(engine, files, dir);
    tables.OpenTables();
    tables.CloseTables();
  }
}
BENCHMARK(BM_OpenTablesIndexesMissing)->Unit(benchmark::kMillisecond)->Iterations(3);

// Construction of the application (tables opened, pick list built, history
// loaded) to the first screen drawn into the headless device.
void StartToFirstScreen(benchmark::State& state, const std::string& dir) {
  io::PosixFileSystem files;
  for (auto _ : state) {
    store::Engine engine(files, Clock(), {store::kDateAmerican, true});
    {
      shell::CookbookApp app(std::make_unique<ui::HeadlessBackend>(), dir, files, engine);
      app.Flush();
      benchmark::DoNotOptimize(app.GetScreen().At(0, 0));
    }
  }
}

void BM_StartupEmptyDatabase(benchmark::State& state) {
  std::string dir = EmptyDatabase();
  StartToFirstScreen(state, dir);
}
BENCHMARK(BM_StartupEmptyDatabase)->Unit(benchmark::kMillisecond);

void BM_StartupLargeDatabase(benchmark::State& state) {
  StartToFirstScreen(state, LargeDatabase());
}
BENCHMARK(BM_StartupLargeDatabase)->Unit(benchmark::kMillisecond);

// The walk of every recipe in identifier order that the pick list is built
// from; the number of recipes walked.
int WalkRecipesById(store::Engine& engine, store::Tables& tables) {
  engine.Select(store::kRecipeArea);
  engine.Set_Filter_To([&tables] { return tables.recipe.ID_RCP != 0; });
  engine.SET_ORDER_TO(store::kRecipeIdOrder);
  int n = 0;
  for (engine.GoTop(); !engine.dEOF(); engine.SKIP(1)) ++n;
  engine.Set_Filter_To(nullptr);
  return n;
}

// The floor of the large start: the walk on tables already open.
void BM_WalkLargeRecipeTable(benchmark::State& state) {
  std::string dir = LargeDatabase();
  io::PosixFileSystem files;
  store::Engine engine(files, Clock(), {store::kDateAmerican, true});
  store::Tables tables(engine, files, dir);
  tables.OpenTables();
  for (auto _ : state) benchmark::DoNotOptimize(WalkRecipesById(engine, tables));
  tables.CloseTables();
}
BENCHMARK(BM_WalkLargeRecipeTable)->Unit(benchmark::kMillisecond);

// The pick list as the start builds it, against its floor: the same walk
// without the list. Both from tables just opened, so that both read every
// index node from the file once, and taking turns, so that both see the
// machine alike; x_walk is the list's CPU time over the walk's.
void BM_PickListAgainstWalk(benchmark::State& state) {
  std::string dir = LargeDatabase();
  io::PosixFileSystem files;
  double walk = 0;
  double list = 0;
  int turn = 0;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      store::Engine engine(files, Clock(), {store::kDateAmerican, true});
      store::Tables tables(engine, files, dir);
      ui::Program app{std::make_unique<ui::HeadlessBackend>()};
      ui::HistoryStore history;
      ui::EditorServices editor{files};
      recipes::Cookbook cookbook{app, tables, history, editor};
      const bool walking = (turn + k) % 2 == 0;
      const double start = bench::ThreadCpuSeconds();
      tables.OpenTables();
      if (walking) {
        benchmark::DoNotOptimize(WalkRecipesById(engine, tables));
      } else {
        recipes::BuildRecipeList(cookbook);
        if (cookbook.recipeList.Count() != static_cast<size_t>(kRecipes))
          state.SkipWithError("count");
      }
      tables.CloseTables();
      (walking ? walk : list) += bench::ThreadCpuSeconds() - start;
    }
    ++turn;
  }
  state.counters["list_ms"] = list / static_cast<double>(turn) * 1e3;
  state.counters["walk_ms"] = walk / static_cast<double>(turn) * 1e3;
  state.counters["x_walk"] = list / walk;
}
BENCHMARK(BM_PickListAgainstWalk)->Unit(benchmark::kMillisecond);

// --- the warm start of a large book ----------------------------------------

const char* const kStyles[] = {"Ale",     "Bitter",  "Bock",   "Brown Ale",   "Dubbel",
                               "IPA",     "Kolsch",  "Lager",  "Mead",        "Mild",
                               "Old Ale", "Pilsner", "Porter", "Saison",      "Stout",
                               "Tripel",  "Wheat",   "Weizen", "Barley Wine", "Cider"};

// `recipes` recipes (at most 99,999, the identifiers N 5 holds) with texts
// of 1 KiB (two memo blocks) and names that do not follow their
// identifiers, generated once into $ZYMO_BENCH_DIR/zymo_book<recipes> and
// reused.
std::string BookDatabase(int recipes) {
  std::string dir = BenchDir() + "/zymo_book" + std::to_string(recipes) + "/";
  if (fs::exists(dir + "DONE")) return dir;
  fs::remove_all(dir);
  fs::create_directories(dir);
  NoSyncFileSystem files;
  {
    store::Engine engine(files, Clock(), {store::kDateAmerican, true});
    store::Tables tables(engine, files, dir);
    engine.SetCentury(true);
    SET_UP(tables.CreateRecipeTable());
    engine.Select(store::kRecipeArea);
    SET_UP(engine.USE(dir + "ZYMORCP", store::RecipeSchema(), tables.recipe));
    SET_UP(tables.AddBlankRecipe());
    const std::string line(60, 'm');
    for (int i = 1; i <= recipes; ++i) {
      engine.ClearRecord();
      tables.recipe.ID_RCP = i;
      tables.recipe.NAM_RCP = "Brew " + std::to_string(static_cast<long>(i) * 7919 % 1000003);
      tables.recipe.CAT_RCP = kStyles[(i * 31) % 20];
      tables.recipe.QTY_RCP = 5;
      tables.recipe.AVG_SG = 1.050;
      store::MemoStream memo;
      engine.AssignMemo(memo, tables.recipe.TXT_RCP);
      memo.Rewrite();
      for (int k = 0; k < 16; ++k) memo.WriteLine(line);
      memo.Close();
      SET_UP(engine.Append());
    }
    SET_UP(engine.CloseDatabases());
  }
  {
    store::Engine engine(files, Clock(), {store::kDateAmerican, true});
    store::Tables tables(engine, files, dir);
    tables.OpenTables();
    tables.CloseTables();
  }
  std::ofstream(dir + "DONE") << "generated\n";
  return dir;
}

// The floor of the warm start: the first frame of the same program on empty
// tables, plus what no list can do without: the recipe table read whole in
// one read and its category and name bytes sorted as fixed-width keys.
double FloorSeconds(const std::string& book, const std::string& empty) {
  io::PosixFileSystem files;
  const double start = bench::ThreadCpuSeconds();
  {
    store::Engine engine(files, Clock(), {store::kDateAmerican, true});
    shell::CookbookApp app(std::make_unique<ui::HeadlessBackend>(), empty, files, engine);
    app.Flush();
    benchmark::DoNotOptimize(app.GetScreen().At(0, 0));
  }
  std::unique_ptr<io::File> table;
  uint64_t size = 0;
  std::string bytes;
  size_t got = 0;
  if (files.Open(book + "ZYMORCP.DBF", io::OpenMode::kReadOnly, &table) != 0 ||
      table->Size(&size) != 0)
    return -1;
  bytes.resize(size);
  if (table->Read(0, bytes.data(), bytes.size(), &got) != 0) return -1;
  if (got < 32) return -1;
  // The header's lengths (bytes 8-9 and 10-11); in each record NAM_RCP
  // starts at 6 and CAT_RCP at 56, after the deletion flag and ID_RCP.
  auto u16 = [&bytes](size_t at) {
    return static_cast<size_t>(static_cast<uint8_t>(bytes[at])) |
           static_cast<size_t>(static_cast<uint8_t>(bytes[at + 1])) << 8;
  };
  const size_t kHeader = u16(8);
  const size_t kRecord = u16(10);
  constexpr size_t kKey = 15 + 50;
  if (kRecord < 71 || got < kHeader) return -1;
  const size_t records = (got - kHeader) / kRecord;
  std::string keys(records * kKey, ' ');
  for (size_t r = 0; r < records; ++r) {
    const char* raw = bytes.data() + kHeader + r * kRecord;
    std::memcpy(&keys[r * kKey], raw + 56, 15);
    std::memcpy(&keys[r * kKey + 15], raw + 6, 50);
  }
  std::vector<uint32_t> order(records);
  std::iota(order.begin(), order.end(), 0u);
  const char* k = keys.data();
  std::sort(order.begin(), order.end(), [k](uint32_t a, uint32_t b) {
    return std::memcmp(k + a * kKey, k + b * kKey, kKey) < 0;
  });
  benchmark::DoNotOptimize(order.data());
  return bench::ThreadCpuSeconds() - start;
}

// Construction of the application on a book of state.range(0) recipes to
// its first drawn screen, the table files in the page cache (warm), against
// the floor above, the two taking turns in CPU time; x_floor is the start
// over its floor.
void BM_WarmStartBookAgainstFloor(benchmark::State& state) {
  const std::string book = BookDatabase(static_cast<int>(state.range(0)));
  const std::string empty = EmptyDatabase();
  io::PosixFileSystem files;
  double start = 0;
  double floor = 0;
  int turn = 0;
  // Warm: both read their files once before the turns begin, and the empty
  // tables are made.
  auto startOnce = [&] {
    store::Engine engine(files, Clock(), {store::kDateAmerican, true});
    shell::CookbookApp app(std::make_unique<ui::HeadlessBackend>(), book, files, engine);
    app.Flush();
    benchmark::DoNotOptimize(app.GetScreen().At(0, 0));
  };
  startOnce();
  FloorSeconds(book, empty);
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      if ((turn + k) % 2 == 0) {
        const double began = bench::ThreadCpuSeconds();
        startOnce();
        start += bench::ThreadCpuSeconds() - began;
      } else {
        const double seconds = FloorSeconds(book, empty);
        if (seconds < 0) state.SkipWithError("the book's table cannot be read");
        floor += seconds;
      }
    }
    ++turn;
  }
  state.counters["start_ms"] = start / static_cast<double>(turn) * 1e3;
  state.counters["floor_ms"] = floor / static_cast<double>(turn) * 1e3;
  state.counters["x_floor"] = start / floor;
}
BENCHMARK(BM_WarmStartBookAgainstFloor)->Arg(10000)->Arg(99999)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
