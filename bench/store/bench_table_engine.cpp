// What the brewer waits for in the table engine, each set against a floor
// measured in the same run:
//   Append with its commit        vs a bare fdatasync of an append to a file
//   FIND on a 100,000-record index, Index_On over 100,000 records,
//   a full SKIP walk in index order, Pack of 100,000 records with memo texts,
//   a full scan converting every field  vs shapelib (in-process and as a
//                                          process) and python3-dbfread,
//   Index_On of the name index.
// Files go to $ZYMO_BENCH_DIR (default /var/tmp), on the disk being measured.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef ZYMO_HAVE_SHAPELIB
#include <shapefil.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "step_check.h"
#include "store/engine/engine.h"
#include "store/engine/memo_stream.h"
#include "store/engine/test_tables.h"

namespace {

using engine_test::Hop;
using engine_test::Recipe;

constexpr int kRecords = 100000;

std::string BenchDir() {
  const char* env = std::getenv("ZYMO_BENCH_DIR");
  std::string base = env && *env ? env : "/var/tmp";
  std::string dir = base + "/zymo-bench-" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  return dir;
}

// This benchmark program's own file, to start it again as a peer process.
std::string SelfPath() {
  return std::filesystem::read_symlink("/proc/self/exe").string();
}

// --- Append with commit against the bare sync ----------------------------------

void BM_BareFdatasync(benchmark::State& state) {
  std::string dir = BenchDir();
  std::string path = dir + "/BARE.DAT";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  const std::string record(31, 'x');
  off_t end = 0;
  for (auto _ : state) {
    if (::pwrite(fd, record.data(), record.size(), end) < 0) state.SkipWithError("write");
    end += static_cast<off_t>(record.size());
    ::fdatasync(fd);
  }
  ::close(fd);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BareFdatasync)->Unit(benchmark::kMicrosecond);

void BM_AppendWithCommit(benchmark::State& state) {
  std::string dir = BenchDir();
  io::PosixFileSystem fs;
  base::SystemDateClock clock;
  {
    store::Engine engine(fs, clock, store::DateSettings{});
    Hop hop;
    SET_UP(engine.CreateDbf(dir + "/ZYMOHOP", engine_test::HopSchema()));
    SET_UP(engine.USE(dir + "/ZYMOHOP", engine_test::HopSchema(), hop));
    int32_t id = 0;
    for (auto _ : state) {
      engine.ClearRecord();
      hop.ID_LOG = ++id % 99999;
      hop.NAM_HOP = "Cascade";
      if (engine.Append() != 0) state.SkipWithError("append");
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AppendWithCommit)->Unit(benchmark::kMicrosecond);

// --- a 100,000-record recipe table with an id index ----------------------------

// Builds the table once per process (appending without the per-record
// commit would not be the engine; the table is written in one go instead).
struct BigTable {
  std::string dir = BenchDir();
  io::PosixFileSystem fs;
  base::SystemDateClock clock;
  std::unique_ptr<store::Engine> engine;
  Recipe recipe;
  store::KeyMaker key = [this] { return engine_test::Id5(recipe.ID_RCP); };

  explicit BigTable(bool withMemos) {
    engine = std::make_unique<store::Engine>(fs, clock, store::DateSettings{});
    SET_UP(engine->CreateDbf(dir + "/ZYMORCP", engine_test::RecipeSchema()));
    // Records written straight into the file (ids shuffled), then opened.
    std::vector<int32_t> ids(kRecords);
    for (int i = 0; i < kRecords; ++i) ids[static_cast<size_t>(i)] = i % 99999 + 1;
    std::shuffle(ids.begin(), ids.end(), std::mt19937(42));
    std::string path = dir + "/ZYMORCP.DBF";
    std::string bytes;
    {
      FILE* f = std::fopen(path.c_str(), "rb");
      bytes.resize(32 * 10 + 1);
      if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
      std::fclose(f);
    }
    std::string memo(512, '\0');
    for (int i = 0; i < kRecords; ++i) {
      char record[113];
      uint32_t block = 0;
      if (withMemos) {
        while (memo.size() % 512) memo.push_back('\0');
        block = static_cast<uint32_t>(memo.size() / 512);
        memo += "Mash at 152 F.\r\nBoil one hour.\r\n\x1a";
      }
      std::snprintf(record, sizeof record, "%c%5d%-50s%-15s%4.1f%2d%-15s%5.3f%5.3f%10u",
                    i % 2 ? '*' : ' ', ids[static_cast<size_t>(i)], "Pale Ale", "Ale", 5.0, 3,
                    "All grain", 1.048, 1.012, block);
      bytes.append(record, 112);
    }
    bytes.push_back('\x1a');
    uint32_t count = kRecords;
    std::memcpy(&bytes[4], &count, 4);
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    if (withMemos) {
      uint32_t next = static_cast<uint32_t>((memo.size() + 511) / 512);
      std::memcpy(&memo[0], &next, 4);
      f = std::fopen((dir + "/ZYMORCP.DBT").c_str(), "wb");
      std::fwrite(memo.data(), 1, memo.size(), f);
      std::fclose(f);
    }
    SET_UP(engine->USE(dir + "/ZYMORCP", engine_test::RecipeSchema(), recipe));
  }
  ~BigTable() {
    engine.reset();
    std::filesystem::remove_all(dir);
  }
};

void BM_IndexOn100k(benchmark::State& state) {
  BigTable table(false);
  for (auto _ : state)
    if (table.engine->Index_On(table.key, table.dir + "/RCPID") != 0) state.SkipWithError("build");
}
BENCHMARK(BM_IndexOn100k)->Unit(benchmark::kMillisecond);

void BM_Find100k(benchmark::State& state) {
  BigTable table(false);
  SET_UP(table.engine->Index_On(table.key, table.dir + "/RCPID"));
  table.engine->Set_Index_To(table.key, table.dir + "/RCPID NOCACHE", 1);
  std::mt19937 random(7);
  for (auto _ : state) {
    table.engine->FIND(engine_test::Id5(static_cast<int32_t>(random() % 99999 + 1)));
    if (!table.engine->Found()) state.SkipWithError("not found");
  }
}
BENCHMARK(BM_Find100k)->Unit(benchmark::kMicrosecond);

void BM_SkipWalk100k(benchmark::State& state) {
  BigTable table(false);
  SET_UP(table.engine->Index_On(table.key, table.dir + "/RCPID"));
  table.engine->Set_Index_To(table.key, table.dir + "/RCPID NOCACHE", 1);
  for (auto _ : state) {
    int seen = 0;
    for (table.engine->GoTop(); !table.engine->dEOF(); table.engine->SKIP()) ++seen;
    if (seen != kRecords) state.SkipWithError("walk");
  }
}
BENCHMARK(BM_SkipWalk100k)->Unit(benchmark::kMillisecond);

void BM_Pack100kWithMemos(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto table = std::make_unique<BigTable>(true);
    state.ResumeTiming();
    if (table->engine->Pack() != 0) state.SkipWithError("pack");
    state.PauseTiming();
    table.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Pack100kWithMemos)->Unit(benchmark::kMillisecond)->Iterations(3);

// --- a full scan converting every field, against shapelib and dbfread -----------

// 100,000 live recipe records with varied names and numbers (no deletion
// marks, so every reader converts every record), and the empty memo file.
struct ScanTable {
  std::string dir = BenchDir();
  std::string path = dir + "/ZYMORCP.DBF";

  ScanTable() {
    io::PosixFileSystem fs;
    base::SystemDateClock clock;
    {
      store::Engine engine(fs, clock, store::DateSettings{});
      SET_UP(engine.CreateDbf(dir + "/ZYMORCP", engine_test::RecipeSchema()));
    }
    std::string bytes;
    {
      FILE* f = std::fopen(path.c_str(), "rb");
      bytes.resize(32 * 10 + 1);
      if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
      std::fclose(f);
    }
    const char* const categories[] = {"Ale", "Lager", "Stout", "Porter", "Wheat", "Bock"};
    const char* const methods[] = {"All grain", "Extract", "Partial mash"};
    std::vector<int> order(kRecords);
    for (int i = 0; i < kRecords; ++i) order[static_cast<size_t>(i)] = i;
    std::mt19937 random(11);
    std::shuffle(order.begin(), order.end(), random);
    for (int i = 0; i < kRecords; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, "Recipe %06d %s", order[static_cast<size_t>(i)],
                    categories[random() % 6]);
      const double og = 1.030 + static_cast<double>(random() % 80) / 1000;
      const double fg = 1.004 + static_cast<double>(random() % 20) / 1000;
      char record[400];
      std::snprintf(record, sizeof record, " %5d%-50s%-15s%4.1f%2d%-15s%5.3f%5.3f%10u",
                    i % 99999 + 1, name, categories[random() % 6],
                    static_cast<double>(random() % 990 + 10) / 10, static_cast<int>(random() % 53),
                    methods[random() % 3], og, fg, 0u);
      bytes.append(record, 112);
    }
    bytes.push_back('\x1a');
    uint32_t count = kRecords;
    std::memcpy(&bytes[4], &count, 4);
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  ~ScanTable() { std::filesystem::remove_all(dir); }
};

ScanTable& SharedScanTable() {
  static ScanTable table;
  return table;
}

// Runs `argv` and waits for it: the whole process, start to exit.
bool RunProcess(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Every record read through the engine in file order, every field
// converted into the record buffer.
void BM_ScanEngine100k(benchmark::State& state) {
  ScanTable& table = SharedScanTable();
  io::PosixFileSystem fs;
  base::SystemDateClock clock;
  store::Engine engine(fs, clock, store::DateSettings{});
  Recipe recipe;
  SET_UP(engine.USE(table.path, engine_test::RecipeSchema(), recipe));
  for (auto _ : state) {
    int seen = 0;
    for (engine.GoTop(); !engine.dEOF(); engine.SKIP()) {
      benchmark::DoNotOptimize(recipe.AVG_FG);
      ++seen;
    }
    if (seen != kRecords) state.SkipWithError("scan");
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ScanEngine100k)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef ZYMO_HAVE_SHAPELIB
// Each of the nine fields with the reader that fits its type: texts as
// strings, numbers with decimals as doubles, whole numbers and the memo
// block number as integers, logicals as logicals.
int ShapelibScan(const char* path) {
  DBFHandle dbf = DBFOpen(path, "rb");
  if (dbf == nullptr) return -1;
  const int fields = DBFGetFieldCount(dbf);
  std::vector<int> kinds(static_cast<size_t>(fields));
  for (int f = 0; f < fields; ++f) {
    char name[12];
    int width = 0;
    int decimals = 0;
    DBFGetFieldInfo(dbf, f, name, &width, &decimals);
    const char type = DBFGetNativeFieldType(dbf, f);
    kinds[static_cast<size_t>(f)] = type == 'C'                                    ? 0
                                    : type == 'L'                                  ? 3
                                    : (type == 'N' || type == 'F') && decimals > 0 ? 1
                                                                                   : 2;
  }
  const int records = DBFGetRecordCount(dbf);
  double sum = 0;
  for (int r = 0; r < records; ++r) {
    for (int f = 0; f < fields; ++f) {
      switch (kinds[static_cast<size_t>(f)]) {
        case 0:
          sum += static_cast<double>(DBFReadStringAttribute(dbf, r, f)[0]);
          break;
        case 1:
          sum += DBFReadDoubleAttribute(dbf, r, f);
          break;
        case 2:
          sum += DBFReadIntegerAttribute(dbf, r, f);
          break;
        default:
          sum += DBFReadLogicalAttribute(dbf, r, f)[0] == 'T';
      }
    }
  }
  DBFClose(dbf);
  benchmark::DoNotOptimize(sum);
  return records;
}
#endif

void BM_ScanShapelibInProcess100k(benchmark::State& state) {
#ifdef ZYMO_HAVE_SHAPELIB
  ScanTable& table = SharedScanTable();
  for (auto _ : state)
    if (ShapelibScan(table.path.c_str()) != kRecords) state.SkipWithError("shapelib scan");
  state.SetItemsProcessed(state.iterations() * kRecords);
#else
  state.SkipWithError("shapelib not found (install libshp-dev): no peer to compare with");
#endif
}
BENCHMARK(BM_ScanShapelibInProcess100k)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same scan as a process of its own: this program started again with
// --shapelib-scan, which runs ShapelibScan and exits before the benchmark
// library starts.
void BM_ScanShapelibProcess100k(benchmark::State& state) {
#ifdef ZYMO_HAVE_SHAPELIB
  ScanTable& table = SharedScanTable();
  for (auto _ : state)
    if (!RunProcess({SelfPath(), "--shapelib-scan", table.path}))
      state.SkipWithError("shapelib process");
  state.SetItemsProcessed(state.iterations() * kRecords);
#else
  state.SkipWithError("shapelib not found (install libshp-dev): no peer to compare with");
#endif
}
BENCHMARK(BM_ScanShapelibProcess100k)->Unit(benchmark::kMillisecond)->UseRealTime();

// This program started again doing nothing: what the process itself costs.
void BM_ProcessStartOnly(benchmark::State& state) {
  for (auto _ : state)
    if (!RunProcess({SelfPath(), "--exit"})) state.SkipWithError("process");
}
BENCHMARK(BM_ProcessStartOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// python3-dbfread reading every record of the same file (each field
// converted to a Python value), as a process of its own.
void BM_ScanDbfreadProcess100k(benchmark::State& state) {
  ScanTable& table = SharedScanTable();
  const std::string script =
      "import sys\n"
      "from dbfread import DBF\n"
      "n = sum(1 for record in DBF(sys.argv[1]))\n"
      "sys.exit(0 if n == int(sys.argv[2]) else 1)\n";
  for (auto _ : state)
    if (!RunProcess({"/usr/bin/python3", "-c", script, table.path, std::to_string(kRecords)}))
      state.SkipWithError("python3-dbfread (Debian's, for /usr/bin/python3) is not installed");
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ScanDbfreadProcess100k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Index_On of the name index (the first 25 characters of the name) over
// the same 100,000 records: as the program builds it, converting only the
// name, and converting every field.
void IndexOnName(benchmark::State& state, const std::vector<std::string>& keyFields) {
  ScanTable& table = SharedScanTable();
  io::PosixFileSystem fs;
  base::SystemDateClock clock;
  store::Engine engine(fs, clock, store::DateSettings{});
  Recipe recipe;
  SET_UP(engine.USE(table.path, engine_test::RecipeSchema(), recipe));
  store::KeyMaker nameKey = [&recipe] {
    std::string key = recipe.NAM_RCP.substr(0, 25);
    key.resize(25, ' ');
    return key;
  };
  for (auto _ : state)
    if (engine.Index_On(nameKey, table.dir + "/RCPNAM", keyFields) != 0)
      state.SkipWithError("build");
}
void BM_IndexOnName100k(benchmark::State& state) {
  IndexOnName(state, {"NAM_RCP"});
}
BENCHMARK(BM_IndexOnName100k)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_IndexOnNameAllFields100k(benchmark::State& state) {
  IndexOnName(state, {});
}
BENCHMARK(BM_IndexOnNameAllFields100k)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The processes the benchmarks above start: nothing of the benchmark
  // library runs in them.
  if (argc == 2 && std::strcmp(argv[1], "--exit") == 0) return 0;
  if (argc == 3 && std::strcmp(argv[1], "--shapelib-scan") == 0) {
#ifdef ZYMO_HAVE_SHAPELIB
    return ShapelibScan(argv[2]) == kRecords ? 0 : 1;
#else
    return 1;
#endif
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
