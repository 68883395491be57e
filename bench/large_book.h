#pragma once
// The large books of the Open Log and command benchmarks, generated once
// into $ZYMO_BENCH_DIR/zymo_log_<entries> (default /var/tmp) and reused by
// later runs: as many recipes as entries up to 10,000, 10,000 recipes for
// up to 20,000 entries, 99,999 (the most identifiers N 5 holds) above, recipe names of 10 to 45
// characters and no recipe texts, brews spread over thirty years in identifier order, each of a
// recipe drawn at random, with one hop row each; the indexes built as a first start builds them.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "base/clock.h"
#include "step_check.h"
#include "store/engine/engine.h"
#include "store/tables.h"
#include "support/memory_file_system.h"

namespace bench {

inline base::FixedDateClock& Clock() {
  static base::FixedDateClock clock({2026, 12, 20, 43200});
  return clock;
}

inline std::string BenchDir() {
  const char* dir = std::getenv("ZYMO_BENCH_DIR");
  return dir && *dir ? dir : "/var/tmp";
}

inline int RecipesFor(int entries) {
  return entries > 20000 ? 99999 : std::min(entries, 10000);
}

// A step of the generation, which cannot go on after a failure.
inline void Generated(int rc) {
  if (rc == 0) return;
  std::fprintf(stderr, "generating a large book failed: error %d\n", rc);
  std::abort();
}

// Built in memory (no commits to wait for), then written out whole.
inline std::string Book(int entries) {
  const std::string dir = BenchDir() + "/zymo_log_" + std::to_string(entries) + "/";
  if (std::filesystem::exists(dir + "DONE")) return dir;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  test_support::MemoryFileSystem memory;
  memory.SetSizeLimit(uint64_t{1} << 30);
  const std::string gen = "/gen/";
  const int recipes = RecipesFor(entries);
  std::mt19937 random(entries);
  {
    store::Engine engine(memory, Clock(), {store::kDateAmerican, true});
    store::Tables tables(engine, memory, gen);
    engine.SetCentury(true);
    SET_UP(tables.CreateRecipeTable());
    SET_UP(tables.CreateLogTable());
    SET_UP(tables.CreateHopTable());
    Generated(engine.Select(store::kRecipeArea));
    Generated(engine.USE(gen + "ZYMORCP", store::RecipeSchema(), tables.recipe));
    SET_UP(tables.AddBlankRecipe());
    static const char* kWords[] = {"Pale",  "Ale",   "Stout", "Porter", "Dry",    "Hopped",
                                   "Amber", "Brown", "Mild",  "Bitter", "Golden", "Wheat",
                                   "Red",   "Smoke", "Oat",   "Winter", "Spring", "Double"};
    for (int i = 1; i <= recipes; ++i) {
      engine.ClearRecord();
      tables.recipe.ID_RCP = i;
      std::string name;
      const size_t length = 10 + random() % 36;
      while (name.size() < length) name += std::string(kWords[random() % 18]) + " ";
      name.resize(length - 6);
      name += " " + std::to_string(10000 + i % 90000);
      tables.recipe.NAM_RCP = name;
      tables.recipe.CAT_RCP = "Category " + std::to_string(i % 40);
      tables.recipe.QTY_RCP = 5;
      Generated(engine.Append());
    }
    Generated(engine.Select(store::kLogArea));
    Generated(engine.USE(gen + "ZYMOLOG", store::LogSchema(), tables.log));
    SET_UP(tables.AddBlankLog());
    for (int i = 1; i <= entries; ++i) {
      engine.ClearRecord();
      tables.log.ID_LOG = i;
      tables.log.ID_RCP = 1 + static_cast<int>(random() % static_cast<unsigned>(recipes));
      // Brewed in identifier order over thirty years, a few a day.
      const int day = static_cast<int>(static_cast<int64_t>(i) * 10950 / entries);
      char date[24];
      std::snprintf(date, sizeof date, "%02d/%02d/%04d", 1 + day / 28 % 12, 1 + day % 28,
                    1996 + day / 365);
      tables.log.DTE_ST = date;
      tables.log.ST_GRAV = 1.050;
      Generated(engine.Append());
    }
    Generated(engine.Select(store::kHopArea));
    Generated(engine.USE(gen + "ZYMOHOP", store::HopSchema(), tables.hop));
    SET_UP(tables.AddBlankHop());
    for (int i = 1; i <= entries; ++i) {
      engine.ClearRecord();
      tables.hop.ID_LOG = i;
      tables.hop.NAM_HOP = "Cascade";
      tables.hop.QTY_OZ = 1;
      tables.hop.TME_BOIL = 60;
      Generated(engine.Append());
    }
    Generated(engine.CloseDatabases());
  }
  {
    // The indexes, built as a first start builds them.
    store::Engine engine(memory, Clock(), {store::kDateAmerican, true});
    store::Tables tables(engine, memory, gen);
    tables.OpenTables();
    Generated(tables.CloseTables());
  }
  for (const std::string& path : memory.Paths()) {
    std::ofstream out(dir + path.substr(gen.size()), std::ios::binary);
    const std::string& bytes = memory.Bytes(path);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::ofstream(dir + "DONE") << "generated\n";
  return dir;
}

}  // namespace bench
