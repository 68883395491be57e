/*
 * Runs Tables on a real Engine over files in a temporary directory and checks what ends up in the
 * tables, the indexes and the record buffers. The fixture opens the tables before each test. Its
 * Add helpers select an area, clear the shared buffer, fill it and append, so a test reads results
 * from the same buffers that it writes through. Closing and opening again within one test stands
 * for a new program start, where indexes are checked and rebuilt and notes are collected. Engine
 * errors go to a handler that records them and returns, so a test can go on and look at them
 * afterwards.
 */
#include "store/tables.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <vector>

#include "io/errors.h"
#include "store/text.h"
#include "support/fault_file_system.h"

namespace store {
namespace {

namespace fs = std::filesystem;

class TablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test name together keep tests that run at the same time out of
    // each other's files.
    dir_ = fs::temp_directory_path() /
           ("zymo_tables_" + std::to_string(::getpid()) + "_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A directory left by a run that ended early could carry the same name. Its files would turn
    // the first start of the test into a later one.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Open();
  }
  void TearDown() override {
    Close();
    fs::remove_all(dir_);
  }
  // Builds a new engine each time, so a change to form_ takes effect at the next Open(). fatal_ is
  // not reset here: a check for 0 at the end of a test covers every start the test made.
  void Open() {
    engine_ = std::make_unique<Engine>(files_, clock_, DateSettings{form_, true});
    // Set before OpenTables(), so that an error during the start itself is recorded too. A later
    // error overwrites an earlier one.
    engine_->SetFatalHandler([this](int number, const std::string& message) {
      fatal_ = number;
      fatalMessage_ = message;
    });
    tables_ = std::make_unique<Tables>(*engine_, files_, dir_.string() + "/");
    tables_->OpenTables();
  }
  // Tables is built on a reference to the engine and therefore goes first. The null check lets
  // TearDown() call this after a test has already reset the pointers.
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
    // Blanks the buffer first, so that fields not set below do not carry over values from the
    // record read or written before.
    engine_->ClearRecord();
    tables_->recipe.ID_RCP = id;
    tables_->recipe.NAM_RCP = name;
    EXPECT_EQ(engine_->Append(), 0);
  }
  // The date must be written in the form the engine was opened with. The default is the blank
  // date, ten characters with the separators in place.
  void AddLog(int32_t id, int32_t recipeId, const std::string& started = "  /  /    ") {
    engine_->Select(kLogArea);
    engine_->ClearRecord();
    tables_->log.ID_LOG = id;
    tables_->log.ID_RCP = recipeId;
    tables_->log.DTE_ST = started;
    EXPECT_EQ(engine_->Append(), 0);
  }
  void AddHop(int32_t logId, int32_t boil) {
    engine_->Select(kHopArea);
    engine_->ClearRecord();
    tables_->hop.ID_LOG = logId;
    tables_->hop.TME_BOIL = boil;
    EXPECT_EQ(engine_->Append(), 0);
  }
  void DeleteRecipe(int32_t id) {
    // A failed ASSERT leaves only this helper, not the calling test. It does keep DeleteRec() from
    // marking whatever record the area happens to stand on.
    ASSERT_TRUE(tables_->FindRecipe(id));
    EXPECT_EQ(engine_->DeleteRec(), 0);
  }

  // Declared before engine_ and tables_, so that members destroyed in reverse order never leave
  // those two with a file system or clock that is gone.
  test_support::FaultFileSystem files_;
  base::FixedDateClock clock_{base::ClockReading{2026, 12, 20, 43200}};
  fs::path dir_;
  DateForm form_ = kDateAmerican;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Tables> tables_;
  int fatal_ = 0;
  std::string fatalMessage_;
};

