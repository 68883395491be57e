// A log entry whose save fails part-way (the disk full at any write of the
// record, its notes or its hop rows) is told in a message box; the window
// stays open with its notes and rows, the tables hold what they held before,
// and the same window saves once there is room again.

#include <gtest/gtest.h>

#include "io/errors.h"
#include "log_test_app.h"
#include "store/log_save.h"
#include "support/fault_file_system.h"
#include "tools/hop_rows.h"

namespace logbook::test {
namespace {

using recipes::CmdHopWorksheet;
using recipes::CmdSave;

class LogSaveFailureTest : public LogScriptTest {
 protected:
  // The program and the engine go before the file system they write on.
  ~LogSaveFailureTest() override {
    script_.reset();
    tables_.reset();
    engine_.reset();
  }
  // The program over the fault double: a new engine and Tables on it.
  void StartOnFaults() {
    script_.reset();
    CloseTables();
    tables_.reset();
    engine_ = std::make_unique<store::Engine>(faults_, clock_,
                                              store::DateSettings{store::kDateAmerican, true});
    engine_->SetFatalHandler([this](int number, const std::string&) { fatal_ = number; });
    tables_ = std::make_unique<store::Tables>(*engine_, faults_, DataDir());
    script_ = std::make_unique<ui::test::Script>(
        [this](std::unique_ptr<ui::Backend> b) -> std::unique_ptr<ui::Program> {
          return std::make_unique<LogTestApp>(std::move(b), *tables_, faults_);
        });
  }
  void TypeRow(const char* qty, const char* name, const char* aau, const char* boil) {
    for (const char* text : {qty, name, aau, boil}) {
      S().Type(text);
      S().Press("Tab");
    }
  }
  std::vector<std::string> StoredHops(int32_t logId) {
    tools::HopSheet sheet;
    tools::LoadHopRows(*tables_, logId, sheet);
    std::vector<std::string> names;
    for (const tools::HopRow& row : sheet.rows)
      if (row.Name.len != 0) names.push_back(row.Name.Str());
    return names;
  }

  test_support::FaultFileSystem faults_{files_};
};

TEST_F(LogSaveFailureTest, AFullDiskAtAnyWriteOfTheSaveLeavesTheTablesAndTheWindowAsTheyWere) {
  haltsFail_ = false;
  Start();
  AddRecipe(1, "Pale Ale", 5);
  // A write that fails once is put back at once; a disk that stays full
  // refuses the putting back too, which the next save (or start) finishes.
  for (bool stays : {false, true}) {
    bool saved = false;
    for (int nth = 1; !saved && nth < 200; ++nth) {
      SCOPED_TRACE(std::to_string(nth) + (stays ? " and onward" : " only"));
      StartOnFaults();
      Command(kCmdRecipeLog, 1);
      if (Window() == nullptr) S().Press("Enter");  // the pick list's new entry
      ASSERT_NE(Window(), nullptr);
      TypeEntry("05011992", "1.048", "", "", "Dry hopped");
      Command(CmdHopWorksheet);
      TypeRow("1", "Cascade", "5.5", "60");
      TypeRow("1", "Hallertau", "4", "15");
      TypeRow("0.5", "Saaz", "3", "5");
      S().Press("Enter");
      const std::vector<int32_t> logsBefore = LiveIds(store::kLogArea);
      const std::vector<int32_t> hopsBefore = LiveIds(store::kHopArea);
      faults_.Fail(test_support::Op::kWrite, nth, io::kErrDiskFull, stays);
      Command(CmdSave);
      saved = Said("Log Entry has been saved");
      if (!saved) {
        EXPECT_TRUE(Said("Error # 1004 (Disk full)")) << BoxText();
        EXPECT_EQ(fatal_, 0) << "a failed save must not halt";
        S().Press("Enter");
        faults_.ClearFaults();
        ASSERT_NE(Window(), nullptr) << "the window stays open";
        EXPECT_EQ(Window()->Notes()->Text(), "Dry hopped");
        EXPECT_EQ(Window()->LogId(), 0);
        if (stays) {
          bool undone = false;
          std::string message;
          EXPECT_EQ(store::SettleLogSave(*tables_, &undone, &message), 0) << message;
        }
        EXPECT_EQ(LiveIds(store::kLogArea), logsBefore);
        EXPECT_EQ(LiveIds(store::kHopArea), hopsBefore);
        // Room again: the same window saves, rows and all.
        Command(CmdSave);
        ASSERT_TRUE(Said("Log Entry has been saved")) << BoxText();
      }
      S().Press("Enter");
      faults_.ClearFaults();
      const int32_t id = Window()->LogId();
      EXPECT_EQ(StoredHops(id), (std::vector<std::string>{"Cascade", "Hallertau", "Saaz"}));
      EXPECT_EQ(Notes(id), (std::vector<std::string>{"Dry hopped"}));
      Command(ui::CmdClose);
      EXPECT_TRUE(App().LogWindows().empty()) << "nothing left unsaved";
    }
    EXPECT_TRUE(saved) << "the save was never reached without a fault";
  }
  // Each failed save left nothing: one entry and three hop rows per try.
  const std::vector<int32_t> logs = LiveIds(store::kLogArea);
  std::vector<int32_t> hops = LiveIds(store::kHopArea);
  EXPECT_EQ(hops.size(), 1 + 3 * (logs.size() - 1));
}

}  // namespace
}  // namespace logbook::test
