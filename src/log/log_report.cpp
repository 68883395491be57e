/*
 * Turns one log entry into pages of text on a print job. The free functions look up the recipe
 * name and drive the class, first the header, then the body. The body starts further pages itself
 * by calling the header again, and the two share the page and line counters, so the first header
 * must come before the body.
 */
#include "log/log_report.h"

#include "recipes/memo_lines.h"
#include "store/text.h"
#include "ui/dialogs/message_box.h"

namespace logbook {

LogReport::LogReport(store::Tables& tables, ui::PrintJob& job, std::string recipeName)
    : tables_(tables), job_(job), recipeName_(std::move(recipeName)) {}

void LogReport::PrintLogHeader() {
  ++page_;
  store::Engine& engine = tables_.GetEngine();
  job_.WriteLine(std::string(30, ' ') + "ZYMO Log Report" + std::string(24, ' ') +
                 "Page: " + store::IntegerToText(page_, 3));
  // The cast keeps the subtraction signed, so a long name gives a negative indent, clamped to 0
  // below, instead of a huge unsigned one. A name padded to 50 gets (60 - 50) / 2 = 5 spaces, an
  // empty one 30.
  int indent = (60 - static_cast<int>(recipeName_.size())) / 2;
  job_.WriteLine(engine.TodayDate() + " " + engine.TimeOfDay() + "   " +
                 std::string(indent > 0 ? indent : 0, ' ') + recipeName_);
  job_.WriteLine();
  lines_ = 4;
}

void LogReport::PrintLogBody(int32_t logId) {
  store::Engine& engine = tables_.GetEngine();
  const store::LogRecord& log = tables_.log;
  if (!tables_.FindLog(logId)) return;
  job_.WriteLine("   Date Started     : " + log.DTE_ST);
  job_.WriteLine("   Date Bottled     : " + log.DTE_END);
  job_.WriteLine("   Starting Gravity : " + store::NumberToText(log.ST_GRAV, 0, 3));
  job_.WriteLine("   Ending Gravity   : " + store::NumberToText(log.END_GRAV, 0, 3));
  // Without a value the line is left out and not counted, which leaves one more line for the
  // notes.
  if (const std::optional<double> alcohol = store::ReportedAlcohol(log.ST_GRAV, log.END_GRAV)) {
    job_.WriteLine("   Alcohol content  : " + store::NumberToText(*alcohol, 0, 1) + "%");
    ++lines_;
  }
  if (log.QTY_HOP_IBU > 0) {
    // Stored in hundredths (0.25 for 25 IBU); the brewer reads whole IBUs.
    job_.WriteLine("   Hop IBUs         : " +
                   std::to_string(store::RoundHalfAway(log.QTY_HOP_IBU * 100)));
    ++lines_;
  }
  job_.WriteLine();
  lines_ += 7;

  for (const std::string& line : recipes::ReportLines(engine, log.TXT_LOG, "ZYMOLOG.DBT")) {
    job_.WriteLine(line);
    // Counted after the line is written. With neither optional line the notes start at 4 + 7 = 11,
    // so the page ends after 45 of them; later pages start at 4 and take 52.
    if (++lines_ >= kLogPageLines) {
      job_.Write("\f");
      PrintLogHeader();
    }
  }
}

void WriteLogReport(store::Tables& tables, ui::PrintJob& job, int32_t logId, int32_t recipeId) {
  std::string name =
      tables.FindRecipe(recipeId) ? store::PadRight(tables.recipe.NAM_RCP, 50) : std::string();
  LogReport report(tables, job, name);
  report.PrintLogHeader();
  report.PrintLogBody(logId);
  job.Write("\f");
}

bool PrintLogReport(recipes::Cookbook& cookbook, int32_t logId, int32_t recipeId) {
  if (ui::MessageBox(cookbook.App(), "Print Log Entry?",
                     ui::kMfConfirmation | ui::kMfYesNoCancel) != ui::CmdYes)
    return false;
  ui::PrintJob job =
      ui::ProgramPrintJob(cookbook.App(), cookbook.PrinterSetting(), cookbook.DataDir());
  WriteLogReport(cookbook.Tables(), job, logId, recipeId);
  return job.Finish();
}

}  // namespace logbook