TEST_F(TablesTest, FirstStartCreatesTheTenFilesWithOneBlankRecordEach) {
  for (int area : {kRecipeArea, kLogArea, kHopArea}) {
    engine_->Select(area);
    EXPECT_EQ(engine_->RecCount(), 1u) << area;
  }
  EXPECT_EQ(fatal_, 0);
  // Closed, the index journal is gone and no scratch file is left.
  tables_->CloseTables();
  // Three tables, two memo files and five indexes. The hop table has no memo file. Comparing the
  // whole set also catches a file that should not be there.
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"ZYMORCP.DBF", "ZYMORCP.DBT", "ZYMOLOG.DBF",
                                          "ZYMOLOG.DBT", "ZYMOHOP.DBF", "RCPID.IND", "RCPNAM.IND",
                                          "LOGID.IND", "RCPLID.IND", "HOPLID.IND"}));
  // Both dates of the log table are 8 wide in the file, whatever was passed.
  std::ifstream dbf(dir_ / "ZYMOLOG.DBF", std::ios::binary);
  // The header takes 32 bytes, each of the eight field descriptors another 32, and one byte ends
  // the list: 289 in all. The descriptor of field n thus starts at 32 * n, and its width is the
  // byte 16 further on, at 112 for the third field.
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
  // Both files are changed while the tables are closed, so it is the next Open() that comes upon
  // them.
  fs::remove(dir_ / "RCPNAM.IND");
  std::ofstream(dir_ / "RCPID.IND", std::ios::binary | std::ios::trunc) << "garbage";
  Open();
  EXPECT_EQ(fatal_, 0);
  // The damaged one is told about; the missing one is simply made again.
  EXPECT_EQ(
      tables_->TakeNotes(),
      std::vector<std::string>{"Index RCPID.IND was rebuilt (Error 222: Corrupted index file)."});
  // TakeNotes() hands the notes over once, and a second call finds none.
  EXPECT_TRUE(tables_->TakeNotes().empty());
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

// Earlier versions keyed the log's recipe-and-date index on the date as the
// country writes it, read as if it were American: in a day-first form such an
// index opens cleanly, lists the brews out of date order and cannot find the
// entry a save updates.
TEST_F(TablesTest, IndexWithKeysOfAnOlderKeyMakerIsRebuilt) {
  // The engine from SetUp() still uses the American form. Only the Reopen() below brings in the
  // German one, and the dates that follow depend on it.
  form_ = kDateGerman;
  Reopen();
  AddLog(1, 1, "12.01.2026");
  AddLog(2, 1, "02.11.2026");
  engine_->Select(kLogArea);
  // Overwrites the index with one keyed the old way. Read as American, 12.01.2026 gives 20261201
  // and 02.11.2026 gives 20260211, so log 1 would come out as the newest although 12 January lies
  // before 2 November.
  ASSERT_EQ(engine_->Index_On(
                [this] { return IdKey(tables_->log.ID_RCP) + DateKey(tables_->log.DTE_ST); },
                dir_.string() + "/RCPLID DESCENDING"),
            0);
  Reopen();
  EXPECT_EQ(tables_->TakeNotes(),
            std::vector<std::string>{
                "Index RCPLID.IND was rebuilt (its keys were made by an older version)."});
  std::vector<int32_t> newestFirst;
  tables_->VisitRecipeLogs(1, [&] {
    newestFirst.push_back(tables_->log.ID_LOG);
    return true;
  });
  EXPECT_EQ(newestFirst, (std::vector<int32_t>{2, 1}));
  // A further start without notes shows that the rebuilt index is accepted as current and not made
  // again each time.
  Reopen();
  EXPECT_TRUE(tables_->TakeNotes().empty());
  EXPECT_EQ(fatal_, 0);
}

