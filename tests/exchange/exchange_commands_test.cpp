// The Options commands driven as a user would: the file dialog, its name
// line, the message window hooks and the error boxes.
#include "exchange/exchange_commands.h"

#include <gtest/gtest.h>

#include <atomic>

#include "cookbook_fixture.h"
#include "io/errors.h"
#include "support/cookbook_fixture.h"
#include "support/fault_file_system.h"
#include "ui/script.h"

namespace exchange {
namespace {

namespace fs = std::filesystem;

// Drives the export and import commands by keystrokes on a headless program and checks the screen,
// the files and the recipe table. A test prepares recipes or a file, calls Run, types a path into
// the waiting dialog and dismisses each box with Enter. The hooks log to shown_ when the message
// window goes up and down, so a test can tell whether a box came before or after it. The command
// has finished only when done_ is true, after its last box is closed.
class CommandTest : public test::CookbookFixture {
 protected:
  // Starts the command on a headless program; it waits in its file dialog.
  void Run(void (*command)(recipes::Cookbook&)) {
    // The command gets a cookbook of its own inside the script's program, sharing the fixture's
    // tables, history and editor services. What it stores can therefore be read back with Names,
    // but its list and counters die with it.
    script_ = std::make_unique<ui::test::Script>(
        ui::test::Make<ui::Program>(), ui::Point{80, 25}, [this, command](ui::Program& app) {
          recipes::Cookbook cookbook(app, *tables_, history_, editor_);
          cookbook.showMessage = [this](const std::string& text) {
            shown_ += "show " + text + "|";
          };
          cookbook.hideMessage = [this] { shown_ += "hide|"; };
          // Only counts calls, so a test can show that a failure was told by the command itself
          // and not through this hook as well.
          cookbook.fatalFileError = [this](const std::string&, int) { ++hookCalls_; };
          command(cookbook);
          // The results are copied out before the local cookbook is destroyed. done_ is set last,
          // so a test that sees it true finds the other values in place.
          failuresShown_ = cookbook.failuresShown;
          listed_ = cookbook.recipeList.Count();
          done_ = true;
        });
  }
  bool ScreenHas(const std::string& text) const {
    return script_->Screen().find(text) != std::string::npos;
  }

