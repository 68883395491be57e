#pragma once
// The Options menu's BeerJSON commands: recipes to and from BeerJSON 1.0,
// the JSON format newer brewing programs read and write. They work as the
// BeerXML commands do (beerxml_commands.h), with the same recipe model:
// an export turns each stored recipe's fields and text into the model
// (recipe_from_book.h) and writes it (beerjson_writer.h); an import reads
// the file (beerjson_document.h) and stores each recipe as the BeerXML
// import does (beerxml_recipe.h: its fields, and a text of its notes and
// ingredient lines).
//
// Each command runs a file dialog (wildcard "*.json", letter case ignored,
// name history 100, OK and Help buttons), works with the message window of
// a long operation on screen (counting the recipes), and ends with a message
// box that says what it did. A file error is a message box with the number,
// the cause the system gave and the whole path (FileFailureText); the tables
// are left as they were (an import keeps the recipes added before the error).

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/file_failure.h"
#include "exchange/import_summary.h"
#include "exchange/progress_count.h"
#include "io/file.h"
#include "recipes/cookbook.h"

namespace exchange {

inline constexpr uint16_t kHcExportBeerJson = 62;
inline constexpr uint16_t kHcImportBeerJson = 63;

void ExportBeerJsonCommand(recipes::Cookbook& cookbook);
void ImportBeerJsonCommand(recipes::Cookbook& cookbook);

// Writes every stored recipe (name order; the blank record and records marked
// deleted left out) to `path` through a temporary file renamed into place, so
// an earlier file of that name survives a failed export whole. 0 and the
// number written in `*written`, or an error number (io/errors.h). The message
// window counts the recipes ("Exporting 1,200 of 5,000 recipes..."), redrawn
// as `clock` (the steady clock when empty) says. `failure`, when given,
// describes a file error.
int ExportBeerJson(recipes::Cookbook& cookbook, const std::string& path, io::FileSystem& fs,
                   int* written, ProgressCount::Clock clock = nullptr,
                   FileFailure* failure = nullptr);

struct BeerJsonImportSummary {
  int fileError = 0;        // error number reading the file; nothing imported
  FileFailure fileFailure;  // what failed then, for the message
  std::string jsonError;    // the file is not BeerJSON, and where; nothing imported
  int found = 0;            // recipes in the file
  std::vector<std::string> added;
  ImportFacts facts;      // what the closing message tells
  int tableError = 0;     // error number storing a recipe; the import stopped there
  bool bookFull = false;  // no identifier left for the next recipe; stopped there
};

// Adds each recipe of the BeerJSON file at `path` whose whole name is not in
// the book yet (nor earlier in the same file), with a new identifier and its
// text; each is appended and its line inserted into cookbook.recipeList. A
// recipe without a name is added as "Unnamed recipe" (then "Unnamed recipe
// 2", ...). The message window counts them ("Importing 1,200 of 5,000
// recipes...").
BeerJsonImportSummary ImportBeerJson(recipes::Cookbook& cookbook, const std::string& path,
                                     io::FileSystem& fs, ProgressCount::Clock clock = nullptr);

// The cause a file larger than kMaxBeerJsonBytes is refused with.
inline constexpr const char* kBeerJsonTooLargeCause =
    "larger than the 64 MiB a BeerJSON import reads";

}  // namespace exchange