// A power cut after a save is an ordinary end of a run: the note says so
// rather than calling the index corrupted.
TEST_F(TablesTest, IndexesARunLeftUnclosedAreRebuiltWithANoteThatSaysSo) {
  Reopen();  // past the first start, which writes every table
  AddRecipe(1, "Porter");
  // Armed before the objects go, and without CloseTables(), so that nothing done on the way out
  // can mark the indexes as properly closed.
  files_.Fail(test_support::Op::kAny, 1, io::kErrDiskWrite, true);
  tables_.reset();
  engine_.reset();
  files_.Crash();
  // Must come before Open(), or the new start would run into the same fault.
  files_.ClearFaults();
  Open();
  // Only the recipe indexes are named: after the Reopen() above, the recipe table was the only one
  // written to.
  EXPECT_EQ(tables_->TakeNotes(),
            (std::vector<std::string>{
                "Index RCPID.IND was rebuilt (the last run ended before it was closed).",
                "Index RCPNAM.IND was rebuilt (the last run ended before it was closed)."}));
  ASSERT_TRUE(tables_->FindRecipe(1));
  EXPECT_EQ(fatal_, 0);
}

TEST_F(TablesTest, AllRecordsDeletedIsNotEmpty) {
  DeleteRecipe(0);
  Reopen();
  engine_->Select(kRecipeArea);
  // The deleted blank record is only marked and still counts. Had the start taken the table for
  // empty and added another blank record, the count would be 2.
  EXPECT_EQ(engine_->RecCount(), 1u);
}

TEST_F(TablesTest, NextIdentifiers) {
  // The blank record carries identifier 0, so the first one given out is 1.
  EXPECT_EQ(tables_->NextRecipeId(), 1);
  EXPECT_EQ(tables_->NextLogId(), 1);
  AddRecipe(1, "A");
  AddRecipe(2, "B");
  AddRecipe(7, "C");
  // One past the highest identifier, 7. The gap from 3 to 6 is not filled.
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
  // Recipe 2 is marked deleted but still in the file, and log 1 refers to it as well. After Pack()
  // below only the log entry keeps the number 2 taken.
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
  EXPECT_EQ(engine_->Append(), 0);
  // The highest log entry is 1, but a hop addition already carries 5, so the next number is 6. A
  // new entry numbered 5 would take over that hop.
  EXPECT_EQ(tables_->NextLogId(), 6);
  EXPECT_EQ(engine_->SelectedArea(), kLogArea);
}

// Past the last identifier a field holds, the key grew a sixth character
// and the index refused the record after its memo text was written: the
// limits the windows check must be those of every field that carries one.
TEST(IdentifierLimits, AreTheWidestNumberOfEachFieldCarryingThem) {
  const struct {
    const Schema& schema;
    const char* field;
    int32_t most;
  } cases[] = {
      {RecipeSchema(), "ID_RCP", kMostRecipeId},
      {LogSchema(), "ID_RCP", kMostRecipeId},
      {LogSchema(), "ID_LOG", kMostLogId},
      {HopSchema(), "ID_LOG", kMostLogId},
  };
  for (const auto& c : cases) {
    int width = 0;
    for (const auto& f : c.schema.Fields())
      if (f.descriptor.name == c.field) width = f.descriptor.width;
    // The width stays 0 when no field has the name, so a misspelt or renamed field fails here
    // instead of passing the comparison below unnoticed.
    ASSERT_GT(width, 0) << c.field;
    // The limit must fill the field exactly and one more must overflow it. In a field of five,
    // 99999 fits and 100000 does not.
    EXPECT_EQ(IdKey(c.most).size(), static_cast<size_t>(width)) << c.field;
    EXPECT_GT(IdKey(c.most + 1).size(), static_cast<size_t>(width)) << c.field;
  }
}

