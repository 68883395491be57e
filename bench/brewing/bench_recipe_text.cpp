// What the brewer waits for when Recipe Figures opens: a recipe text of
// 1,000 lines (the most a memo holds about that many) read and its figures
// worked out, against the floor of splitting the stored text into its lines,
// which every reader of it does first. Goal: under 1 ms for the whole.
//
// The two are timed in turns on the thread's CPU clock, so that what other
// builds on the machine do meanwhile counts for neither.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "brewing/recipe_figures.h"
#include "brewing/recipe_text.h"
#include "cpu_time.h"

namespace {

constexpr int kLines = 1000;

// A long text as brewers keep them: headings, every kind of ingredient line,
// recipe lines, and then many lines of brew-day notes with numbers in them,
// or (`allIngredients`) the ingredient lines over and over, the most work
// a line can make.
std::string StoredText(bool allIngredients) {
  const char* const kRecipe[] = {
      "Batch: 20.0 L",
      "Boil: 90 min",
      "Efficiency: 72 %",
      "Fermentables:",
      "  7 lb 4.0 oz (3.30 kg) Pale Malt, 3.0 SRM, 80 % yield, Grain",
      "  1 1/2 lb Munich",
      "  4.0 oz (0.11 kg) Crystal 60, 60.0 SRM",
      "  1 lb Corn Sugar",
      "Hops:",
      "  1.00 oz (28 g) Cascade, 5.5 % alpha, 60 min, Boil, Pellet",
      "  1/2 oz Saaz, 3.5 %, 15 min",
      "  2 oz Mosaic, 12.5 % alpha, hop stand 30 min at 80 \xF8"
      "C",
      "  2.00 oz (57 g) Citra, 12.0 % alpha, 3 days, Dry Hop",
      "Yeasts:",
      "  Safale US-05 (Fermentis, US-05), Ale, Dry, 11.5 g, 78 % attenuation",
      "Miscs:",
      "  5 g Irish Moss, 15 min, Boil, Fining",
      "Mash steps:",
      "  Saccharification, Infusion, 152 \xF8"
      "F (67 \xF8"
      "C), 60 min",
      "Notes:",
  };
  std::string text;
  int lines = 0;
  for (const char* line : kRecipe) {
    text += line;
    text += '\r';
    ++lines;
  }
  for (size_t next = 4; lines < kLines; next = next == 18 ? 4 : next + 1) {
    if (allIngredients && (next == 8 || next == 13 || next == 15 || next == 17)) continue;
    text += allIngredients ? std::string(kRecipe[next])
                           : "Brew day " + std::to_string(lines) +
                                 ": mashed in at 8 am, 2 hours to boil, bottled 2 weeks later, 5 "
                                 "gal in the keg.";
    if (++lines < kLines) text += '\r';
  }
  return text;
}

// The floor: the stored text split at its carriage returns.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\r', start);
    lines.emplace_back(text, start, end == std::string::npos ? std::string::npos : end - start);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

void BM_ReadAndWorkOutFigures(benchmark::State& state) {
  const bool allIngredients = state.range(0) != 0;
  const std::string text = StoredText(allIngredients);
  const brewing::RecipeFields fields{1.054, 1.012, 5};
  double readSeconds = 0;
  double floorSeconds = 0;
  long rounds = 0;
  for (auto _ : state) {
    double start = bench::ThreadCpuSeconds();
    std::vector<std::string> lines = SplitLines(text);
    double split = bench::ThreadCpuSeconds();
    brewing::RecipeText read = brewing::ReadRecipeText(lines, '.');
    brewing::RecipeFigures figures = brewing::WorkOutFigures(read, fields);
    double done = bench::ThreadCpuSeconds();
    benchmark::DoNotOptimize(figures);
    if (read.lines.size() != kLines || read.hops.size() < 4) state.SkipWithError("text");
    floorSeconds += split - start;
    readSeconds += done - split;
    ++rounds;
  }
  const double read = readSeconds / static_cast<double>(rounds);
  const double floor = floorSeconds / static_cast<double>(rounds);
  state.counters["read_figures_us"] = read * 1e6;
  state.counters["floor_split_us"] = floor * 1e6;
  state.counters["x_floor"] = read / floor;
  state.counters["goal_1ms"] = read < 1e-3 ? 1 : 0;
}
BENCHMARK(BM_ReadAndWorkOutFigures)
    ->ArgName("all_ingredients")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
