// The log on a disk that fails or in files that were damaged never ends the
// program: a deletion whose write fails is told and keeps its window; an
// entry whose notes lie past the end of ZYMOLOG.DBT is named and not
// opened; a table whose header gives another record length opens with a
// note and shows its entries as stored.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "io/errors.h"
#include "log/log_list.h"
#include "log_test_app.h"
#include "support/fault_file_system.h"

namespace logbook::test {
namespace {

namespace fs = std::filesystem;

class DamagedLogTest : public LogScriptTest {
 protected:
  DamagedLogTest() { haltsFail_ = false; }
  // The program and the engine go before the file system they work on.
  ~DamagedLogTest() override {
    script_.reset();
    tables_.reset();
    engine_.reset();
  }
  // A recipe and three brews of it, the first two with notes (memo blocks
  // 1 and 2), stored and closed.
  void Seed() {
    OpenTables();
    AddRecipe(1, "Pale Ale");
    AddLog(1, 1, "05/01/1992", "  /  /    ", 1.048, 0, 0, {"First brew"});
    AddLog(2, 1, "05/02/1992", "  /  /    ", 1.050, 0, 0, {"Second brew"});
    AddLog(3, 1, "05/03/1992", "  /  /    ", 1.052);
    AddHop(3, "Cascade", 5.5, 1, 60);
    CloseTables();
  }
  void StartOnFaults() {
    script_.reset();
    // A halt is asserted against (fatal_ == 0) after the fault, not failed at once.
    haltsFail_ = false;
    MakeEngine(faults_);
    script_ = std::make_unique<ui::test::Script>(
        [this](std::unique_ptr<ui::Backend> b) -> std::unique_ptr<ui::Program> {
          return std::make_unique<LogTestApp>(std::move(b), *tables_, faults_);
        });
  }
  // The entry shown on line `row` (from 0, newest first) of Open Log.
  void OpenEntry(int row) {
    Command(recipes::CmdOpenLog);
    ASSERT_TRUE(OnScreen("Log Selection")) << S().Screen();
    for (int i = 0; i < row; ++i) S().Press("Down");
    S().Press("Enter");
  }

  test_support::FaultFileSystem faults_{files_};
};

TEST_F(DamagedLogTest, AFailedDeleteIsAnErrorBoxAndKeepsTheWindowAndTheEntry) {
  Seed();
  StartOnFaults();
  OpenEntry(0);
  ASSERT_NE(Window(), nullptr);
  ASSERT_EQ(Window()->LogId(), 3);
  faults_.Fail(test_support::Op::kWrite, 1, io::kErrDiskWrite, true);
  Command(recipes::CmdDelete);
  ASSERT_TRUE(Said("Proceed with deletion?")) << S().Screen();
  S().Press("Enter");  // Yes
  EXPECT_TRUE(Said("Error # 101")) << S().Screen();
  EXPECT_EQ(fatal_, 0) << fatalMessage_;
  S().Press("Enter");
  faults_.ClearFaults();
  ASSERT_NE(Window(), nullptr) << "the window stays open";
  EXPECT_FALSE(Window()->Deleted());
  EXPECT_EQ(Window()->ReadFields().StartGravity.Str(), "1.052");
  EXPECT_EQ(LiveIds(store::kLogArea), (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(LiveIds(store::kHopArea), (std::vector<int32_t>{0, 3})) << "no row lost its entry";
}

TEST_F(DamagedLogTest, ADeleteWhoseCommitFailsGoesOnAsTheTableReads) {
  Seed();
  StartOnFaults();
  OpenEntry(0);
  ASSERT_NE(Window(), nullptr);
  faults_.Fail(test_support::Op::kSync, 1, io::kErrDiskWrite);
  Command(recipes::CmdDelete);
  S().Press("Enter");  // Yes
  EXPECT_TRUE(Said("Error # 101")) << S().Screen();
  S().Press("Enter");
  EXPECT_EQ(fatal_, 0) << fatalMessage_;
  // The mark reached the file, only its commit failed: the entry reads as
  // deleted, so its rows go too and its window and list line with it.
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(LiveIds(store::kLogArea), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(LiveIds(store::kHopArea), (std::vector<int32_t>{0}));
  LogList list(Book().Engine().Dates().Settings().form);
  ASSERT_EQ(FillLogList(Book().Tables(), list, 0), 0);
  for (size_t i = 0; i < list.Count(); ++i) EXPECT_NE(list.At(i).number, 3);
}

TEST_F(DamagedLogTest, NotesPastTheEndOfTheMemoFileAreNamedAndTheEntryDoesNotOpen) {
  Seed();
  // Block 2, the second brew's notes, is gone: the file ends after block 1.
  fs::resize_file(Path("ZYMOLOG.DBT"), 2 * 512);
  Start();
  OpenEntry(1);
  EXPECT_TRUE(
      Said("Log entry 2's notes cannot be read: its memo block lies past the end of "
           "ZYMOLOG.DBT."))
      << S().Screen();
  S().Press("Enter");
  EXPECT_EQ(fatal_, 0) << fatalMessage_;
  EXPECT_EQ(Window(), nullptr) << "nothing to save empty notes over the block number";
  EXPECT_EQ(Book().OpenWindowCount(), 0);
  ASSERT_TRUE(tables_->FindLog(2));
  EXPECT_EQ(tables_->log.TXT_LOG, 2);
  // The first brew's notes are whole.
  OpenEntry(2);
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->Notes()->Text(), "First brew");
}

TEST_F(DamagedLogTest, AHeaderGivingAnotherRecordLengthOpensWithANoteAndEveryEntry) {
  Seed();
  {
    std::fstream f(Path("ZYMOLOG.DBF"), std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(10);
    f.put(static_cast<char>(60));
  }
  const auto size = fs::file_size(Path("ZYMOLOG.DBF"));
  Start();
  std::vector<std::string> notes = tables_->TakeNotes();
  EXPECT_NE(std::find(notes.begin(), notes.end(),
                      "ZYMOLOG.DBF's header gave its records 60 bytes where its fields make 51: "
                      "it is read at 51 bytes a record and no record is lost."),
            notes.end());
  EXPECT_EQ(fs::file_size(Path("ZYMOLOG.DBF")), size) << "no record was cut off";
  OpenEntry(2);
  EXPECT_EQ(fatal_, 0) << fatalMessage_;
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->ReadFields().DateStarted.Str(), "05/01/1992");
  EXPECT_EQ(Window()->Notes()->Text(), "First brew");
  EXPECT_EQ(LiveIds(store::kLogArea), (std::vector<int32_t>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace logbook::test
