/*
 * Checks the printed recipe report, from its single sections up to the print command and the note
 * that closes a run. The section tests store records, let a RecipeReport write into a print job
 * and read the job's text back, comparing it with the report's own line and page counts. Those
 * counts decide where a page ends, so a section that printed more lines than it counted would
 * break the paging. The command tests drive the program by keys instead and read the file named in
 * ZYMO_PRINTER.
 */
#include "recipes/recipe_report.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "cookbook_fixture.h"

namespace recipes::test {
namespace {

// 27 blanks, 18 characters of title and 24 blanks make 69 columns, and the page number follows
// directly.
const std::string kHeader1 = std::string(27, ' ') + "ZYMO Recipe Report" + std::string(24, ' ');

// Reports of one test that share job_ append to the same text, so a test that needs a fresh text
// makes a job of its own.
class RecipeReportTest : public RecipesTest {
 protected:
  RecipeReportTest() : job_(ui::PrinterTarget{ui::PrinterTarget::Kind::File, "unused"}, nullptr) {}

  // Adds a log entry of `recipeId` with notes straight into the table.
  void AddLog(int32_t recipeId, const std::string& started, double sg, double fg, double ibu,
              const std::vector<std::string>& notes) {
    // Nothing here selects the log area, so ClearRecord and Append rely on the area that is
    // current after NextLogId.
    store::Tables& t = Book().Tables();
    store::Engine& e = Book().Engine();
    const int32_t id = t.NextLogId();
    e.ClearRecord();
    t.log.ID_LOG = id;
    t.log.ID_RCP = recipeId;
    t.log.DTE_ST = started;
    t.log.DTE_END = "  /  /    ";
    t.log.ST_GRAV = sg;
    t.log.END_GRAV = fg;
    t.log.QTY_HOP_IBU = ibu;
    store::MemoStream memo;
    // The notes are written and closed before Append, so that TXT_LOG already refers to them when
    // the record is stored.
    e.AssignMemo(memo, t.log.TXT_LOG);
    memo.Rewrite();
    for (const std::string& n : notes) memo.WriteLine(n);
    memo.Close();
    EXPECT_EQ(e.Append(), 0);
  }
  // Makes recipe `id` the one in the buffer.
  void Load(int32_t id) {
    store::Engine& e = Book().Engine();
    e.Select(store::kRecipeArea);
    e.SET_ORDER_TO(1);
    e.FIND(store::IdKey(id));
    // A failed ASSERT leaves only this helper; the calling test would go on with the wrong record
    // in the buffer.
    ASSERT_TRUE(e.Found());
  }
  // Splits the job's text at CR LF. The piece after the last line end is kept too, so a text that
  // ends its last line gives one empty string more: "a", CR LF gives "a" and "".
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    const std::string& t = job_.Text();
    size_t from = 0;
    for (size_t at = t.find("\r\n"); at != std::string::npos; at = t.find("\r\n", from)) {
      out.push_back(t.substr(from, at - from));
      from = at + 2;
    }
    out.push_back(t.substr(from));
    return out;
  }
  ui::PrintJob job_;
};

TEST_F(RecipeReportTest, HeaderAndStats) {
  Start();
  int32_t id = AddRecipe("Pale Ale", "Ale", 1.050, 1.010, 5, 6);
  Load(id);
  RecipeReport r(Book(), job_);
  r.PageHeader();
  r.StatsSection();
  // The header counts as 4 lines. The stats add 8: seven figures and the blank line after them.
  EXPECT_EQ(r.ReportLine, 4 + 8);
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{
                kHeader1 + "Page:   1",
                "12/20/2026 12:00:00   " + std::string(5, ' ') + store::PadRight("Pale Ale", 50),
                "", "   Category         : Ale            ",
                "   Method           :                ", "   Starting Gravity : 1.050",
                "   Ending Gravity   : 1.010", "   Alcohol content  : 5.2%",
                "   Recipe Makes     : 5.0 gallons.", "   Age Beer         :  6 weeks.", "", ""}));
}

