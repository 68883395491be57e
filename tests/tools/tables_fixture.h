/*
 * Sets up a store engine and open tables before a test and takes them down after it, with helpers
 * that append recipe, log and hop records. The helpers follow one order: select the area, clear
 * the record, fill its fields, append. Select comes first because the later calls name no area.
 */
#pragma once
// The three tables on a temporary data directory with a fixed clock, for
// tests of the tools that read the entry and its recipe as stored.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "store/tables.h"

namespace tools::test {

class TablesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep test processes running at the same time out of each other's
    // files.
    dir_ = std::filesystem::temp_directory_path() /
           ("zymo_tools_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine_ = std::make_unique<store::Engine>(files_, clock_,
                                              store::DateSettings{store::kDateAmerican, true});
    // Set before OpenTables, so a halt while opening already counts as a test failure.
    engine_->SetFatalHandler([](int number, const std::string& message) {
      ADD_FAILURE() << "engine halted: " << number << " " << message;
    });
    tables_ = std::make_unique<store::Tables>(*engine_, files_, dir_.string() + "/");
    tables_->OpenTables();
  }
  void TearDown() override {
    // Tables are closed and released before the engine they were built on, and the directory goes
    // last, once the files are closed.
    tables_->CloseTables();
    tables_.reset();
    engine_.reset();
    std::filesystem::remove_all(dir_);
  }
  void AddRecipe(int32_t id, const std::string& name, double gallons) {
    engine_->Select(store::kRecipeArea);
    engine_->ClearRecord();
    tables_->recipe.ID_RCP = id;
    tables_->recipe.NAM_RCP = name;
    tables_->recipe.QTY_RCP = gallons;
    engine_->Append();
  }
  void AddLog(int32_t id, int32_t recipeId, const std::string& bottled, double sg, double fg) {
    engine_->Select(store::kLogArea);
    engine_->ClearRecord();
    tables_->log.ID_LOG = id;
    tables_->log.ID_RCP = recipeId;
    tables_->log.DTE_ST = "05/01/1992";
    tables_->log.DTE_END = bottled;
    tables_->log.ST_GRAV = sg;
    tables_->log.END_GRAV = fg;
    engine_->Append();
  }
  void AddHop(int32_t logId, const std::string& name, double aau, double oz, int32_t boil) {
    engine_->Select(store::kHopArea);
    engine_->ClearRecord();
    tables_->hop.ID_LOG = logId;
    tables_->hop.NAM_HOP = name;
    tables_->hop.QTY_AAU = aau;
    tables_->hop.QTY_OZ = oz;
    tables_->hop.TME_BOIL = boil;
    engine_->Append();
  }

  std::filesystem::path dir_;
  // Declared before engine_, which is built on files_ and clock_, so both outlive it.
  store::PosixFileSystem files_;
  store::FixedDateClock clock_{store::ClockReading{1992, 5, 10, 9 * 3600 + 5 * 60 + 3}};
  std::unique_ptr<store::Engine> engine_;
  std::unique_ptr<store::Tables> tables_;
};

}  // namespace tools::test
