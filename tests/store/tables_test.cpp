#include "store/tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace store {
namespace {

namespace fs = std::filesystem;

class TablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("zymo_tables_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Open();
  }
  void TearDown() override {
    Close();
    fs::remove_all(dir_);
  }
  void Open() {
    engine_ = std::make_unique<Engine>(files_, clock_, DateSettings{kDateAmerican, true});
    engine_->SetFatalHandler([this](int number, const std::string& message) {
      fatal_ = number;
      fatalMessage_ = message;
    });
    tables_ = std::make_unique<Tables>(*engine_, files_, dir_.string() + "/");
    tables_->OpenTables();
  }
  void Close() {
    if (tables_) tables_->CloseTables();
    tables_.reset();
    engine_.reset();
  }
  void Reopen() {
    Close();
    Open();
  }
  void AddRecipe(int32_t id, const std::string& name) {
    engine_->Select(kRecipeArea);
    engine_->ClearRecord();
    tables_->recipe.ID_RCP = id;
    tables_->recipe.NAM_RCP = name;
    engine_->Append();
  }
  void AddLog(int32_t id, int32_t recipeId, const std::string& started = "  /  /    ") {
    engine_->Select(kLogArea);
    engine_->ClearRecord();
    tables_->log.ID_LOG = id;
    tables_->log.ID_RCP = recipeId;
    tables_->log.DTE_ST = started;
    engine_->Append();
  }
  void DeleteRecipe(int32_t id) {
    engine_->Select(kRecipeArea);
    engine_->SET_ORDER_TO(1);
    engine_->FIND(IdKey(id));
    ASSERT_TRUE(engine_->Found());
    engine_->DeleteRec();
  }

  PosixFileSystem files_;
  FixedDateClock clock_{ClockReading{2026, 12, 20, 43200}};
  fs::path dir_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Tables> tables_;
  int fatal_ = 0;
  std::string fatalMessage_;
};

TEST_F(TablesTest, FirstStartCreatesTheTenFilesWithOneBlankRecordEach) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"ZYMORCP.DBF", "ZYMORCP.DBT", "ZYMOLOG.DBF",
                                           "ZYMOLOG.DBT", "ZYMOHOP.DBF", "RCPID.IND", "RCPNAM.IND",
                                           "LOGID.IND", "RCPLID.IND", "HOPLID.IND"}));
  for (int area : {kRecipeArea, kLogArea, kHopArea}) {
    engine_->Select(area);
    EXPECT_EQ(engine_->RecCount(), 1u) << area;
  }
  EXPECT_EQ(fatal_, 0);
  // Both dates of the log table are 8 wide in the file, whatever was passed.
  std::ifstream dbf(dir_ / "ZYMOLOG.DBF", std::ios::binary);
  std::string header(32 * 9 + 1, '\0');
  dbf.read(header.data(), static_cast<std::streamsize>(header.size()));
  EXPECT_EQ(header.substr(32 * 3, 6), std::string("DTE_ST"));
  EXPECT_EQ(static_cast<int>(header[32 * 3 + 16]), 8);
  EXPECT_EQ(header.substr(32 * 5, 7), std::string("DTE_END"));
  EXPECT_EQ(static_cast<int>(header[32 * 5 + 16]), 8);
}

TEST_F(TablesTest, MissingOrDamagedIndexIsRebuiltAtTheNextStart) {
  AddRecipe(1, "Porter");
  AddRecipe(2, "Bitter");
  Close();
  fs::remove(dir_ / "RCPNAM.IND");
  std::ofstream(dir_ / "RCPID.IND", std::ios::binary | std::ios::trunc) << "garbage";
  Open();
  EXPECT_EQ(fatal_, 0);
  engine_->Select(kRecipeArea);
  engine_->SET_ORDER_TO(2);
  engine_->FIND("Bitter");
  ASSERT_TRUE(engine_->Found());
  EXPECT_EQ(tables_->recipe.ID_RCP, 2);
  engine_->SET_ORDER_TO(1);
  engine_->FIND(IdKey(1));
  ASSERT_TRUE(engine_->Found());
  EXPECT_EQ(tables_->recipe.NAM_RCP.substr(0, 6), "Porter");
}

TEST_F(TablesTest, AllRecordsDeletedIsNotEmpty) {
  DeleteRecipe(0);
  Reopen();
  engine_->Select(kRecipeArea);
  EXPECT_EQ(engine_->RecCount(), 1u);
}

TEST_F(TablesTest, NextIdentifiers) {
  EXPECT_EQ(tables_->NextRecipeId(), 1);
  EXPECT_EQ(tables_->NextLogId(), 1);
  AddRecipe(1, "A");
  AddRecipe(2, "B");
  AddRecipe(7, "C");
  EXPECT_EQ(tables_->NextRecipeId(), 8);
  EXPECT_EQ(engine_->SelectedArea(), kRecipeArea);
  EXPECT_EQ(tables_->recipe.ID_RCP, 7);  // left on the last record
}

