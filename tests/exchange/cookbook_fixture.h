#pragma once
// A cookbook over fresh tables in a temporary data directory, with helpers to
// store recipes, write exchange fixtures and read back what the table holds.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "recipes/cookbook.h"
#include "store/engine/memo_stream.h"
#include "store/tables.h"
#include "store/text.h"
#include "ui/core/headless_backend.h"
#include "ui/core/program.h"

namespace exchange::test {

namespace fs = std::filesystem;

struct StoredRecipe {
  std::string name;
  std::string category;
  double gallons = 0;
  int weeks = 0;
  std::string method;
  double sg = 0;
  double fg = 0;
  std::vector<std::string> text;
};

class CookbookFixture : public ::testing::Test {
 protected:
  explicit CookbookFixture(store::DateForm form = store::kDateAmerican)
      : dir_(fs::temp_directory_path() /
             ("zymo_exchange_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++))),
        clock_({2026, 12, 20, 0}),
        engine_(files_, clock_, {form, true}) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    tables_ = std::make_unique<store::Tables>(engine_, files_, dir_.string() + "/");
    tables_->OpenTables();
    app_ = std::make_unique<ui::Program>(std::make_unique<ui::HeadlessBackend>());
    cookbook_ = std::make_unique<recipes::Cookbook>(*app_, *tables_, history_, editor_);
    cookbook_->fatalFileError = [this](const std::string& path, int code) {
      failedPath_ = path;
      failedCode_ = code;
    };
  }
  ~CookbookFixture() override {
    cookbook_.reset();
    tables_->CloseTables();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Appends a recipe with a new identifier; returns its record number.
  uint32_t Store(const StoredRecipe& r, bool deleted = false) {
    int32_t id = tables_->NextRecipeId();
    engine_.Select(store::kRecipeArea);
    engine_.ClearRecord();
    store::RecipeRecord& rec = tables_->recipe;
    rec.ID_RCP = id;
    rec.NAM_RCP = r.name;
    rec.CAT_RCP = r.category;
    rec.QTY_RCP = r.gallons;
    rec.TME_AGE_WK = r.weeks;
    rec.TXT_METHOD = r.method;
    rec.AVG_SG = r.sg;
    rec.AVG_FG = r.fg;
    if (!r.text.empty()) {
      store::MemoStream memo;
      engine_.AssignMemo(memo, rec.TXT_RCP);
      memo.Rewrite();
      for (const std::string& line : r.text) memo.WriteLine(line);
      memo.Close();
    }
    EXPECT_EQ(engine_.Append(), 0);
    uint32_t recNo = engine_.RecNo();
    if (deleted) engine_.DeleteRec();
    return recNo;
  }
  uint32_t Store(const std::string& name, std::vector<std::string> text = {}) {
    return Store(Plain(name, std::move(text)));
  }
  static StoredRecipe Plain(const std::string& name, std::vector<std::string> text = {}) {
    return StoredRecipe{name, "Ale", 5, 4, "All grain", 1.048, 1.012, std::move(text)};
  }

  // Every live recipe but the blank one, in record order.
  std::vector<StoredRecipe> Recipes() {
    std::vector<StoredRecipe> out;
    uint32_t count = engine_.RecCount();
    engine_.Select(store::kRecipeArea);
    store::RecipeRecord& rec = tables_->recipe;
    for (uint32_t n = 1; n <= count; ++n) {
      engine_.GO(n);
      if (rec.deleted || rec.ID_RCP == 0) continue;
      StoredRecipe r{store::TrimRight(rec.NAM_RCP),
                     store::TrimRight(rec.CAT_RCP),
                     rec.QTY_RCP,
                     rec.TME_AGE_WK,
                     store::TrimRight(rec.TXT_METHOD),
                     rec.AVG_SG,
                     rec.AVG_FG,
                     {}};
      store::MemoStream memo;
      engine_.AssignMemo(memo, rec.TXT_RCP);
      memo.Reset();
      std::string line;
      memo.ReadLine(&line);
      while (!memo.Eof()) {
        r.text.push_back(line);
        memo.ReadLine(&line);
      }
      memo.Close();
      out.push_back(r);
    }
    return out;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const StoredRecipe& r : Recipes()) names.push_back(r.name);
    return names;
  }

  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
  store::PosixFileSystem files_;
  store::FixedDateClock clock_;
  store::Engine engine_;
  std::unique_ptr<store::Tables> tables_;
  std::unique_ptr<ui::Program> app_;
  ui::HistoryStore history_;
  ui::EditorServices editor_{files_};
  std::unique_ptr<recipes::Cookbook> cookbook_;
  std::string failedPath_;
  int failedCode_ = 0;
  static inline int counter_ = 0;
};

}  // namespace exchange::test
