// Closing the tables on a disk that fails: whichever operation of the close
// fails, CloseTables returns the error instead of halting, and the next
// start opens every committed record with consistent indexes.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "io/errors.h"
#include "store/tables.h"
#include "support/fault_file_system.h"
#include "support/table_seeds.h"
#include "support/tables_fixture.h"

namespace store {
namespace {

class CloseFailureTest : public test_support::TablesTest {
 protected:
  // The engine and Tables go before the fault double they work on.
  ~CloseFailureTest() override {
    faultTables_.reset();
    faultEngine_.reset();
  }
  // A run on the fault double that changes every index: a recipe, a log
  // entry and a hop row, so that closing settles indexes and the journal.
  void RunWithChanges() {
    faultEngine_ = std::make_unique<Engine>(faults_, clock_, DateSettings{kDateAmerican, true});
    faultEngine_->SetFatalHandler([this](int number, const std::string& message) {
      ADD_FAILURE() << "engine halted: " << number << " " << message;
    });
    faultTables_ = std::make_unique<Tables>(*faultEngine_, faults_, DataDir());
    faultTables_->OpenTables();
    const int32_t id = faultTables_->NextRecipeId();
    test_support::StoredRecipe recipe;
    recipe.name = "Brew " + std::to_string(id);
    recipe.text = {"Pale malt"};
    ASSERT_EQ(test_support::StoreRecipe(*faultTables_, id, recipe), 0);
    test_support::StoredLog entry;
    entry.id = id;
    entry.recipeId = id;
    entry.started = "05/01/1992";
    ASSERT_EQ(test_support::AddLog(*faultTables_, entry), 0);
    ASSERT_EQ(test_support::AddHop(*faultTables_, id, "Cascade", 5.5, 1, 60), 0);
  }

  test_support::FaultFileSystem faults_{files_};
  std::unique_ptr<Engine> faultEngine_;
  std::unique_ptr<Tables> faultTables_;
};

TEST_F(CloseFailureTest, EveryFailedOperationOfTheCloseIsReturnedAndTheNextStartIsWhole) {
  int failed = 0;
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE(nth);
    RunWithChanges();
    faults_.FailAt(nth, io::kErrDiskWrite);
    const int rc = faultTables_->CloseTables();
    const bool reached = faults_.Operations() >= nth;
    faults_.ClearFaults();
    faultTables_.reset();
    faultEngine_.reset();
    if (!reached) {
      EXPECT_EQ(rc, 0);
      break;
    }
    EXPECT_EQ(rc, io::kErrDiskWrite);
    ++failed;
    // The next start: every brew stored so far is there and found by its
    // identifier, through the index the failed close may have left.
    MakeEngine();
    OpenTables();
    for (int32_t id = 1; id <= nth; ++id) {
      EXPECT_TRUE(tables_->FindRecipe(id)) << id;
      EXPECT_TRUE(tables_->FindLog(id)) << id;
      EXPECT_EQ(tables_->VisitLogHops(id, [] { return true; }), 1) << id;
    }
    CloseTables();
  }
  EXPECT_GT(failed, 0) << "the close wrote nothing that could fail";
}

}  // namespace
}  // namespace store
