#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app_fixture.h"
#include "recipes/commands.h"
#include "shell/message_window.h"
#include "ui/core/menu.h"

namespace shell::test {
namespace {

using test_support::ReadFile;

// The menu bar is already drawn behind the about box. The status line, row 24 of rows 0 to 24, is
// checked once the box is closed.
TEST_F(AppTest, AboutBoxComesFirstThenTheDesktop) {
  Start();
  EXPECT_NE(S().Screen().find("ZYMO 1.1"), std::string::npos);
  EXPECT_NE(S().Screen().find("A Brewer's cookbook and log program"), std::string::npos);
  EXPECT_EQ(S().Row(0).rfind("  File  Edit  Search  Options  Tools  Windows", 0), 0u);
  S().Press("Enter");
  EXPECT_EQ(S().Screen().find("ZYMO 1.1"), std::string::npos);
  EXPECT_EQ(
      S().Row(24).rfind(" F1 Help  F2 Save  F3 Open  Alt-F3 Close  F5 Zoom  F6 Next  F10 Menu", 0),
      0u);
  EXPECT_EQ(fatal_, 0);
}

// Nothing was typed into a history list, so the file written at exit exists but is empty.
TEST_F(AppTest, FirstStartCreatesTheDataFilesAndExitWritesTheHistory) {
  StartPastAbout();
  EXPECT_TRUE(fs::exists(dir_ / "ZYMORCP.DBF"));
  EXPECT_TRUE(fs::exists(dir_ / "HOPLID.IND"));
  Quit();
  EXPECT_TRUE(fs::exists(dir_ / "ZYMOHST.DAT"));
  EXPECT_EQ(ReadFile(dir_ / "ZYMOHST.DAT"), "");
}

// The Q line belongs to no list and is dropped on loading. Entry 0 is the newest, here the last C
// line read. Saving groups the lines by list, so Stout moves ahead of Extract.
TEST_F(AppTest, HistoryFileSurvivesARun) {
  std::ofstream(dir_ / "ZYMOHST.DAT", std::ios::binary)
      << "CAle\r\nQjunk\r\nMExtract\r\nCStout\r\n";
  StartPastAbout();
  EXPECT_EQ(App().History().Entry(1, 0), "Stout");
  Quit();
  EXPECT_EQ(ReadFile(dir_ / "ZYMOHST.DAT"), "CAle\r\nCStout\r\nMExtract\r\n");
}

TEST_F(AppTest, WindowCommandsAreDimmedWithNoWindowOpen) {
  StartPastAbout();
  for (ui::Command c :
       {recipes::CmdSave, recipes::CmdPrint, ui::CmdCut, ui::CmdCopy, ui::CmdPaste, ui::CmdUndo,
        ui::CmdClear, ui::CmdFind, ui::CmdReplace, ui::CmdSearchAgain, ui::CmdSaveToFile,
        recipes::CmdTile, recipes::CmdCascade, recipes::CmdHopWorksheet, recipes::CmdBeerLabels})
    EXPECT_FALSE(App().CommandEnabled(c)) << c;
  EXPECT_TRUE(App().CommandEnabled(recipes::CmdPack));
  EXPECT_TRUE(App().CommandEnabled(recipes::CmdNewRecipe));
  // In the open File menu, Save is drawn dimmed and Get Recipe is not.
  S().Press("Alt+F");
  // -1 means not found. The checks for more than 0 also rule out row 0, which is the menu bar.
  int saveRow = -1, getRow = -1;
  for (int y = 0; y < 25; ++y) {
    if (S().Row(y).find("Save...") != std::string::npos) saveRow = y;
    if (S().Row(y).find("Get Recipe...") != std::string::npos) getRow = y;
  }
  ASSERT_GT(saveRow, 0);
  ASSERT_GT(getRow, 0);
  EXPECT_NE(S().Attr(4, saveRow), S().Attr(4, getRow + 1));
  // F2 with the menu closed does nothing.
  S().Press("Esc");
  // Comparing the whole screen catches a window, a message or a redraw in another state, wherever
  // it might appear.
  std::string before = S().Screen();
  S().Press("F2");
  EXPECT_EQ(S().Screen(), before);
}

// The first F1 opens the topic of the highlighted menu item. The second is pressed with help
// already showing and must not stack another help window.
TEST_F(AppTest, HelpKeyOpensTheHighlightedItemsTopicOnce) {
  InstallHelpFile();
  StartPastAbout();
  S().Press("Alt+F");
  // Down to "Open Log...", the eighth item.
  for (int i = 0; i < 7; ++i) S().Press("Down");
  S().Press("F1");
  EXPECT_NE(S().Screen().find("Open Log (Alt+L)"), std::string::npos) << S().Screen();
  S().Press("F1");
  // Counts the help window titles on screen. Each search resumes one byte after the last hit, so a
  // title is counted once and the loop ends.
  int helpTitles = 0;
  std::string screen = S().Screen();
  for (size_t at = screen.find("\u2550 Help \u2550"); at != std::string::npos;
       at = screen.find("\u2550 Help \u2550", at + 1))
    ++helpTitles;
  EXPECT_EQ(helpTitles, 1);
}

// The help file is deliberately not installed here. F1 must then show a message that Enter closes,
// and the program goes on running.
TEST_F(AppTest, MissingHelpFileIsReported) {
  StartPastAbout();
  S().Press("F1");
  EXPECT_NE(S().Screen().find("Could not open help file."), std::string::npos);
  S().Press("Enter");
  EXPECT_EQ(S().Screen().find("Could not open help file."), std::string::npos);
}

TEST(MessageWindow, TwentyNineCharactersGiveAWindowOfThirtyOneByThreeCentred) {
  ui::Rect desktop{0, 0, 80, 23};
  ui::Rect r = MessageWindow::BoundsFor(desktop, 29);
  EXPECT_EQ(r.Width(), 31);
  EXPECT_EQ(r.Height(), 3);
  // In whole numbers (80 - 29) / 2 is 25, less 2 gives column 23. For the row, 23 / 2 is 11, less
  // 1 gives 10.
  EXPECT_EQ(r.a.x, (80 - 29) / 2 - 2);
  EXPECT_EQ(r.a.y, 23 / 2 - 1);
}

TEST_F(AppTest, CalculatorAndCalendarOpenFromTheToolsMenu) {
  StartPastAbout();
  // Alt+T is Get Template; Tools is two menus left of File.
  S().Press({"Alt+F", "Left", "Left", "c"});
  EXPECT_NE(S().Screen().find("Calculator"), std::string::npos);
  S().Type("7+5=");
  EXPECT_NE(S().Screen().find(" 12 "), std::string::npos);
  // Starting again from Alt+F gives a known place whatever window is in front. From File, Left
  // wraps round to Windows and then reaches Tools.
  S().Press({"Alt+F", "Left", "Left", "l"});
  EXPECT_NE(S().Screen().find("Calendar"), std::string::npos);
  // The month comes from the fixture's fixed date, not from the real clock, so the test gives the
  // same result on any day.
  EXPECT_NE(S().Screen().find("December  2026"), std::string::npos);
}

}  // namespace
}  // namespace shell::test

