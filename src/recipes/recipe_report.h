#pragma once
// The recipe report: a page header, then the sections the user picks (the
// recipe's figures, its text, its brewing log entries with their notes),
// printed as one print job. Lines end with CR LF, pages with a form feed; a
// page is full once more than 55 lines are counted on it. Numbers always use
// a point as the decimal separator.

#include <cstdint>
#include <string>
#include <string_view>

#include "recipes/cookbook.h"
#include "ui/dialogs/printer.h"

namespace recipes {

inline constexpr int kReportPageLimit = 55;

// Writes the report into a print job. The recipe and log buffers are read as
// they are when each section runs.
class RecipeReport {
 public:
  RecipeReport(Cookbook& cookbook, ui::PrintJob& job) : cookbook_(cookbook), job_(job) {}

  void PageHeader();
  // From the recipe buffer.
  void StatsSection();
  // The editor text: each carriage return (with the LF after it, if any)
  // ends a printed line, one CR LF each; the last line is ended too.
  void TextSection(std::string_view text);
  // The log entries of `recipeId`, most recent first; nothing when none.
  void LogSection(int32_t recipeId);
  void FormFeed() { job_.Write("\f"); }

  uint8_t ReportPage = 0;
  uint8_t ReportLine = 0;

 private:
  // A form feed and a header when `lines` more would pass the page limit.
  void NewPageIfPast(int lines);
  void Line(std::string_view text = {}) { job_.WriteLine(text); }

  Cookbook& cookbook_;
  ui::PrintJob& job_;
};

// Where a print run that went out was sent, as its closing note says it:
// "Printed to lp.", "Printed to /data/ZYMO.PRN (no printer is set:
// ZYMO_PRINTER)." when ZYMO_PRINTER is unset and no lp is found. A
// relative path is told whole, from the working directory.
std::string PrintedNote(const char* setting, const std::string& dataDir);
// The note for the program's printer (ZYMO_PRINTER), in an information box.
void TellPrinted(Cookbook& cookbook);

// The Print command of a recipe window: "Print current file?" for a recipe
// never stored (the bare text under the header), else the print choice
// dialog and the chosen sections of the stored recipe `recipeId`; a run
// that went out ends with TellPrinted.
void PrintRecipeReport(Cookbook& cookbook, int32_t recipeId, const std::string& text);

}  // namespace recipes
