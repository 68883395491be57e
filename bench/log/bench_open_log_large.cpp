// File > Open Log on large books, tables on disk (in the page cache): the
// list of every brew at 10,000, 20,000 and 99,999 entries against its
// in-memory floor, the two taking turns; a recipe's Open Log right after
// it against the same Open Log fresh; and the most memory a process takes
// for an Open Log of all at 99,999, against the table files it reads.
//
// The books are those of large_book.h: 10,000 recipes for the two smaller
// ones, 99,999 for the largest.
//
// Started as `bench_open_log_large --rss DIR`, it opens the tables of DIR,
// runs one Open Log of all (the list filled, shown to no one and freed)
// and prints its peak resident set in KiB (VmHWM); nothing of the
// benchmark library runs in that process.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cpu_time.h"
#include "io/file.h"
#include "large_book.h"
#include "log/log_list.h"
#include "run_self.h"
#include "store/engine/engine.h"
#include "store/tables.h"
#include "store/text.h"

namespace {

namespace fs = std::filesystem;

using bench::Book;
using bench::Clock;

// The program's tables on one book, opened once per process.
struct Rig {
  explicit Rig(const std::string& dir) : tables(engine, files, dir) { tables.OpenTables(); }
  ~Rig() { static_cast<void>(tables.CloseTables()); }
  io::PosixFileSystem files;
  store::Engine engine{files, Clock(), {store::kDateAmerican, true}};
  store::Tables tables;
};

Rig& RigOf(int entries) {
  static std::vector<std::pair<int, std::unique_ptr<Rig>>> rigs;
  for (auto& [n, rig] : rigs)
    if (n == entries) return *rig;
  rigs.emplace_back(entries, std::make_unique<Rig>(Book(entries)));
  return *rigs.back().second;
}

// What Open Log of all does before and after the brewer picks: the list
// filled, then freed as its dialog closes. The number of lines.
size_t OpenLogOfAll(store::Tables& tables) {
  logbook::LogList list(store::kDateAmerican);
  if (logbook::FillLogList(tables, list, 0) != 0) return 0;
  return list.Count();
}

// A recipe's Open Log up to its pick list made (the dialog built over the
// list, not drawn), then freed.
size_t OpenRecipeLog(store::Tables& tables, int32_t recipeId) {
  logbook::LogList list(store::kDateAmerican);
  if (logbook::FillLogList(tables, list, recipeId) != 0) return 0;
  benchmark::DoNotOptimize(logbook::LogSelectionDialog(list));
  return list.Count();
}

// --- the floor ------------------------------------------------------------

// A table file read whole in blocks of 1 MiB.
bool ReadWhole(io::FileSystem& files, const std::string& path, std::string* bytes) {
  std::unique_ptr<io::File> file;
  if (files.Open(path, io::OpenMode::kReadOnly, &file) != 0) return false;
  uint64_t size = 0;
  if (file->Size(&size) != 0) return false;
  bytes->resize(size);
  constexpr size_t kBlock = size_t{1} << 20;
  for (uint64_t at = 0; at < size;) {
    size_t got = 0;
    const size_t want = static_cast<size_t>(std::min<uint64_t>(kBlock, size - at));
    if (file->Read(at, bytes->data() + at, want, &got) != 0 || got == 0) return false;
    at += got;
  }
  return true;
}

struct Layout {
  uint32_t count = 0;
  size_t header = 0;
  size_t record = 0;
  std::vector<std::pair<std::string, size_t>> offsets;  // field name, offset in a record
  size_t Offset(std::string_view name) const {
    for (const auto& [field, offset] : offsets)
      if (field == name) return offset;
    return 0;
  }
};

Layout LayoutOf(const std::string& bytes) {
  Layout layout;
  std::memcpy(&layout.count, bytes.data() + 4, 4);
  uint16_t header = 0;
  uint16_t record = 0;
  std::memcpy(&header, bytes.data() + 8, 2);
  std::memcpy(&record, bytes.data() + 10, 2);
  layout.header = header;
  layout.record = record;
  size_t offset = 1;
  for (size_t at = 32; at + 32 <= layout.header && bytes[at] != 0x0D; at += 32) {
    layout.offsets.emplace_back(std::string(bytes.data() + at, strnlen(bytes.data() + at, 11)),
                                offset);
    offset += static_cast<unsigned char>(bytes[at + 16]);
  }
  return layout;
}

int32_t Whole(const char* text, size_t width) {
  int32_t value = 0;
  for (size_t i = 0; i < width; ++i)
    if (text[i] >= '0' && text[i] <= '9') value = value * 10 + (text[i] - '0');
  return value;
}

// The least Open Log of all can do: both tables read whole, the names
// joined by identifier, each line built once and the lines sorted in the
// list's order (date newest first, then the rest of the line descending,
// then the higher identifier), everything freed at the end.
size_t Floor(io::FileSystem& files, const std::string& dir) {
  std::string recipeBytes;
  std::string logBytes;
  if (!ReadWhole(files, dir + "ZYMORCP.DBF", &recipeBytes) ||
      !ReadWhole(files, dir + "ZYMOLOG.DBF", &logBytes))
    return 0;
  const Layout recipes = LayoutOf(recipeBytes);
  const Layout logs = LayoutOf(logBytes);
  std::vector<std::string_view> names(static_cast<size_t>(store::kMostRecipeId) + 1);
  const size_t idAt = recipes.Offset("ID_RCP");
  const size_t nameAt = recipes.Offset("NAM_RCP");
  for (uint32_t r = 0; r < recipes.count; ++r) {
    const char* record = recipeBytes.data() + recipes.header + r * recipes.record;
    if (record[0] == '*') continue;
    std::string_view name(record + nameAt, 50);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    names[static_cast<size_t>(Whole(record + idAt, 5))] = name;
  }
  struct Line {
    uint32_t date;
    int32_t id;
    std::string text;
  };
  std::vector<Line> lines;
  lines.reserve(logs.count);
  const size_t logAt = logs.Offset("ID_LOG");
  const size_t recipeAt = logs.Offset("ID_RCP");
  const size_t startedAt = logs.Offset("DTE_ST");
  for (uint32_t r = 0; r < logs.count; ++r) {
    const char* record = logBytes.data() + logs.header + r * logs.record;
    const int32_t id = Whole(record + logAt, 5);
    if (record[0] == '*' || id == 0) continue;
    const char* stored = record + startedAt;  // YYYYMMDD
    const std::string_view name = names[static_cast<size_t>(Whole(record + recipeAt, 5))];
    Line line{static_cast<uint32_t>(Whole(stored, 8)), id, {}};
    line.text.reserve(12 + name.size());
    line.text.append(stored + 4, 2).append(1, '/').append(stored + 6, 2).append(1, '/');
    line.text.append(stored, 4).append("  ").append(name);
    lines.push_back(std::move(line));
  }
  std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
    if (a.date != b.date) return a.date > b.date;
    if (int c = std::string_view(a.text).substr(10).compare(std::string_view(b.text).substr(10)))
      return c > 0;
    return a.id > b.id;
  });
  return lines.size();
}