TEST_F(RecipeReportTest, NoAlcoholWithoutBothGravitiesAndZeroGallons) {
  Start();
  Load(AddRecipe("Mild", "", 1.040, 0, 0, 0));
  RecipeReport r(Book(), job_);
  // Without a page header the count starts at 0. The missing alcohol line makes it 7 instead of 8
  // and moves Recipe Makes up to index 4.
  r.StatsSection();
  EXPECT_EQ(r.ReportLine, 7);
  std::vector<std::string> lines = Lines();
  EXPECT_EQ(lines[3], "   Ending Gravity   : 0.000");
  EXPECT_EQ(lines[4], "   Recipe Makes     : 0.0 gallons.");
  EXPECT_EQ(lines[5], "   Age Beer         :  0 weeks.");
}

// Gravities stored before they were checked printed "Alcohol content  :
// -65.8%"; a figure below zero is left out as an unknown one is.
TEST_F(RecipeReportTest, AlcoholLineNeverNegative) {
  struct Case {
    double sg, fg;
    const char* line;  // the stats line after Ending Gravity
  };
  // Equal gravities still print 0.0%; the line is left out only for a negative figure or an
  // unknown gravity. Recipe Makes then follows Ending Gravity directly.
  const Case cases[] = {
      {1.050, 1.010, "   Alcohol content  : 5.2%"},
      {1.010, 1.010, "   Alcohol content  : 0.0%"},
      {0.500, 1.010, "   Recipe Makes     : 5.0 gallons."},
      {1.010, 1.050, "   Recipe Makes     : 5.0 gallons."},
      {0, 1.010, "   Recipe Makes     : 5.0 gallons."},
  };
  Start();
  for (const Case& c : cases) {
    // The gravities in the name keep the stored names apart.
    Load(AddRecipe("Ale " + std::to_string(c.sg) + std::to_string(c.fg), "", c.sg, c.fg, 5, 0));
    ui::PrintJob job(ui::PrinterTarget{ui::PrinterTarget::Kind::File, "unused"}, nullptr);
    RecipeReport r(Book(), job);
    r.StatsSection();
    const std::string& text = job.Text();
    const size_t at = text.find("Ending Gravity");
    ASSERT_NE(at, std::string::npos);
    const size_t from = text.find("\r\n", at) + 2;
    EXPECT_EQ(text.substr(from, text.find("\r\n", from) - from), c.line) << c.sg << " " << c.fg;
    // Character 3 is the first after the indent: A for the alcohol line, which adds one to the
    // count, or R for Recipe Makes.
    EXPECT_EQ(r.ReportLine, c.line[3] == 'A' ? 8 : 7) << c.sg << " " << c.fg;
  }
}

TEST_F(RecipeReportTest, TextLinesAndTheSecondPage) {
  Start();
  RecipeReport r(Book(), job_);
  r.PageHeader();
  // CR LF line ends went out as CR LF LF: each text line took two
  // physical lines the page count did not know of.
  r.TextSection("a\r\nb\rlast");
  EXPECT_EQ(job_.Text().substr(job_.Text().size() - 14), "\r\na\r\nb\r\nlast\r\n");
  EXPECT_EQ(r.ReportLine, 7);

  ui::PrintJob job(ui::PrinterTarget{}, nullptr);
  RecipeReport sixty(Book(), job);
  sixty.PageHeader();
  std::string text;
  // The header's 4 and 52 text lines bring the count to 56, where the page is full. The other 8
  // lines go to page 2, after its own header.
  for (int i = 1; i <= 60; ++i) text += "line " + std::to_string(i) + "\r";
  sixty.TextSection(text);
  const std::string& out = job.Text();
  const size_t ff = out.find('\f');
  ASSERT_NE(ff, std::string::npos);
  EXPECT_NE(out.rfind("line 52\r\n", ff), std::string::npos);
  // The new page: its header, then the text goes on.
  EXPECT_EQ(out.compare(ff + 1, kHeader1.size() + 9, kHeader1 + "Page:   2"), 0);
  size_t next = ff;
  // Steps over the three line ends of the new header: title, date with recipe name, and blank
  // line.
  for (int i = 0; i < 3; ++i) next = out.find("\r\n", next) + 2;
  EXPECT_EQ(out.compare(next, 7, "line 53"), 0);
  EXPECT_EQ(sixty.ReportPage, 2);
  EXPECT_EQ(sixty.ReportLine, 4 + 8);
}

