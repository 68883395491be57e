/*
 * Tests the hop worksheet from typed figures to stored records. The first tests work on rows
 * alone: the bitterness sum, the text shown for it, and the check for figures too large to store.
 * The fixture tests then load rows from open tables and save them with a log entry, where the
 * record numbers kept in the sheet tie each row to its record.
 */
#include "tools/hop_worksheet.h"

#include <gtest/gtest.h>

#include "support/tables_fixture.h"
#include "tools/hop_rows.h"

namespace tools {
namespace {

HopRow Row(const char* qty, const char* aau, const char* boil, const char* name = "Cascade") {
  HopRow r{};
  r.Qty = qty;
  r.Name = name;
  r.Aau = aau;
  r.BoilTime = boil;
  return r;
}

// An empty `text` differs from nullptr: a sheet without hops succeeds and shows a blank, while
// nullptr stands for a refusal that must give its reason.
struct IbuCase {
  const char* what;
  HopRowData rows;
  double gallons;
  const char* text;  // nullptr: no value can be shown
};

// The expected figures agree with about 74.9 times the sum of quantity x AAU x utilisation,
// divided by the gallons. For the worked example, 1 x 5.5 x 0.30 = 1.65, and 1.65 x 74.9 / 5 =
// 24.7, shown as 25.
TEST(HopIbuText, WorksOutTheBitternessInTheExactOrder) {
  const IbuCase cases[] = {
      {"the worked example", {Row("1", "5.5", "60")}, 5, "25"},
      {"45 minutes use 0.21", {Row("1", "5.5", "45")}, 5, "17"},
      {"20 minutes use 0.10", {Row("1", "5.5", "20")}, 5, "8"},
      {"46 minutes use 0.30", {Row("1", "5.5", "46")}, 5, "25"},
      {"21 minutes use 0.21", {Row("1", "5.5", "21")}, 5, "17"},
      {"an empty quantity adds nothing", {Row("", "5.5", "60"), Row("1", "5.5", "60")}, 5, "25"},
      {"all rows empty: no figure", {}, 5, ""},
      {"rows summed before dividing", {Row("1", "5.5", "60"), Row("2", "4.0", "15")}, 5, "37"},
      {"a small batch", {Row("2", "6.0", "60")}, 1, "270"},
      {"the largest figure shown", {Row("4", "9.9", "60")}, 0.8908, "999"},
      {"above 999 does not fit", {Row("9", "9.9", "60")}, 1, nullptr},
      {"a batch of 0 gallons", {Row("1", "5.5", "60")}, 0, nullptr},
  };
  for (const IbuCase& c : cases) {
    std::string problem;
    auto text = HopIbuText(c.rows, c.gallons, &problem);
    if (c.text) {
      // The assertion ends the test on a missing value, because the next line dereferences it.
      ASSERT_TRUE(text.has_value()) << c.what << ": " << problem;
      EXPECT_EQ(*text, c.text) << c.what;
    } else {
      EXPECT_FALSE(text.has_value()) << c.what;
      EXPECT_FALSE(problem.empty()) << c.what;
    }
  }
}

TEST(HopIbuText, SaysWhyNoValueCanBeShown) {
  std::string problem;
  EXPECT_FALSE(HopIbuText({Row("1", "5.5", "60")}, 0, &problem));
  EXPECT_EQ(problem, "The recipe's batch size is 0.0 gallons: Hop IBUs cannot be worked out.");
  // `problem` still holds the first message here, so the comparison below also shows that a new
  // message replaces the old one.
  EXPECT_FALSE(HopIbuText({Row("9", "9.9", "60")}, 1, &problem));
  EXPECT_EQ(problem, "Hop IBUs above 999 do not fit the Hop IBUs field.");
}

// With a quantity and an AAU of 1, the sum is the utilisation itself. 45 and 20 minutes still
// belong to the lower step, and a blank boil time counts as the lowest, 0.10.
TEST(HopBitterness, UtilisationBoundaries) {
  EXPECT_DOUBLE_EQ(HopBitterness({Row("1", "1", "45")}), 0.21);
  EXPECT_DOUBLE_EQ(HopBitterness({Row("1", "1", "20")}), 0.10);
  EXPECT_DOUBLE_EQ(HopBitterness({Row("1", "1", "46")}), 0.30);
  EXPECT_DOUBLE_EQ(HopBitterness({Row("1", "1", "")}), 0.10);
}

TEST(CheckHopRows, FindsTheFirstFigureItsHopRecordCannotKeep) {
  struct Case {
    const char* what;
    HopRowData rows;
    // Counted from 0, with -1 for no problem; the message counts from 1, so index 1 reads "row 2".
    // `aau` tells a bad AAU from a bad quantity.
    int row;
    bool aau;
  };
  const Case cases[] = {
      {"figures that fit", {Row("9.99", "99.9", "60"), Row("1", "5.5", "5")}, -1, false},
      {"12 oz", {Row("1", "5.5", "60"), Row("12", "4.5", "5")}, 1, false},
      {"an AAU of 1234", {Row("1", "1234", "60")}, 0, true},
      {"a row without a quantity is never written", {Row("", "1234", "60")}, -1, false},
  };
  for (const Case& c : cases) {
    HopRowProblem bad = CheckHopRows(c.rows);
    EXPECT_EQ(bad.row, c.row) << c.what;
    EXPECT_EQ(bad.aau, c.aau) << c.what;
    EXPECT_EQ(bad.problem.empty(), c.row < 0) << c.what;
  }
  EXPECT_EQ(CheckHopRows({Row("1", "5.5", "60"), Row("12", "4.5", "5")}).problem,
            "Qty (oz) 12 in row 2 is too large (at most 9.99).");
}

using HopRowsTest = test_support::OpenTablesTest;

TEST_F(HopRowsTest, NothingIsLoadedForANewEntryOrABareTable) {
  HopSheet sheet;
  // The row is filled beforehand to show that loading clears old contents even when it finds no
  // hops.
  sheet.rows[0] = Row("1", "1", "1");
  LoadHopRows(*tables_, 1, sheet);
  EXPECT_TRUE(sheet.rows[0].Qty.Empty());
  AddHop(1, "Cascade", 5.5, 1, 60);
  LoadHopRows(*tables_, 0, sheet);
  EXPECT_TRUE(sheet.rows[0].Qty.Empty());
}

// Entry 1 has five hops, so the one with the shortest boil, Tettnang at 1 minute, is left out;
// Other belongs to entry 2.
TEST_F(HopRowsTest, LoadsLongestBoilFirstAtMostFour) {
  AddHop(1, "Saaz", 3.0, 0.5, 5);
  AddHop(2, "Other", 1.0, 1, 30);
  AddHop(1, "Cascade", 5.5, 1, 60);
  AddHop(1, "Hallertau", 4.0, 0.75, 15);
  AddHop(1, "Fuggle", 4.5, 1.25, 30);
  AddHop(1, "Tettnang", 4.2, 0.5, 1);
  HopSheet sheet;
  LoadHopRows(*tables_, 1, sheet);
  EXPECT_EQ(sheet.rows[0].Name.Str(), "Cascade");
  EXPECT_EQ(sheet.rows[0].Qty.Str(), "1.00");
  EXPECT_EQ(sheet.rows[0].Aau.Str(), " 5.5");
  EXPECT_EQ(sheet.rows[0].BoilTime.Str(), "60");
  EXPECT_EQ(sheet.rows[1].Name.Str(), "Fuggle");
  EXPECT_EQ(sheet.rows[2].Name.Str(), "Hallertau");
  EXPECT_EQ(sheet.rows[3].Name.Str(), "Saaz");
  EXPECT_EQ(sheet.rows[3].BoilTime.Str(), " 5");
  EXPECT_EQ(sheet.recordNo[0], 4u);
}

// The rows are stored with their entry: a second save replaces what the
// first appended, and a row emptied deletes its record.
TEST_F(HopRowsTest, SecondSaveReplacesWhatTheFirstAppended) {
  HopSheet sheet;
  sheet.rows[0] = Row("1", "5.5", "60");
  sheet.rows[1] = Row("0.5", "4.0", "15", "Hallertau");
  store::LogRecord entry;
  entry.ID_LOG = 3;
  entry.ID_RCP = 1;
  entry.DTE_ST = "05/10/1992";
  uint32_t recordNo = 0;
  auto save = [&] {
    std::vector<store::HopRowSave> rows = HopRowSaves(sheet, '.');
    std::string message;
    ASSERT_EQ(store::SaveLogEntry(*tables_, recordNo, entry, rows, &recordNo, &message), 0)
        << message;
    // The saved record numbers must go back into the sheet: the next save takes them from there to
    // replace those records instead of appending again.
    for (size_t row = 0; row < rows.size(); ++row) sheet.recordNo[row] = rows[row].recordNo;
  };
  auto hopRecords = [&] {
    // The hop area must be selected first, since the record count is that of the current area.
    EXPECT_EQ(engine_->Select(store::kHopArea), 0);
    return engine_->RecCount();
  };
  save();
  EXPECT_EQ(hopRecords(), 3u);
  EXPECT_NE(sheet.recordNo[0], 0u);
  save();
  EXPECT_EQ(hopRecords(), 3u);

  sheet.rows[1].Qty = "";
  save();
  EXPECT_EQ(sheet.recordNo[1], 0u);
  HopSheet again;
  // Hops are looked up by the log entry's number, 3, not by its recipe's number, 1.
  LoadHopRows(*tables_, 3, again);
  EXPECT_EQ(again.rows[0].Name.Str(), "Cascade");
  EXPECT_EQ(again.rows[0].Qty.Str(), "1.00");
  EXPECT_TRUE(again.rows[1].Qty.Empty());
}

}  // namespace
}  // namespace tools
