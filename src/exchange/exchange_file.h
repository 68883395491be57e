#pragma once
// Export and import of recipes through an exchange file (extension .ZEX), a
// text file of CR LF lines:
//
//   D + the seven fields of a recipe (recipe_line.h)
//   M + one line of the text of the recipe whose D line came last
//
// Any other line is ignored on import. Log entries and hop additions are not
// exchanged.
//
// Both operations work on the recipe table (work area 1, left selected) and
// run to completion. An input/output error on the exchange file goes to
// ReportFileError; when its hook returns, or none is installed, the
// operation stops there and gives the error number back, the failure
// described (file_failure.h) where the caller asked for it.
// Errors of the table engine take the engine's way (halting).

#include <string>
#include <vector>

#include "exchange/file_failure.h"
#include "exchange/progress_count.h"
#include "io/file.h"
#include "recipes/cookbook.h"

namespace exchange {

// Writes every stored recipe, with its text, to `path` (created, or emptied
// when it exists), in name order (the name index, first 25 characters, case
// sensitive); the blank record and records marked deleted are left out. An
// empty recipe table gives an empty file. 0, or the error number of the
// file after ReportFileError.
// `written`, when given, is the number of recipes written; `failure`, when
// given, describes a file error. A comma inside a name, category or method
// would split its field: it is written as a semicolon (RecipeLine).
int ExportRecipes(recipes::Cookbook& cookbook, const std::string& path, io::FileSystem& fs,
                  int* written = nullptr, FileFailure* failure = nullptr);

// The names (without trailing blanks) of the stored recipes, in name order,
// whose name, category or method holds a comma; the export writes each such
// comma as a semicolon. Leaves the recipe area selected in name order.
std::vector<std::string> RecipesWithCommas(recipes::Cookbook& cookbook);
// The warning shown before such an export.
std::string CommasMessage(const std::vector<std::string>& names);

// What an import did: how many recipes it added, the names (without
// trailing blanks) of those it skipped as already in the book, and of those
// added with a value their field cannot hold left at 0.
struct ImportSummary {
  int added = 0;
  std::vector<std::string> skipped;
  std::vector<std::string> tooLarge;
};
// "2 recipes added; 1 skipped as already in the book: Bock." and, when
// values were left out, " Values too large were left out: Stout."
// (import_summary.h).
std::string ImportSummaryMessage(const ImportSummary& summary);

enum class ImportResult {
  kImported,         // every new recipe of the file is in the table
  kNotExchangeFile,  // the first line is neither empty nor a D line: nothing read
  kFileError,        // the file failed (after ReportFileError); earlier recipes stay
  kStopped,          // a stop signal ended it between two recipes; earlier ones stay
  kWriteError,       // a table write failed (told in an error box); earlier ones stay
  kBookFull,         // no identifier was left for the next new recipe; earlier ones stay
};

// Adds each recipe of `path` whose name is not yet in the recipe table (its
// whole name, letter case counting, not found among the records that are
// not deleted), with a new identifier and its text, one by one in file
// order; each is appended (indexes kept) and its line inserted into
// cookbook.recipeList in the current sort order. A recipe whose name
// repeats one earlier in the same file is therefore skipped too.
//
// A number its field cannot hold (import_summary.h: over 99.9 gallons, 99
// weeks, 9.999 gravity, or below 0) is stored as 0 and the recipe named in
// `summary`'s tooLarge, as the BeerXML import does.
// Lines before the first D line belong to no recipe and are passed over. A
// recipe keeps at most as many text lines as a memo text holds (1024); the
// rest of its M lines are passed over, and its name (without trailing
// blanks) is added to `shortened` when given, so the brewer can be told.
// `summary`, when given, counts what was added and names what was skipped.
// The message window counts the recipes against the D lines of the file
// ("Importing 1,200 of 5,000 recipes..."); `clock` times its redrawing
// (the steady clock when empty). `failure`, when given, describes the file
// error of kFileError.
ImportResult ImportRecipes(recipes::Cookbook& cookbook, const std::string& path, io::FileSystem& fs,
                           std::vector<std::string>* shortened = nullptr,
                           ImportSummary* summary = nullptr, ProgressCount::Clock clock = nullptr,
                           FileFailure* failure = nullptr);

// The line of text that tells of the recipes whose texts an import cut.
std::string ShortenedTextsMessage(const std::vector<std::string>& names);

// Whether a recipe whose whole name is `name` (trailing blanks aside; a name
// that only shares the first 25 characters is another recipe) is in the
// recipe table.
// Leaves the recipe area selected in name order; the record buffer holds
// the recipe found or, when none is, a cleared record.
bool IsDuplicateName(store::Tables& tables, const std::string& name);

// Hands an input/output error on the exchange file to cookbook.fatalFileError,
// which the program shows in an error box. Returns `code` when the hook returns
// or is empty.
int ReportFileError(recipes::Cookbook& cookbook, const std::string& path, int code);

}  // namespace exchange