namespace shell::test {
namespace {

// F10 alone selects the bar without dropping a menu, so no File item may show until Enter. Of the
// two Esc presses the first closes the menu and the second leaves the bar.
TEST_F(AppTest, F10SelectsTheMenuBarAndEnterOpensFile) {
  StartPastAbout();
  S().Press("F10");
  EXPECT_EQ(S().Screen().find("New Recipe..."), std::string::npos);
  S().Press("Enter");
  EXPECT_NE(S().Screen().find("New Recipe..."), std::string::npos);
  S().Press({"Esc", "Esc"});
  EXPECT_EQ(S().Screen().find("New Recipe..."), std::string::npos);
}

}  // namespace
}  // namespace shell::test

namespace shell::test {
namespace {

// Esc in an open menu leaves the bar selected; a shortcut must still work there.
TEST_F(AppTest, ShortcutWorksWhileTheMenuBarIsSelected) {
  StartPastAbout();
  S().Press({"Alt+O", "Esc"});
  S().Press("Alt+X");
  EXPECT_TRUE(S().Finished());
}

}  // namespace
}  // namespace shell::test

namespace shell::test {
namespace {

TEST_F(AppTest, ChangeDirectoryDialogOpensFromTheFileMenuAndCancels) {
  StartPastAbout();
  S().Press({"Alt+F", "c"});
  EXPECT_NE(S().Screen().find("Change Directory"), std::string::npos);
  S().Press("Esc");
  EXPECT_EQ(S().Screen().find("Change Directory"), std::string::npos);
}

TEST_F(AppTest, PackShowsItsMessageAndKeepsTheTables) {
  StartPastAbout();
  S().Press({"Alt+O", "p"});
  EXPECT_EQ(fatal_, 0);
  EXPECT_TRUE(fs::exists(dir_ / "ZYMORCP.DBF"));
  EXPECT_EQ(S().Screen().find("Reorganizing ZYMO database..."), std::string::npos);
  // It says it is done, and what it kept (the box wraps the line).
  auto shows = [this](const char* a, const char* b) {
    const std::string screen = S().Screen();
    return screen.find(a) != std::string::npos && screen.find(b) != std::string::npos;
  };
  EXPECT_TRUE(shows("Database packed: 0 recipes, 0 log", "entries kept.")) << S().Screen();
  S().Press("Enter");
  store::Tables& tables = App().Tables();
  test_support::StoreRecipe(tables, 1, {});
  test_support::StoreRecipe(tables, 2, {});
  test_support::StoredLog brew;
  brew.id = 1;
  brew.recipeId = 1;
  brew.started = "05/01/1992";
  test_support::AddLog(tables, brew);
  ASSERT_TRUE(tables.FindRecipe(2));
  ASSERT_EQ(tables.GetEngine().DeleteRec(), 0);
  S().Press({"Alt+O", "p"});
  EXPECT_TRUE(shows("Database packed: 1 recipe, 1 log", "entry kept.")) << S().Screen();
}

}  // namespace
}  // namespace shell::test