TEST_F(TablesTest, KeyMakers) {
  tables_->recipe.ID_RCP = 42;
  // Numbers are set to the right in five characters, so that comparing keys as text puts 9 before
  // 42.
  EXPECT_EQ(tables_->RecipeIdKey(), "   42");
  tables_->recipe.NAM_RCP = "Ale";
  EXPECT_EQ(tables_->RecipeNameKey(), "Ale" + std::string(22, ' '));
  tables_->recipe.NAM_RCP = std::string(30, 'x');
  EXPECT_EQ(tables_->RecipeNameKey(), std::string(25, 'x'));
  tables_->log.ID_RCP = 3;
  tables_->log.DTE_ST = "  /  /    ";
  // Five characters of recipe identifier and eight of date. A blank date becomes eight spaces,
  // which keeps the key at 13 characters and sorts below any real date.
  EXPECT_EQ(tables_->RecipeLogKey(), "    3        ");
  tables_->log.DTE_ST = "12/31/2026";
  // The year comes first, then month and day, so that the order of the text is the order of the
  // dates.
  EXPECT_EQ(tables_->RecipeLogKey(), "    320261231");
  tables_->hop.ID_LOG = 12;
  tables_->hop.TME_BOIL = -9;
  // The boil time has two characters, so -9 is the lowest value that fits and 99 the highest.
  EXPECT_EQ(tables_->HopKey(), "   12-9");
}

TEST_F(TablesTest, NamesAgreeingInTwentyFiveCharactersShareAKeyButCaseDiffers) {
  AddRecipe(1, std::string(25, 'a') + " one");
  AddRecipe(2, std::string(25, 'a') + " two");
  AddRecipe(3, std::string(25, 'A'));
  engine_->Select(kRecipeArea);
  engine_->SET_ORDER_TO(2);
  // Both lower-case names have this same key. The find stops at the record added first, and one
  // step leads to the second.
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
  // 100 needs three characters where the key has two, so the key comes out at eight characters
  // instead of seven and is refused for its length.
  tables_->hop.TME_BOIL = 100;
  EXPECT_NE(engine_->Append(), 0);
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
  // Append() leaves the area on the new record, so the log entry is marked without a seek.
  EXPECT_EQ(engine_->DeleteRec(), 0);
  tables_->Pack();
  engine_->Select(kRecipeArea);
  // The blank record and recipe B remain. In the log table below only the blank record does.
  EXPECT_EQ(engine_->RecCount(), 2u);
  engine_->Select(kLogArea);
  EXPECT_EQ(engine_->RecCount(), 1u);
  EXPECT_EQ(fatal_, 0);
}