TEST_F(RecipeReportTest, LogEntriesMostRecentFirstAndPaged) {
  Start();
  const int32_t id = AddRecipe("Bock", "Lager");
  const int32_t other = AddRecipe("Other");
  AddLog(id, "01/05/2026", 1.066, 1.016, 0.25, {"pitched", "cold"});
  AddLog(other, "02/05/2026", 1.040, 1.010, 0, {});
  AddLog(id, "03/05/2026", 1.070, 0, 0, {});
  RecipeReport none(Book(), job_);
  // An identifier without log entries prints nothing, not even the section's heading. The report
  // below shares job_, so its lines start at index 0.
  none.LogSection(other + 1);
  EXPECT_TRUE(job_.Text().empty());

  RecipeReport r(Book(), job_);
  r.ReportLine = 10;
  r.LogSection(id);
  std::vector<std::string> lines = Lines();
  EXPECT_EQ(lines[0], std::string(33, '=') + " Log Entries " + std::string(33, '='));
  EXPECT_EQ(lines[1], "   Date Started     : 03/05/2026");
  // An ending gravity of 0 leaves out the alcohol line, and 0 IBUs leave out the hop line, so the
  // blank line comes next.
  EXPECT_EQ(lines[4], "   Ending Gravity   : 0.000");
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], std::string(79, '='));
  EXPECT_EQ(lines[8], "   Date Started     : 01/05/2026");
  EXPECT_EQ(lines[12], "   Alcohol content  : 6.5%");
  EXPECT_EQ(lines[13], "   Hop IBUs         : 25");  // stored 0.25: whole IBUs
  EXPECT_EQ(lines[15], "pitched");
  EXPECT_EQ(lines[16], "cold");
  // The newer entry takes 7 lines. The older one takes 4 more, for alcohol, hop IBUs and two lines
  // of notes.
  EXPECT_EQ(r.ReportLine, 10 + 7 + 11);

  // An entry that would start at line 48 goes to a new page first.
  ui::PrintJob job(ui::PrinterTarget{}, nullptr);
  RecipeReport paged(Book(), job);
  paged.ReportLine = 48;
  paged.LogSection(id);
  EXPECT_EQ(job.Text()[0], '\f');
  // ReportPage goes up with each header printed, and this report has printed only the one after
  // the form feed.
  EXPECT_EQ(paged.ReportPage, 1);
}

TEST_F(RecipeReportTest, NotesPastTheEndOfTheMemoFileArePrintedAsUnreadableNotAHalt) {
  Start();
  const int32_t id = AddRecipe("Bock", "Lager");
  AddLog(id, "01/05/2026", 1.066, 1.016, 0, {"pitched"});
  AddLog(id, "03/05/2026", 1.070, 0, 0, {"racked"});
  // The newer entry's notes, in block 2, are cut off the memo file.
  std::filesystem::resize_file(dir_ / "ZYMOLOG.DBT", 2 * 512);
  // Each of these short notes takes one block of 512 bytes, and block 0 is the file's header. Cut
  // to 1024 bytes, the file keeps blocks 0 and 1, so only "pitched" can still be read.
  RecipeReport r(Book(), job_);
  r.LogSection(id);
  std::vector<std::string> lines = Lines();
  // Guards the indexes below, the highest of which is 15.
  ASSERT_GT(lines.size(), 15u);
  EXPECT_EQ(lines[6],
            "(This text cannot be read: its memo block lies past the end of ZYMOLOG.DBT.)");
  EXPECT_EQ(lines[15], "pitched") << "the report goes on";
}

