#pragma once
// TablesTest: the program's three tables on a scratch data directory, for
// the tests of every layer above store/. It owns, in this order, the scratch
// directory (dir_), the real file system (files_), a fixed clock (clock_), the
// engine (engine_, American dates with the century shown) and the Tables
// (tables_). The engine records a halt in fatal_ and fatalMessage_ and, unless
// haltsFail_ is cleared, fails the test with it.
//
// The tables are opened either by the test (OpenTables, for tests that call
// the layer directly) or by the program a script runs (see cookbook_fixture.h);
// whoever opens them closes them. Teardown closes what is still open, then
// removes the directory.
//
// Seeding (table_seeds.h) and reading go straight to the tables while the
// program is idle: they select the area they need and leave it selected.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "store/engine/date_text.h"
#include "store/engine/engine.h"
#include "store/tables.h"
#include "support/scratch_dir.h"
#include "support/table_seeds.h"

namespace test_support {

// 10 May 1992, 09:05:03: the day the log tests brew on.
inline constexpr base::ClockReading kBrewDay{1992, 5, 10, 9 * 3600 + 5 * 60 + 3};
// 20 December 2026, noon.
inline constexpr base::ClockReading kWinterNoon{2026, 12, 20, 43200};

class TablesTest : public ::testing::Test {
 protected:
  explicit TablesTest(base::ClockReading now = kBrewDay,
                      store::DateForm form = store::kDateAmerican)
      : clock_(now), form_(form) {
    MakeEngine();
  }
  ~TablesTest() override {
    CloseTables();
    tables_.reset();
    engine_.reset();
  }

  // A new engine and Tables over the same directory, as a new run of the
  // program has; whatever was open is closed first. `fs` is the file system
  // the new run goes through (a fault double over files_, say); it must
  // outlive the engine.
  void MakeEngine() { MakeEngine(files_); }
  void MakeEngine(io::FileSystem& fs) {
    CloseTables();
    tables_.reset();
    engine_ = std::make_unique<store::Engine>(fs, clock_, store::DateSettings{form_, true});
    engine_->SetFatalHandler([this](int number, const std::string& message) {
      fatal_ = number;
      fatalMessage_ = message;
      if (haltsFail_) ADD_FAILURE() << "engine halted: " << number << " " << message;
    });
    tables_ = std::make_unique<store::Tables>(*engine_, fs, DataDir());
  }
  void OpenTables() {
    tables_->OpenTables();
    open_ = true;
  }
  void CloseTables() {
    if (open_) tables_->CloseTables();
    open_ = false;
  }

  std::string Path(const std::string& name) const { return dir_.string() + "/" + name; }
  std::string DataDir() const { return scratch_.DataDir(); }

  // --- seeding (see table_seeds.h) ---
  uint32_t StoreRecipe(int32_t id, const StoredRecipe& r, bool deleted = false) {
    uint32_t recNo = 0;
    EXPECT_EQ(test_support::StoreRecipe(*tables_, id, r, deleted, &recNo), 0);
    return recNo;
  }
  void AddRecipe(int32_t id, const std::string& name, double gallons = 5) {
    StoredRecipe r;
    r.name = name;
    r.gallons = gallons;
    StoreRecipe(id, r);
  }
  void AddLog(int32_t id, int32_t recipeId, const std::string& started,
              const std::string& bottled = "  /  /    ", double sg = 0, double fg = 0,
              double ibu = 0, const std::vector<std::string>& notes = {}) {
    test_support::AddLog(*tables_, {id, recipeId, started, bottled, sg, fg, ibu, notes});
  }
  void AddHop(int32_t logId, const std::string& name, double aau, double oz, int32_t boil) {
    test_support::AddHop(*tables_, logId, name, aau, oz, boil);
  }

  // --- reading ---
  // The notes of log entry `id`: the reader's lines but the last (the empty
  // one a stored text ends with).
  std::vector<std::string> Notes(int32_t id) {
    if (!tables_->FindLog(id)) return {};
    return AllButLast(ReaderLines(*engine_, tables_->log.TXT_LOG));
  }
  // Live (not deleted) records of the log or hop table, in record order, as
  // ID_LOG values.
  std::vector<int32_t> LiveIds(int area) {
    std::vector<int32_t> ids;
    engine_->Select(area);
    for (uint32_t r = 1; r <= engine_->RecCount(); ++r) {
      engine_->GO(r);
      const bool log = area == store::kLogArea;
      if (!(log ? tables_->log.deleted : tables_->hop.deleted))
        ids.push_back(log ? tables_->log.ID_LOG : tables_->hop.ID_LOG);
    }
    return ids;
  }
  static std::vector<std::string> AllButLast(std::vector<std::string> lines) {
    if (!lines.empty()) lines.pop_back();
    return lines;
  }

  ScratchDir scratch_;
  const std::filesystem::path dir_ = scratch_.Root();
  io::PosixFileSystem files_;
  base::FixedDateClock clock_;
  std::unique_ptr<store::Engine> engine_;
  std::unique_ptr<store::Tables> tables_;
  int fatal_ = 0;
  std::string fatalMessage_;
  bool haltsFail_ = true;

 private:
  store::DateForm form_;
  bool open_ = false;
};

// TablesTest with the tables open from the start, for tests that call a layer
// directly instead of through a program.
class OpenTablesTest : public TablesTest {
 protected:
  using TablesTest::TablesTest;
  void SetUp() override { OpenTables(); }
};

}  // namespace test_support