// What a seek leaves behind, checked for each seek over found, not found,
// the blank record 0 and a record marked deleted.
TEST_F(TablesTest, SeeksLeaveTheirAreaOnTheRecordOrAtTheEndWithABlankBuffer) {
  AddRecipe(1, "Porter");
  AddRecipe(2, "Bitter");
  AddLog(1, 2);
  AddLog(2, 1);
  DeleteRecipe(2);
  engine_->Select(kLogArea);
  ASSERT_TRUE(tables_->FindLog(2));
  EXPECT_EQ(engine_->DeleteRec(), 0);
  struct Case {
    const char* what;
    std::function<bool()> seek;
    int area;
    int order;
    bool found;
    std::function<int32_t()> id;
  };
  auto recipeId = [this] { return tables_->recipe.ID_RCP; };
  auto logId = [this] { return tables_->log.ID_LOG; };
  // FindRecipeNameKey() compares only as many characters as it is given, so "Port" finds "Porter".
  const Case cases[] = {
      {"recipe 1", [this] { return tables_->FindRecipe(1); }, kRecipeArea, kRecipeIdOrder, true,
       recipeId},
      {"blank recipe", [this] { return tables_->FindRecipe(0); }, kRecipeArea, kRecipeIdOrder, true,
       recipeId},
      {"deleted recipe", [this] { return tables_->FindRecipe(2); }, kRecipeArea, kRecipeIdOrder,
       false, recipeId},
      {"no recipe", [this] { return tables_->FindRecipe(9); }, kRecipeArea, kRecipeIdOrder, false,
       recipeId},
      {"log 1", [this] { return tables_->FindLog(1); }, kLogArea, kLogIdOrder, true, logId},
      {"blank log", [this] { return tables_->FindLog(0); }, kLogArea, kLogIdOrder, true, logId},
      {"deleted log", [this] { return tables_->FindLog(2); }, kLogArea, kLogIdOrder, false, logId},
      {"name key", [this] { return tables_->FindRecipeNameKey("Port"); }, kRecipeArea,
       kRecipeNameOrder, true, recipeId},
      {"deleted name", [this] { return tables_->FindRecipeNameKey(NameKey("Bitter")); },
       kRecipeArea, kRecipeNameOrder, false, recipeId},
  };
  // In step with the cases above. A 0 means either the blank record was found or the buffer was
  // cleared after a miss; the checks of found and of the end position tell the two apart.
  const int32_t expectedIds[] = {1, 0, 0, 0, 1, 0, 0, 1, 0};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // Junk in the buffers shows that a seek leaves nothing of it.
    tables_->recipe.ID_RCP = tables_->log.ID_LOG = 77;
    tables_->recipe.NAM_RCP = tables_->log.DTE_ST = "junk";
    // Starts in an area that none of the seeks uses, so that the area check below proves the seek
    // selected its own.
    engine_->Select(kHopArea);
    EXPECT_EQ(c.seek(), c.found) << c.what;
    EXPECT_EQ(engine_->Found(), c.found) << c.what;
    EXPECT_EQ(engine_->SelectedArea(), c.area) << c.what;
    EXPECT_EQ(engine_->dEOF(), !c.found) << c.what;
    EXPECT_EQ(c.id(), expectedIds[i]) << c.what;
    if (!c.found) {
      // After a miss the area stands one past the last record.
      EXPECT_EQ(engine_->RecNo(), engine_->RecCount() + 1) << c.what;
    }
    EXPECT_EQ(engine_->SET_ORDER_TO(c.order), 0) << c.what;
  }
  EXPECT_EQ(fatal_, 0);
}

// A seek goes to the top before it finds; the found position must not
// depend on where the area stood, in which order, before the seek.
TEST_F(TablesTest, SeekEndsWhereABareFindEndsFromAnyStart) {
  // Names run backwards, from F for recipe 1 to A for recipe 6, so that the two orders disagree
  // and a position kept from the wrong one shows.
  for (int32_t id = 1; id <= 6; ++id) AddRecipe(id, std::string(1, static_cast<char>('G' - id)));
  // The blank record, one in the middle, the last one, and one that does not exist.
  for (int32_t target : {0, 3, 6, 9}) {
    for (int order : {kRecipeIdOrder, kRecipeNameOrder}) {
      for (bool atEnd : {false, true}) {
        auto start = [&] {
          engine_->Select(kRecipeArea);
          engine_->SET_ORDER_TO(order);
          if (atEnd) {
            engine_->GoBottom();
            engine_->SKIP(1);
          } else {
            // Record numbers count the blank record as 1, so this is recipe 3.
            engine_->GO(4);
          }
        };
        // The plain find from this start gives the expected position. The start is then set up
        // again, so that the seek under test sets out from the same place.
        start();
        engine_->SET_ORDER_TO(kRecipeIdOrder);
        engine_->FIND(IdKey(target));
        const uint32_t bare = engine_->RecNo();
        const bool bareEof = engine_->dEOF();
        const bool bareBof = engine_->dBOF();
        start();
        tables_->FindRecipe(target);
        EXPECT_EQ(engine_->RecNo(), bare) << target << " " << order << " " << atEnd;
        EXPECT_EQ(engine_->dEOF(), bareEof);
        EXPECT_EQ(engine_->dBOF(), bareBof);
        // And the next step goes the same way.
        engine_->SKIP(1);
        const uint32_t after = engine_->RecNo();
        start();
        engine_->SET_ORDER_TO(kRecipeIdOrder);
        engine_->FIND(IdKey(target));
        engine_->SKIP(1);
        EXPECT_EQ(engine_->RecNo(), after) << target << " " << order << " " << atEnd;
      }
    }
  }
}

