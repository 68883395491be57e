#pragma once
// The Options menu's BeerXML commands: recipes to and from the exchange
// format every other brewing program reads and writes. The tables keep their
// layout; log entries do not travel. An import turns ingredients and recipe
// values into lines of the recipe text that the text reader reads; an export
// turns those lines back into records (recipe_from_book.h), and carries the
// hops of each recipe's latest brew where the text has no hop lines.
//
// Each command runs a file dialog (wildcard "*.xml", letter case ignored,
// name history 100, OK and Help buttons), works with the message window of a
// long operation on screen, and ends with a message box that says what it did.
// A file error is a message box with the number, the cause the system gave
// and the whole path (FileFailureText); the tables are left as they were (an
// import keeps the recipes added before the error).

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/file_failure.h"
#include "exchange/import_summary.h"
#include "exchange/progress_count.h"
#include "io/file.h"
#include "recipes/cookbook.h"

namespace exchange {

inline constexpr uint16_t kHcExportBeerXml = 60;
inline constexpr uint16_t kHcImportBeerXml = 61;

void ExportBeerXmlCommand(recipes::Cookbook& cookbook);
void ImportBeerXmlCommand(recipes::Cookbook& cookbook);

// Writes every stored recipe (name order; the blank record and records marked
// deleted left out) to `path` through a temporary file renamed into place, so
// an earlier file of that name survives a failed export whole. 0 and the
// number written in `*written`, or an engine error number. The message
// window counts the recipes ("Exporting 1,200 of 5,000 recipes..."),
// redrawn as `clock` (the steady clock when empty) says. `failure`, when
// given, describes a file error.
int ExportBeerXml(recipes::Cookbook& cookbook, const std::string& path, io::FileSystem& fs,
                  int* written, ProgressCount::Clock clock = nullptr,
                  FileFailure* failure = nullptr);

struct BeerXmlImportSummary {
  int fileError = 0;        // engine error number reading the file; nothing imported
  FileFailure fileFailure;  // what failed then, for the message
  std::string xmlError;     // the file is not a BeerXML document; nothing imported
  int found = 0;            // recipes in the file
  std::vector<std::string> added;
  std::vector<std::string> skipped;    // whole name already in the book
  std::vector<std::string> shortened;  // name cut to 50 characters
  std::vector<std::string> textCut;    // text cut to what a memo holds
  std::vector<std::string> tooLarge;   // "Name (OG)": a value the field cannot hold left at 0
  ReadValues values;                   // numbers read in another form, or not at all
  std::vector<std::string> refused;    // recipes with bytes that are not UTF-8: left out
  bool replaced = false;               // characters outside the PC character set
  int tableError = 0;     // engine error number storing a recipe; the import stopped there
  bool bookFull = false;  // no identifier left for the next recipe; stopped there
};

// Adds each recipe of the BeerXML file at `path` whose whole name is not in
// the book yet (nor earlier in the same file), with a new identifier and its
// text; each is appended and its line inserted into cookbook.recipeList.
BeerXmlImportSummary ImportBeerXml(recipes::Cookbook& cookbook, const std::string& path,
                                   io::FileSystem& fs);

// The largest BeerXML file an import reads, far beyond any recipe
// collection, and the cause a larger one is refused with.
inline constexpr uint64_t kMaxBeerXmlBytes = 64u << 20;
inline constexpr const char* kTooLargeCause = "larger than the 64 MiB a BeerXML import reads";

// The message an import ends with (ImportSummary of import_summary.h, names
// in brackets).
std::string ImportSummaryText(const BeerXmlImportSummary& summary);

}  // namespace exchange
