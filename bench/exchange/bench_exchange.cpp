// What the brewer waits for when recipes are exchanged:
//   importing a file of 500, 2,000 and 5,000 recipes with texts into fresh
//   tables, per recipe, against the commit floor (an append to a file and
//   its fdatasync) timed right after each of the import's own commits and
//   taken out of its time: x_floor2 against the two
//   commits a recipe cannot do without (its memo text, then its record),
//   x_floor_syncs against as many commits as the import really made per
//   recipe (syncs_per_recipe: 2 and a little, the index journal's line for
//   each index once and the tables' creation spread over the recipes);
//   exporting the 5,000 recipes back, per recipe.
// Files go to $ZYMO_BENCH_DIR (default /var/tmp), on the disk being measured.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "exchange/exchange_file.h"
#include "recipes/cookbook.h"
#include "store/tables.h"
#include "support/counting_file_system.h"
#include "ui/core/program.h"
#include "ui/screen/headless_backend.h"

namespace {

constexpr int kRecipes = 5000;
constexpr int kTextLines = 12;

using test_support::CountingFileSystem;

std::string BenchDir() {
  const char* env = std::getenv("ZYMO_BENCH_DIR");
  std::string base = env && *env ? env : "/var/tmp";
  static int counter = 0;
  std::string dir =
      base + "/zymo-bench-exchange-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  std::filesystem::create_directories(dir);
  return dir;
}

// The commit floor: a recipe record appended to a file of its own and made
// durable, one commit at a time, timed.
class CommitFloor {
 public:
  explicit CommitFloor(const std::string& dir)
      : path_(dir + "/FLOOR.DAT"), fd_(::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644)) {}
  ~CommitFloor() {
    ::close(fd_);
    std::filesystem::remove(path_);
  }
  void Commit() {
    const std::string record(112, 'x');
    auto start = std::chrono::steady_clock::now();
    if (::pwrite(fd_, record.data(), record.size(), end_) < 0) std::abort();
    ::fdatasync(fd_);
    seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    end_ += static_cast<off_t>(record.size());
    ++commits_;
  }
  double Seconds() const { return seconds_; }
  // Seconds per commit.
  double Mean() const { return commits_ == 0 ? 0 : seconds_ / static_cast<double>(commits_); }

 private:
  std::string path_;
  int fd_;
  off_t end_ = 0;
  long commits_ = 0;
  double seconds_ = 0;
};

// CPU time of the program's own code (user time): the kernel's share of a
// commit varies with what else the shared disk is doing.
double ProcessCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec) * 1e-6;
}

// A file as another brewer's export would look: names in order, texts of a
// dozen lines of typical length.
void WriteExchangeFile(const std::string& path, int recipes = kRecipes) {
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < recipes; ++i) {
    out << "DRecipe " << 10000 + i << " Pale Ale,Ale,5.0,4,All grain,1.048,1.012\r\n";
    for (int line = 0; line < kTextLines; ++line)
      out << "M" << line + 1 << ". Mash the grains at 152 F for one hour, then sparge slowly.\r\n";
  }
}

struct Book {
  std::string dir = BenchDir();
  CountingFileSystem fs;
  base::SystemDateClock clock;
  store::Engine engine{fs, clock, store::DateSettings{}};
  store::Tables tables{engine, fs, dir + "/"};
  ui::Program app{std::make_unique<ui::HeadlessBackend>()};
  ui::HistoryStore history;
  ui::EditorServices editor{fs};
  recipes::Cookbook cookbook{app, tables, history, editor};

  Book() { tables.OpenTables(); }
  ~Book() {
    tables.CloseTables();
    std::filesystem::remove_all(dir);
  }
};

void BM_ImportRecipes(benchmark::State& state) {
  const int recipes = static_cast<int>(state.range(0));
  double floor = 0;
  double perRecipe = 0;
  double syncsPerRecipe = 0;
  double cpuPerRecipe = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto book = std::make_unique<Book>();
    std::string file = book->dir + "/IN.ZEX";
    WriteExchangeFile(file, recipes);
    const long syncsBefore = book->fs.syncs;
    // The disk is shared and its speed swings within minutes: every commit
    // of the import is followed by one of the floor, whose time is taken
    // out of the import's.
    CommitFloor floorCommits(book->dir);
    book->fs.afterSync = [&floorCommits] { floorCommits.Commit(); };
    state.ResumeTiming();
    const double cpuStart = ProcessCpuSeconds();
    auto start = std::chrono::steady_clock::now();
    if (exchange::ImportRecipes(book->cookbook, file, book->fs) !=
        exchange::ImportResult::kImported)
      state.SkipWithError("import");
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    book->fs.afterSync = nullptr;
    cpuPerRecipe = (ProcessCpuSeconds() - cpuStart) / recipes;
    perRecipe = (took.count() - floorCommits.Seconds()) / recipes;
    syncsPerRecipe = static_cast<double>(book->fs.syncs - syncsBefore) / recipes;
    state.PauseTiming();
    floor = floorCommits.Mean();
    if (book->cookbook.recipeList.Count() != static_cast<size_t>(recipes))
      state.SkipWithError("count");
    book.reset();
    state.ResumeTiming();
  }
  state.counters["recipe_us"] = perRecipe * 1e6;
  state.counters["recipe_user_us"] = cpuPerRecipe * 1e6;
  state.counters["floor_us"] = floor * 1e6;
  state.counters["syncs_per_recipe"] = syncsPerRecipe;
  state.counters["x_floor2"] = perRecipe / (2 * floor);
  state.counters["x_floor_syncs"] = perRecipe / (syncsPerRecipe * floor);
}
BENCHMARK(BM_ImportRecipes)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_ExportRecipes(benchmark::State& state) {
  Book book;
  std::string file = book.dir + "/IN.ZEX";
  WriteExchangeFile(file);
  if (exchange::ImportRecipes(book.cookbook, file, book.fs) != exchange::ImportResult::kImported)
    state.SkipWithError("import");
  CommitFloor floorCommits(book.dir);
  for (int i = 0; i < 300; ++i) floorCommits.Commit();
  const double floor = floorCommits.Mean();
  double perRecipe = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (exchange::ExportRecipes(book.cookbook, book.dir + "/OUT.ZEX", book.fs) != 0)
      state.SkipWithError("export");
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    perRecipe = took.count() / kRecipes;
  }
  state.counters["recipe_us"] = perRecipe * 1e6;
  state.counters["x_floor"] = perRecipe / floor;
}
BENCHMARK(BM_ExportRecipes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
