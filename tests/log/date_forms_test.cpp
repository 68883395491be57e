// The log entry window in every date form and with either decimal mark: the
// date lines typed in the form's own order and separator, "+" stepping in
// it, and what reaches the table.

#include <gtest/gtest.h>

#include "log_test_app.h"
#include "store/text.h"

namespace logbook::test {
namespace {

using recipes::CmdSave;

// The date lines took "##/##/####" in every country, so a German brewer's
// stored 20.12.2026 sat beside lines showing 31/01/2027; the British form
// was written with points by "+" and today's date.
TEST_F(LogScriptTest, DateLinesFollowTheFormInForce) {
  struct Case {
    store::DateForm form;
    const char* typed;
    const char* shown;
    const char* next;
    const char* gravity;  // the starting gravity as the line shows it
  } cases[] = {
      {store::kDateAmerican, "12312026", "12/31/2026", "01/01/2027", "1.048"},
      {store::kDateAnsi, "20261231", "2026.12.31", "2027.01.01", "1.048"},
      {store::kDateBritish, "31122026", "31/12/2026", "01/01/2027", "1.048"},
      {store::kDateItalian, "31122026", "31-12-2026", "01-01-2027", "1,048"},
      {store::kDateFrench, "31122026", "31.12.2026", "01.01.2027", "1,048"},
      {store::kDateGerman, "31122026", "31.12.2026", "01.01.2027", "1,048"},
      {store::kDateSpanish, "31122026", "31.12.2026", "01.01.2027", "1,048"},
  };
  Start();
  int32_t id = 0;
  for (const Case& c : cases) {
    App().Tables().GetEngine().SetDateForm(c.form);
    ++id;
    AddRecipe(id, "Recipe " + std::to_string(id));
    Command(kCmdRecipeLog, id);
    ASSERT_NE(Window(), nullptr) << c.form;
    S().Type(c.typed);
    EXPECT_EQ(Window()->ReadFields().DateStarted.Str(), c.shown) << c.form;
    EXPECT_EQ(BoxText(), "") << c.form;  // a good date draws no warning
    S().Type("+");
    EXPECT_EQ(Window()->ReadFields().DateStarted.Str(), c.next) << c.form;
    S().Press("Tab");
    S().Type("1.048");  // a point is the decimal mark in every country
    EXPECT_EQ(Window()->ReadFields().StartGravity.Str(), c.gravity) << c.form;
    S().Press("Tab");
    S().Type("-");  // empty: today, 10 May 1992
    EXPECT_EQ(
        App().Tables().GetEngine().Dates().DateToStored(Window()->ReadFields().DateBottled.Str()),
        "19920510")
        << c.form;
    Command(CmdSave);
    EXPECT_TRUE(Said("Log Entry has been saved")) << c.form << ": " << BoxText();
    S().Press("Enter");
    Command(ui::CmdClose);
    ASSERT_TRUE(tables_->FindLog(id)) << c.form;
    const store::LogRecord& log = App().Tables().log;
    EXPECT_EQ(log.DTE_ST, c.next) << c.form;
    EXPECT_EQ(App().Tables().GetEngine().Dates().DateToStored(log.DTE_ST), "20270101") << c.form;
    EXPECT_DOUBLE_EQ(log.ST_GRAV, 1.048) << c.form;
  }
}

}  // namespace
}  // namespace logbook::test
