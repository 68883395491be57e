/*
 * Drives the log entry window through its whole life: opening, typing, saving, closing and
 * deleting, with the refusals on the way. A test puts records straight into the tables, opens a
 * window by command, sends keys and then checks the screen, the fields and the stored record. The
 * recipe command opens a new entry at once or offers a pick list when the recipe has entries; Open
 * Log lists the stored entries. Message boxes are modal, so each needs its Enter before the next
 * key. The table's record buffer is shared, so FindLog has to come before a stored value is read.
 */
#include "log/log_entry_window.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "log/log_list.h"
#include "log_test_app.h"
#include "support/screen_block.h"

namespace logbook::test {
namespace {

using recipes::CmdDelete;
using recipes::CmdSave;

// The first save appends a record and gives the window its identifier; the second must find that
// record again and replace it.
TEST_F(LogScriptTest, NewEntryOfARecipeStartsEmptyIsAppendedThenReplaced) {
  Start();
  AddRecipe(1, "Pale Ale");
  Command(kCmdRecipeLog, 1);
  // No entries yet: the window opens at once, without the pick list.
  ASSERT_NE(Window(), nullptr);
  test_support::ExpectScreen(S(), 0, 1, R"(
╔═[■]═════════════════════════ Pale Ale, new brew ═══════════════════════1═[↕]═╗
║                                                                              ║
║    Recipe Name: Pale Ale                                                     ║
║                                                                              ║
║    Date Started                           Starting Gravity                   ║
║    Date Bottled                          Finishing Gravity                   ║
║        Hop IBUs                                                              ║
║                                                                              ║
║    Log Notes                                                                 ║
║                                                                           ▲  ║
║                                                                           ■  ║
║                                                                           ▒  ║
║                                                                           ▒  ║
║                                                                           ▒  ║
║                                                                           ▒  ║
║                                                                           ▒  ║
║                                                                           ▒  ║
║                                                                           ▒  ║
║                                                                           ▒  ║
║                                                                           ▒  ║
║                                                                           ▼  ║
║   ◄■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►   ║
╚═════════════════════════════════════════════════════════════════════════════─┘
)");
  LogFields empty{};
  LogFields shown = Window()->ReadFields();
  // Comparing bytes is stricter than comparing text: each field must be all zeros, so even an
  // empty date template in a date field would fail.
  EXPECT_EQ(std::memcmp(&shown, &empty, sizeof empty), 0);
  EXPECT_TRUE(Window()->Notes()->Text().empty());

  // Digits are enough, as the date line puts in the separators itself.
  S().Type("05011992");
  Command(CmdSave);
  EXPECT_TRUE(OnScreen("Log Entry has been saved"));
  S().Press("Enter");
  // The window holds 0 until its entry is stored, then the identifier the table gave it.
  EXPECT_EQ(Window()->LogId(), 1);
  // Saved, the brew is named by its day.
  EXPECT_EQ(Window()->Title(), "Pale Ale, 05/01/1992");
  EXPECT_EQ(LiveIds(store::kLogArea), (std::vector<int32_t>{0, 1}));
  ASSERT_TRUE(tables_->FindLog(1));
  EXPECT_EQ(App().Tables().log.ID_RCP, 1);
  EXPECT_EQ(App().Tables().log.DTE_ST, "05/01/1992");
  // 0 in TXT_LOG means the entry has no notes, so empty notes take no memo block.
  EXPECT_EQ(App().Tables().log.TXT_LOG, 0);

  S().Press("Tab");
  S().Type("1.048");
  Command(CmdSave);
  S().Press("Enter");
  // Had the second save appended, an identifier 2 would stand here.
  EXPECT_EQ(LiveIds(store::kLogArea), (std::vector<int32_t>{0, 1}));
  ASSERT_TRUE(tables_->FindLog(1));
  EXPECT_DOUBLE_EQ(App().Tables().log.ST_GRAV, 1.048);
}

TEST_F(LogScriptTest, StoredValuesLoadAsTheFieldsShowThem) {
  Start();
  AddRecipe(1, "Pale Ale");
  AddLog(1, 1, "05/01/1992", "05/15/1992", 1.048, 1.012, 0.25);
  Command(recipes::CmdOpenLog);
  EXPECT_TRUE(OnScreen("Log Selection"));
  // Open Log's list has no line for a new entry, so Enter alone takes the first stored one.
  S().Press("Enter");
  ASSERT_NE(Window(), nullptr);
  LogFields f = Window()->ReadFields();
  EXPECT_EQ(f.DateStarted.Str(), "05/01/1992");
  EXPECT_EQ(f.StartGravity.Str(), "1.048");
  EXPECT_EQ(f.DateBottled.Str(), "05/15/1992");
  EXPECT_EQ(f.FinishGravity.Str(), "1.012");
  EXPECT_EQ(f.HopIbus.Str(), "25");  // whole IBUs; the table keeps 0.25
  EXPECT_EQ(Window()->RecipeId(), 1);
  // Nothing changed: closing asks nothing.
  Command(ui::CmdClose);
  // Loading must not count as a change, although the values were turned into text on the way in.
  EXPECT_TRUE(App().LogWindows().empty());
}

// An opened entry's date line showed its text unselected, so typing did
// nothing until Tab and back.
TEST_F(LogScriptTest, TypingOverAnOpenedEntrysFieldsReplacesTheirText) {
  Start();
  AddRecipe(1, "Pale Ale");
  AddLog(1, 1, "05/01/1992", "05/15/1992", 1.048, 1.012, 0.25, {"Clear and bright"});
  Command(recipes::CmdOpenLog);
  S().Press("Enter");
  ASSERT_NE(Window(), nullptr);
  // Each value differs from the stored one, so a line that ignored the typing, or added to its old
  // text, would show.
  TypeEntry("06011992", "1.050", "06151992", "1.010", "");
  LogFields f = Window()->ReadFields();
  EXPECT_EQ(f.DateStarted.Str(), "06/01/1992");
  EXPECT_EQ(f.StartGravity.Str(), "1.050");
  EXPECT_EQ(f.DateBottled.Str(), "06/15/1992");
  EXPECT_EQ(f.FinishGravity.Str(), "1.010");
}

// A log window narrower than its fields (Tile, or resized to 50 columns)
// drew "Date Started  04/04/2" and the gravities over its right frame, and
// wrapped the recipe's name out of sight.
TEST_F(LogScriptTest, ANarrowLogWindowKeepsItsFieldsAndNameInsideTheFrame) {
  Start();
  AddRecipe(1, "Belgian Tripel with Orange Peel and Coriander");
  AddLog(1, 1, "04/04/1992", "05/15/1992", 1.048, 1.012, 0.25, {"Clear and bright"});
  Command(recipes::CmdOpenLog);
  S().Press("Enter");
  // The window is resized by a direct call and not by input, so the screen has to be redrawn by
  // hand before it is compared.
  Window()->Locate({0, 0, 50, 23});
  S().Refresh();
  // At 50 columns the fields stand in one column and the name wraps onto a second line. In the
  // title the name is cut and the day is kept, since the day tells two brews of one recipe apart.
  test_support::ExpectScreen(S(), 0, 1, R"(
╔═[■]══ Belgian Tripel with Or, 04/04/1992 1═[↑]═╗
║ Recipe Name: Belgian Tripel with Orange Peel   ║
║ and Coriander                                  ║
║       Date Started  04/04/1992                 ║
║       Date Bottled  05/15/1992                 ║
║   Starting Gravity  1.048                      ║
║  Finishing Gravity  1.012                      ║
║           Hop IBUs  25                         ║
║    Log Notes                                   ║
║   Clear and bright                          ▲  ║
)");
  // Dragged by its corner as small as it goes.
  S().Drag({49, 23}, {5, 3});
  // The drag aims at column 5, but the window stops at its smallest size, 34 columns by 12 rows.
  // That still holds each field whole and one line of notes.
  test_support::ExpectScreen(S(), 0, 1, R"(
╔═[■]══ Belgia, 04/04/1992 1═[↑]═╗
║ Recipe Name: Belgian Tripel    ║
║ with Orange Peel and Coriander ║
║       Date Started  04/04/1992 ║
║       Date Bottled  05/15/1992 ║
║   Starting Gravity  1.048      ║
║  Finishing Gravity  1.012      ║
║           Hop IBUs  25         ║
║    Log Notes                   ║
║   Clear and bright          ▲  ║
║   ◄■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►   ║
╚═══════════════════════════════─┘
)");
  // Back at full width, the fields stand side by side again.
  Window()->Locate({0, 0, 80, 23});
  S().Refresh();
  // The comparison starts at screen row 3, the window's row 2, where the name is back on one line.
  test_support::ExpectScreen(S(), 0, 3, R"(
║    Recipe Name: Belgian Tripel with Orange Peel and Coriander                ║
║                                                                              ║
║    Date Started  04/04/1992               Starting Gravity  1.048            ║
)");
}

TEST_F(LogScriptTest, MissingGravitiesLoadAsZeroAndUnknownRecipeShows) {
  Start();
  AddLog(1, 7, "05/01/1992");
  Command(recipes::CmdOpenLog);
  S().Press("Enter");
  ASSERT_NE(Window(), nullptr);
  EXPECT_TRUE(OnScreen("Recipe Name: Unknown"));
  LogFields f = Window()->ReadFields();
  // A stored gravity of 0 is shown as a number, while a hop figure of 0 leaves its line empty.
  EXPECT_EQ(f.StartGravity.Str(), "0.000");
  EXPECT_EQ(f.HopIbus.Str(), "");  // no figure rather than 0
}

// Loading added a line end after the last line, so every save of a reopened
// entry grew its notes by an empty line.
TEST_F(LogScriptTest, NotesComeBackExactlyAsSavedAtEverySave) {
  Start();
  AddRecipe(1, "Pale Ale");
  AddRecipe(2, "Cider");
  // One text ends with a line end and the other does not. Both must come back as they were, so the
  // loader may neither add a line end nor strip one.
  const std::pair<int32_t, std::string> cases[] = {{1, ""}, {2, "\r"}};
  for (const auto& [recipe, ending] : cases) {
    Command(kCmdRecipeLog, recipe);
    // Five Tabs lead from Date Started over Starting Gravity, Date Bottled, Finishing Gravity and
    // Hop IBUs to the notes.
    S().Press({"Tab", "Tab", "Tab", "Tab", "Tab"});
    ASSERT_TRUE(Window()->Notes()->GetState(ui::kSfFocused));
    // The byte above 127 checks that such characters survive the memo file. The escape ends at 8D
    // because "t" is no hexadecimal digit.
    const std::string text = "Fermenting well\rSp\x8Dtzen" + ending;
    Window()->Notes()->InsertText(text, false);
    // Several rounds are needed because the growth came with each save of a reopened entry.
    // Marking the notes as modified makes the next round write them again instead of keeping their
    // block.
    for (int round = 0; round < 3; ++round) {
      Command(CmdSave);
      S().Press("Enter");
      Command(ui::CmdClose);
      ASSERT_TRUE(App().LogWindows().empty());
      Command(kCmdRecipeLog, recipe);
      S().Press({"Down", "Enter"});
      ASSERT_NE(Window(), nullptr);
      EXPECT_EQ(Window()->Notes()->Text(), text) << recipe << " " << round;
      // Saved again as it stands.
      Window()->Notes()->SetModified(true);
    }
    // The last round left the notes marked as modified. Clearing the mark lets the window close
    // without a question.
    Window()->Notes()->SetModified(false);
    Command(ui::CmdClose);
  }
}

// Tab leaves the notes as it leaves every other field of the window, and a
// stray Enter in them is taken back with Ctrl+Z.
TEST_F(LogScriptTest, TabLeavesTheNotesAndCtrlZTakesBackAStrayEnter) {
  Start();
  AddRecipe(1, "Pale Ale");
  Command(kCmdRecipeLog, 1);
  S().Press({"Tab", "Tab", "Tab", "Tab", "Tab"});
  MemoEditorView* notes = Window()->Notes();
  ASSERT_TRUE(notes->GetState(ui::kSfFocused));
  S().Type("Dry hopped");
  S().Press("Tab");
  EXPECT_FALSE(notes->GetState(ui::kSfFocused));
  EXPECT_EQ(notes->Text(), "Dry hopped");
  S().Press("Shift+Tab");
  ASSERT_TRUE(notes->GetState(ui::kSfFocused));
  S().Press("Shift+Tab");
  EXPECT_TRUE(Window()->IbuLine()->GetState(ui::kSfFocused));
  EXPECT_EQ(notes->Text(), "Dry hopped");

  // The cursor is still at the end of the ten characters, so three steps left put it after "Dry
  // hop".
  S().Press({"Tab", "Left", "Left", "Left", "Enter"});
  // Enter puts in a carriage return and a line feed, while text loaded from the memo has a
  // carriage return alone between its lines.
  EXPECT_EQ(notes->Text(), "Dry hop\r\nped");
  S().Press("Ctrl+Z");
  EXPECT_EQ(notes->Text(), "Dry hopped");
  notes->SetModified(false);
}

// Notes that were not touched are not written again: the record keeps pointing to the block it
// had, even when another field is saved.
TEST_F(LogScriptTest, UnmodifiedNotesKeepTheirMemoBlock) {
  Start();
  AddRecipe(1, "Pale Ale");
  AddLog(1, 1, "05/01/1992", "  /  /    ", 0, 0, 0, {"one", "two"});
  ASSERT_TRUE(tables_->FindLog(1));
  // The number is copied before the window opens, because the record buffer is filled anew by
  // later searches.
  int32_t block = App().Tables().log.TXT_LOG;
  Command(recipes::CmdOpenLog);
  S().Press("Enter");
  EXPECT_EQ(Window()->Notes()->Text(), "one\rtwo");
  S().Press("Tab");
  // Changing a gravity makes this a real save of the record while the notes stay unmodified.
  S().Type("1.050");
  Command(CmdSave);
  S().Press("Enter");
  ASSERT_TRUE(tables_->FindLog(1));
  EXPECT_EQ(App().Tables().log.TXT_LOG, block);
}

// Goes through the three answers: Cancel keeps the window and its text, No closes and drops the
// text, Yes stores it and then closes.
TEST_F(LogScriptTest, ChangedNotesAskBeforeClosingAndNoWritesNothing) {
  Start();
  AddRecipe(1, "Pale Ale");
  AddLog(1, 1, "05/01/1992");
  Command(recipes::CmdOpenLog);
  S().Press("Enter");
  S().Press({"Tab", "Tab", "Tab", "Tab", "Tab"});
  S().Type("Dry hopped");
  Command(ui::CmdClose);
  EXPECT_TRUE(OnScreen("Save Log Entry?"));
  S().Press("Esc");  // Cancel keeps the window
  ASSERT_EQ(App().LogWindows().size(), 1u);
  Command(ui::CmdClose);
  S().Press("n");
  EXPECT_TRUE(App().LogWindows().empty());
  // The table is read directly here, as the window that held the text is gone.
  EXPECT_TRUE(Notes(1).empty());

  // Yes saves before closing.
  Command(recipes::CmdOpenLog);
  S().Press("Enter");
  S().Press({"Tab", "Tab", "Tab", "Tab", "Tab"});
  S().Type("Dry hopped");
  Command(ui::CmdClose);
  S().Press("y");
  // Saving from the question shows the same message as the Save command, and the window closes
  // once it is dismissed.
  S().Press("Enter");
  EXPECT_TRUE(App().LogWindows().empty());
  EXPECT_EQ(Notes(1), (std::vector<std::string>{"Dry hopped"}));
}

TEST_F(LogScriptTest, DeleteRemovesHopRecordsAndListLineAndClosesTheWindow) {
  Start();
  AddRecipe(1, "Pale Ale");
  AddLog(1, 1, "05/01/1992");
  AddLog(2, 1, "06/01/1992");
  AddHop(1, "Cascade", 5.5, 1, 60);
  AddHop(1, "Hallertau", 4.0, 0.5, 15);
  AddHop(2, "Saaz", 3.0, 1, 30);
  Command(recipes::CmdOpenLog);
  // The list runs from the newest day to the oldest, so entry 2 stands first and Down moves to
  // entry 1.
  S().Press({"Down", "Enter"});  // the older entry, 1
  ASSERT_EQ(Window()->LogId(), 1);
  S().Press("Tab");
  S().Type("1.040");  // a change that must not be written back
  Command(CmdDelete);
  EXPECT_TRUE(Said("Log entry to be deleted.  Proceed with deletion?"));
  S().Press("y");
  // The changed gravity would normally raise this question. After a deletion it must not, since a
  // Yes would store the entry again.
  EXPECT_FALSE(OnScreen("Save Log Entry?"));
  EXPECT_TRUE(App().LogWindows().empty());
  EXPECT_EQ(LiveIds(store::kLogArea), (std::vector<int32_t>{0, 2}));
  // Both hop records of entry 1 go with it, and the one of entry 2 stays.
  EXPECT_EQ(LiveIds(store::kHopArea), (std::vector<int32_t>{0, 2}));
  // The next Open Log lists the other entry alone.
  Command(recipes::CmdOpenLog);
  EXPECT_TRUE(OnScreen("06/01/1992  Pale Ale"));
  EXPECT_FALSE(OnScreen("05/01/1992  Pale Ale"));
  S().Press("Enter");
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->LogId(), 2);
}

// The Delete command closes the window whichever way it is answered; the answer decides about the
// record alone.
TEST_F(LogScriptTest, AnsweringNoToDeletionStillClosesTheWindow) {
  Start();
  AddRecipe(1, "Pale Ale");
  AddLog(1, 1, "05/01/1992");
  Command(recipes::CmdOpenLog);
  S().Press("Enter");
  Command(CmdDelete);
  S().Press("n");
  EXPECT_TRUE(App().LogWindows().empty());
  EXPECT_EQ(LiveIds(store::kLogArea), (std::vector<int32_t>{0, 1}));

  // A new entry never saved: no question, the window just closes.
  Command(kCmdRecipeLog, 1);
  S().Press("Enter");  // --- New Entry ---
  // With identifier 0 there is no record to delete, which is why no question follows.
  ASSERT_EQ(Window()->LogId(), 0);
  Command(CmdDelete);
  EXPECT_FALSE(OnScreen("Proceed with deletion"));
  EXPECT_TRUE(App().LogWindows().empty());
}

// Two windows on one entry: one save undid the other, and a deletion in one
// left the other to store the entry again.
TEST_F(LogScriptTest, OpeningAnEntryAgainBringsItsWindowToTheFront) {
  Start();
  AddRecipe(1, "Pale Ale");
  AddLog(1, 1, "05/01/1992");
  AddLog(2, 1, "06/01/1992");
  Command(recipes::CmdOpenLog);
  S().Press({"Down", "Enter"});
  // The pointer is kept to show later that the very same window comes forward, not a second one on
  // the same entry.
  LogEntryWindow* first = Window();
  ASSERT_NE(first, nullptr);
  const int32_t firstId = first->LogId();
  Command(kCmdRecipeLog, 1);
  S().Press("Enter");  // --- New Entry ---
  // The new entry's window now lies on top, so the first has to be brought back from behind it.
  ASSERT_EQ(App().LogWindows().size(), 2u);
  Command(recipes::CmdOpenLog);
  S().Press({"Down", "Enter"});
  // Still two windows: choosing entry 1 again opened none.
  EXPECT_EQ(App().LogWindows().size(), 2u);
  EXPECT_EQ(App().GetDesktop()->Current(), first);
  EXPECT_EQ(first->LogId(), firstId);
}

TEST_F(LogScriptTest, AnEntryDeletedMeanwhileIsSavedAnewNeverOverAnotherRecord) {
  Start();
  AddRecipe(1, "Pale Ale");
  AddLog(1, 1, "05/01/1992");
  AddLog(2, 1, "06/01/1992", "  /  /    ", 1.060);
  Command(recipes::CmdOpenLog);
  S().Press({"Down", "Enter"});
  ASSERT_EQ(Window()->LogId(), 1);
  // Gone from the table behind the window's back.
  ASSERT_TRUE(tables_->FindLog(1));
  // DeleteRec works on the current record, so the search for entry 1 has to come right before it.
  ASSERT_EQ(engine_->DeleteRec(), 0);
  // Leaves the table standing on entry 2. A save that wrote to the current record without
  // searching for its own would overwrite that entry.
  ASSERT_TRUE(tables_->FindLog(2));
  S().Press("Tab");
  S().Type("1.044");
  Command(CmdSave);
  EXPECT_TRUE(Said("This log entry was deleted meanwhile; it is saved as a new entry."));
  // Two boxes follow each other, first the notice about the deletion and then the one about the
  // save.
  S().Press("Enter");
  S().Press("Enter");
  // The new identifier is one above the highest in use: 2 is stored, so the entry becomes 3, and
  // the freed 1 is not handed out again.
  EXPECT_EQ(LiveIds(store::kLogArea), (std::vector<int32_t>{0, 2, 3}));
  ASSERT_TRUE(tables_->FindLog(2));
  // Entry 2 keeps its 1.060, which shows that the save did not land on it.
  EXPECT_DOUBLE_EQ(App().Tables().log.ST_GRAV, 1.060);
  ASSERT_TRUE(tables_->FindLog(3));
  EXPECT_DOUBLE_EQ(App().Tables().log.ST_GRAV, 1.044);
  // The window takes over the new identifier, so a further save would go to record 3.
  EXPECT_EQ(Window()->LogId(), 3);
}

// Deleting the recipe left its log windows showing its name, and their
// saves went without a word to an entry the log then listed nameless.
TEST_F(LogScriptTest, AWindowOfADeletedRecipesEntrySaysSoAndStillSavesIt) {
  Start();
  AddRecipe(1, "Pale Ale");
  AddRecipe(2, "Mild");
  AddLog(1, 1, "05/01/1992");
  AddLog(2, 2, "06/01/1992");
  Command(kCmdRecipeLog, 1);
  S().Press({"Down", "Enter"});
  Command(kCmdRecipeLog, 2);
  S().Press({"Down", "Enter"});
  ASSERT_EQ(App().LogWindows().size(), 2u);
  // Tells the test program which recipe the delete command that follows is to take.
  App().recipeToDelete = "Pale Ale";
  Command(kCmdDeleteRecipe);
  S().Press("Enter");  // Yes
  ASSERT_EQ(App().LogWindows().size(), 2u);
  // The window is picked by its entry, so the test does not depend on the order of the list.
  LogEntryWindow* ale = App().LogWindows().front()->LogId() == 1 ? App().LogWindows().front()
                                                                 : App().LogWindows().back();
  // The other recipe's window was opened last and covers this one, so it must come to the front
  // before its text can be read off the screen.
  ale->Select();
  S().Refresh();
  EXPECT_TRUE(OnScreen("Recipe Name: Pale Ale (deleted)")) << S().Screen();
  EXPECT_FALSE(OnScreen("Recipe Name: Mild (deleted)"));
  S().Press("Tab");
  S().Type("1.044");
  Command(CmdSave);
  EXPECT_TRUE(Said("Its recipe Pale Ale is deleted"));
  S().Press("Enter");
  ASSERT_TRUE(tables_->FindLog(1));
  // The entry keeps the number of its recipe although that recipe is gone.
  EXPECT_EQ(App().Tables().log.ID_RCP, 1);
  EXPECT_DOUBLE_EQ(App().Tables().log.ST_GRAV, 1.044);
  // The save replaced entry 1; it was not treated as an entry that had vanished.
  EXPECT_EQ(LiveIds(store::kLogArea), (std::vector<int32_t>{0, 1, 2}));
}

// With log entry 99999 stored, a new entry failed on its index key after
// its notes were written into a memo block no record points to.
TEST_F(LogScriptTest, ALogOutOfEntryIdentifiersSaysSoAndWritesNothing) {
  Start();
  AddRecipe(1, "Pale Ale");
  // Storing 99998 leaves one identifier free, so the next entry takes the last and the one after
  // finds none.
  AddLog(99998, 1, "05/01/1992");
  Command(kCmdRecipeLog, 1);
  S().Press("Enter");  // --- New Entry ---
  TypeEntry("05021992", "", "", "", "the last one");
  Command(CmdSave);
  ASSERT_TRUE(Said("Log Entry has been saved"));
  S().Press("Enter");
  EXPECT_EQ(Window()->LogId(), 99999);
  EXPECT_EQ(Notes(99999), (std::vector<std::string>{"the last one"}));

  // Reads a whole file in binary mode, so that two states of it can be compared byte for byte.
  const auto bytes = [this](const char* name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  // Both files are read after the last good save and before the refused one, so any difference
  // later comes from the refusal.
  const std::string memo = bytes("ZYMOLOG.DBT");
  const std::string table = bytes("ZYMOLOG.DBF");
  Command(kCmdRecipeLog, 1);
  S().Press("Enter");  // --- New Entry ---
  TypeEntry("05031992", "", "", "", "one too many");
  Command(CmdSave);
  EXPECT_TRUE(
      Said("The book has used every log entry identifier (99999). Export and import "
           "into a new book to go on."));
  S().Press("Enter");
  // The refused entry stays open as a new and changed one, so what was typed is not lost.
  EXPECT_EQ(Window()->LogId(), 0);
  EXPECT_TRUE(Window()->Changed());
  EXPECT_EQ(fatal_, 0);
  // The memo file is checked as well as the table, because notes are written before the record
  // that points to them. EXPECT_TRUE keeps the binary contents out of a failure message.
  EXPECT_TRUE(bytes("ZYMOLOG.DBT") == memo);
  EXPECT_TRUE(bytes("ZYMOLOG.DBF") == table);
}

TEST_F(LogScriptTest, NumbersTheTableCannotHoldAreRefusedNotStored) {
  Start();
  AddRecipe(1, "Pale Ale");
  Command(kCmdRecipeLog, 1);
  // Three Tabs lead from Date Started to Finishing Gravity.
  S().Press({"Tab", "Tab", "Tab"});
  S().Type("1050");  // the finishing gravity without its point
  S().Press("Tab");
  S().Type("35");  // whole IBUs, as a published recipe gives them
  Command(CmdSave);
  EXPECT_TRUE(
      Said("Finishing Gravity 1050 is too large: type it with the decimal mark, as 1.050."));
  S().Press("Enter");
  // The hop figure of 35 is a good value, yet one bad field stops the whole entry: the blank
  // record is still the only one.
  EXPECT_EQ(LiveIds(store::kLogArea), (std::vector<int32_t>{0}));
  // Closing and answering Yes keeps the window open, as nothing was saved;
  // the line at fault has the focus.
  Command(ui::CmdClose);
  // Yes tries the same save, which is refused for the same reason. The Enter then dismisses that
  // message, not a message of success.
  S().Press("y");
  S().Press("Enter");
  ASSERT_EQ(App().LogWindows().size(), 1u);
  // Four Backspaces from the end remove the "1050", which works only if the refusal put the focus
  // on this line.
  S().Press({"End", "Backspace", "Backspace", "Backspace", "Backspace"});
  S().Type("1.012");
  Command(CmdSave);
  S().Press("Enter");
  ASSERT_TRUE(tables_->FindLog(1));
  EXPECT_DOUBLE_EQ(App().Tables().log.END_GRAV, 1.012);
  EXPECT_DOUBLE_EQ(App().Tables().log.QTY_HOP_IBU, 0.35);  // hundredths, as ever
}

TEST_F(LogScriptTest, NotesTooLongForTheMemoFileAreRefusedNotFatal) {
  Start();
  AddRecipe(1, "Pale Ale");
  Command(kCmdRecipeLog, 1);
  S().Press({"Tab", "Tab", "Tab", "Tab", "Tab"});
  std::string lines;
  for (int i = 0; i < 1023; ++i) lines += "\r";
  // 1023 line ends make 1024 lines, because the empty line after the last one counts too.
  Window()->Notes()->InsertText(lines, false);  // 1024 lines
  Command(CmdSave);
  EXPECT_TRUE(Said("Log Notes of 1024 lines cannot be stored (at most 1023)."));
  S().Press("Enter");
  EXPECT_EQ(LiveIds(store::kLogArea), (std::vector<int32_t>{0}));
  // The cursor stands after the inserted text, so one Backspace joins the last two lines and
  // brings the notes to the 1023 that fit.
  S().Press("Backspace");
  Command(CmdSave);
  S().Press("Enter");
  EXPECT_EQ(Notes(1).size(), 1023u);
  // The limit is checked before the memo file is touched, so no fatal error is raised on the way.
  EXPECT_EQ(fatal_, 0);
}

// A notes line longer than a memo line is stored in pieces and opens whole;
// only the stored lines it takes count against the memo's limit.
TEST_F(LogScriptTest, ALongNotesLineIsSavedAndOpensWhole) {
  Start();
  AddRecipe(1, "Pale Ale");
  Command(kCmdRecipeLog, 1);
  S().Press({"Tab", "Tab", "Tab", "Tab", "Tab"});
  std::string paragraph;
  // 12 characters taken 30 times make 360. The text ends in a blank, which must survive as well.
  for (int i = 0; i < 30; ++i) paragraph += "Dry hopped. ";  // 360 characters
  Window()->Notes()->InsertText("Short\r" + paragraph, false);
  Command(CmdSave);
  EXPECT_TRUE(Said("Log Entry has been saved"));
  S().Press("Enter");
  // The stored pieces are put together again on reading, so two lines come back, not one for each
  // piece.
  EXPECT_EQ(Notes(1), (std::vector<std::string>{"Short", paragraph}));
  Command(ui::CmdClose);
  Command(recipes::CmdOpenLog);
  S().Press("Enter");
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->Notes()->Text(), "Short\r" + paragraph);
}

// A day of the calendar in a year a brewer hardly means; a day no calendar
// has is refused on save (log_entry_checks_test.cpp).
TEST_F(LogScriptTest, WarnedDatesNeverStopASave) {
  Start();
  AddRecipe(1, "Pale Ale");
  Command(kCmdRecipeLog, 1);
  S().Type("02281850");
  // The box is up as soon as the last digit of the year is typed, without leaving the line.
  EXPECT_TRUE(Said("WARNING: Date entry invalid or out of range(02/28/1850)."));
  S().Press("Enter");
  Command(CmdSave);
  EXPECT_TRUE(Said("Log Entry has been saved"));
  S().Press("Enter");
  ASSERT_TRUE(tables_->FindLog(1));
  EXPECT_EQ(App().Tables().log.DTE_ST, "02/28/1850");
  // A date left empty is stored as its template of blanks and separators.
  EXPECT_EQ(App().Tables().log.DTE_END, "  /  /    ");
}

// A part date looked complete ("12/31/92") and was stored as no date.
TEST_F(LogScriptTest, APartDateIsRefusedWithTheFocusOnIt) {
  // In each case the recipe number is also the number of records expected while its save is
  // refused: the blank one alone for recipe 1, and one more entry for recipe 2.
  struct Case {
    int32_t recipe;
    int tabs;  // from Date Started
    const char* typed;
    const char* said;
  } cases[] = {
      {1, 0, "123192", "Date Started 12/31/92 is not a whole date"},
      {2, 2, "0515", "Date Bottled 05/15/ is not a whole date"},
  };
  Start();
  AddRecipe(1, "Pale Ale");
  AddRecipe(2, "Mild");
  for (const Case& c : cases) {
    Command(kCmdRecipeLog, c.recipe);
    for (int i = 0; i < c.tabs; ++i) S().Press("Tab");
    S().Type(c.typed);
    // Moving off the line first means that the focus found on it later was put there by the
    // refused save.
    S().Press({"Home", "Tab"});  // away from the line, which must come back
    Command(CmdSave);
    EXPECT_TRUE(
        Said(std::string(c.said) + ": type all 10 characters, as 05/10/1992, or leave it empty."))
        << c.typed;
    S().Press("Enter");
    // Nothing stored: only the entries of the cases before.
    EXPECT_EQ(LiveIds(store::kLogArea).size(), static_cast<size_t>(c.recipe)) << c.typed;
    // The focus is on the date at fault: typing goes on there.
    S().Press("End");
    S().Type(c.tabs == 0 ? "" : "1992");
    // "12/31/92" has a two-digit year to take off before the whole one goes in. "05/15/" stops
    // before the year, so 1992 was simply added to it.
    if (c.tabs == 0) {
      S().Press({"Backspace", "Backspace"});
      S().Type("1992");
    }
    Command(CmdSave);
    EXPECT_TRUE(Said("Log Entry has been saved")) << c.typed;
    S().Press("Enter");
    // The entry was just saved, so the window closes without a question and the next case starts
    // without it.
    Command(ui::CmdClose);
  }
  ASSERT_TRUE(tables_->FindLog(1));
  EXPECT_EQ(App().Tables().log.DTE_ST, "12/31/1992");
  ASSERT_TRUE(tables_->FindLog(2));
  EXPECT_EQ(App().Tables().log.DTE_END, "05/15/1992");
}

TEST_F(LogScriptTest, PlusAndMinusStepTheDateFields) {
  Start();
  AddRecipe(1, "Pale Ale");
  Command(kCmdRecipeLog, 1);
  // The test program's today is 10 May 1992, so the result does not depend on the day the test
  // runs.
  S().Type("+");  // empty: today
  EXPECT_EQ(Window()->ReadFields().DateStarted.Str(), "05/10/1992");
  // Each plus is one day: from 10 May, two of them give 12 May.
  S().Type("++");
  EXPECT_EQ(Window()->ReadFields().DateStarted.Str(), "05/12/1992");
  S().Press({"Tab", "Tab"});
  S().Type("03011992");
  // One day back from 1 March crosses the month's end, and 1992 is a leap year, so the result is
  // 29 February.
  S().Type("-");
  EXPECT_EQ(Window()->ReadFields().DateBottled.Str(), "02/29/1992");
}

// Commands are switched as log windows come and go: the worksheets and Save need one, while Pack
// is held back as long as one is open.
TEST_F(LogScriptTest, WorksheetCommandsFollowTheSelectedLogWindow) {
  Start();
  AddRecipe(1, "Pale Ale");
  EXPECT_FALSE(App().CommandEnabled(recipes::CmdHopWorksheet));
  Command(kCmdRecipeLog, 1);
  EXPECT_TRUE(App().CommandEnabled(recipes::CmdHopWorksheet));
  EXPECT_TRUE(App().CommandEnabled(recipes::CmdBeerLabels));
  EXPECT_FALSE(App().CommandEnabled(recipes::CmdPack));
  EXPECT_FALSE(App().CommandEnabled(ui::CmdSaveToFile));
  EXPECT_TRUE(App().CommandEnabled(CmdSave));
  EXPECT_EQ(Window()->Number(), 1);
  EXPECT_EQ(Window()->helpCtx, kLogWindowHelpContext);
  Command(ui::CmdClose);
  EXPECT_FALSE(App().CommandEnabled(recipes::CmdHopWorksheet));
  EXPECT_TRUE(App().CommandEnabled(recipes::CmdPack));
  EXPECT_FALSE(App().CommandEnabled(CmdSave));
  // Closing must also take the window off the book's count, or the book would go on treating it as
  // open.
  EXPECT_EQ(App().Book().OpenWindowCount(), 0);
}

TEST_F(LogScriptTest, ShellOpenLogWithOnlyTheBlankRecordDoesNothing) {
  Start();
  // The whole screen is kept for comparison, so a pick list, a message or a window would each show
  // as a difference.
  std::string before = S().Screen();
  Command(recipes::CmdOpenLog);
  EXPECT_EQ(S().Screen(), before);
  EXPECT_TRUE(App().LogWindows().empty());
}

TEST_F(LogScriptTest, SavedEntryOpensAfterARestartAsSaved) {
  Start();
  AddRecipe(1, "Pale Ale");
  Command(kCmdRecipeLog, 1);
  TypeEntry("05011992", "1.048", "05151992", "1.012", "Bottled 48");
  Command(CmdSave);
  S().Press("Enter");
  // After the restart the values can come from the files alone, since the window that held them is
  // gone.
  Restart();
  Command(recipes::CmdOpenLog);
  EXPECT_TRUE(OnScreen("05/01/1992  Pale Ale"));
  S().Press("Enter");
  ASSERT_NE(Window(), nullptr);
  LogFields f = Window()->ReadFields();
  EXPECT_EQ(f.DateStarted.Str(), "05/01/1992");
  EXPECT_EQ(f.StartGravity.Str(), "1.048");
  EXPECT_EQ(f.DateBottled.Str(), "05/15/1992");
  EXPECT_EQ(f.FinishGravity.Str(), "1.012");
  // The notes are checked along with the fields because they are stored in a file of their own,
  // reached through the record.
  EXPECT_EQ(Window()->Notes()->Text(), "Bottled 48");
}

}  // namespace
}  // namespace logbook::test