TEST_F(RecipeReportTest, PrintCommandWritesTheChosenSectionsInOrder) {
  const std::string out = (dir_ / "printed.txt").string();
  setenv("ZYMO_PRINTER", out.c_str(), 1);
  Start();
  NewRecipe("Alt\nOG 1.048 FG 1.012");
  // Enter in the details dialog accepts the gravities proposed from the text, which is where the
  // 1.048 in the stats comes from.
  Command(CmdSave);
  S().Press("Enter");
  Command(CmdPrint);
  EXPECT_TRUE(OnScreen("Print Recipe"));
  S().Press({"Down", "Down", "Space"});  // the log entries too
  S().Press("Enter");
  std::ifstream in(out, std::ios::binary);
  std::stringstream got;
  got << in.rdbuf();
  const std::string text = got.str();
  EXPECT_NE(text.find("Page:   1"), std::string::npos);
  EXPECT_LT(text.find("Starting Gravity : 1.048"), text.find("OG 1.048 FG 1.012"));
  // The section was chosen, but this recipe has no log entries, so its heading is left out.
  EXPECT_EQ(text.find("Log Entries"), std::string::npos);
  EXPECT_EQ(text.back(), '\f');
  EXPECT_TRUE(OnScreen("Printed to")) << S().Screen();
  S().Press("Enter");

  // A recipe never stored prints its bare text after "Print current file?".
  std::filesystem::remove(out);
  NewRecipe("scratch");
  Command(CmdPrint);
  EXPECT_TRUE(OnScreen("Print current file?"));
  S().Press("Enter");
  std::ifstream again(out, std::ios::binary);
  std::stringstream bare;
  bare << again.rdbuf();
  // The name is centred in 60 columns: an empty one gets 30 blanks in front, one padded to 50
  // characters gets 5.
  EXPECT_NE(bare.str().find("12:00:00   " + std::string(30, ' ') + "\r\n"), std::string::npos);
  // Its last line is ended and the page fed, as for every report.
  EXPECT_EQ(bare.str().substr(bare.str().size() - 10), "scratch\r\n\f");
  EXPECT_TRUE(OnScreen("Printed to")) << S().Screen();
  S().Press("Enter");

  // Cancel prints nothing.
  std::filesystem::remove(out);
  Command(CmdPrint);
  S().Press("Esc");
  EXPECT_FALSE(std::filesystem::exists(out));
  unsetenv("ZYMO_PRINTER");
}

TEST_F(RecipeReportTest, CancelAtThePrinterPromptEndsTheRunNotTheProgram) {
  // The directory does not exist, so the output file cannot be created and the printer prompt
  // appears.
  const std::string out = (dir_ / "no such dir" / "printed.txt").string();
  setenv("ZYMO_PRINTER", out.c_str(), 1);
  Start();
  NewRecipe("scratch");
  Command(CmdPrint);
  S().Press("Enter");  // Print current file? Yes
  EXPECT_TRUE(S().Row(24).find("Printer not ready.") != std::string::npos) << S().Row(24);
  S().Press("Esc");  // Cancel
  EXPECT_FALSE(S().Finished());
  EXPECT_EQ(S().Row(24).find("Printer not ready."), std::string::npos);
  ASSERT_NE(Focused(), nullptr);
  // The window and its unsaved text outlast the cancelled run.
  EXPECT_EQ(Focused()->TextEditor().Text(), "scratch");
  unsetenv("ZYMO_PRINTER");
}

}  // namespace
}  // namespace recipes::test

namespace recipes::test {
namespace {

// The closing note names where the run went; a report that went to the
// fallback file says why it went there.
TEST(PrintedNoteTest, NamesWhereTheRunWent) {
  // A relative file name is reported as a full path from the current directory, with ".." resolved
  // by name alone: "out" need not exist.
  const std::string here = std::filesystem::current_path().string();
  // No lp on the search path: an unset printer falls back to the file.
  const char* path = std::getenv("PATH");
  // Copied because the setenv below may invalidate the pointer that getenv returned.
  const std::string kept = path ? path : "";
  ::setenv("PATH", "/nonexistent", 1);
  struct Case {
    const char* setting;
    std::string note;
  } cases[] = {
      {"|lp -d cellar", "Printed to lp -d cellar."},
      {"/srv/out/report.txt", "Printed to /srv/out/report.txt."},
      {"out/../report.txt", "Printed to " + here + "/report.txt."},
      {nullptr, "Printed to /data/ZYMO.PRN (no printer is set: ZYMO_PRINTER)."},
      {"", "Printed to /data/ZYMO.PRN (no printer is set: ZYMO_PRINTER)."},
  };
  // A leading bar marks a command and is dropped from the note. An empty setting counts as none,
  // like a null one.
  for (const Case& c : cases)
    EXPECT_EQ(PrintedNote(c.setting, "/data/"), c.note) << (c.setting ? c.setting : "unset");
  // Only whether path was null matters here; its value comes from the copy. A PATH that was unset
  // is unset again, not left empty.
  if (path)
    ::setenv("PATH", kept.c_str(), 1);
  else
    ::unsetenv("PATH");
}

}  // namespace
}  // namespace recipes::test
