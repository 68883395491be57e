/*
 * Pins down the D line in both directions, without files or a database. RecipeLine turns a record
 * into text and ParseRecipeLine turns text into a record, leaving ID_RCP and TXT_RCP at 0 because
 * the line carries neither. NextField cuts one field at a time off the front of the line. The
 * extension check for exchange files is covered at the end.
 */
#include "exchange/recipe_line.h"

#include <gtest/gtest.h>

#include <limits>

namespace exchange {
namespace {

// Without a comma the result is empty and `rest` stays as it was, so the last field has to be
// taken from `rest` and not from another call.
TEST(NextField, CutsUpToTheCommaOrLeavesTheRestWhenNoneIsLeft) {
  std::string rest = "Pale Ale,Ale,5.0";
  EXPECT_EQ(NextField(rest), "Pale Ale");
  EXPECT_EQ(rest, "Ale,5.0");
  EXPECT_EQ(NextField(rest), "Ale");
  EXPECT_EQ(NextField(rest), "");
  EXPECT_EQ(rest, "5.0");
  rest = ",x";
  EXPECT_EQ(NextField(rest), "");
  EXPECT_EQ(rest, "x");
}

TEST(RecipeLine, WritesTheSevenFieldsTrimmedWithPointsAndNoLeadingBlanks) {
  store::RecipeRecord r;
  // Eight characters and 42 blanks fill the 50 of the name field. Trailing blanks are trimmed on
  // writing, while leading ones, as in "  Lead" below, are kept.
  r.NAM_RCP = "Pale Ale" + std::string(42, ' ');
  r.CAT_RCP = "Ale            ";
  r.QTY_RCP = 5;
  r.TME_AGE_WK = 4;
  r.TXT_METHOD = "All grain      ";
  r.AVG_SG = 1.048;
  r.AVG_FG = 1.012;
  EXPECT_EQ(RecipeLine(r), "DPale Ale,Ale,5.0,4,All grain,1.048,1.012");
  r.NAM_RCP = "  Lead";
  r.CAT_RCP = "";
  // Rounded to one decimal, giving 12.3.
  r.QTY_RCP = 12.26;
  r.TME_AGE_WK = 0;
  r.TXT_METHOD = "";
  r.AVG_SG = 0;
  // Rounds to zero at three decimals and must go out without a minus sign.
  r.AVG_FG = -0.0001;
  EXPECT_EQ(RecipeLine(r), "D  Lead,,12.3,0,,0.000,0.000");
}

TEST(ParseRecipeLine, ReadsTheFieldsBack) {
  store::RecipeRecord r = ParseRecipeLine("DPale Ale,Ale,5.0,4,All grain,1.048,1.012", '.');
  EXPECT_EQ(r.NAM_RCP, "Pale Ale");
  EXPECT_EQ(r.CAT_RCP, "Ale");
  EXPECT_EQ(r.QTY_RCP, 5.0);
  EXPECT_EQ(r.TME_AGE_WK, 4);
  EXPECT_EQ(r.TXT_METHOD, "All grain");
  EXPECT_EQ(r.AVG_SG, 1.048);
  EXPECT_EQ(r.AVG_FG, 1.012);  // exactly the double 1.012
  EXPECT_EQ(r.ID_RCP, 0);
  EXPECT_EQ(r.TXT_RCP, 0);
  EXPECT_FALSE(r.deleted);
}

TEST(ParseRecipeLine, CommaInANameShiftsTheFollowingFields) {
  store::RecipeRecord r = ParseRecipeLine("DPale, Ale,Ale,5.0,4,All grain,1.048,1.012", '.');
  EXPECT_EQ(r.NAM_RCP, "Pale");
  EXPECT_EQ(r.CAT_RCP, " Ale");
  EXPECT_EQ(r.QTY_RCP, 0);     // "Ale"
  EXPECT_EQ(r.TME_AGE_WK, 5);  // "5.0", whole part
  EXPECT_EQ(r.TXT_METHOD, "4");
  EXPECT_EQ(r.AVG_SG, 0);      // "All grain"
  EXPECT_EQ(r.AVG_FG, 1.048);  // "1.048,1.012": the rest, read up to the comma
}

TEST(ParseRecipeLine, EdgesOfFieldsAndNumbers) {
  struct Case {
    const char* line;
    const char* name;
    const char* category;
    double gallons;
    int32_t weeks;
    double fg;
  };
  // Numbers are read leniently: blanks and a $ in front are passed over, and reading stops at the
  // first character that does not fit, so "7 weeks" gives 7. Weeks drop their fraction towards
  // zero, -3.9 becoming -3, and values too large for int32_t stop at its limits.
  const Case cases[] = {
      {"D", "", "", 0, 0, 0},
      {"DPale Ale", "", "", 0, 0, 0},  // no comma: every field empty, the rest is field 7
      {"DA,B,,,,,", "A", "B", 0, 0, 0},
      {"DA,B, $5.5,  7 weeks,M,1,  1.010 x", "A", "B", 5.5, 7, 1.010},
      {"DA,B,-2.5,-3.9,M,1,1.", "A", "B", -2.5, -3, 1},
      {"DA,B,1,99999999999999999999,M,1,+1.5", "A", "B", 1, std::numeric_limits<int32_t>::max(),
       1.5},
      {"DA,B,1,-99999999999999999999,M,1,.5", "A", "B", 1, std::numeric_limits<int32_t>::min(),
       0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    store::RecipeRecord r = ParseRecipeLine(c.line, '.');
    EXPECT_EQ(r.NAM_RCP, c.name);
    EXPECT_EQ(r.CAT_RCP, c.category);
    EXPECT_EQ(r.QTY_RCP, c.gallons);
    EXPECT_EQ(r.TME_AGE_WK, c.weeks);
    EXPECT_EQ(r.AVG_FG, c.fg);
  }
}

TEST(ParseRecipeLine, CutsTextsToTheirFieldWidths) {
  // Each text is longer than its field: 60 characters are cut to 50 for the name, and 20 to 15 for
  // category and method.
  std::string line = "D" + std::string(60, 'n') + "," + std::string(20, 'c') + ",5,4," +
                     std::string(20, 'm') + ",1,1";
  store::RecipeRecord r = ParseRecipeLine(line, '.');
  EXPECT_EQ(r.NAM_RCP, std::string(50, 'n'));
  EXPECT_EQ(r.CAT_RCP, std::string(15, 'c'));
  EXPECT_EQ(r.TXT_METHOD, std::string(15, 'm'));
}

TEST(ParseRecipeLine, ReadsThePointWhateverTheCountrysSeparator) {
  // Even with a comma as the country's separator, commas only divide fields and "5.0" is read with
  // its point.
  store::RecipeRecord r = ParseRecipeLine("DA,B,5.0,4,M,1.048,1.012", ',');
  EXPECT_EQ(r.QTY_RCP, 5.0);
  EXPECT_EQ(r.AVG_FG, 1.012);
}

// Only the end of the last path part counts, dot included, so a directory called brew.ZEX does not
// make its files exchange files.
TEST(HasExchangeExtension, LooksAtTheFileNamesEndingInAnyCase) {
  EXPECT_TRUE(HasExchangeExtension("/home/brew/ALES.ZEX"));
  EXPECT_TRUE(HasExchangeExtension("/home/brew/ales.zex"));
  EXPECT_TRUE(HasExchangeExtension("ales.Zex"));
  EXPECT_FALSE(HasExchangeExtension("/home/brew/ales.txt"));
  EXPECT_FALSE(HasExchangeExtension("/home/brew.ZEX/ales"));
  EXPECT_FALSE(HasExchangeExtension("/home/brew/ales.ZEX.bak"));
  EXPECT_FALSE(HasExchangeExtension("/home/brew/alesZEX"));
  EXPECT_FALSE(HasExchangeExtension(""));
}

}  // namespace
}  // namespace exchange