namespace shell::test {
namespace {

// Alt+T is Get Template anywhere, although T is also the Tools title's
// letter: an item's shortcut wins over a title's hot letter.
TEST_F(AppTest, AltTIsGetTemplateNotTheToolsMenu) {
  StartPastAbout();
  S().Press("Alt+T");
  // Calculator is an item of the Tools menu, so its absence shows that this menu did not open.
  EXPECT_EQ(S().Screen().find("Calculator"), std::string::npos);
  EXPECT_NE(S().Screen().find(" Recipe "), std::string::npos) << S().Screen();  // the pick list
  S().Press("Esc");
}

}  // namespace
}  // namespace shell::test

namespace shell::test {
namespace {

// Leaving on a disk that fails: the program over the fault double, the
// engine included, so that saves, the history and the tables' closing can
// fail. Nothing after start-up may end it with a halt.
class LeavingOnAFailingDiskTest : public AppTest {
 protected:
  ~LeavingOnAFailingDiskTest() override {
    script_.reset();
    faultEngine_.reset();
  }
  void StartOnFaults() {
    faultEngine_ = std::make_unique<store::Engine>(faults_, clock_,
                                                   store::DateSettings{store::kDateAmerican, true});
    faultEngine_->SetFatalHandler([this](int number, const std::string& message) {
      fatal_ = number;
      fatalMessage_ = message;
    });
    script_ = std::make_unique<ui::test::Script>(
        [this](std::unique_ptr<ui::Backend> b) -> std::unique_ptr<ui::Program> {
          return std::make_unique<CookbookApp>(std::move(b), DataDir(), faults_, *faultEngine_);
        },
        ui::Point{80, 25}, [](ui::Program& app) { static_cast<CookbookApp&>(app).RunSession(); });
    S().Press("Enter");
  }
  bool Shows(const std::string& text) { return S().Screen().find(text) != std::string::npos; }

