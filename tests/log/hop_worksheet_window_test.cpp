// The hop IBU worksheet as the log entry window runs it.

#include <gtest/gtest.h>

#include "log/log_entry_window.h"
#include "log_test_app.h"
#include "store/text.h"
#include "support/screen_block.h"

namespace logbook::test {
namespace {

using recipes::CmdHopWorksheet;
using recipes::CmdSave;

// The fixture drives the worksheet by its tab order of quantity, name, AAU and boil time. The
// dialog opens with the first quantity focused, so rows can be typed straight after the command.
class WorksheetTest : public LogScriptTest {
 protected:
  // Types one row of the worksheet, starting on its quantity line, and
  // moves on to the next row.
  void TypeRow(const char* qty, const char* name, const char* aau, const char* boil) {
    S().Type(qty);
    S().Press("Tab");
    S().Type(name);
    S().Press("Tab");
    S().Type(aau);
    S().Press("Tab");
    S().Type(boil);
    S().Press("Tab");
  }
  // The Enter dismisses the box that follows a save. Without it that box would take the next keys
  // of the test.
  void Save() {
    Command(CmdSave);
    S().Press("Enter");
  }
  // This is the line's text as shown, so "" stands for no figure.
  std::string Ibu() { return Window()->ReadFields().HopIbus.Str(); }
};

// Only a hop's name changed: the figure stayed, and closing dropped the rows
// without asking.
TEST_F(WorksheetTest, ChangedRowsWithTheSameFigureAskToBeSaved) {
  Start();
  AddRecipe(1, "Pale Ale", 5);
  Command(kCmdRecipeLog, 1);
  Command(CmdHopWorksheet);
  TypeRow("1", "Cascade", "5.5", "60");
  S().Press("Enter");
  // The first save gives the later visits stored rows to be compared with.
  Save();
  Command(ui::CmdClose);
  ASSERT_TRUE(App().LogWindows().empty());

  // Unchanged rows confirmed: nothing to ask.
  Command(kCmdRecipeLog, 1);
  // The recipe has an entry by now, so a pick list comes up first. Its top line is the new entry,
  // and Down reaches the stored one.
  S().Press({"Down", "Enter"});
  Command(CmdHopWorksheet);
  S().Press("Enter");
  Command(ui::CmdClose);
  EXPECT_TRUE(App().LogWindows().empty());

  Command(kCmdRecipeLog, 1);
  S().Press({"Down", "Enter"});
  Command(CmdHopWorksheet);
  S().Press("Tab");
  // The name plays no part in the sum, so the figure stays 25 and the changed row itself has to
  // raise the question.
  S().Type("Centennial");
  S().Press("Enter");
  EXPECT_EQ(Ibu(), "25");
  Command(ui::CmdClose);
  ASSERT_TRUE(Said("Save Log Entry?"));
  S().Press("Enter");  // Yes
  S().Press("Enter");  // saved
  EXPECT_TRUE(App().LogWindows().empty());
  tools::HopSheet stored;
  tools::LoadHopRows(App().Tables(), 1, stored);
  EXPECT_EQ(store::TrimRight(stored.rows[0].Name.Str()), "Centennial");
}

TEST_F(WorksheetTest, TheWorkedExampleFillsHopIbusAndBecomesHopRecordsOnce) {
  Start();
  AddRecipe(1, "Pale Ale", 5);
  Command(kCmdRecipeLog, 1);
  Command(CmdHopWorksheet);
  // With no row typed the sum is 0.0. The recipe holds no starting gravity, so 1.050 is assumed
  // and the dialog says so.
  test_support::ExpectScreen(S(), 11, 5, R"(
╔═[■]═════════════ Hop IBU information ══════════════════╗
║                                              Boil Time ║
║ Qty (oz)   Hop Name               Hop AAU    (minutes) ║
║                             ▐↓▌                        ║
║                                                        ║
║                             ▐↓▌                        ║
║                                                        ║
║                             ▐↓▌                        ║
║                                                        ║
║                             ▐↓▌                        ║
║                                                        ║
║ Tinseth 0.0 IBU                 OK    ▄    Cancel  ▄   ║
║ at 1.050 (no OG in recipe)    ▀▀▀▀▀▀▀▀▀    ▀▀▀▀▀▀▀▀▀   ║
╚════════════════════════════════════════════════════════╝
)");
  TypeRow("1", "Cascade", "5.5", "60");
  // The second opinion follows the rows as they are typed.
  EXPECT_TRUE(OnScreen("Tinseth 19.0 IBU"));
  S().Press("Enter");
  EXPECT_FALSE(OnScreen("Hop IBU information"));
  // The same row gives 19.0 in the dialog and 25 in the field, because the two figures are worked
  // out differently.
  EXPECT_EQ(Ibu(), "25");
  EXPECT_TRUE(Window()->HopsChanged());
  // Nothing reaches the hop table before the entry is saved.
  EXPECT_EQ(LiveIds(store::kHopArea), (std::vector<int32_t>{0}));
  Save();
  // Hop records carry the identifier of their log entry, and 0 is the blank record every table
  // here holds. The second save must leave the list as it is, not add the row again.
  EXPECT_EQ(LiveIds(store::kHopArea), (std::vector<int32_t>{0, 1}));
  Save();
  EXPECT_EQ(LiveIds(store::kHopArea), (std::vector<int32_t>{0, 1}));
  ASSERT_TRUE(tables_->FindLog(1));
  // The field shows whole IBUs and the table keeps hundredths of them: 25 is stored as 0.25.
  EXPECT_DOUBLE_EQ(App().Tables().log.QTY_HOP_IBU, 0.25);

  // Reopened, the worksheet shows the row as stored.
  Command(CmdHopWorksheet);
  EXPECT_TRUE(OnScreen("Cascade"));
  EXPECT_EQ(Window()->Sheet().rows[0].Qty.Str(), "1.00");
  // A stored row comes back in its column's format: "1" as "1.00", and "5.5" padded on the left to
  // four characters.
  EXPECT_EQ(Window()->Sheet().rows[0].Aau.Str(), " 5.5");
  S().Press("Esc");
}

TEST_F(WorksheetTest, CancelDiscardsChangesAndLeavesTheField) {
  Start();
  AddRecipe(1, "Pale Ale", 5);
  // The entry is stored with 0.25, so the field shows 25 before the worksheet has run and any
  // effect of the cancelled row would be visible.
  AddLog(1, 1, "05/01/1992", "  /  /    ", 0, 0, 0.25);
  AddHop(1, "Cascade", 5.5, 1, 60);
  Command(recipes::CmdOpenLog);
  S().Press("Enter");
  Command(CmdHopWorksheet);
  S().Press({"Tab", "Tab", "Tab", "Tab"});  // the second row
  TypeRow("2", "Saaz", "3.0", "30");
  S().Press("Esc");
  EXPECT_EQ(Ibu(), "25");
  EXPECT_FALSE(Window()->HopsChanged());
  Command(CmdHopWorksheet);
  EXPECT_FALSE(OnScreen("Saaz"));
  EXPECT_TRUE(Window()->Sheet().rows[1].Qty.Empty());
  S().Press("Esc");
}

// After OK the rows live in the window, not yet in the hop table, so the second look must load
// them from there. Esc then drops what was typed since that opening, not the rows confirmed before
// it.
TEST_F(WorksheetTest, RowsConfirmedButNotSavedSurviveASecondLook) {
  Start();
  AddRecipe(1, "Pale Ale", 5);
  Command(kCmdRecipeLog, 1);
  Command(CmdHopWorksheet);
  TypeRow("1", "Cascade", "5.5", "60");
  S().Press("Enter");
  Command(CmdHopWorksheet);
  EXPECT_TRUE(OnScreen("Cascade"));
  S().Press("Esc");
  EXPECT_TRUE(Window()->HopsChanged());
  Save();
  EXPECT_EQ(LiveIds(store::kHopArea), (std::vector<int32_t>{0, 1}));
}

// The entry names recipe 9, which does not exist. The row then gives 25, the same as for a recipe
// of 5 gallons.
TEST_F(WorksheetTest, AllRowsEmptyGiveZeroAndAMissingRecipeFiveGallons) {
  Start();
  AddLog(1, 9, "05/01/1992");
  Command(recipes::CmdOpenLog);
  S().Press("Enter");
  Command(CmdHopWorksheet);
  S().Press("Enter");
  // A sum of zero is shown as an empty line rather than as "0".
  EXPECT_EQ(Ibu(), "");
  Command(CmdHopWorksheet);
  TypeRow("1", "Cascade", "5.5", "60");
  S().Press("Enter");
  EXPECT_EQ(Ibu(), "25");
}

TEST_F(WorksheetTest, ValuesTheFieldCannotShowAreExplainedNotCut) {
  Start();
  AddRecipe(1, "Empty Batch", 0);
  AddRecipe(2, "Pale Ale", 1);
  Command(kCmdRecipeLog, 1);
  Command(CmdHopWorksheet);
  TypeRow("1", "Cascade", "5.5", "60");
  S().Press("Enter");
  EXPECT_TRUE(Said("The recipe's batch size is 0.0 gallons: Hop IBUs cannot be worked out."));
  S().Press("Enter");
  EXPECT_EQ(Ibu(), "");
  // The figure is refused but the rows are kept, so the window still counts as changed.
  EXPECT_TRUE(Window()->HopsChanged());

  // Recipe 2 has no entries, so its window opens at once on top of the first, which still holds
  // unsaved rows.
  Command(kCmdRecipeLog, 2);
  Command(CmdHopWorksheet);
  TypeRow("9", "Cascade", "9.9", "60");
  S().Press("Enter");
  EXPECT_TRUE(Said("Hop IBUs above 999 do not fit the Hop IBUs field."));
  S().Press("Enter");
  EXPECT_EQ(Ibu(), "");
}

TEST_F(WorksheetTest, OkIsRefusedWhileARowDoesNotFitItsHopRecord) {
  Start();
  AddRecipe(1, "Pale Ale", 5);
  Command(kCmdRecipeLog, 1);
  Command(CmdHopWorksheet);
  TypeRow("1", "Cascade", "5.5", "60");
  // The first row is good, so the message has to name row 2. The limit of 9.99 is what the
  // quantity of a hop record can hold.
  TypeRow("12", "Saaz", "4.5", "5");
  S().Press("Enter");
  EXPECT_TRUE(Said("Qty (oz) 12 in row 2 is too large (at most 9.99)."));
  S().Press("Enter");
  EXPECT_TRUE(OnScreen("Hop IBU information"));
  // Refusing OK hands nothing to the window: the dialog stays open and the rows remain
  // unconfirmed.
  EXPECT_FALSE(Window()->HopsChanged());
  // The offending quantity has the focus: its text is replaced.
  S().Type("2");
  S().Press("Enter");
  EXPECT_FALSE(OnScreen("Hop IBU information"));
  Save();
  ASSERT_TRUE(tables_->FindLog(1));
  tools::HopSheet stored;
  tools::LoadHopRows(App().Tables(), 1, stored);
  EXPECT_EQ(stored.rows[1].Qty.Str(), "2.00");
  EXPECT_EQ(stored.rows[1].Name.Str(), "Saaz");
}

TEST_F(WorksheetTest, RightClickOnHopIbusOpensTheWorksheet) {
  Start();
  AddRecipe(1, "Pale Ale", 5);
  Command(kCmdRecipeLog, 1);
  // The Hop IBUs line: window cell (18, 6), the window at the desktop's corner.
  S().RightClick(20, 7);
  // The desktop begins one row down the screen, so window row 6 is screen row 7. Column 20 lies
  // two cells inside the line that starts at 18.
  EXPECT_TRUE(OnScreen("Hop IBU information"));
  S().Press("Esc");
}

}  // namespace
}  // namespace logbook::test