// --- benchmarks -----------------------------------------------------------

// Open Log of all against its floor, taking turns so that both see the
// machine alike (CPU time); x_floor is the list's time over the floor's.
void BM_OpenLogOfAllAgainstFloor(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  Rig& rig = RigOf(entries);
  const std::string dir = Book(entries);
  double open = 0;
  double floor = 0;
  int turn = 0;
  size_t listed = 0;
  size_t floored = 0;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      const bool flooring = (turn + k) % 2 == 0;
      const double start = bench::ThreadCpuSeconds();
      if (flooring)
        floored = Floor(rig.files, dir);
      else
        listed = OpenLogOfAll(rig.tables);
      (flooring ? floor : open) += bench::ThreadCpuSeconds() - start;
    }
    ++turn;
  }
  if (listed != static_cast<size_t>(entries) || floored != listed)
    state.SkipWithError("entries missing");
  state.counters["open_ms"] = open / turn * 1e3;
  state.counters["floor_ms"] = floor / turn * 1e3;
  state.counters["x_floor"] = open / floor;
}
BENCHMARK(BM_OpenLogOfAllAgainstFloor)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(99999)
    ->Unit(benchmark::kMillisecond);

// Open Log of all at 99,999 entries against 10,000 (x_growth), and the
// floor's own growth (x_floor_growth), the four taking turns: ten times the
// brews, and the recipe table ten times as large too.
void BM_OpenLogOfAllGrowth(benchmark::State& state) {
  Rig& small = RigOf(10000);
  Rig& large = RigOf(99999);
  const std::string smallDir = Book(10000);
  const std::string largeDir = Book(99999);
  std::array<double, 4> spent{};  // open small, open large, floor small, floor large
  int turn = 0;
  for (auto _ : state) {
    for (int k = 0; k < 4; ++k) {
      const int which = (turn + k) % 4;
      const double start = bench::ThreadCpuSeconds();
      if (which < 2)
        benchmark::DoNotOptimize(OpenLogOfAll(which == 0 ? small.tables : large.tables));
      else
        benchmark::DoNotOptimize(Floor(small.files, which == 2 ? smallDir : largeDir));
      spent[static_cast<size_t>(which)] += bench::ThreadCpuSeconds() - start;
    }
    ++turn;
  }
  state.counters["small_ms"] = spent[0] / turn * 1e3;
  state.counters["large_ms"] = spent[1] / turn * 1e3;
  state.counters["x_growth"] = spent[1] / spent[0];
  state.counters["x_floor_growth"] = spent[3] / spent[2];
}
BENCHMARK(BM_OpenLogOfAllGrowth)->Unit(benchmark::kMillisecond);

