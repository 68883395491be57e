#pragma once
// A cookbook over the shared tables fixture (20 December 2026), for the
// exchange commands called directly: a headless program that never runs, a
// hook that records the file failures the commands report, and helpers that
// store recipes and read back every one the table holds.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "recipes/cookbook.h"
#include "store/tables.h"
#include "store/text.h"
#include "support/scratch_dir.h"
#include "support/tables_fixture.h"
#include "ui/controls/history_store.h"
#include "ui/core/program.h"
#include "ui/editor/editor_services.h"
#include "ui/screen/headless_backend.h"

namespace exchange {
using test_support::ReadFile;
using test_support::WriteFile;
}  // namespace exchange

namespace exchange::test {

namespace fs = std::filesystem;
using test_support::StoredRecipe;

class CookbookFixture : public test_support::TablesTest {
 protected:
  explicit CookbookFixture(store::DateForm form = store::kDateAmerican)
      : TablesTest({2026, 12, 20, 0}, form) {
    OpenTables();
    app_ = std::make_unique<ui::Program>(std::make_unique<ui::HeadlessBackend>());
    cookbook_ = std::make_unique<recipes::Cookbook>(*app_, *tables_, history_, editor_);
    cookbook_->fatalFileError = [this](const std::string& path, int code) {
      failedPath_ = path;
      failedCode_ = code;
    };
  }
  ~CookbookFixture() override { cookbook_.reset(); }

  // Appends a recipe with a new identifier; returns its record number.
  uint32_t Store(const StoredRecipe& r, bool deleted = false) { return StoreRecipe(0, r, deleted); }
  uint32_t Store(const std::string& name, std::vector<std::string> text = {}) {
    return Store(Plain(name, std::move(text)));
  }
  static StoredRecipe Plain(const std::string& name, std::vector<std::string> text = {}) {
    return StoredRecipe{name, "Ale", 5, 4, "All grain", 1.048, 1.012, std::move(text)};
  }

  // Every live recipe but the blank one, in record order.
  std::vector<StoredRecipe> Recipes() {
    std::vector<StoredRecipe> out;
    uint32_t count = engine_->RecCount();
    engine_->Select(store::kRecipeArea);
    store::RecipeRecord& rec = tables_->recipe;
    for (uint32_t n = 1; n <= count; ++n) {
      engine_->GO(n);
      if (rec.deleted || rec.ID_RCP == 0) continue;
      out.push_back({store::TrimRight(rec.NAM_RCP), store::TrimRight(rec.CAT_RCP), rec.QTY_RCP,
                     rec.TME_AGE_WK, store::TrimRight(rec.TXT_METHOD), rec.AVG_SG, rec.AVG_FG,
                     AllButLast(test_support::ReaderLines(*engine_, rec.TXT_RCP))});
    }
    return out;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const StoredRecipe& r : Recipes()) names.push_back(r.name);
    return names;
  }

  std::unique_ptr<ui::Program> app_;
  ui::HistoryStore history_;
  ui::EditorServices editor_{files_};
  std::unique_ptr<recipes::Cookbook> cookbook_;
  std::string failedPath_;
  int failedCode_ = 0;
};

}  // namespace exchange::test