TEST_F(TablesTest, FindRecipeByNameTakesTheWholeNameAmongThoseSharingTheKey) {
  const std::string shared(25, 'a');
  AddRecipe(1, shared + " one");
  AddRecipe(2, shared + " two");
  AddRecipe(3, "Stout");
  // Trailing spaces do not count when whole names are compared.
  ASSERT_TRUE(tables_->FindRecipeByName(shared + " two  "));
  EXPECT_EQ(tables_->recipe.ID_RCP, 2);
  ASSERT_TRUE(tables_->FindRecipeByName(shared + " three"));
  EXPECT_EQ(tables_->recipe.ID_RCP, 1);  // none whole: the first of the key
  EXPECT_FALSE(engine_->dEOF());
  ASSERT_TRUE(tables_->FindRecipeByName("Stout"));
  EXPECT_EQ(tables_->recipe.ID_RCP, 3);
  // Unlike a seek by name key, this one pads the name to the full 25 characters, so the beginning
  // of a name finds nothing.
  EXPECT_FALSE(tables_->FindRecipeByName("Stou"));
  EXPECT_TRUE(engine_->dEOF());
  EXPECT_EQ(engine_->SelectedArea(), kRecipeArea);
  DeleteRecipe(3);
  EXPECT_FALSE(tables_->FindRecipeByName("Stout"));
}

TEST_F(TablesTest, VisitRecipeLogsWalksOneRecipesEntriesNewestFirst) {
  AddLog(1, 5, "03/01/2026");
  AddLog(2, 4, "01/01/2026");
  AddLog(3, 5, "12/01/2025");
  AddLog(4, 5, "07/01/2026");
  AddLog(5, 6, "01/01/2026");
  AddLog(6, 5, "08/01/2026");
  ASSERT_TRUE(tables_->FindLog(6));
  EXPECT_EQ(engine_->DeleteRec(), 0);
  std::vector<int32_t> seen;
  auto all = [&] {
    seen.push_back(tables_->log.ID_LOG);
    return true;
  };
  EXPECT_EQ(tables_->VisitRecipeLogs(5, all), 3);
  // By date, newest first: July 2026, March 2026, December 2025. Log 6 of August would lead the
  // list but is marked deleted, so it is neither visited nor counted.
  EXPECT_EQ(seen, (std::vector<int32_t>{4, 1, 3}));
  EXPECT_EQ(engine_->SelectedArea(), kLogArea);
  // The walk ends by stepping onto the first entry of another recipe. The index runs downwards, so
  // recipe 4 comes after 5. A caller cannot count on the buffer still holding the last entry
  // visited.
  EXPECT_EQ(tables_->log.ID_RCP, 4);  // one past the last one visited
  seen.clear();
  EXPECT_EQ(tables_->VisitRecipeLogs(6, all), 1);
  EXPECT_EQ(tables_->log.ID_RCP, 5);
  seen.clear();
  EXPECT_EQ(tables_->VisitRecipeLogs(7, all), 0);
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(engine_->dEOF());
  // Stopped on the first: still stepped past it.
  EXPECT_EQ(tables_->VisitRecipeLogs(5, [] { return false; }), 1);
  // The visit that returned false is counted, and the area has moved on from log 4 to log 1, the
  // next entry of recipe 5.
  EXPECT_EQ(tables_->log.ID_LOG, 1);
  EXPECT_EQ(engine_->SET_ORDER_TO(kRecipeLogOrder), 0);
}

