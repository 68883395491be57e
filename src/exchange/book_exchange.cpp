/*
 * Carries the work that exports and imports share, leaving the file format to a callback. A
 * command asks for a path, shows a message while the callback runs, and ends with one box telling
 * the outcome. The other functions are building blocks for such callbacks: walking the book by
 * name, reading or replacing a whole file, and adding one recipe to the tables and the list on
 * screen. File errors travel as a return code together with a FileFailure, which holds the step
 * and path for the message.
 */
#include "exchange/book_exchange.h"

#include <memory>
#include <utility>

#include "exchange/beerxml_recipe.h"
#include "exchange/exchange_commands.h"
#include "exchange/import_summary.h"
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

// Gives an empty string both when the dialog fails its own check and when it is cancelled. The
// commands then end without a message.
std::string ChooseExchangeFile(recipes::Cookbook& cookbook, const char* wildcard, const char* title,
                               uint16_t helpCtx) {
  ui::FileDialog dialog(cookbook.Editor().files, wildcard, title, "~N~ame",
                        ui::kFdOKButton | ui::kFdHelpButton, kExchangeHistory, cookbook.History());
  dialog.helpCtx = helpCtx;
  if (!dialog.Valid(ui::CmdValid)) return {};
  if (cookbook.App().ExecView(dialog) == ui::CmdCancel) return {};
  return dialog.FileName();
}

// Returns the hops of the first log, in the order VisitRecipeLogs hands them out, that has any hop
// with a quantity. The ids are gathered first, so that the hop visits do not run inside the log
// visit.
std::vector<LoggedHop> LatestHops(store::Tables& tables, int32_t recipeId) {
  std::vector<int32_t> logIds;
  tables.VisitRecipeLogs(recipeId, [&] {
    if (tables.log.ID_LOG > 0) logIds.push_back(tables.log.ID_LOG);
    return true;
  });
  std::vector<LoggedHop> hops;
  for (int32_t logId : logIds) {
    tables.VisitLogHops(logId, [&] {
      const store::HopRecord& hop = tables.hop;
      // Rows without a quantity do not count, so a log holding only such rows is passed over like
      // an empty one.
      if (hop.QTY_OZ > 0)
        hops.push_back({store::TrimRight(hop.NAM_HOP), hop.QTY_AAU, hop.QTY_OZ, hop.TME_BOIL});
      return true;
    });
    // Hops of different brews are never mixed: if the first log has none, the second two and the
    // third four, the result is the two of the second.
    if (!hops.empty()) break;
  }
  return hops;
}

int VisitBookRecipes(
    recipes::Cookbook& cookbook, ProgressCount::Clock clock,
    const std::function<bool(const BookFields& book, const std::vector<LoggedHop>& hops)>& visit) {
  store::Tables& tables = cookbook.Tables();
  // A reference to the shared record buffer, so it shows whichever recipe the walk has just
  // loaded. The values are copied into BookFields before they are passed on.
  const store::RecipeRecord& recipe = tables.recipe;
  ProgressCount progress(cookbook, "Exporting", cookbook.recipeList.Count(), std::move(clock));
  // Bound while the recipe area is selected; the stream keeps to it.
  tables.SelectOrdered(store::kRecipeArea, store::kRecipeNameOrder);
  store::MemoStream text;
  cookbook.Engine().AssignMemo(text, tables.recipe.TXT_RCP);
  std::string line;
  return store::VisitRecipesByName(tables, [&] {
    BookFields book{store::TrimRight(recipe.NAM_RCP),
                    store::TrimRight(recipe.CAT_RCP),
                    store::TrimRight(recipe.TXT_METHOD),
                    recipe.QTY_RCP,
                    recipe.TME_AGE_WK,
                    recipe.AVG_SG,
                    recipe.AVG_FG,
                    {}};
    // The reader ends every text with one empty line that is not part of it.
    text.Reset();
    // Reads one line ahead: the line fetched when Eof turns true is the extra one, and the loop
    // ends without storing it.
    text.ReadLine(&line);
    while (!text.Eof()) {
      book.textLines.push_back(line);
      text.ReadLine(&line);
    }
    text.Close();
    // The log and hop areas have positions of their own: the walk in name
    // order goes on where it was.
    const std::vector<LoggedHop> hops = LatestHops(tables, recipe.ID_RCP);
    // Counted before the visit, so a recipe whose visit fails is included in the progress.
    progress.Step();
    return visit(book, hops);
  });
}

