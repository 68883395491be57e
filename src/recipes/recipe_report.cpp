/*
 * Prints a recipe report as one print job and tells the user where it went. PrintRecipeReport asks
 * what to print, loads the recipe buffer, then runs the header, the chosen sections and the
 * closing form feed. The sections share ReportLine, which they raise by hand for the lines they
 * write, and NewPageIfPast compares it with the page limit. A line added to a section therefore
 * needs its count added too. The page header reads the recipe name from the buffer on each page,
 * so the buffer must keep this recipe until the run ends.
 */
#include "recipes/recipe_report.h"

#include <cstdlib>
#include <filesystem>

#include "recipes/memo_lines.h"
#include "recipes/print_choice_dialog.h"
#include "store/text.h"
#include "ui/dialogs/message_box.h"

namespace recipes {

namespace {

// Lines a log entry needs at least before it may start on a page.
constexpr int kLogEntryLines = 8;

std::string Fixed(double value, int width, int decimals) {
  return store::NumberToText(value, width, decimals, '.');
}

// Whether the alcohol line is printed, and its figure.
bool AlcoholContent(double startingGravity, double finishingGravity, std::string* figure) {
  // The figure is left untouched when there is none to report, so callers use it only after a true
  // result.
  const std::optional<double> content = store::ReportedAlcohol(startingGravity, finishingGravity);
  if (!content) return false;
  *figure = Fixed(*content, 0, 1);
  return true;
}

}  // namespace

void RecipeReport::PageHeader() {
  // Raised before printing, so the first page carries number 1.
  ++ReportPage;
  Line(std::string(27, ' ') + "ZYMO Recipe Report" + std::string(24, ' ') +
       "Page: " + store::IntegerToText(ReportPage, 3));
  store::Engine& engine = cookbook_.Engine();
  Line(engine.TodayDate() + " " + engine.TimeOfDay() + "   " +
       store::CenterText(cookbook_.Tables().recipe.NAM_RCP, 60));
  Line();
  ReportLine = 4;
}

void RecipeReport::NewPageIfPast(int lines) {
  if (ReportLine + lines > kReportPageLimit) {
    FormFeed();
    PageHeader();
  }
}

void RecipeReport::StatsSection() {
  const store::RecipeRecord& r = cookbook_.Tables().recipe;
  Line("   Category         : " + store::PadRight(r.CAT_RCP, 15));
  Line("   Method           : " + store::PadRight(r.TXT_METHOD, 15));
  Line("   Starting Gravity : " + Fixed(r.AVG_SG, 0, 3));
  Line("   Ending Gravity   : " + Fixed(r.AVG_FG, 0, 3));
  // Counts the seven fixed lines at once, including the three printed below; the alcohol line is
  // added only when it is printed.
  ReportLine += 7;
  if (std::string alcohol; AlcoholContent(r.AVG_SG, r.AVG_FG, &alcohol)) {
    Line("   Alcohol content  : " + alcohol + "%");
    ++ReportLine;
  }
  Line("   Recipe Makes     : " + Fixed(r.QTY_RCP, 2, 1) + " gallons.");
  Line("   Age Beer         : " + store::IntegerToText(r.TME_AGE_WK, 2) + " weeks.");
  Line();
}

void RecipeReport::TextSection(std::string_view text) {
  // `from` is the start of the line not yet written. For "a\r\nb" the loop writes "a" and moves
  // `from` to 3, and the code after the loop writes "b". A text that ends with a line end leaves
  // nothing over, so no extra blank line is printed.
  size_t from = 0;
  for (size_t at = text.find('\r'); at != std::string_view::npos; at = text.find('\r', from)) {
    job_.WriteLine(text.substr(from, at - from));
    from = at + 1;
    // The LF of a CR LF line end belongs to it: printed too, it made a
    // second physical line the page count did not know of.
    if (from < text.size() && text[from] == '\n') ++from;
    ++ReportLine;
    // Checked after the line is counted: starting from 4 below a header, the 52nd text line makes
    // 56 and starts a new page.
    NewPageIfPast(0);
  }
  // The last line is ended too, so what follows starts on a line of its own.
  if (from < text.size()) {
    job_.WriteLine(text.substr(from));
    ++ReportLine;
    NewPageIfPast(0);
  }
}

void RecipeReport::LogSection(int32_t recipeId) {
  store::Engine& engine = cookbook_.Engine();
  // A reference to the shared log buffer, which holds the current entry each time the visitor
  // below is called.
  store::LogRecord& log = cookbook_.Tables().log;
  bool first = true;
  cookbook_.Tables().VisitRecipeLogs(recipeId, [&] {
    // The heading waits for the first entry, so a recipe without entries prints no heading at all.
    if (first) {
      NewPageIfPast(kLogEntryLines);
      Line(std::string(33, '=') + " Log Entries " + std::string(33, '='));
      first = false;
    }
    NewPageIfPast(kLogEntryLines);
    Line("   Date Started     : " + log.DTE_ST);
    Line("   Date Bottled     : " + log.DTE_END);
    Line("   Starting Gravity : " + Fixed(log.ST_GRAV, 0, 3));
    Line("   Ending Gravity   : " + Fixed(log.END_GRAV, 0, 3));
    if (std::string alcohol; AlcoholContent(log.ST_GRAV, log.END_GRAV, &alcohol)) {
      Line("   Alcohol content  : " + alcohol + "%");
      ++ReportLine;
    }
    if (log.QTY_HOP_IBU > 0) {
      // Kept in hundredths (0.25 for 25 IBU); read in whole IBUs.
      Line("   Hop IBUs         : " + std::to_string(store::RoundHalfAway(log.QTY_HOP_IBU * 100)));
      ++ReportLine;
    }
    Line();
    // The four fixed lines and the blank one; the alcohol and IBU lines have counted themselves.
    ReportLine += 5;
    for (const std::string& line : ReportLines(engine, log.TXT_LOG, "ZYMOLOG.DBT")) {
      Line(line);
      ++ReportLine;
      // Notes can be longer than a page, so the limit is tested after each line, not once for the
      // whole entry.
      NewPageIfPast(0);
    }
    Line(std::string(79, '='));
    Line();
    ReportLine += 2;
    return true;
  });
}

std::string PrintedNote(const char* setting, const std::string& dataDir) {
  const ui::PrinterTarget target = ui::ResolvePrinter(setting, dataDir);
  // A pipe's destination is a command, not a file, so it is told as it stands and not made into a
  // path.
  if (target.kind == ui::PrinterTarget::Kind::Pipe) return "Printed to " + target.destination + ".";
  std::string path = target.destination;
  std::error_code failed;
  // If the absolute path cannot be found, the destination is told as it was resolved. Normalizing
  // works on the text alone and drops parts such as "./".
  if (const std::filesystem::path whole = std::filesystem::absolute(path, failed); !failed)
    path = whole.lexically_normal().string();
  // Unset, the report lands in a file the brewer never named.
  const bool unset = setting == nullptr || *setting == '\0';
  return "Printed to " + path + (unset ? " (no printer is set: ZYMO_PRINTER)." : ".");
}

void TellPrinted(Cookbook& cookbook) {
  ui::MessageBox(cookbook.App(), PrintedNote(cookbook.PrinterSetting(), cookbook.DataDir()),
                 ui::kMfInformation | ui::kMfOKButton);
}

void PrintRecipeReport(Cookbook& cookbook, int32_t recipeId, const std::string& text) {
  ui::Program& app = cookbook.App();
  if (recipeId == 0) {
    if (ui::MessageBox(app, "Print current file?", ui::kMfConfirmation | ui::kMfYesNoCancel) !=
        ui::CmdYes)
      return;
    // The header prints the name from the recipe buffer; cleared, it cannot show a recipe that was
    // read earlier.
    cookbook.Tables().recipe.NAM_RCP.clear();
    ui::PrintJob job = ui::ProgramPrintJob(app, cookbook.PrinterSetting(), cookbook.DataDir());
    RecipeReport report(cookbook, job);
    report.PageHeader();
    report.TextSection(text);
    report.FormFeed();
    if (job.Finish()) TellPrinted(cookbook);
    return;
  }
  uint16_t choice = kDefaultPrintChoice;
  std::unique_ptr<ui::Dialog> dialog = MakePrintChoiceDialog();
  // Cancel or a choice with no section ends here, before a print job is made.
  if (app.ExecuteDialog(*dialog, &choice) == ui::CmdCancel || choice == 0) return;
  dialog.reset();
  // Besides testing that the recipe exists, this loads the buffer that the header and StatsSection
  // read, so it must come before both.
  if (!cookbook.Tables().FindRecipe(recipeId)) {
    // Deleted meanwhile: the blank record's fields would be printed instead.
    ui::MessageBox(app, "The recipe is no longer stored.", ui::kMfError | ui::kMfOKButton);
    return;
  }
  ui::PrintJob job = ui::ProgramPrintJob(app, cookbook.PrinterSetting(), cookbook.DataDir());
  RecipeReport report(cookbook, job);
  report.PageHeader();
  if (choice & kPrintStats) report.StatsSection();
  // The text comes from the caller's editor, changes not yet saved included, while the figures
  // come from the stored record.
  if (choice & kPrintText) report.TextSection(text);
  if (choice & kPrintLog) report.LogSection(recipeId);
  report.FormFeed();
  // The closing form feed must be written before Finish; the note is shown only when Finish
  // reports success.
  if (job.Finish()) TellPrinted(cookbook);
}

}  // namespace recipes
