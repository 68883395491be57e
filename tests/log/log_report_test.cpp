/*
 * Compares printed log reports and beer labels with their expected text, character for character.
 * The report tests seed a record and call the report writer directly on a print job whose text is
 * then read back. The window tests instead send commands and keys with the printer set to a file
 * in the test directory, and read that file to see what was printed, and what was not after a
 * refusal or a cancel.
 */
#include "log/log_report.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "log_test_app.h"
#include "support/screen_block.h"

namespace logbook::test {
namespace {

const std::string kCrLf = "\r\n";

// Builds the expected three opening lines: title with page number, time with recipe name, and a
// blank line. The time is the fixture's fixed clock. The page is right-aligned in three columns
// and the name padded to 50; a longer page number or name would make the unsigned subtraction
// wrap, so keep test data within those widths.
std::string Header(int page, const std::string& name) {
  // A missing name does not give the same width as a short one: it is 30 blanks, whereas "Pale
  // Ale" takes 5 blanks, 8 letters and 42 more blanks, 55 in all.
  std::string nameColumn = name.empty()
                               ? std::string(30, ' ')
                               : std::string(5, ' ') + name + std::string(50 - name.size(), ' ');
  return std::string(30, ' ') + "ZYMO Log Report" + std::string(24, ' ') +
         "Page: " + std::string(3 - std::to_string(page).size(), ' ') + std::to_string(page) +
         kCrLf + "05/10/1992 09:05:03   " + nameColumn + kCrLf + kCrLf;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + kCrLf;
  return out;
}

class LogReportTest : public LogScriptTest {
 protected:
  // The job's target is /dev/null, so the text can be read from the job without leaving a file.
  // The window tests also use this as the expected value for what they print.
  std::string Report(int32_t logId, int32_t recipeId) {
    ui::PrintJob job(ui::PrinterTarget{ui::PrinterTarget::Kind::File, "/dev/null"}, nullptr);
    WriteLogReport(App().Tables(), job, logId, recipeId);
    return job.Text();
  }
  // Binary mode keeps the CR LF pairs as written. If nothing has been printed the file does not
  // exist, and the result is an empty string, which the tests of cancelled prints rely on.
  std::string ReadPrinted() {
    std::ifstream in(dir_ / "printed.txt", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void PrintToFile() { ::setenv("ZYMO_PRINTER", (dir_ / "printed.txt").c_str(), 1); }
  // The variable belongs to the whole process, so it is cleared here to keep one test's printer
  // from reaching the next.
  void TearDown() override {
    ::unsetenv("ZYMO_PRINTER");
    LogScriptTest::TearDown();
  }
};

TEST_F(LogReportTest, TheEntryOfTheExample) {
  Start();
  AddRecipe(1, "Pale Ale");
  // The hop value 0.25 prints as 25, and the empty string among the notes keeps its place as a
  // blank line.
  AddLog(1, 1, "05/01/1992", "05/15/1992", 1.048, 1.012, 0.25, {"Good head", "", "Clear"});
  EXPECT_EQ(Report(1, 1),
            Header(1, "Pale Ale") +
                Lines({"   Date Started     : 05/01/1992", "   Date Bottled     : 05/15/1992",
                       "   Starting Gravity : 1.048", "   Ending Gravity   : 1.012",
                       "   Alcohol content  : 4.6%", "   Hop IBUs         : 25", "", "Good head",
                       "", "Clear"}) +
                "\f");
}

// A line longer than a memo line prints as the pieces it is stored in, one
// under the other, each cut after a word.
TEST_F(LogReportTest, ALongNotesLinePrintsAsItsStoredPieces) {
  auto clear = [](int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += "Clear. ";
    return text;
  };
  Start();
  AddRecipe(1, "Pale Ale");
  // Fifty times the seven characters of "Clear. " is 350. The first piece holds 36 of them, 252
  // characters, and the other 14 follow on the next line; the blank after each word stays at the
  // end of its piece. A hop value of 0 leaves the IBU line out.
  AddLog(1, 1, "05/01/1992", "05/15/1992", 1.048, 1.012, 0, {"Good head", clear(50)});
  EXPECT_EQ(Report(1, 1),
            Header(1, "Pale Ale") +
                Lines({"   Date Started     : 05/01/1992", "   Date Bottled     : 05/15/1992",
                       "   Starting Gravity : 1.048", "   Ending Gravity   : 1.012",
                       "   Alcohol content  : 4.6%", "", "Good head", clear(36), clear(14)}) +
                "\f");
}

TEST_F(LogReportTest, NoAlcoholWithoutBothGravitiesNoIbusWithoutAValue) {
  Start();
  // An ending gravity of 0 is still printed, as 0.000, but the alcohol line is dropped. No recipe
  // 4 was added, which is what blanks the name.
  AddLog(1, 4, "05/01/1992", "  /  /    ", 1.048, 0, 0);
  // The recipe is not found: the header's name column is blank.
  EXPECT_EQ(Report(1, 4),
            Header(1, "") +
                Lines({"   Date Started     : 05/01/1992", "   Date Bottled     :   /  /    ",
                       "   Starting Gravity : 1.048", "   Ending Gravity   : 0.000", ""}) +
                "\f");
  // An entry not in the table prints the header alone.
  EXPECT_EQ(Report(7, 4), Header(1, "") + "\f");
}

// A gravity stored before gravities were checked (0.500 typed for 1.050)
// printed "Alcohol content  : -65.8%".
TEST_F(LogReportTest, NoNegativeAlcohol) {
  Start();
  // Both gravities are present here, but the start lies below the end, so the alcohol line is left
  // out while the gravities print as stored.
  AddLog(1, 4, "05/01/1992", "  /  /    ", 0.5, 1.010, 0);
  EXPECT_EQ(Report(1, 4),
            Header(1, "") +
                Lines({"   Date Started     : 05/01/1992", "   Date Bottled     :   /  /    ",
                       "   Starting Gravity : 0.500", "   Ending Gravity   : 1.010", ""}) +
                "\f");
}

TEST_F(LogReportTest, NotesPastTheFiftySixthLineContinueOnANewPage) {
  Start();
  AddRecipe(1, "Pale Ale");
  std::vector<std::string> notes;
  for (int i = 1; i <= 50; ++i) notes.push_back("note " + std::to_string(i));
  AddLog(1, 1, "05/01/1992", "05/15/1992", 1.048, 1.012, 0.25, notes);
  std::string body = Lines({"   Date Started     : 05/01/1992", "   Date Bottled     : 05/15/1992",
                            "   Starting Gravity : 1.048", "   Ending Gravity   : 1.012",
                            "   Alcohol content  : 4.6%", "   Hop IBUs         : 25", ""});
  // 4 header lines, 7 body lines and the two optional ones: 13 counted,
  // so the 43rd note line fills the page.
  std::vector<std::string> first(notes.begin(), notes.begin() + 43);
  // With 13 lines counted before the notes, 13 + 43 = 56 fills page one. Notes 44 to 50 follow on
  // page two under a repeated header, without the dates and gravities.
  std::vector<std::string> rest(notes.begin() + 43, notes.end());
  EXPECT_EQ(Report(1, 1), Header(1, "Pale Ale") + body + Lines(first) + "\f" +
                              Header(2, "Pale Ale") + Lines(rest) + "\f");
}

TEST_F(LogReportTest, PrintFromTheWindowOffersToSaveFirst) {
  PrintToFile();
  Start();
  AddRecipe(1, "Pale Ale");
  AddLog(1, 1, "05/01/1992", "05/15/1992", 1.048, 1.012, 0.25);
  Command(recipes::CmdOpenLog);
  S().Press("Enter");
  Command(recipes::CmdPrint);
  EXPECT_TRUE(Said("Print Log Entry?"));
  S().Press("y");
  std::string expected = Report(1, 1);
  EXPECT_EQ(ReadPrinted(), expected);
  EXPECT_TRUE(Said("Printed to " + (dir_ / "printed.txt").string() + "."));
  S().Press("Enter");

  // Changed and not saved: No prints nothing.
  S().Press("Tab");
  // Typing a new starting gravity makes the entry differ from its stored record, and that is why
  // the next print command asks about saving before it asks about printing.
  S().Type("1.050");
  Command(recipes::CmdPrint);
  EXPECT_TRUE(Said("Save Log Entry?"));
  S().Press("n");
  EXPECT_EQ(ReadPrinted(), expected);
  // Cancel prints the entry as stored, without saving it.
  Command(recipes::CmdPrint);
  S().Press("Esc");
  EXPECT_TRUE(Said("Print Log Entry?"));
  S().Press("y");
  // The second report is added after the first in the same file. Both show 1.048, not the typed
  // 1.050, because the report is made from the stored record.
  EXPECT_EQ(ReadPrinted(), expected + expected);
  EXPECT_TRUE(Said("Printed to"));
  S().Press("Enter");
  // Finding the log makes it the current record, whose gravity is read next, so this has to come
  // first.
  ASSERT_TRUE(tables_->FindLog(1));
  EXPECT_DOUBLE_EQ(App().Tables().log.ST_GRAV, 1.048);
}

TEST_F(LogReportTest, LabelsFromTheWindowPrintTheEntryAsStored) {
  PrintToFile();
  Start();
  // The batch size of 0.7 gallons decides the suggested count: 0.2 gallons are 25.6 ounces, enough
  // for two full bottles of 12 ounces.
  AddRecipe(1, "Pale Ale", 0.7);
  AddLog(1, 1, "05/01/1992", "05/02/1992", 1.048, 1.012, 0);
  Command(recipes::CmdOpenLog);
  S().Press("Enter");
  Command(recipes::CmdBeerLabels);
  test_support::ExpectScreen(S(), 18, 6, R"(
╔═[■]═══════ Print Beer Label ════════════╗
║                                         ║
║                Pale Ale                 ║
║          Bottled on 05/02/1992          ║
║       Batch 1   SG 1.048 FG 1.012       ║
║                4.6% alc                 ║
║                                         ║
║   Number of Labels   2                  ║
║                                         ║
║                 Print  ▄    Cancel  ▄   ║
║                ▀▀▀▀▀▀▀▀▀    ▀▀▀▀▀▀▀▀▀   ║
╚═════════════════════════════════════════╝
)");
  S().Press("Enter");
  // 0.2 gallons left after the loss: two 12-ounce bottles.
  const std::string label = std::string(12, ' ') + "Pale Ale\r\n" + std::string(6, ' ') +
                            "Bottled on 05/02/1992\r\n" + std::string(3, ' ') +
                            "Batch 1   SG 1.048 FG 1.012\r\n" + std::string(12, ' ') +
                            "4.6% alc\r\n\r\n\r\n";
  // Each text line is centred in 33 columns, the indent being (33 - length) / 2 rounded down: 12
  // for the 8 letters of the name, 6 for the 21 of the bottling line, 3 for the 27 of the batch
  // line. Two blank lines close a label, and the file holds one copy per label asked for.
  EXPECT_EQ(ReadPrinted(), label + label);
  Command(recipes::CmdBeerLabels);
  S().Press("Esc");
  EXPECT_EQ(ReadPrinted(), label + label);
}

// A new entry printed "Bottled on   /  /" and "Batch 0".
TEST_F(LogReportTest, LabelsOfANewEntryAskForItToBeSavedFirst) {
  PrintToFile();
  Start();
  AddRecipe(1, "Pale Ale", 0.7);
  Command(kCmdRecipeLog, 1);
  // The date is typed as digits alone; the entry has no stored record yet, so the label command
  // must ask for a save.
  S().Type("05011992");
  Command(recipes::CmdBeerLabels);
  EXPECT_TRUE(OnScreen("Save Log Entry before printing"));
  S().Press("Esc");  // Cancel: nothing printed, nothing saved
  EXPECT_FALSE(OnScreen("Print Beer Label"));
  EXPECT_EQ(ReadPrinted(), "");
  Command(recipes::CmdBeerLabels);
  S().Press("Enter");  // Yes
  S().Press("Enter");  // saved
  EXPECT_TRUE(OnScreen("Print Beer Label"));
  S().Press("Enter");
  // The label now carries a batch number, which the entry has only once it is saved.
  EXPECT_NE(ReadPrinted().find("Batch 1"), std::string::npos);
}

TEST_F(LogReportTest, CancelAtTheDevicePromptEndsTheRunOnly) {
  ::setenv("ZYMO_PRINTER", (dir_ / "no_such_dir" / "printed.txt").c_str(), 1);
  // The printer path set above lies in a directory that does not exist, so the file cannot be
  // opened and the program asks what to do about the device.
  Start();
  AddRecipe(1, "Pale Ale");
  AddLog(1, 1, "05/01/1992");
  Command(recipes::CmdOpenLog);
  S().Press("Enter");
  Command(recipes::CmdPrint);
  S().Press("y");
  S().Press("Esc");  // the device prompt: Cancel
  // Giving up on the printer leaves the log window open and the program running.
  ASSERT_EQ(App().LogWindows().size(), 1u);
  EXPECT_FALSE(S().Finished());
}

}  // namespace
}  // namespace logbook::test