  std::unique_ptr<store::Engine> faultEngine_;
};

TEST_F(LeavingOnAFailingDiskTest, ARefusedSaveAtExitAsksAndQuitKeepsTheTextInARescueFile) {
  struct Case {
    const char* what;
    bool retry;  // room again, and Retry: the save is made
  } cases[] = {{"quit without saving", false}, {"retry", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartOnFaults();
    S().Press("Alt+N");
    S().Type("Unsaved porter");
    faults_.Fail(test_support::Op::kWrite, 1, io::kErrDiskWrite);
    S().Press("Alt+X");
    ASSERT_TRUE(Shows("Save untitled file?")) << S().Screen();
    S().Press("Enter");  // Yes
    S().Press("Enter");  // the details as proposed
    ASSERT_TRUE(Shows("Error # 101")) << S().Screen();
    S().Press("Enter");
    ASSERT_TRUE(Shows("Quit without saving")) << S().Screen();
    EXPECT_FALSE(S().Finished());
    faults_.ClearFaults();
    if (c.retry) {
      S().Press("Enter");  // Retry
      ASSERT_TRUE(Shows("Save untitled file?")) << S().Screen();
      S().Press({"Enter", "Enter"});
    } else {
      S().Press({"Tab", "Enter"});  // Quit without saving
      EXPECT_TRUE(Shows("RESCUE01.TXT")) << S().Screen();
      S().Press("Enter");
    }
    EXPECT_TRUE(S().Finished()) << S().Screen();
    EXPECT_EQ(fatal_, 0) << fatalMessage_;
    EXPECT_EQ(fs::exists(dir_ / "RESCUE01.TXT"), !c.retry);
    if (!c.retry) {
      EXPECT_EQ(ReadFile(dir_ / "RESCUE01.TXT"), "Unsaved porter\r\n");
    }
    script_.reset();
    faultEngine_.reset();
    fs::remove(dir_ / "RESCUE01.TXT");
  }
}

TEST_F(LeavingOnAFailingDiskTest, ADiskThatRefusesEveryWriteStillLetsTheBrewerLeave) {
  StartOnFaults();
  S().Press("Alt+N");
  S().Type("Unsaved porter");
  faults_.Fail(test_support::Op::kWrite, 1, io::kErrDiskWrite, true);
  S().Press("Alt+X");
  S().Press({"Enter", "Enter"});  // Save: Yes, the details as proposed
  ASSERT_TRUE(Shows("Error # 101")) << S().Screen();
  S().Press("Enter");
  S().Press({"Tab", "Enter"});  // Quit without saving
  // The rescue file cannot be written either: leaving loses the text, so
  // the brewer is asked once more.
  ASSERT_TRUE(Shows("1 unsaved text could not be kept")) << S().Screen();
  EXPECT_FALSE(S().Finished());
  S().Press({"Tab", "Enter"});
  ASSERT_TRUE(Shows("ZYMOHST.DAT could not be written")) << S().Screen();
  S().Press({"Tab", "Enter"});
  // Whatever the close could not write is told; the program then ends.
  for (int box = 0; box < 3 && !S().Finished() && Shows("Error"); ++box) S().Press("Enter");
  EXPECT_TRUE(S().Finished()) << S().Screen();
  EXPECT_EQ(fatal_, 0) << fatalMessage_;
  EXPECT_FALSE(fs::exists(dir_ / "RESCUE01.TXT"));
}

TEST_F(LeavingOnAFailingDiskTest, AHistoryThatCannotBeSavedAsksAndRetrySavesIt) {
  StartOnFaults();
  App().History().Add(1, "Stout");
  // The new file is written beside the old one and renamed over it.
  faults_.Fail(test_support::Op::kRename, 1, io::kErrDiskWrite);
  S().Press("Alt+X");
  EXPECT_TRUE(Shows("ZYMOHST.DAT could not be written")) << S().Screen();
  EXPECT_FALSE(S().Finished());
  S().Press("Enter");  // Retry
  EXPECT_TRUE(S().Finished()) << S().Screen();
  EXPECT_EQ(ReadFile(dir_ / "ZYMOHST.DAT"), "CStout\r\n");
  EXPECT_EQ(fatal_, 0) << fatalMessage_;
}

TEST_F(LeavingOnAFailingDiskTest, TablesThatCannotBeClosedCleanlyAreToldNotAHalt) {
  StartOnFaults();
  // The index journal is removed last, once nothing is pending.
  faults_.Fail(test_support::Op::kRemove, 1, io::kErrDiskWrite);
  S().Press("Alt+X");
  EXPECT_TRUE(Shows("Error writing index journal INDEX.JNL")) << S().Screen();
  EXPECT_EQ(fatal_, 0) << fatalMessage_;
  S().Press("Enter");
  EXPECT_TRUE(S().Finished()) << S().Screen();
  script_.reset();
  // The next start opens the book as ever.
  faults_.ClearFaults();
  StartOnFaults();
  EXPECT_EQ(fatal_, 0) << fatalMessage_;
}

}  // namespace
}  // namespace shell::test

namespace shell::test {
namespace {

// Save to File says where the text went, and only when it went there.
TEST_F(AppTest, SaveToFileSaysWhereTheTextWentOnlyWhenItWasSaved) {
  const fs::path file = dir_ / "stout.txt";
  struct Case {
    const char* what;
    bool full;  // the disk refuses the write
  } cases[] = {
      // Refused, the text keeps no name, so the next save asks again.
      {"full disk", true},
      {"saved", false},
  };
  StartPastAbout();
  S().Press("Alt+N");
  S().Type("Dry stout");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.full) faults_.Fail(test_support::Op::kWrite, 1, io::kErrDiskWrite, true);
    S().Press({"Alt+F", "f"});
    ASSERT_NE(S().Screen().find("Save file as"), std::string::npos) << S().Screen();
    S().Type(file.string());
    S().Press("Enter");
    if (c.full) {
      ASSERT_NE(S().Screen().find("Error writing file"), std::string::npos) << S().Screen();
      S().Press("Enter");
      faults_.ClearFaults();
    }
    const std::string screen = S().Screen();
    EXPECT_EQ(screen.find("Saved to") != std::string::npos, !c.full) << screen;
    EXPECT_EQ(screen.find("stout.txt.") != std::string::npos, !c.full) << screen;
    if (!c.full) {
      EXPECT_EQ(ReadFile(file), "Dry stout");
      S().Press("Enter");
    }
  }
}

}  // namespace
}  // namespace shell::test