  std::unique_ptr<ui::test::Script> script_;
  // Holds "show text|" and "hide|" in the order of the calls. Run does not clear it, so it adds up
  // over several runs in one test.
  std::string shown_;
  int hookCalls_ = 0;
  int failuresShown_ = 0;
  // Length of the command's own recipe list at its end, which shows whether an import refreshed
  // the list and not just the table.
  size_t listed_ = 0;
  std::atomic<bool> done_{false};
};

TEST_F(CommandTest, ExportAddsTheExtensionAndShowsTheMessageMeanwhile) {
  Store("Stout", {"Roast barley."});
  Run(ExportCommand);
  EXPECT_TRUE(ScreenHas("Export To"));
  EXPECT_EQ(script_->App().GetHelpCtx(), kHcExportDialog);
  // The name is typed without an extension, and both the message and the file must have ".ZEX"
  // added.
  script_->Type(Path("stouts"));
  script_->Press("Enter");
  // What was written is told once the message window has gone.
  EXPECT_TRUE(ScreenHas("1 recipe written to"));
  script_->Press("Enter");
  ASSERT_TRUE(done_);
  EXPECT_EQ(shown_, "show Exporting files to " + Path("stouts.ZEX") + "...|hide|");
  // A D line carries the fields of a recipe and each M line after it one line of its text, all
  // ending in CR LF.
  EXPECT_EQ(ReadFile(Path("stouts.ZEX")),
            "DStout,Ale,5.0,4,All grain,1.048,1.012\r\nMRoast barley.\r\n");
}

// A failed export was told by the cookbook's hook over the bare file name,
// with the message window still up, and not at all without the hook.
TEST_F(CommandTest, AFailedExportIsToldOnceWithItsCauseAndWholePath) {
  Store("Stout", {"Roast barley."});
  // The link points to a file that does not exist. Writing through it would create elsewhere.ZEX,
  // which the last check of this test rules out.
  fs::create_symlink(Path("elsewhere.ZEX"), Path("LINK.ZEX"));
  Run(ExportCommand);
  script_->Type(Path("LINK.ZEX"));
  script_->Press("Enter");
  // The literal is split after \x03 because the E of "Error" is a hex digit and would become part
  // of the escape.
  EXPECT_EQ(test_support::MessageBoxText(script_->App()),
            "\x03"
            "Error # 5 (Is a symbolic link) creating " +
                Path("LINK.ZEX") + ".");  // centred
  // The error box is still open here, so the "hide|" already in the log shows that the message
  // window went down first.
  EXPECT_EQ(shown_, "show Exporting files to " + Path("LINK.ZEX") + "...|hide|");
  script_->Press("Enter");
  ASSERT_TRUE(done_);
  EXPECT_EQ(hookCalls_, 0);
  EXPECT_EQ(failuresShown_, 1);
  EXPECT_FALSE(fs::exists(Path("elsewhere.ZEX")));
}

TEST_F(CommandTest, ExportRefusesANameWithAnotherExtension) {
  Run(ExportCommand);
  script_->Type(Path("stouts.txt"));
  script_->Press("Enter");
  EXPECT_TRUE(ScreenHas("Filename must end with .ZEX"));
  script_->Press("Enter");
  ASSERT_TRUE(done_);
  // The name is refused before the message window is shown, and no file is made under either the
  // typed name or a corrected one.
  EXPECT_EQ(shown_, "");
  EXPECT_FALSE(fs::exists(Path("stouts.txt")));
}

TEST_F(CommandTest, ExportAcceptsTheExtensionInSmallLetters) {
  Run(ExportCommand);
  script_->Type(Path("lower.zex"));
  script_->Press("Enter");
  // No recipe was stored, yet the export still makes its file and reports. This second Enter
  // closes that report; without it the command would still be waiting.
  script_->Press("Enter");  // 0 recipes written
  ASSERT_TRUE(done_);
  EXPECT_TRUE(fs::exists(Path("lower.zex")));
}

TEST_F(CommandTest, CancelDoesNothing) {
  for (auto command : {ExportCommand, ImportCommand}) {
    Run(command);
    script_->Press("Esc");
    EXPECT_TRUE(done_);
    EXPECT_EQ(shown_, "");
    // The first program must be gone before the next Run replaces it, and done_ must be cleared,
    // or the second command would pass on the result of the first. shown_ is left alone, so its
    // last check covers both commands.
    script_.reset();
    done_ = false;
  }
}

TEST_F(CommandTest, ImportAddsTheNewRecipesToTheList) {
  WriteFile(Path("NEW.ZEX"), "DPorter,Ale,5.0,4,All grain,1.050,1.014\r\nMBlack malt.\r\n");
  Run(ImportCommand);
  EXPECT_TRUE(ScreenHas("Open file"));
  EXPECT_EQ(script_->App().GetHelpCtx(), kHcImportDialog);
  script_->Type(Path("NEW.ZEX"));
  script_->Press("Enter");
  EXPECT_TRUE(ScreenHas("1 recipe added."));
  script_->Press("Enter");
  ASSERT_TRUE(done_);
  EXPECT_EQ(shown_, "show Importing files from " + Path("NEW.ZEX") + "...|hide|");
  // Names reads the table, while listed_ below reads the command's list; the import must have
  // updated both.
  EXPECT_EQ(Names(), std::vector<std::string>{"Porter"});
  EXPECT_EQ(listed_, 1u);
}

TEST_F(CommandTest, ImportSaysWhichRecipesLostTextLinesAfterTheMessageGoes) {
  std::string file = "DSaga,Ale,5.0,4,All grain,1.050,1.014\r\n";
  // 1030 lines are 6 more than the 1024 a recipe keeps. The recipe is still added, with a warning
  // ahead of the usual summary.
  for (int i = 0; i < 1030; ++i) file += "Mline\r\n";
  WriteFile(Path("LONG.ZEX"), file);
  Run(ImportCommand);
  script_->Type(Path("LONG.ZEX"));
  script_->Press("Enter");
  EXPECT_TRUE(ScreenHas("Warning"));
  EXPECT_TRUE(ScreenHas("Saga kept only the first 1024"));
  EXPECT_EQ(shown_, "show Importing files from " + Path("LONG.ZEX") + "...|hide|");
  script_->Press("Enter");
  EXPECT_TRUE(ScreenHas("1 recipe added."));
  script_->Press("Enter");
  ASSERT_TRUE(done_);
  EXPECT_EQ(Names(), std::vector<std::string>{"Saga"});
}

// Import and export said nothing of what they did, and a comma in a name
// made garbage of every field of the line.
TEST_F(CommandTest, ExportWarnsOfCommasAndImportSaysWhatItAddedAndSkipped) {
  Store("Biere de Garde, Jenlain style", {"Farmhouse."});
  Store("Stout");
  Run(ExportCommand);
  script_->Type(Path("ALL.ZEX"));
  script_->Press("Enter");
  EXPECT_TRUE(ScreenHas("A comma would split the fields of"));
  // The comma warning is open at this point. The file appears only after it is dismissed, with the
  // comma in the name written as a semicolon.
  EXPECT_FALSE(fs::exists(Path("ALL.ZEX")));  // told before anything is written
  script_->Press("Enter");
  EXPECT_TRUE(ScreenHas("2 recipes written to"));
  script_->Press("Enter");
  ASSERT_TRUE(done_);
  EXPECT_EQ(ReadFile(Path("ALL.ZEX")),
            "DBiere de Garde; Jenlain style,Ale,5.0,4,All grain,1.048,1.012\r\nMFarmhouse.\r\n"
            "DStout,Ale,5.0,4,All grain,1.048,1.012\r\n");

  script_.reset();
  done_ = false;
  // The new file repeats the two exported recipes and adds Bock, whose method is empty. The table
  // still has the comma in the Biere de Garde name while the file has a semicolon, so a plain
  // comparison of names would add it twice.
  WriteFile(Path("MORE.ZEX"), ReadFile(Path("ALL.ZEX")) + "DBock,Lager,5.0,8,,1.066,1.016\r\n");
  Run(ImportCommand);
  script_->Type(Path("MORE.ZEX"));
  script_->Press("Enter");
  // The semicolon its export wrote is known again: only Bock is added.
  EXPECT_TRUE(ScreenHas("1 recipe added; 2 skipped as")) << script_->Screen();
  EXPECT_TRUE(ScreenHas("Stout"));
  script_->Press("Enter");
  ASSERT_TRUE(done_);
}

// One value too wide for its field ended the import in an engine error box
// with a stray "]", without a summary, the recipes after it left out.
TEST_F(CommandTest, ImportLeavesOutValuesTooLargeAndSaysSoInItsSummary) {
  WriteFile(Path("WIDE.ZEX"),
            "DBarley Wine,Ale,99999.9,999,All grain,1.110,1.030\r\nMLong boil.\r\n"
            "DPorter,Ale,5.0,4,All grain,1.050,1.014\r\n");
  Run(ImportCommand);
  script_->Type(Path("WIDE.ZEX"));
  script_->Press("Enter");
  const std::string said = test_support::MessageBoxText(script_->App());
  // The recipe with the wide values counts as added and is named once, and Porter after it comes
  // in as usual.
  EXPECT_NE(said.find("2 recipes added. Values too large were left out: Barley Wine."),
            std::string::npos)
      << said;
  script_->Press("Enter");
  ASSERT_TRUE(done_);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Barley Wine", "Porter"}));
  EXPECT_EQ(listed_, 2u);
}

// A write that fails part-way is told, and then what came in before it.
TEST_F(CommandTest, AFailedWriteStillEndsWithTheSummary) {
  test_support::FaultFileSystem faults{files_};
  // The tables hold a reference to the engine, so they are closed and dropped before the engine is
  // replaced by one that writes through the fault layer.
  CloseTables();
  tables_.reset();
  engine_ = std::make_unique<store::Engine>(faults, clock_,
                                            store::DateSettings{store::kDateAmerican, true});
  tables_ = std::make_unique<store::Tables>(*engine_, faults, DataDir());
  OpenTables();
  WriteFile(Path("TWO.ZEX"), "DPorter,Ale,5.0,4,,1.050,1.014\r\nDStout,Ale,5.0,4,,1.050,1.014\r\n");
  Run(ImportCommand);
  script_->Type(Path("TWO.ZEX"));
  // Armed after the path is typed and just before Enter, so that opening the tables and writing
  // TWO.ZEX are not hit. From the first write onward every write fails, which is why the summary
  // says 0 recipes.
  faults.Fail(test_support::Op::kWrite, 1, io::kErrDiskFull, /*onward=*/true);
  script_->Press("Enter");
  std::string said = test_support::MessageBoxText(script_->App());
  EXPECT_NE(said.find("Error # "), std::string::npos) << said;
  script_->Press("Enter");
  said = test_support::MessageBoxText(script_->App());
  EXPECT_NE(said.find("The import stopped at that error: 0 recipes added."), std::string::npos)
      << said;
  script_->Press("Enter");
  ASSERT_TRUE(done_);
  // The faults are lifted so that closing the tables can write again. Script, tables and engine
  // then go in that order, all before the local fault layer they depend on leaves scope.
  faults.ClearFaults();
  script_.reset();
  CloseTables();
  tables_.reset();
  engine_.reset();
}

TEST_F(CommandTest, ImportOfAMissingFileSaysSo) {
  Run(ImportCommand);
  script_->Type(Path("NONE.ZEX"));
  script_->Press("Enter");
  EXPECT_EQ(test_support::MessageBoxText(script_->App()),
            "\x03" + Path("NONE.ZEX") + " not found.");  // centred
  script_->Press("Enter");
  ASSERT_TRUE(done_);
  // The missing file is found before the message window is shown, so neither hook runs.
  EXPECT_EQ(shown_, "");
}

TEST_F(CommandTest, ImportOfAnotherKindOfFileSaysSoUnderTheMessage) {
  // The second line starts with D like a recipe line, but the file as a whole is refused and
  // nothing from it reaches the table.
  WriteFile(Path("NOTES.ZEX"), "Shopping list\r\nDNot,a,recipe\r\n");
  Run(ImportCommand);
  script_->Type(Path("NOTES.ZEX"));
  script_->Press("Enter");
  EXPECT_NE(test_support::MessageBoxText(script_->App()).find("is not an ZEX file."),
            std::string::npos);
  // Unlike the export error, this box opens while the message window is still up. "hide|" is
  // logged only after Enter has closed the box.
  EXPECT_EQ(shown_, "show Importing files from " + Path("NOTES.ZEX") + "...|");
  script_->Press("Enter");
  ASSERT_TRUE(done_);
  EXPECT_EQ(shown_, "show Importing files from " + Path("NOTES.ZEX") + "...|hide|");
  EXPECT_TRUE(Names().empty());
}

}  // namespace
}  // namespace exchange
