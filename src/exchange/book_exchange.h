#pragma once
// What every exchange format (BeerXML, BeerJSON) does with the book alike:
// the file dialog, the walk over the stored recipes with their texts and
// the hops of their latest brew, reading a whole exchange file, writing one
// that takes its name only once whole, and storing an imported recipe.
// The formats differ only in the bytes they read and write.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "exchange/file_failure.h"
#include "exchange/progress_count.h"
#include "exchange/recipe_from_book.h"
#include "io/file.h"
#include "recipes/cookbook.h"

namespace exchange {

struct BookRecipe;  // beerxml_recipe.h

// The full path of the file the brewer chose in a dialog of `wildcard`
// ("*.xml"), or "" when the dialog was cancelled.
std::string ChooseExchangeFile(recipes::Cookbook& cookbook, const char* wildcard, const char* title,
                               uint16_t helpCtx);

// The hops of the recipe's latest brew that has hop rows (its log entries
// come newest first): they stand in for a text without hop lines.
std::vector<LoggedHop> LatestHops(store::Tables& tables, int32_t recipeId);

// Every stored recipe in name order, its fields and text with the hops of
// its latest brew, handed to `visit` one at a time (false stops the walk),
// with "Exporting n of m recipes..." shown as it goes: 0, or the engine's
// error number when the walk failed.
int VisitBookRecipes(
    recipes::Cookbook& cookbook, ProgressCount::Clock clock,
    const std::function<bool(const BookFields& book, const std::vector<LoggedHop>& hops)>& visit);

// The whole file into `bytes`. A file larger than `limit` is refused with
// 217 and `tooLargeCause` (memory is not what is short: the file is larger
// than any recipe book); a failure is noted in `*failure` with its step.
int ReadExchangeFile(io::FileSystem& fs, const std::string& path, uint64_t limit,
                     const char* tooLargeCause, std::string* bytes, FileFailure* failure);

// `bytes` as the whole file `path`: written beside it, committed, renamed
// over it and the directory committed, so a kill, a power cut or a full
// disk leaves the earlier file or the new one whole. A failure is noted in
// `*failure` with its step.
int WriteExchangeFile(io::FileSystem& fs, const std::string& path, const std::string& bytes,
                      FileFailure* failure);

// Whether a recipe of exactly this name (trailing blanks aside) is stored,
// not only one that shares its 25-character name key.
bool NameStored(store::Tables& tables, const std::string& name);

// Stores one imported recipe, its text committed before the record that
// points to it (store/recipe_record.h), and puts it into the pick list.
int StoreImportedRecipe(recipes::Cookbook& cookbook, const BookRecipe& book);

// What an import tells at its end: the failure, or the closing summary.
struct ImportOutcome {
  int fileError = 0;  // reading the file failed: fileFailure says how
  FileFailure fileFailure;
  std::string formatError;  // not a file of the format: why, and where
  bool bookFull = false;
  int tableError = 0;
  size_t added = 0;
  std::string summary;  // the closing message when all went well
};

// The export and import commands as every format runs them, through the
// program's file system: the file dialog of `wildcard`, the message while
// it works, and the box at its end ("3 recipes written to ...", the
// failure, or the import's summary). `formatName`: "BeerXML", "BeerJSON".
using ExportRun = std::function<int(const std::string& path, io::FileSystem& fs, int* written,
                                    FileFailure* failure)>;
void RunExportCommand(recipes::Cookbook& cookbook, const char* wildcard, const char* title,
                      uint16_t helpCtx, const ExportRun& run);
using ImportRun = std::function<ImportOutcome(const std::string& path, io::FileSystem& fs)>;
void RunImportCommand(recipes::Cookbook& cookbook, const char* wildcard, const char* title,
                      uint16_t helpCtx, const char* formatName, const ImportRun& run);

}  // namespace exchange