int ReadExchangeFile(io::FileSystem& fs, const std::string& path, uint64_t limit,
                     const char* tooLargeCause, std::string* bytes, FileFailure* failure) {
  // Records the failure and hands the code back, so that every early return for a file error fills
  // `failure`.
  auto failed = [&](int rc, FileStep step) {
    *failure = NoteFileFailure(fs, rc, step, path);
    return rc;
  };
  std::unique_ptr<io::File> file;
  if (int rc = fs.Open(path, io::OpenMode::kReadOnly, &file)) return failed(rc, FileStep::kOpening);
  uint64_t size = 0;
  if (int rc = file->Size(&size)) return failed(rc, FileStep::kReading);
  // Checked before the buffer grows, so an oversized file costs no memory. A file of exactly
  // `limit` bytes is still read.
  if (size > limit) {
    *failure = {io::kErrNoMemory, tooLargeCause, FileStep::kReading, path};
    return io::kErrNoMemory;
  }
  bytes->resize(size);
  size_t got = 0;
  if (int rc = file->Read(0, bytes->data(), bytes->size(), &got))
    return failed(rc, FileStep::kReading);
  // Cuts the buffer to what the read delivered, which may be less than the size asked for before.
  bytes->resize(got);
  return 0;
}

// Writes the whole content beside the target and renames it into place, so an earlier export under
// that name stays untouched until the new one is complete.
int WriteExchangeFile(io::FileSystem& fs, const std::string& path, const std::string& bytes,
                      FileFailure* failure) {
  std::string temporary = path + ".tmp";
  std::unique_ptr<io::File> file;
  // Follows the progress of the work, so that one failure branch at the end can name the step that
  // went wrong. A failed Sync counts as writing.
  FileStep step = FileStep::kCreating;
  int rc = fs.Open(temporary, io::OpenMode::kCreate, &file);
  if (rc == 0) {
    step = FileStep::kWriting;
    rc = file->Write(0, bytes.data(), bytes.size());
  }
  // On disk before the rename makes it the file of that name.
  if (rc == 0) rc = file->Sync();
  // Closes the file before it is renamed or removed, and on the failure path too.
  file.reset();
  if (rc == 0) {
    step = FileStep::kReplacing;
    rc = fs.Rename(temporary, path);
    // Until its directory is on disk too, a power cut may bring back the
    // earlier file after the brewer was told the export was written.
    if (rc == 0) rc = fs.SyncDir(store::DirectoryOf(path));
  }
  if (rc != 0) {
    // Noted as it happened: the removal's own failure would name another
    // cause, and a temporary left over is the program's own name, written
    // over by the next export.
    *failure = NoteFileFailure(fs, rc, step, path);
    (void)fs.Remove(temporary);
  }
  return rc;
}

bool NameStored(store::Tables& tables, const std::string& name) {
  // The lookup alone does not settle it: the record found must also equal the name exactly once
  // its padding is off. The call overwrites the current recipe record, so values still needed from
  // there must be copied first.
  return tables.FindRecipeByName(name) && store::TrimRight(tables.recipe.NAM_RCP) == name;
}