namespace shell::test {
namespace {

bool Shows(ui::test::Script& s, const std::string& text) {
  return s.Screen().find(text) != std::string::npos;
}

// Where a label stands on screen, so a test can click the field beside it.
ui::Point LabelAt(ui::test::Script& s, const std::string& label) {
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x + static_cast<int>(label.size()) <= 80; ++x)
      if (s.Text(x, y, static_cast<int>(label.size())) == label) return {x, y};
  ADD_FAILURE() << "no " << label << " on screen:\n" << s.Screen();
  return {0, 0};
}

TEST_F(AppTest, TheCalendarFromADateFieldPutsThePickedDayIntoIt) {
  OpenTables();
  AddRecipe(1, "Pale Ale");
  CloseTables();
  StartPastAbout();
  S().Press({"F3", "Enter"});
  S().Press("Alt+L");
  ASSERT_TRUE(Shows(S(), "Pale Ale, new brew")) << S().Screen();
  S().Type("02141992");
  const ui::Point started = LabelAt(S(), "Date Started");
  const ui::Point field{started.x + 16, started.y};
  auto fieldText = [&] { return S().Text(started.x + 14, started.y, 10); };
  ASSERT_EQ(fieldText(), "02/14/1992");

  // From the field's day: a day on, a week on, a month on, and Enter.
  S().RightClick(field.x, field.y);
  ASSERT_TRUE(Shows(S(), "February  1992")) << S().Screen();
  S().Press({"Right", "Down", "PageDown", "Enter"});
  EXPECT_FALSE(Shows(S(), "March     1992"));
  EXPECT_EQ(fieldText(), "03/22/1992");

  // Esc leaves the field as it was.
  S().RightClick(field.x, field.y);
  S().Press({"Left", "Esc"});
  EXPECT_EQ(fieldText(), "03/22/1992");

  // A blank field starts on today; a double click on a day picks it.
  const ui::Point bottled = LabelAt(S(), "Date Bottled");
  S().RightClick(bottled.x + 16, bottled.y);
  ASSERT_TRUE(Shows(S(), "December  2026")) << S().Screen();
  const ui::Point sunday = LabelAt(S(), "Su Mo");
  S().DoubleClick(sunday.x + 3, sunday.y + 5);  // the Monday of the fifth week
  EXPECT_EQ(S().Text(bottled.x + 14, bottled.y, 10), "12/28/2026");
  EXPECT_EQ(fatal_, 0);
}

}  // namespace
}  // namespace shell::test