// The first recipe from `from` on with at least `brews` brews.
int32_t RecipeWithBrews(store::Tables& tables, int32_t from, size_t brews) {
  for (int32_t id = from; id < store::kMostRecipeId; ++id)
    if (OpenRecipeLog(tables, id) >= brews + 1) return id;  // "--- New Entry ---" too
  return 0;
}

// What the start leaves in memory for the whole run: the recipe pick list,
// the category and name of every recipe from one pass over the table.
std::vector<std::string> StartPickList(Rig& rig) {
  std::vector<std::string> list;
  store::Engine& engine = rig.engine;
  if (engine.Select(store::kRecipeArea) != 0) return list;
  list.reserve(engine.RecCount());
  const store::RecipeRecord& recipe = rig.tables.recipe;
  if (engine.ScanRecords({"CAT_RCP", "NAM_RCP"}, [&](uint32_t) {
        list.push_back(store::TrimRight(recipe.CAT_RCP) + " " + store::TrimRight(recipe.NAM_RCP));
        return true;
      }) != 0)
    list.clear();
  return list;
}

// A recipe's Open Log right after an Open Log of all against the same
// Open Log as the first command after the start (x_fresh), each on tables
// just opened (the index nodes it needs read from the file either way) with
// the start's pick list in memory, in turns; the recipe has a few brews, as
// most have.
void BM_RecipeLogAfterOpenLogOfAll(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  const std::string dir = Book(entries);
  const int32_t recipe = RecipeWithBrews(RigOf(entries).tables, 4242, 3);
  double after = 0;
  double fresh = 0;
  int turn = 0;
  size_t listed = 0;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      Rig rig(dir);
      const std::vector<std::string> pickList = StartPickList(rig);
      const bool afterAll = (turn + k) % 2 == 0;
      if (afterAll) benchmark::DoNotOptimize(OpenLogOfAll(rig.tables));
      const double start = bench::ThreadCpuSeconds();
      listed = OpenRecipeLog(rig.tables, recipe);
      (afterAll ? after : fresh) += bench::ThreadCpuSeconds() - start;
    }
    ++turn;
  }
  if (listed < 4) state.SkipWithError("the recipe has no brews");
  state.counters["lines"] = static_cast<double>(listed);
  state.counters["after_ms"] = after / turn * 1e3;
  state.counters["fresh_ms"] = fresh / turn * 1e3;
  state.counters["x_fresh"] = after / fresh;
}
BENCHMARK(BM_RecipeLogAfterOpenLogOfAll)->Arg(99999)->Unit(benchmark::kMillisecond);

// The peak resident set of a process that opens the tables and runs one
// Open Log of all, against the recipe and log table files it reads
// (x_tables), and against a process that only opens the tables (base_mb).
long PeakKiB(const std::string& dir, const char* what) {
  std::string text;
  if (!bench::RunSelf({what, dir}, &text) || text.empty()) return -1;
  return std::atol(text.c_str());
}

void BM_PeakMemoryOfOpenLogOfAll(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  const std::string dir = Book(entries);
  long peak = 0;
  long base = 0;
  for (auto _ : state) {
    peak = PeakKiB(dir, "--rss");
    base = PeakKiB(dir, "--rss-open");
  }
  if (peak <= 0 || base <= 0) state.SkipWithError("the measuring process failed");
  const double tables =
      static_cast<double>(fs::file_size(dir + "ZYMORCP.DBF") + fs::file_size(dir + "ZYMOLOG.DBF"));
  state.counters["rss_mb"] = static_cast<double>(peak) / 1024;
  state.counters["base_mb"] = static_cast<double>(base) / 1024;
  state.counters["tables_mb"] = tables / (1 << 20);
  state.counters["x_tables"] = static_cast<double>(peak) * 1024 / tables;
}
BENCHMARK(BM_PeakMemoryOfOpenLogOfAll)->Arg(99999)->Unit(benchmark::kMillisecond)->Iterations(1);

// The measured process: the tables opened, with or without an Open Log of
// all, then its peak resident set in KiB on standard output.
int MeasurePeak(const std::string& dir, bool openLog) {
  {
    Rig rig(dir);
    if (openLog && OpenLogOfAll(rig.tables) == 0) return 1;
  }
  // The high-water mark of this process's own memory: ru_maxrss would carry
  // the spawning benchmark's over the exec.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) {
      std::printf("%ld\n", std::atol(line.c_str() + 6));
      return 0;
    }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--rss") == 0) return MeasurePeak(argv[2], true);
  if (argc == 3 && std::strcmp(argv[1], "--rss-open") == 0) return MeasurePeak(argv[2], false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