TEST_F(TablesTest, VisitLogHopsWalksOneEntrysHopsLongestBoilFirst) {
  AddHop(3, 15);
  AddHop(2, 60);
  AddHop(3, 60);
  AddHop(3, 5);
  AddHop(4, 30);
  std::vector<int32_t> boils;
  EXPECT_EQ(tables_->VisitLogHops(3,
                                  [&] {
                                    boils.push_back(tables_->hop.TME_BOIL);
                                    // False on the second hop ends the walk there. The third hop,
                                    // of 5 minutes, is already in the buffer but was not visited.
                                    return boils.size() < 2;
                                  }),
            2);
  EXPECT_EQ(boils, (std::vector<int32_t>{60, 15}));
  EXPECT_EQ(tables_->hop.TME_BOIL, 5);
  EXPECT_EQ(engine_->SelectedArea(), kHopArea);
  EXPECT_EQ(tables_->VisitLogHops(4, [] { return true; }), 1);
  EXPECT_EQ(tables_->VisitLogHops(1, [] { return true; }), 0);
  // The blank hop record belongs to log 0.
  EXPECT_EQ(tables_->VisitLogHops(0, [] { return true; }), 1);
}

TEST_F(TablesTest, HaltingOffReturnsFailuresAndRestoresTheSettingItFound) {
  {
    HaltingOff quiet(*engine_);
    EXPECT_FALSE(engine_->Halting());
    // There is no order 9. The failure comes back as a return value and the fatal handler is not
    // called.
    EXPECT_NE(engine_->SET_ORDER_TO(9), 0);
    { HaltingOff nested(*engine_); }
    // The end of the inner object puts back what it found, which was off. Switching halting on
    // regardless would break the outer scope.
    EXPECT_FALSE(engine_->Halting());
  }
  EXPECT_EQ(fatal_, 0);
  EXPECT_TRUE(engine_->Halting());
  // The same call after the scope now reaches the handler, which shows that halting is really on
  // again.
  engine_->SET_ORDER_TO(9);
  EXPECT_NE(fatal_, 0);
}

// With halting off a failed step leaves the position where it was: a
// lookup that stepped on regardless would take the same step for ever.
TEST_F(TablesTest, LookupsEndWhenAReadFailsWithHaltingOff) {
  const std::string shared(25, 'a');
  // All three names share one key, so a search for a fourth has to step through each of them and
  // read on the way.
  for (int32_t id = 1; id <= 3; ++id) AddRecipe(id, shared + " " + std::to_string(id));
  for (int32_t boil : {60, 30, 15}) AddHop(3, boil);
  HaltingOff quiet(*engine_);
  bool failed = true;
  // Each pass lets the failing read come one later, so every read of the two lookups fails once in
  // turn. The loop ends when a pass finishes without reaching the fault; the bound of 200 stops it
  // otherwise, with failed still true.
  for (int nth = 1; failed && nth < 200; ++nth) {
    files_.Fail(test_support::Op::kRead, nth, io::kErrDiskRead, true);
    tables_->FindRecipeByName(shared + " 4");
    // Taken before the second lookup runs, so that an error in the first one is not lost to it.
    failed = engine_->ErrorNumber() != 0;
    tables_->VisitLogHops(3, [] { return true; });
    failed = failed || engine_->ErrorNumber() != 0;
    files_.ClearFaults();
  }
  EXPECT_FALSE(failed);
  EXPECT_EQ(fatal_, 0);
}

TEST(TablesStartup, UnwritableDataDirectoryEndsWithTheEngineReport) {
  io::PosixFileSystem files;
  base::FixedDateClock clock(base::ClockReading{2026, 12, 20, 43200});
  Engine engine(files, clock, DateSettings{kDateAmerican, true});
  int fatal = 0;
  engine.SetFatalHandler([&](int number, const std::string&) {
    // Keeps the first error. The handler returns, so the start may report more failures that only
    // follow from it.
    if (fatal == 0) fatal = number;
  });
  Tables tables(engine, files, "/nonexistent/zymo/");
  tables.OpenTables();
  EXPECT_NE(fatal, 0);
}

}  // namespace
}  // namespace store
