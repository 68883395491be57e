/*
 * Builds a recipe and its log entries in test tables, asks DefaultLabels for the proposed label of
 * one entry and recipe, and compares the centred lines and the label count with exact text.
 * LabelText is tested apart from the tables, on a LabelData filled by hand, as it needs no stored
 * record.
 */
#include "tools/beer_labels.h"

#include <gtest/gtest.h>

#include "support/tables_fixture.h"

namespace tools {
namespace {

using BeerLabelsTest = test_support::OpenTablesTest;

TEST_F(BeerLabelsTest, PaleAleProposesCentredLinesAndCount) {
  AddRecipe(3, "Pale Ale", 5);
  // Eleven filler entries of another recipe, so a lookup that took the first entry instead of
  // entry 12 would show up in the text.
  for (int id = 1; id <= 11; ++id) AddLog(id, 9, "05/01/1992", "  /  /    ", 0, 0);
  AddLog(12, 3, "05/01/1992", "05/02/1992", 1.048, 1.012);
  LabelData labels = DefaultLabels(*tables_, 12, 3);
  // The indents fit a 32-column line: 8 characters leave 24 and take 12 blanks; the 21 of the next
  // line leave 11 and take 6.
  EXPECT_EQ(labels.Line1.Str(), std::string(12, ' ') + "Pale Ale");
  EXPECT_EQ(labels.Line2.Str(), std::string(6, ' ') + "Bottled on 05/02/1992");
  EXPECT_EQ(labels.Line3.Str(), std::string(2, ' ') + "Batch 12   SG 1.048 FG 1.012");
  EXPECT_EQ(labels.Line4.Str(), std::string(12, ' ') + "4.6% alc");
  EXPECT_EQ(labels.Count.Str(), "48");
}

TEST_F(BeerLabelsTest, EntryWithoutGravitiesAndOddBatchSizes) {
  AddRecipe(1, "Big Batch", 10);
  AddRecipe(2, "Sample", 0.3);
  AddLog(1, 1, "05/01/1992", "05/02/1992", 0, 0);
  LabelData big = DefaultLabels(*tables_, 1, 1);
  EXPECT_EQ(big.Line3.Str(), std::string(11, ' ') + "Batch 1   ");
  EXPECT_TRUE(big.Line4.Empty());
  // 101 bottles were cut to their first two digits, "10".
  EXPECT_EQ(big.Count.Str(), "99");
  // Below half a gallon the formula goes negative; no labels are proposed.
  EXPECT_EQ(DefaultLabels(*tables_, 1, 2).Count.Str(), " 0");
  // Only one gravity: no alcohol line.
  AddLog(2, 1, "05/01/1992", "05/02/1992", 1.050, 0);
  LabelData one = DefaultLabels(*tables_, 2, 1);
  EXPECT_EQ(one.Line3.Str(), std::string(7, ' ') + "Batch 2   SG 1.050");
  EXPECT_TRUE(one.Line4.Empty());
}

TEST_F(BeerLabelsTest, NeverSavedEntryUsesTheBlankRecord) {
  AddRecipe(1, "Pale Ale", 5);
  LabelData labels = DefaultLabels(*tables_, 0, 1);
  EXPECT_EQ(labels.Line2.Str(), std::string(6, ' ') + "Bottled on   /  /    ");
  EXPECT_EQ(labels.Line3.Str(), std::string(11, ' ') + "Batch 0   ");
}

TEST(LabelText, SixLinesPerLabelAsEditedAndNothingForZero) {
  LabelData labels{};
  labels.Line1 = "Pale Ale";
  labels.Line2 = "  edited";
  labels.Line4 = "x";
  labels.Count = " 2";
  const std::string one = "Pale Ale\r\n  edited\r\n\r\nx\r\n\r\n\r\n";
  EXPECT_EQ(LabelText(labels), one + one);
  labels.Count = " 0";
  EXPECT_EQ(LabelText(labels), "");
  labels.Count = "";
  EXPECT_EQ(LabelText(labels), "");
}

}  // namespace
}  // namespace tools
