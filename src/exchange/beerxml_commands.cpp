#include "exchange/beerxml_commands.h"

#include <functional>
#include <memory>
#include <set>
#include <utility>

#include "exchange/beerxml_document.h"
#include "exchange/beerxml_recipe.h"
#include "exchange/beerxml_writer.h"
#include "exchange/book_exchange.h"
#include "exchange/import_summary.h"
#include "exchange/progress_count.h"
#include "exchange/recipe_from_book.h"
#include "io/errors.h"
#include "recipes/recipe_list.h"
#include "recipes/write_failure.h"
#include "store/engine/durable_file.h"
#include "store/engine/memo_stream.h"
#include "store/recipe_record.h"
#include "store/text.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/message_box.h"

namespace exchange {

int ExportBeerXml(recipes::Cookbook& cookbook, const std::string& path, io::FileSystem& fs,
                  int* written, ProgressCount::Clock clock, FileFailure* failure) {
  FileFailure noted;
  FileFailure& told = failure ? *failure : noted;
  *written = 0;
  // The document goes out as the book is walked, a piece at a time, so a
  // large book never stands in memory whole; it takes its name only once
  // it is whole and committed.
  const std::string temporary = path + ".tmp";
  std::unique_ptr<io::File> file;
  FileStep step = FileStep::kCreating;
  int rc = fs.Open(temporary, io::OpenMode::kCreate, &file);
  std::string pending = rc == 0 ? BeerXmlStart() : std::string();
  uint64_t offset = 0;
  auto flush = [&] {
    step = FileStep::kWriting;
    rc = file->Write(offset, pending.data(), pending.size());
    offset += pending.size();
    pending.clear();
    return rc == 0;
  };
  constexpr size_t kPieceBytes = size_t{1} << 20;
  int walked = 0;
  int count = 0;
  if (rc == 0) {
    // The text is read with the country's decimal mark, as the brewer typed it.
    const char decimalMark = cookbook.Engine().DecimalMark();
    walked = VisitBookRecipes(cookbook, std::move(clock),
                              [&](const BookFields& book, const std::vector<LoggedHop>& hops) {
                                pending += BeerXmlRecipe(RecipeFromBook(book, hops, decimalMark));
                                ++count;
                                return pending.size() < kPieceBytes || flush();
                              });
  }
  if (rc == 0 && walked != 0) {
    // A book read only in part is not written as if it were the whole one.
    file.reset();
    // The walk's failure is the one to tell; a scratch file left behind is
    // the program's own name, written over by the next export.
    (void)fs.Remove(temporary);
    told = {walked, cookbook.Engine().ErrorMessage(), FileStep::kReading,
            cookbook.DataDir() + "ZYMORCP.DBF"};
    return walked;
  }
  if (rc == 0) {
    pending += BeerXmlEnd();
    flush();
  }
  if (rc == 0) rc = file->Sync();
  file.reset();
  if (rc == 0) {
    step = FileStep::kReplacing;
    rc = fs.Rename(temporary, path);
    // Until its directory is on disk too, a power cut may bring back the
    // earlier file after the brewer was told the export was written.
    if (rc == 0) rc = fs.SyncDir(store::DirectoryOf(path));
  }
  if (rc != 0) {
    // Noted first: the removal's own failure would name another cause.
    told = NoteFileFailure(fs, rc, step, path);
    (void)fs.Remove(temporary);
    return rc;
  }
  *written = count;
  return 0;
}

BeerXmlImportSummary ImportBeerXml(recipes::Cookbook& cookbook, const std::string& path,
                                   io::FileSystem& fs) {
  BeerXmlImportSummary summary;
  std::string bytes;
  if ((summary.fileError = ReadExchangeFile(fs, path, kMaxBeerXmlBytes, kTooLargeCause, &bytes,
                                            &summary.fileFailure)))
    return summary;
  BeerXmlReadResult read = ReadBeerXml(bytes);
  if (!read.ok) {
    summary.xmlError = read.error;
    if (read.line > 0) {
      summary.xmlError += " (line " + std::to_string(read.line);
      if (read.column > 0) summary.xmlError += ", column " + std::to_string(read.column);
      summary.xmlError += ")";
    }
    return summary;
  }
  summary.found = static_cast<int>(read.recipes.size() + read.refused.size());
  summary.refused = read.refused;
  // A table error is reported in a message box, the recipes before it kept.
  store::HaltingOff halting(cookbook.Engine());
  ProgressCount progress(cookbook, "Importing", read.recipes.size());
  const char decimalMark = cookbook.Engine().DecimalMark();
  for (const Recipe& recipe : read.recipes) {
    progress.Step();
    BookRecipe book = BookRecipeFrom(recipe, decimalMark);
    summary.replaced = summary.replaced || book.replaced;
    if (NameStored(cookbook.Tables(), book.name)) {
      summary.skipped.push_back(book.name);
      continue;
    }
    // Before its text is written: no memo block is left that nothing uses.
    if ((summary.bookFull = cookbook.Tables().NextRecipeId() > store::kMostRecipeId)) break;
    if ((summary.tableError = StoreImportedRecipe(cookbook, book))) break;
    summary.added.push_back(book.name);
    if (book.nameCut) summary.shortened.push_back(book.name);
    if (book.textCut) summary.textCut.push_back(book.name);
    if (!book.tooLarge.empty())
      summary.tooLarge.push_back(book.name + " (" + Joined(book.tooLarge) + ")");
    NoteReadValues(book.name, recipe.readNotes, summary.values);
  }
  return summary;
}

std::string ImportSummaryText(const BeerXmlImportSummary& s) {
  ImportFacts facts;
  facts.added = s.added.size();
  facts.skipped = s.skipped;
  facts.form = SkippedNames::kInBrackets;
  facts.shortened = s.shortened;
  facts.textCut = s.textCut;
  facts.tooLarge = s.tooLarge;
  facts.values = s.values;
  facts.refused = s.refused;
  facts.replaced = s.replaced;
  return ImportFactsText(facts);
}

void ExportBeerXmlCommand(recipes::Cookbook& cookbook) {
  RunExportCommand(
      cookbook, "*.xml", "Export To", kHcExportBeerXml,
      [&](const std::string& path, io::FileSystem& fs, int* written, FileFailure* failure) {
        return ExportBeerXml(cookbook, path, fs, written, nullptr, failure);
      });
}

void ImportBeerXmlCommand(recipes::Cookbook& cookbook) {
  RunImportCommand(cookbook, "*.xml", "Import BeerXML", kHcImportBeerXml, "BeerXML",
                   [&](const std::string& path, io::FileSystem& fs) {
                     const BeerXmlImportSummary summary = ImportBeerXml(cookbook, path, fs);
                     ImportOutcome outcome;
                     outcome.fileError = summary.fileError;
                     outcome.fileFailure = summary.fileFailure;
                     outcome.formatError = summary.xmlError;
                     outcome.bookFull = summary.bookFull;
                     outcome.tableError = summary.tableError;
                     outcome.added = summary.added.size();
                     outcome.summary = ImportSummaryText(summary);
                     return outcome;
                   });
}

}  // namespace exchange
