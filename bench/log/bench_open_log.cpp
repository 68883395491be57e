// File > Open Log with no recipe window: the pick list of every log entry,
// at 2,000, 5,000 and 20,000 entries over 200 recipes in an in-memory table,
// against a bare walk of the same log records in the same order, the two
// taking turns.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "cpu_time.h"
#include "log/log_list.h"
#include "step_check.h"
#include "store/engine/engine.h"
#include "store/tables.h"
#include "store/text.h"
#include "support/memory_file_system.h"

namespace {

constexpr int kRecipes = 200;

struct Rig {
  explicit Rig(int entries) : tables(engine, files, "/data/") {
    tables.OpenTables();
    engine.Select(store::kRecipeArea);
    for (int i = 1; i <= kRecipes; ++i) {
      engine.ClearRecord();
      tables.recipe.ID_RCP = i;
      tables.recipe.NAM_RCP = store::PadRight("Recipe " + std::to_string(i * 7919 % 1000), 50);
      SET_UP(engine.Append());
    }
    engine.Select(store::kLogArea);
    for (int i = 1; i <= entries; ++i) {
      engine.ClearRecord();
      tables.log.ID_LOG = i;
      tables.log.ID_RCP = 1 + i * 37 % kRecipes;
      // Brews over thirty years, a few of them started on one day.
      const int day = i * 7 % 10950;
      char date[16];
      std::snprintf(date, sizeof date, "%02d/%02d/%04d", 1 + day % 12, 1 + day % 28,
                    1995 + day / 365);
      tables.log.DTE_ST = date;
      SET_UP(engine.Append());
    }
  }
  test_support::MemoryFileSystem files;
  store::Engine engine{files, 0};  // American dates, a point: the same on every machine
  store::Tables tables;
};

Rig& RigOf(int entries) {
  static std::map<int, std::unique_ptr<Rig>> rigs;
  auto& rig = rigs[entries];
  if (!rig) rig = std::make_unique<Rig>(entries);
  return *rig;
}

void BM_OpenLogList(benchmark::State& state) {
  Rig& rig = RigOf(static_cast<int>(state.range(0)));
  logbook::LogList list;
  for (auto _ : state) logbook::FillLogList(rig.tables, list, 0);
  if (list.Count() != static_cast<size_t>(state.range(0))) state.SkipWithError("entries missing");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The floor: the walk FillLogList makes, with no line built and no list.
int WalkLog(Rig& rig) {
  store::Engine& e = rig.engine;
  store::LogRecord& log = rig.tables.log;
  e.Select(store::kLogArea);
  e.Set_Filter_To([&log] { return log.ID_LOG != 0; });
  e.SET_ORDER_TO(store::kRecipeLogOrder);
  int n = 0;
  for (e.GoTop(); !e.dEOF(); e.SKIP(1)) ++n;
  e.Set_Filter_To(nullptr);
  return n;
}

// The list against its floor, taking turns so that both see the machine
// alike; x_walk is the list's CPU time over the walk's.
void BM_OpenLogListAgainstWalk(benchmark::State& state) {
  Rig& rig = RigOf(static_cast<int>(state.range(0)));
  logbook::LogList list;
  double walk = 0;
  double fill = 0;
  int turn = 0;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      const bool walking = (turn + k) % 2 == 0;
      const double start = bench::ThreadCpuSeconds();
      if (walking)
        benchmark::DoNotOptimize(WalkLog(rig));
      else
        logbook::FillLogList(rig.tables, list, 0);
      (walking ? walk : fill) += bench::ThreadCpuSeconds() - start;
    }
    ++turn;
  }
  if (list.Count() != static_cast<size_t>(state.range(0))) state.SkipWithError("entries missing");
  state.counters["list_ms"] = fill / static_cast<double>(turn) * 1e3;
  state.counters["walk_ms"] = walk / static_cast<double>(turn) * 1e3;
  state.counters["x_walk"] = fill / walk;
}

BENCHMARK(BM_OpenLogList)->Arg(2000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLogListAgainstWalk)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