namespace shell::test {
namespace {

TEST_F(AppTest, TheSortOrderChosenIsTheOrderOfTheNextRun) {
  StartPastAbout();
  S().Press({"Alt+O", "s", "Down", "Enter"});  // By Recipe Name
  EXPECT_EQ(App().GetCookbook().sortOrder, recipes::kByName);
  Quit();
  EXPECT_EQ(ReadFile(dir_ / "ZYMOHST.DAT"), "SN\r\n");
  StartPastAbout();
  EXPECT_EQ(App().GetCookbook().sortOrder, recipes::kByName);
  S().Press({"Alt+O", "s", "Up", "Enter"});  // back to By Category: no line at all
  Quit();
  EXPECT_EQ(ReadFile(dir_ / "ZYMOHST.DAT"), "");
}

TEST_F(AppTest, OptionsBackUpBookWritesTheArchiveAndSaysWhere) {
  OpenTables();
  AddRecipe(1, "Pale Ale");
  CloseTables();
  StartPastAbout();
  S().Press({"Alt+O", "u"});
  ASSERT_NE(S().Screen().find("Back Up Book"), std::string::npos) << S().Screen();
  const std::string target = (dir_ / "book.tar").string();
  S().Type(target);
  S().Press("Enter");
  EXPECT_NE(S().Screen().find("The book is backed up to"), std::string::npos) << S().Screen();
  S().Press("Enter");
  const std::string archive = ReadFile(target);
  ASSERT_GE(archive.size(), 1024u);
  EXPECT_EQ(archive.substr(0, 11), "ZYMORCP.DBF");
  EXPECT_EQ(archive.substr(257, 5), "ustar");
}

TEST_F(AppTest, LongLinesWrapUntilOptionsWordWrapTurnsItOff) {
  StartPastAbout();
  S().Press("Alt+N");
  const std::string paragraph =
      "Mash the grain at 152 F for an hour, stirring now and then, and sparge "
      "slowly with water at 168 F until the kettle holds six and a half gallons.";
  S().Type(paragraph);
  EXPECT_NE(S().Screen().find("║with water at 168 F"), std::string::npos) << S().Screen();
  S().Press({"Alt+O", "w"});
  EXPECT_EQ(S().Screen().find("Mash the grain"), std::string::npos)
      << "the line scrolled sideways to the cursor:\n"
      << S().Screen();
  S().Press({"Alt+O", "w"});
  EXPECT_NE(S().Screen().find("Mash the grain"), std::string::npos) << S().Screen();
}

}  // namespace
}  // namespace shell::test
