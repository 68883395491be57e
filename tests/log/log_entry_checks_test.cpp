// What the log window refuses to store, and what it makes of an entry that
// holds a value it would refuse now.
#include <gtest/gtest.h>

#include "log_test_app.h"

namespace logbook::test {
namespace {

using recipes::CmdSave;

// Warned about and saved anyway, 02/30/2027 went into the table, and other
// readers of ZYMOLOG.DBF could no longer read the log at all.
TEST_F(LogScriptTest, ADayNoCalendarHasIsRefusedOnSave) {
  struct Case {
    int tabs;  // to the line typed in
    const char* typed;
    const char* said;
  };
  const Case cases[] = {
      {0, "02302027", "Date Started 02/30/2027 is no day of the calendar"},
      {2, "02292027", "Date Bottled 02/29/2027 is no day of the calendar"},
  };
  for (const Case& c : cases) {
    Start();
    AddRecipe(1, "Pale Ale");
    Command(kCmdRecipeLog, 1);
    for (int i = 0; i < c.tabs; ++i) S().Press("Tab");
    S().Type(c.typed);
    S().Press("Tab");
    EXPECT_TRUE(Said("WARNING: Date entry invalid or out of range(")) << c.typed;
    S().Press("Enter");
    Command(CmdSave);
    EXPECT_TRUE(Said(c.said)) << c.typed << ": " << BoxText();
    S().Press("Enter");
    EXPECT_EQ(LiveIds(store::kLogArea), (std::vector<int32_t>{0})) << c.typed;
  }
}

TEST_F(LogScriptTest, AGravityOutsideItsRangeIsRefusedOnSave) {
  Start();
  AddRecipe(1, "Pale Ale");
  Command(kCmdRecipeLog, 1);
  S().Press("Tab");
  S().Type("0.500");
  Command(CmdSave);
  EXPECT_TRUE(Said("Starting Gravity 0.500 is not a gravity: type one from 0.990 to 1.200"));
  S().Press("Enter");
  EXPECT_EQ(LiveIds(store::kLogArea), (std::vector<int32_t>{0}));
  S().Type("1.050");  // the line at fault is focused, its text selected
  Command(CmdSave);
  EXPECT_TRUE(Said("Log Entry has been saved"));
  S().Press("Enter");
  ASSERT_TRUE(tables_->FindLog(1));
  EXPECT_DOUBLE_EQ(App().Tables().log.ST_GRAV, 1.050);
}

// An entry stored before dates were checked opens with the day blank, told
// once; saving it mends the table.
TEST_F(LogScriptTest, AStoredDayNoCalendarHasOpensBlank) {
  Start();
  AddRecipe(1, "Pale Ale");
  AddLog(1, 1, "02/30/2027", "03/01/2027", 1.050);
  Command(recipes::CmdOpenLog);
  S().Press("Enter");
  EXPECT_TRUE(Said("Log entry 1 holds no calendar day in Date Started 02/30/2027: shown empty."))
      << BoxText();
  S().Press("Enter");
  EXPECT_EQ(BoxText(), "");
  ASSERT_NE(Window(), nullptr);
  LogFields f = Window()->ReadFields();
  EXPECT_EQ(f.DateStarted.Str(), "  /  /    ");
  EXPECT_EQ(f.DateBottled.Str(), "03/01/2027");
  Command(CmdSave);
  EXPECT_TRUE(Said("Log Entry has been saved"));
  S().Press("Enter");
  ASSERT_TRUE(tables_->FindLog(1));
  EXPECT_EQ(App().Tables().log.DTE_ST, "  /  /    ");
  EXPECT_EQ(App().Tables().log.DTE_END, "03/01/2027");
}

}  // namespace
}  // namespace logbook::test
