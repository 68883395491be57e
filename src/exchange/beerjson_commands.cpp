#include "exchange/beerjson_commands.h"

#include <memory>
#include <utility>

#include "exchange/beerjson_document.h"
#include "exchange/beerjson_writer.h"
#include "exchange/beerxml_recipe.h"
#include "exchange/book_exchange.h"
#include "exchange/recipe_from_book.h"
#include "io/errors.h"
#include "recipes/recipe_list.h"
#include "recipes/write_failure.h"
#include "store/engine/memo_stream.h"
#include "store/recipe_record.h"
#include "store/text.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/message_box.h"

namespace exchange {
namespace {

constexpr const char* kNoName = "Unnamed recipe";

// "Unnamed recipe", else "Unnamed recipe 2", 3, ...: the first not stored.
std::string UnusedName(store::Tables& tables, const std::string& base) {
  std::string name = base;
  for (int n = 2; NameStored(tables, name); ++n) name = base + " " + std::to_string(n);
  return name;
}

// Every stored recipe as the model, in name order. `*walked`: 0, or the
// engine's error number when the walk failed.
std::vector<Recipe> BookAsRecipes(recipes::Cookbook& cookbook, ProgressCount::Clock clock,
                                  int* walked) {
  // The text is read with the country's decimal mark, as the brewer typed it.
  const char decimalMark = cookbook.Engine().DecimalMark();
  std::vector<Recipe> recipes;
  *walked = VisitBookRecipes(cookbook, std::move(clock),
                             [&](const BookFields& book, const std::vector<LoggedHop>& hops) {
                               recipes.push_back(RecipeFromBook(book, hops, decimalMark));
                               return true;
                             });
  return recipes;
}

}  // namespace

int ExportBeerJson(recipes::Cookbook& cookbook, const std::string& path, io::FileSystem& fs,
                   int* written, ProgressCount::Clock clock, FileFailure* failure) {
  int walked = 0;
  const std::vector<Recipe> recipes = BookAsRecipes(cookbook, std::move(clock), &walked);
  FileFailure noted;
  FileFailure& told = failure ? *failure : noted;
  *written = 0;
  if (walked != 0) {
    // A book read only in part is not written as if it were the whole one.
    told = {walked, cookbook.Engine().ErrorMessage(), FileStep::kReading,
            cookbook.DataDir() + "ZYMORCP.DBF"};
    return walked;
  }
  const int rc = WriteExchangeFile(fs, path, WriteBeerJson(recipes), &told);
  if (rc == 0) *written = static_cast<int>(recipes.size());
  return rc;
}

BeerJsonImportSummary ImportBeerJson(recipes::Cookbook& cookbook, const std::string& path,
                                     io::FileSystem& fs, ProgressCount::Clock clock) {
  BeerJsonImportSummary summary;
  summary.facts.form = SkippedNames::kInBrackets;
  std::string bytes;
  if ((summary.fileError = ReadExchangeFile(fs, path, kMaxBeerJsonBytes, kBeerJsonTooLargeCause,
                                            &bytes, &summary.fileFailure)))
    return summary;
  BeerJsonReadResult read = ReadBeerJson(bytes);
  // The recipes are all that is kept of the bytes.
  std::string().swap(bytes);
  if (!read.ok) {
    summary.jsonError = read.error;
    std::string place = BeerJsonErrorPlace(read);
    if (!place.empty()) summary.jsonError += " (" + place + ")";
    return summary;
  }
  summary.found = static_cast<int>(read.recipes.size());
  // A table error is reported in a message box, the recipes before it kept.
  store::HaltingOff halting(cookbook.Engine());
  ProgressCount progress(cookbook, "Importing", read.recipes.size(), std::move(clock));
  const char decimalMark = cookbook.Engine().DecimalMark();
  ImportFacts& facts = summary.facts;
  for (const Recipe& recipe : read.recipes) {
    progress.Step();
    BookRecipe book = BookRecipeFrom(recipe, decimalMark);
    facts.replaced = facts.replaced || book.replaced;
    // The book's blank record has the empty name: a recipe without one
    // would be "already in the book".
    if (book.name.empty()) book.name = UnusedName(cookbook.Tables(), kNoName);
    if (NameStored(cookbook.Tables(), book.name)) {
      facts.skipped.push_back(book.name);
      continue;
    }
    // Before its text is written: no memo block is left that nothing uses.
    if ((summary.bookFull = cookbook.Tables().NextRecipeId() > store::kMostRecipeId)) break;
    if ((summary.tableError = StoreImportedRecipe(cookbook, book))) break;
    summary.added.push_back(book.name);
    if (book.nameCut) facts.shortened.push_back(book.name);
    if (book.textCut) facts.textCut.push_back(book.name);
    if (!book.tooLarge.empty())
      facts.tooLarge.push_back(book.name + " (" + Joined(book.tooLarge) + ")");
    NoteReadValues(book.name, recipe.readNotes, facts.values);
  }
  facts.added = summary.added.size();
  return summary;
}

void ExportBeerJsonCommand(recipes::Cookbook& cookbook) {
  RunExportCommand(
      cookbook, "*.json", "Export to BeerJSON", kHcExportBeerJson,
      [&](const std::string& path, io::FileSystem& fs, int* written, FileFailure* failure) {
        return ExportBeerJson(cookbook, path, fs, written, nullptr, failure);
      });
}

void ImportBeerJsonCommand(recipes::Cookbook& cookbook) {
  RunImportCommand(cookbook, "*.json", "Import BeerJSON", kHcImportBeerJson, "BeerJSON",
                   [&](const std::string& path, io::FileSystem& fs) {
                     const BeerJsonImportSummary summary = ImportBeerJson(cookbook, path, fs);
                     ImportOutcome outcome;
                     outcome.fileError = summary.fileError;
                     outcome.fileFailure = summary.fileFailure;
                     outcome.formatError = summary.jsonError;
                     outcome.bookFull = summary.bookFull;
                     outcome.tableError = summary.tableError;
                     outcome.added = summary.added.size();
                     outcome.summary = ImportFactsText(summary.facts);
                     return outcome;
                   });
}

}  // namespace exchange
