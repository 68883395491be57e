// The log record and the hop rows a log entry window's fields make, and the
// notes written before the record points to them.

#include <gtest/gtest.h>

#include <string>

#include "io/errors.h"
#include "store/engine/memo_file.h"
#include "store/log_save.h"
#include "support/tables_fixture.h"

namespace store {
namespace {

// The fifth text is a figure in hundredths: "25" becomes a QTY_HOP_IBU of 0.25 and "999" becomes
// 9.99. The gravities are taken as typed. A comma counts as the decimal mark only when the basis
// says so: "1,048" gives 1.048 with ',' but 1 with '.', as the reading ends at the comma.
TEST(LogRecordFrom, EveryFieldComesFromTheTextsAndTheBasis) {
  // Goes in with the basis and is also what an empty or half-typed date must come out as, so
  // "05/2" leaves none of its digits in the record.
  const std::string blank = "  /  /    ";
  const struct {
    const char* what;
    LogEntryTexts texts;
    char point;
    LogRecord want;  // ID_LOG 7, ID_RCP 3, TXT_LOG 12 in every case
  } cases[] = {
      {"whole dates and figures",
       {"05/01/1992", "1.048", "05/20/1992", "1.012", "25"},
       '.',
       {false, 7, 3, "05/01/1992", 1.048, "05/20/1992", 1.012, 0.25, 12}},
      {"empty lines store no date and zeros",
       {"", "", "", "", ""},
       '.',
       {false, 7, 3, blank, 0, blank, 0, 0, 12}},
      {"a part date stores no date",
       {"05/01/19", "", "05/2", "", ""},
       '.',
       {false, 7, 3, blank, 0, blank, 0, 0, 12}},
      {"the comma countries' mark, and a typed point beside it",
       {"01.05.1992", "1,048", "20.05.1992", "1.012", "999"},
       ',',
       {false, 7, 3, "01.05.1992", 1.048, "20.05.1992", 1.012, 9.99, 12}},
      {"a comma is no mark where the point is one",
       {"05/01/1992", "1,048", "", "", ""},
       '.',
       {false, 7, 3, "05/01/1992", 1, blank, 0, 0, 12}},
  };
  for (const auto& c : cases) {
    const LogRecord got = LogRecordFrom(c.texts, {7, 3, 12, c.point, blank});
    EXPECT_EQ(got.deleted, false) << c.what;
    EXPECT_EQ(got.ID_LOG, c.want.ID_LOG) << c.what;
    EXPECT_EQ(got.ID_RCP, c.want.ID_RCP) << c.what;
    EXPECT_EQ(got.DTE_ST, c.want.DTE_ST) << c.what;
    EXPECT_DOUBLE_EQ(got.ST_GRAV, c.want.ST_GRAV) << c.what;
    EXPECT_EQ(got.DTE_END, c.want.DTE_END) << c.what;
    EXPECT_DOUBLE_EQ(got.END_GRAV, c.want.END_GRAV) << c.what;
    EXPECT_DOUBLE_EQ(got.QTY_HOP_IBU, c.want.QTY_HOP_IBU) << c.what;
    EXPECT_EQ(got.TXT_LOG, c.want.TXT_LOG) << c.what;
  }
}

// The texts carry the quantity ahead of the name, while the record has it after the acid figure:
// "1.25", "Cascade", "5.5" must land as QTY_AAU 5.5 and QTY_OZ 1.25. Names are filled with blanks
// to 15 characters, so "Cascade" gets eight.
TEST(HopRowSaveFrom, ARowWithAQuantityIsKeptInItsRecordsFieldWidths) {
  const struct {
    const char* what;
    HopRowTexts row;
    char point;
    bool keep;
    HopRecord want;
  } cases[] = {
      {"a whole row",
       {4, "1.25", "Cascade", "5.5", "60"},
       '.',
       true,
       {false, 0, "Cascade        ", 5.5, 1.25, 60}},
      {"no quantity: removed",
       {4, "", "Cascade", "5.5", "60"},
       '.',
       false,
       {false, 0, "Cascade        ", 5.5, 0, 60}},
      {"a zero quantity: removed",
       {0, "0.00", "Saaz", "", ""},
       '.',
       false,
       {false, 0, "Saaz           ", 0, 0, 0}},
      {"the comma countries' mark",
       {0, "0,5", "Hallertau", "4,2", " 5"},
       ',',
       true,
       {false, 0, "Hallertau      ", 4.2, 0.5, 5}},
  };
  for (const auto& c : cases) {
    const HopRowSave got = HopRowSaveFrom(c.row, c.point);
    // The record number passes through unchanged for removed rows as well, and the values below
    // are filled in whether or not the row is kept.
    EXPECT_EQ(got.recordNo, c.row.recordNo) << c.what;
    EXPECT_EQ(got.keep, c.keep) << c.what;
    EXPECT_EQ(got.values.NAM_HOP, c.want.NAM_HOP) << c.what;
    EXPECT_DOUBLE_EQ(got.values.QTY_AAU, c.want.QTY_AAU) << c.what;
    EXPECT_DOUBLE_EQ(got.values.QTY_OZ, c.want.QTY_OZ) << c.what;
    EXPECT_EQ(got.values.TME_BOIL, c.want.TME_BOIL) << c.what;
  }
}

using NotesTest = test_support::OpenTablesTest;

// Notes the memo file refuses store nothing at all: the field keeps the
// block it had, the file does not grow, and the engine still says why.
TEST_F(NotesTest, NotesThatCannotBeStoredLeaveTheFieldAndTheFileAsTheyWere) {
  // A reference into the open table's record, so each StoreNotesText call below shows its effect
  // here at once.
  int32_t& field = tables_->log.TXT_LOG;
  ASSERT_EQ(StoreNotesText(*engine_, kLogArea, field, "first\r\nsecond"), 0);
  // A copy, because `field` itself would follow any change the refused call made.
  const int32_t block = field;
  ASSERT_NE(block, 0);
  const auto size = std::filesystem::file_size(Path("ZYMOLOG.DBT"));
  std::string tooMany;
  // The `<=` makes one line break more than kMaxMemoLines, just past what the memo file takes.
  for (size_t line = 0; line <= kMaxMemoLines; ++line) tooMany += "hop\r";
  EXPECT_EQ(StoreNotesText(*engine_, kLogArea, field, tooMany), io::kErrDiskWrite);
  EXPECT_FALSE(engine_->ErrorMessage().empty());
  EXPECT_EQ(field, block);
  EXPECT_EQ(std::filesystem::file_size(Path("ZYMOLOG.DBT")), size);
  // Empty notes are no failure: the field drops its block and goes to 0.
  EXPECT_EQ(StoreNotesText(*engine_, kLogArea, field, ""), 0);
  EXPECT_EQ(field, 0);
}

}  // namespace
}  // namespace store
