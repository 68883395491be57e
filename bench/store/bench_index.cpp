// What users wait for in an index: FIND on a large index, building one
// (Index_On, also run by Pack), and a full SKIP walk in key order. Each comes
// with its floor measured in the same run: the raw reads or the one large
// write the operation cannot do without.
//
//   bench_index --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "store/engine/errors.h"
#include "store/engine/index_file.h"

namespace {

constexpr int kRecords = 100000;
constexpr int kKeyLength = 25;  // the recipe name key, the longest the system uses

std::string TempDir() {
  char pattern[] = "/tmp/zymo-bench-XXXXXX";
  return mkdtemp(pattern) != nullptr ? pattern : "/tmp";
}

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
  store::PosixFileSystem fs;
  std::string dir;
  std::string path;
  std::vector<store::IndexEntry> entries;
  std::unique_ptr<store::IndexFile> index;
};

void BM_Find(benchmark::State& state) {
  Fixture f;  // outside the timed loop
  std::mt19937 random(7);
  for (auto _ : state) {
    const std::string& key = f.entries[random() % kRecords].key;
    uint32_t node = 0;
    f.index->Find(key, &node);
    benchmark::DoNotOptimize(node);
  }
}
BENCHMARK(BM_Find);

// Floor of a FIND: one node read per level of a balanced tree (17 levels for
// 100,000 entries), at random places in the file.
void BM_FindFloor_NodeReads(benchmark::State& state) {
  Fixture f;  // outside the timed loop
  std::unique_ptr<store::File> file;
  f.fs.Open(f.path, store::OpenMode::kReadOnly, &file);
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
    std::unique_ptr<store::File> file;
    f.fs.Open(path, store::OpenMode::kCreate, &file);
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
  std::unique_ptr<store::File> file;
  f.fs.Open(f.path, store::OpenMode::kReadOnly, &file);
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

}  // namespace

BENCHMARK_MAIN();
