// The lines of the Open Log pick lists as the tables give them: the whole log
// read in file order must list exactly what a walk of its indexes would,
// record for record, and a failed read lists nothing.

#include "store/log_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "io/errors.h"
#include "support/fault_file_system.h"
#include "support/tables_fixture.h"

namespace store {
namespace {

using Lines = std::vector<std::pair<int32_t, std::string>>;

class LogListingTest : public test_support::OpenTablesTest {
 protected:
  Lines Listed(int32_t recipeId) {
    std::vector<LogLine> lines;
    EXPECT_EQ(ListLogLines(*tables_, recipeId, &lines), 0);
    EXPECT_EQ(engine_->SelectedArea(), kLogArea);
    Lines out;
    for (LogLine& line : lines) out.emplace_back(line.logId, std::move(line.text));
    std::sort(out.begin(), out.end());
    return out;
  }
  void DeleteLog(int32_t id) {
    ASSERT_TRUE(tables_->FindLog(id));
    ASSERT_EQ(engine_->DeleteRec(), 0);
  }
};

TEST_F(LogListingTest, EveryEntryAndOneRecipesEntriesReadAlike) {
  AddRecipe(1, "Pale Ale");
  AddRecipe(2, std::string(50, 'N'));
  test_support::StoredRecipe gone;
  gone.name = "Gone Stout";
  StoreRecipe(3, gone, true);
  AddLog(1, 1, "05/01/1992");
  AddLog(2, 2, "05/03/1992");
  AddLog(3, 1, "05/01/1992");
  AddLog(4, 3, "06/01/1992");  // its recipe is marked deleted
  AddLog(5, 9, "07/01/1992");  // its recipe never was
  AddLog(6, 1, "08/01/1992");
  AddLog(7, 1, "05/01/1992");
  DeleteLog(6);
  const std::string longest = "05/03/1992  " + std::string(50, 'N');
  EXPECT_EQ(Listed(0), (Lines{{1, "05/01/1992  Pale Ale"},
                              {2, longest},
                              {3, "05/01/1992  Pale Ale #2"},
                              {4, "06/01/1992  "},
                              {5, "07/01/1992  "},
                              {7, "05/01/1992  Pale Ale #3"}}));
  EXPECT_EQ(Listed(1), (Lines{{1, "05/01/1992  Pale Ale"},
                              {3, "05/01/1992  Pale Ale #2"},
                              {7, "05/01/1992  Pale Ale #3"}}));
  EXPECT_EQ(Listed(9), (Lines{{5, "07/01/1992  "}}));
  EXPECT_TRUE(Listed(4).empty());
}

// Two recipes of one name make alike lines on one day: told apart as the
// brews of one recipe are; a mark that would pass the line's end cuts the
// name instead.
TEST_F(LogListingTest, AlikeLinesOfTwoRecipesAreNumberedWithinTheLine) {
  const std::string name(50, 'X');
  AddRecipe(1, name);
  AddRecipe(2, name);
  AddLog(3, 2, "05/01/1992");
  AddLog(1, 1, "05/01/1992");
  const std::string line = "05/01/1992  " + name;
  EXPECT_EQ(Listed(0), (Lines{{1, line}, {3, line.substr(0, 63) + " #2"}}));
}

// An identifier the listing keeps apart from the common ones (one no N 5
// field written by the program holds, but another writer's may) still
// names its entries.
TEST_F(LogListingTest, ARecipeOfANegativeIdentifierNamesItsEntries) {
  AddRecipe(-42, "Odd Ale");
  AddRecipe(42, "Even Ale");
  AddLog(1, -42, "05/01/1992");
  AddLog(2, 42, "05/01/1992");
  EXPECT_EQ(Listed(0), (Lines{{1, "05/01/1992  Odd Ale"}, {2, "05/01/1992  Even Ale"}}));
}

TEST(LogLineText, DateBlankFilledThenTheTrimmedNameWithinTheLine) {
  const struct {
    std::string started;
    std::string name;
    std::string line;
  } cases[] = {
      {"05/01/1992", "Pale Ale   ", "05/01/1992  Pale Ale"},
      {"  /  /    ", "", "  /  /      "},
      {"05/01/92", "Mild", "05/01/92    Mild"},
      {"05/01/1992", std::string(60, 'L'), "05/01/1992  " + std::string(54, 'L')},
  };
  for (const auto& c : cases) EXPECT_EQ(LogLineText(c.started, c.name), c.line) << c.line;
}

// Whichever read of the two tables fails with halting off (the file gives
// an I/O error), the failure is told and no line of what was read before it
// reaches the caller.
TEST_F(LogListingTest, AFailedReadGivesTheErrorAndNoLines) {
  AddRecipe(1, "Pale Ale");
  for (int32_t id = 1; id <= 3; ++id) AddLog(id, 1, "05/01/1992");
  CloseTables();
  test_support::FaultFileSystem faults(files_);
  MakeEngine(faults);
  OpenTables();
  HaltingOff quiet(*engine_);
  int failures = 0;
  for (int nth = 1;; ++nth) {
    faults.Fail(test_support::Op::kRead, nth, io::kErrDiskRead);
    std::vector<LogLine> lines;
    const int rc = ListLogLines(*tables_, 0, &lines);
    faults.ClearFaults();
    if (rc == 0) {
      EXPECT_EQ(lines.size(), 3u);
      break;
    }
    ++failures;
    EXPECT_EQ(rc, io::kErrDiskRead) << "read " << nth;
    EXPECT_TRUE(lines.empty()) << "read " << nth;
  }
  EXPECT_GE(failures, 2) << "each table is read";
}

}  // namespace
}  // namespace store