// A deleted recipe's identifier, or that of a recipe whose log entries
// outlived it, would hand those entries to the next new recipe.
TEST_F(TablesTest, NextRecipeIdNeverReusesAnIdentifierStillInUse) {
  AddRecipe(1, "A");
  AddRecipe(2, "B");
  AddLog(1, 2);
  DeleteRecipe(2);
  EXPECT_EQ(tables_->NextRecipeId(), 3);
  tables_->Pack();
  EXPECT_EQ(tables_->NextRecipeId(), 3);  // the log entry of recipe 2 remains
  AddLog(2, 9);
  EXPECT_EQ(tables_->NextRecipeId(), 10);
}

TEST_F(TablesTest, NextLogIdSkipsIdentifiersOfHopAdditions) {
  AddLog(1, 1);
  engine_->Select(kHopArea);
  engine_->ClearRecord();
  tables_->hop.ID_LOG = 5;
  engine_->Append();
  EXPECT_EQ(tables_->NextLogId(), 6);
  EXPECT_EQ(engine_->SelectedArea(), kLogArea);
}

TEST_F(TablesTest, KeyMakers) {
  tables_->recipe.ID_RCP = 42;
  EXPECT_EQ(tables_->RecipeIdKey(), "   42");
  tables_->recipe.NAM_RCP = "Ale";
  EXPECT_EQ(tables_->RecipeNameKey(), "Ale" + std::string(22, ' '));
  tables_->recipe.NAM_RCP = std::string(30, 'x');
  EXPECT_EQ(tables_->RecipeNameKey(), std::string(25, 'x'));
  tables_->log.ID_RCP = 3;
  tables_->log.DTE_ST = "  /  /    ";
  EXPECT_EQ(tables_->RecipeLogKey(), "    3        ");
  tables_->log.DTE_ST = "12/31/2026";
  EXPECT_EQ(tables_->RecipeLogKey(), "    320261231");
  tables_->hop.ID_LOG = 12;
  tables_->hop.TME_BOIL = -9;
  EXPECT_EQ(tables_->HopKey(), "   12-9");
}

TEST_F(TablesTest, NamesAgreeingInTwentyFiveCharactersShareAKeyButCaseDiffers) {
  AddRecipe(1, std::string(25, 'a') + " one");
  AddRecipe(2, std::string(25, 'a') + " two");
  AddRecipe(3, std::string(25, 'A'));
  engine_->Select(kRecipeArea);
  engine_->SET_ORDER_TO(2);
  engine_->FIND(std::string(25, 'a'));
  ASSERT_TRUE(engine_->Found());
  EXPECT_EQ(tables_->recipe.ID_RCP, 1);
  engine_->SKIP(1);
  EXPECT_EQ(tables_->recipe.ID_RCP, 2);
  engine_->FIND(std::string(25, 'A'));
  EXPECT_EQ(tables_->recipe.ID_RCP, 3);
}

TEST_F(TablesTest, BoilTimeOutsideTheKeyIsRefusedByTheEngine) {
  engine_->Select(kHopArea);
  engine_->ClearRecord();
  tables_->hop.ID_LOG = 1;
  tables_->hop.TME_BOIL = 100;
  engine_->Append();
  EXPECT_NE(fatal_, 0);
  EXPECT_NE(fatalMessage_.find("Incorrect key length returned by user defined key maker."),
            std::string::npos);
}

TEST_F(TablesTest, PackRemovesDeletedRecordsOfAllTables) {
  AddRecipe(1, "A");
  AddRecipe(2, "B");
  DeleteRecipe(1);
  AddLog(1, 2);
  engine_->Select(kLogArea);
  engine_->DeleteRec();
  tables_->Pack();
  engine_->Select(kRecipeArea);
  EXPECT_EQ(engine_->RecCount(), 2u);
  engine_->Select(kLogArea);
  EXPECT_EQ(engine_->RecCount(), 1u);
  EXPECT_EQ(fatal_, 0);
}

TEST(TablesStartup, UnwritableDataDirectoryEndsWithTheEngineReport) {
  PosixFileSystem files;
  FixedDateClock clock(ClockReading{2026, 12, 20, 43200});
  Engine engine(files, clock, DateSettings{kDateAmerican, true});
  int fatal = 0;
  engine.SetFatalHandler([&](int number, const std::string&) {
    if (fatal == 0) fatal = number;
  });
  Tables tables(engine, files, "/nonexistent/zymo/");
  tables.OpenTables();
  EXPECT_NE(fatal, 0);
}

}  // namespace
}  // namespace store
