// What the brewer waits for in the table engine, each set against a floor
// measured in the same run:
//   Append with its commit        vs a bare fdatasync of an append to a file
//   FIND on a 100,000-record index, Index_On over 100,000 records,
//   a full SKIP walk in index order, Pack of 100,000 records with memo texts.
// Files go to $ZYMO_BENCH_DIR (default /var/tmp), on the disk being measured.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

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

std::string IdKey(int32_t id) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%5d", id);
  return buf;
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
  store::PosixFileSystem fs;
  store::SystemDateClock clock;
  {
    store::Engine engine(fs, clock, store::DateSettings{});
    Hop hop;
    engine.CreateDbf(dir + "/ZYMOHOP", engine_test::HopSchema());
    engine.USE(dir + "/ZYMOHOP", engine_test::HopSchema(), hop);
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
  store::PosixFileSystem fs;
  store::SystemDateClock clock;
  std::unique_ptr<store::Engine> engine;
  Recipe recipe;
  store::KeyMaker key = [this] { return IdKey(recipe.ID_RCP); };

  explicit BigTable(bool withMemos) {
    engine = std::make_unique<store::Engine>(fs, clock, store::DateSettings{});
    engine->CreateDbf(dir + "/ZYMORCP", engine_test::RecipeSchema());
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
    engine->USE(dir + "/ZYMORCP", engine_test::RecipeSchema(), recipe);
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
  table.engine->Index_On(table.key, table.dir + "/RCPID");
  table.engine->Set_Index_To(table.key, table.dir + "/RCPID NOCACHE", 1);
  std::mt19937 random(7);
  for (auto _ : state) {
    table.engine->FIND(IdKey(static_cast<int32_t>(random() % 99999 + 1)));
    if (!table.engine->Found()) state.SkipWithError("not found");
  }
}
BENCHMARK(BM_Find100k)->Unit(benchmark::kMicrosecond);

void BM_SkipWalk100k(benchmark::State& state) {
  BigTable table(false);
  table.engine->Index_On(table.key, table.dir + "/RCPID");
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

}  // namespace

BENCHMARK_MAIN();
