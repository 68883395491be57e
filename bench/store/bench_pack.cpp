// Pack of a recipe book with a tenth of its recipes deleted, against its
// floor: writing the packed table and memo file's bytes from memory in
// 1 MiB writes, fdatasync of each, and their renames. The two take turns
// on the same disk in one run, so that both see it alike.
//
//   bench_pack [--benchmark_filter=...]
//
// Files go to $ZYMO_BENCH_DIR (default /var/tmp), on the disk being measured.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "cpu_time.h"
#include "step_check.h"
#include "store/engine/engine.h"
#include "store/engine/test_tables.h"

namespace {

std::string BenchDir(const std::string& name) {
  const char* env = std::getenv("ZYMO_BENCH_DIR");
  std::string base = env && *env ? env : "/var/tmp";
  std::string dir = base + "/zymo-bench-pack-" + std::to_string(::getpid()) + "/" + name;
  std::filesystem::create_directories(dir);
  return dir;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Spill(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// `records` recipes, each with a text of 1 to 3 KB in lines of 60 letters,
// texts in the order of their records (as a book filled by saves and
// imports has them), a tenth of the records marked deleted at random;
// `resaved`: a fifth saved again since.
struct Book {
  std::string table;
  std::string memo;

  Book(int records, bool resaved) {
    const std::string source = BenchDir("source");
    {
      io::PosixFileSystem fs;
      base::SystemDateClock clock;
      store::Engine engine(fs, clock, store::DateSettings{});
      SET_UP(engine.CreateDbf(source + "/ZYMORCP", engine_test::RecipeSchema()));
    }
    table = Slurp(source + "/ZYMORCP.DBF").substr(0, 32 * 10 + 1);
    std::filesystem::remove_all(source);
    memo.assign(512, '\0');
    std::mt19937 random(30);
    auto addText = [&] {
      memo.resize((memo.size() + 511) / 512 * 512, '\0');
      const uint32_t block = static_cast<uint32_t>(memo.size() / 512);
      const size_t length = 1024 + random() % 2048;
      for (size_t written = 0; written < length; written += 62) {
        std::string line(60, static_cast<char>('a' + random() % 26));
        memo += line + "\r\n";
      }
      memo += '\x1a';
      return block;
    };
    for (int i = 0; i < records; ++i) {
      const uint32_t block = addText();
      char record[256];
      std::snprintf(record, sizeof record, "%c%5d%-50s%-15s%4.1f%2d%-15s%5.3f%5.3f%10u",
                    random() % 10 == 0 ? '*' : ' ', i % 99999 + 1,
                    ("Recipe " + std::to_string(i)).c_str(), "Ale", 5.0, 3, "All grain", 1.048,
                    1.012, block);
      table.append(record, 112);
    }
    if (resaved) {
      // A fifth of the recipes saved again, in no order: their new texts at
      // the end of the memo file, the old ones left behind.
      std::vector<int> order(static_cast<size_t>(records));
      for (int i = 0; i < records; ++i) order[static_cast<size_t>(i)] = i;
      std::shuffle(order.begin(), order.end(), random);
      for (size_t k = 0; k < order.size() / 5; ++k) {
        char field[16];
        std::snprintf(field, sizeof field, "%10u", addText());
        table.replace(32 * 10 + 1 + static_cast<size_t>(order[k]) * 112 + 102, 10, field);
      }
    }
    table.push_back('\x1a');
    const uint32_t count = static_cast<uint32_t>(records);
    std::memcpy(&table[4], &count, 4);
    const uint32_t next = static_cast<uint32_t>((memo.size() + 511) / 512);
    std::memcpy(&memo[0], &next, 4);
  }
};

// The floor: `bytes` written as a new file in 1 MiB writes, committed, renamed.
bool WriteSyncRename(const std::string& scratch, const std::string& name,
                     const std::string& bytes) {
  const int fd = ::open(scratch.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  for (size_t at = 0; ok && at < bytes.size(); at += size_t{1} << 20) {
    const size_t n = std::min(bytes.size() - at, size_t{1} << 20);
    ok = ::pwrite(fd, bytes.data() + at, n, static_cast<off_t>(at)) == static_cast<ssize_t>(n);
  }
  ok = ok && ::fdatasync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  return ok && ::rename(scratch.c_str(), name.c_str()) == 0;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Pack and its floor in turns: pack_ms and floor_ms are the medians of
// their turns (wall time), x_floor the one over the other, pack_cpu_ms
// Pack's own CPU time.
void BM_PackTenthDeletedAgainstFloor(benchmark::State& state) {
  const Book book(static_cast<int>(state.range(0)), state.range(2) != 0);
  const bool indexes = state.range(1) != 0;
  const std::string work = BenchDir("work");
  const std::string floorDir = BenchDir("floor");
  io::PosixFileSystem fs;
  base::SystemDateClock clock;
  std::string packedTable;
  std::string packedMemo;
  std::vector<double> pack;
  std::vector<double> packCpu;
  std::vector<double> floor;
  int turn = 0;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      const bool packing = (turn + k) % 2 == 0;
      if (packing) {
        Spill(work + "/ZYMORCP.DBF", book.table);
        Spill(work + "/ZYMORCP.DBT", book.memo);
        engine_test::Recipe recipe;
        store::Engine engine(fs, clock, store::DateSettings{});
        if (engine.USE(work + "/ZYMORCP", engine_test::RecipeSchema(), recipe) != 0)
          state.SkipWithError("use");
        if (indexes) {
          // The recipe table's two indexes, as the program keeps them open:
          // Pack rebuilds both after the switch.
          const store::KeyMaker id = [&recipe] { return engine_test::Id5(recipe.ID_RCP); };
          const store::KeyMaker name = [&recipe] {
            std::string key = recipe.NAM_RCP.substr(0, 25);
            key.resize(25, ' ');
            return key;
          };
          if (engine.Index_On(id, work + "/RCPID", {"ID_RCP"}) != 0 ||
              engine.Index_On(name, work + "/RCPNAM", {"NAM_RCP"}) != 0 ||
              engine.Set_Index_To(id, work + "/RCPID", 1) != 0 ||
              engine.Set_Index_To(name, work + "/RCPNAM", 2) != 0)
            state.SkipWithError("indexes");
        }
        // Neither turn pays for the other's or the copy's write-back.
        ::sync();
        const double start = Now();
        const double startCpu = bench::ThreadCpuSeconds();
        if (engine.Pack() != 0) state.SkipWithError("pack");
        packCpu.push_back(bench::ThreadCpuSeconds() - startCpu);
        pack.push_back(Now() - start);
        SET_UP(engine.CloseDatabases());
        if (packedTable.empty()) {
          packedTable = Slurp(work + "/ZYMORCP.DBF");
          packedMemo = Slurp(work + "/ZYMORCP.DBT");
        }
      } else if (!packedTable.empty()) {
        ::sync();
        const double start = Now();
        if (!WriteSyncRename(floorDir + "/ZYMORCP.DBF.tmp", floorDir + "/ZYMORCP.DBF",
                             packedTable) ||
            !WriteSyncRename(floorDir + "/ZYMORCP.$$$", floorDir + "/ZYMORCP.DBT", packedMemo))
          state.SkipWithError("floor");
        floor.push_back(Now() - start);
      }
    }
    ++turn;
  }
  state.counters["pack_ms"] = Median(pack) * 1e3;
  state.counters["pack_cpu_ms"] = Median(packCpu) * 1e3;
  state.counters["floor_ms"] = Median(floor) * 1e3;
  state.counters["x_floor"] = Median(pack) / Median(floor);
  state.counters["packed_MB"] =
      static_cast<double>(packedTable.size() + packedMemo.size()) / (1 << 20);
  std::filesystem::remove_all(std::filesystem::path(work).parent_path());
}
// Arguments: the recipes; 1 with the recipe indexes open (their rebuilds
// counted in the pack, not in the floor); 1 with a fifth of the recipes
// saved again (texts out of the records' order).
BENCHMARK(BM_PackTenthDeletedAgainstFloor)
    ->Args({10000, 0, 0})
    ->Args({100000, 0, 0})
    ->Args({100000, 1, 0})
    ->Args({100000, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(9);

}  // namespace

BENCHMARK_MAIN();
