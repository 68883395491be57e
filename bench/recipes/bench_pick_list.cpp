// The recipe pick list over 10,000 stored recipes: a keystroke of the
// incremental search in an open Get Recipe dialog (search, focus, redraw of
// the list and the search line), against the list search alone as its
// floor; and the rebuild of the recipe list from the table that follows a
// change of sort order, against a plain walk of the same records.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "recipes/cookbook.h"
#include "recipes/list_selection_dialog.h"
#include "recipes/recipe_list.h"
#include "step_check.h"
#include "store/engine/engine.h"
#include "store/tables.h"
#include "store/text.h"
#include "support/memory_file_system.h"
#include "ui/core/desktop.h"
#include "ui/core/program.h"
#include "ui/screen/headless_backend.h"

namespace {

constexpr int kRecipes = 10000;
const char* const kCategories[] = {"Ale", "Lager", "Stout", "Porter", "Wheat", "Bock", "Mead"};

struct Rig {
  Rig() : tables(engine, files, "/data/") {
    auto b = std::make_unique<ui::HeadlessBackend>(ui::Point{80, 25});
    b->NonBlocking(true);
    app = std::make_unique<ui::Program>(std::move(b));
    app->Initialize();
    tables.OpenTables();
    engine.Select(store::kRecipeArea);
    for (int i = 1; i <= kRecipes; ++i) {
      engine.ClearRecord();
      tables.recipe.ID_RCP = i;
      tables.recipe.NAM_RCP = store::PadRight("Recipe " + std::to_string(i * 7919 % 100000), 50);
      tables.recipe.CAT_RCP = store::PadRight(kCategories[i % 7], 15);
      tables.recipe.TXT_METHOD = store::PadRight("All grain", 15);
      SET_UP(engine.Append());
    }
    cookbook = std::make_unique<recipes::Cookbook>(*app, tables, history, services);
    recipes::BuildRecipeList(*cookbook);
  }
  void Key(ui::Key k, uint8_t ch = 0) {
    ui::KeyEvent key;
    key.key = k;
    key.ch = ch;
    ui::Event ev = ui::Event::Key(key);
    app->HandleEvent(ev);
  }
  test_support::MemoryFileSystem files;
  store::Engine engine{files, 0};  // American dates, a point: the same on every machine
  store::Tables tables;
  ui::HistoryStore history;
  ui::EditorServices services{files};
  std::unique_ptr<ui::Program> app;
  std::unique_ptr<recipes::Cookbook> cookbook;
};

Rig& TheRig() {
  static Rig rig;
  return rig;
}

// Types "Stout" and takes it back again, one key per step.
void BM_SearchKeystroke(benchmark::State& state) {
  Rig& rig = TheRig();
  auto d = std::make_unique<recipes::ListSelectionDialog>(
      ui::Rect{5, 5, 0, 18}, "Recipe Selection", recipes::kSearchLine, rig.cookbook->recipeList,
      "Category         Name");
  d->options |= ui::kOfCentered;
  auto* dialog = rig.app->GetDesktop()->Insert(std::move(d));
  rig.Key(ui::Key::Char, 'S');
  if (dialog->SearchText() != "S" || dialog->ListBox()->Focused() == 0) {
    state.SkipWithError("the keys do not reach the search");
    return;
  }
  rig.Key(ui::Key::Backspace);
  const std::string word = "Stout";
  size_t typed = 0;
  bool back = false;
  for (auto _ : state) {
    if (!back) {
      rig.Key(ui::Key::Char, static_cast<uint8_t>(word[typed]));
      back = ++typed == word.size();
    } else {
      rig.Key(ui::Key::Backspace);
      back = --typed != 0;
    }
  }
  state.SetItemsProcessed(state.iterations());
  rig.app->GetDesktop()->Delete(dialog);
}

void BM_ListSearchAlone(benchmark::State& state) {
  Rig& rig = TheRig();
  const char* texts[] = {"S", "St", "Sto", "Stou", "Stout"};
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(rig.cookbook->recipeList.Search(texts[i++ % 5]));
  state.SetItemsProcessed(state.iterations());
}

void BM_BuildRecipeList(benchmark::State& state) {
  Rig& rig = TheRig();
  for (auto _ : state) recipes::BuildRecipeList(*rig.cookbook);
  state.SetItemsProcessed(state.iterations() * kRecipes);
}

// The floor of the rebuild: the same filtered walk in identifier order,
// without building or inserting the lines.
void BM_WalkRecipes(benchmark::State& state) {
  Rig& rig = TheRig();
  store::Engine& e = rig.engine;
  for (auto _ : state) {
    e.Select(store::kRecipeArea);
    e.Set_Filter_To([&rig] { return rig.tables.recipe.ID_RCP != 0; });
    e.SET_ORDER_TO(1);
    e.GoTop();
    int n = 0;
    while (!e.dEOF()) {
      ++n;
      e.SKIP(1);
    }
    e.Set_Filter_To(nullptr);
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * kRecipes);
}

BENCHMARK(BM_SearchKeystroke);
BENCHMARK(BM_ListSearchAlone);
BENCHMARK(BM_BuildRecipeList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkRecipes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