// Does not look for a recipe of the same name, which is what NameStored is for, and expects values
// already cut to the field limits, as BookRecipeFrom delivers them.
int StoreImportedRecipe(recipes::Cookbook& cookbook, const BookRecipe& book) {
  store::Tables& tables = cookbook.Tables();
  store::RecipeRecord r;
  r.ID_RCP = tables.NextRecipeId();
  r.NAM_RCP = book.name;
  r.CAT_RCP = book.category;
  r.QTY_RCP = book.gallons;
  r.TME_AGE_WK = book.weeks;
  r.TXT_METHOD = book.method;
  r.AVG_SG = book.og;
  r.AVG_FG = book.fg;
  uint32_t recordNo = 0;
  std::string message;
  // A null pointer stands for a recipe without text. On failure only the code is returned, and
  // `message` is dropped.
  if (int rc = store::AppendRecipe(tables, r, book.textLines.empty() ? nullptr : &book.textLines,
                                   &recordNo, &message))
    return rc;
  // Only after the append has succeeded, so the list never shows a recipe the table does not hold.
  // It also needs the record number the append gave.
  cookbook.recipeList.Insert(
      {static_cast<int32_t>(recordNo), recipes::RecipeListLine(r, cookbook.sortOrder)});
  return 0;
}

namespace {

// Shows exactly one box. The order of the tests decides which cause is named, so a full book is
// reported as such even if a table error is set too. Recipes added before the stop are counted in
// the message.
void TellImportOutcome(recipes::Cookbook& cookbook, const std::string& path, const char* formatName,
                       const ImportOutcome& outcome) {
  auto error = [&](const std::string& text) {
    ui::MessageBox(cookbook.App(), text, ui::kMfError | ui::kMfOKButton);
  };
  if (outcome.fileError) {
    error(FileFailureText(outcome.fileFailure));
  } else if (!outcome.formatError.empty()) {
    error(path + " is not a " + formatName + " file: " + outcome.formatError);
  } else if (outcome.bookFull) {
    error(recipes::IdentifiersUsedUpText("recipe", store::kMostRecipeId) + " " +
          RecipeCount(outcome.added) + " had been added.");
  } else if (outcome.tableError) {
    error("Error # " + std::to_string(outcome.tableError) + " (" +
          io::ErrorText(outcome.tableError) + ") after " + RecipeCount(outcome.added) +
          " had been added.");
  } else {
    ui::MessageBox(cookbook.App(), outcome.summary, ui::kMfInformation | ui::kMfOKButton);
  }
}

}  // namespace

void RunExportCommand(recipes::Cookbook& cookbook, const char* wildcard, const char* title,
                      uint16_t helpCtx, const ExportRun& run) {
  const std::string path = ChooseExchangeFile(cookbook, wildcard, title, helpCtx);
  if (path.empty()) return;
  if (cookbook.showMessage) cookbook.showMessage("Exporting recipes to " + path + "...");
  int written = 0;
  FileFailure failure;
  // The callback must fill `failure` when it returns a nonzero code and `written` when it returns
  // 0, as only the matching one is read.
  const int rc = run(path, cookbook.Editor().files, &written, &failure);
  // Taken down before the result box opens. Both message hooks are optional.
  if (cookbook.hideMessage) cookbook.hideMessage();
  if (rc != 0)
    ui::MessageBox(cookbook.App(), FileFailureText(failure), ui::kMfError | ui::kMfOKButton);
  else
    ui::MessageBox(cookbook.App(),
                   RecipeCount(static_cast<size_t>(written)) + " written to " + path + ".",
                   ui::kMfInformation | ui::kMfOKButton);
}

void RunImportCommand(recipes::Cookbook& cookbook, const char* wildcard, const char* title,
                      uint16_t helpCtx, const char* formatName, const ImportRun& run) {
  const std::string path = ChooseExchangeFile(cookbook, wildcard, title, helpCtx);
  if (path.empty()) return;
  io::FileSystem& files = cookbook.Editor().files;
  // Tested ahead of the callback, so a missing file gets a plain message instead of a file error
  // from the opening step.
  if (!files.Exists(path)) {
    ui::MessageBox(cookbook.App(), path + " not found.", ui::kMfError | ui::kMfOKButton);
    return;
  }
  if (cookbook.showMessage) cookbook.showMessage("Importing recipes from " + path + "...");
  const ImportOutcome outcome = run(path, files);
  if (cookbook.hideMessage) cookbook.hideMessage();
  TellImportOutcome(cookbook, path, formatName, outcome);
}

}  // namespace exchange
