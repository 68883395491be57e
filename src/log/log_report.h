#pragma once
// The log report: one brewing log entry printed as plain text, a three-line
// page header with the recipe name, the entry's dates, gravities, alcohol
// content and bitterness, then its notes, continued on further pages with
// repeated headers. Lines end with CR LF; a form feed ends a page. A page
// holds 56 counted lines.

#include <cstdint>
#include <string>

#include "recipes/cookbook.h"
#include "store/tables.h"
#include "ui/dialogs/printer.h"

namespace logbook {

inline constexpr int kLogPageLines = 56;

class LogReport {
 public:
  // `recipeName` is NAM_RCP as the recipe buffer holds it (padded to 50), or
  // empty when the recipe was not found. The job must outlive the report.
  LogReport(store::Tables& tables, ui::PrintJob& job, std::string recipeName);

  // Starts the next page: the header lines; the line count becomes 4.
  void PrintLogHeader();
  // The entry's lines and notes (nothing when `logId` is not in the table).
  void PrintLogBody(int32_t logId);

  int PageNumber() const { return page_; }
  int LineCount() const { return lines_; }

 private:
  store::Tables& tables_;
  ui::PrintJob& job_;
  std::string recipeName_;
  int page_ = 0;
  int lines_ = 0;
};

// The whole report of entry `logId` of recipe `recipeId` into `job`: header,
// body, final form feed. Leaves the log table selected.
void WriteLogReport(store::Tables& tables, ui::PrintJob& job, int32_t logId, int32_t recipeId);

// Asks "Print Log Entry?" and on Yes prints the entry as stored as one print
// job. False when nothing was printed (not Yes, or cancelled at the device
// prompt, which ends the run and nothing else).
bool PrintLogReport(recipes::Cookbook& cookbook, int32_t logId, int32_t recipeId);

}  // namespace logbook
