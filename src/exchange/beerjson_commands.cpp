#include "exchange/beerjson_commands.h"

#include <memory>
#include <utility>

#include "exchange/beerjson_document.h"
#include "exchange/beerjson_writer.h"
#include "exchange/beerxml_recipe.h"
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

constexpr uint8_t kFileHistory = 100;
constexpr const char* kNoName = "Unnamed recipe";

std::string ChooseFile(recipes::Cookbook& cookbook, const char* title, uint16_t helpCtx) {
  ui::FileDialog dialog(cookbook.Editor().files, "*.json", title, "~N~ame",
                        ui::kFdOKButton | ui::kFdHelpButton, kFileHistory, cookbook.History());
  dialog.helpCtx = helpCtx;
  if (!dialog.Valid(ui::CmdValid)) return {};
  if (cookbook.App().ExecView(dialog) == ui::CmdCancel) return {};
  return dialog.FileName();
}

// The hops of the recipe's latest brew that has hop rows (its log entries
// come newest first): they stand in for a text without hop lines.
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
      if (hop.QTY_OZ > 0)
        hops.push_back({store::TrimRight(hop.NAM_HOP), hop.QTY_AAU, hop.QTY_OZ, hop.TME_BOIL});
      return true;
    });
    if (!hops.empty()) break;
  }
  return hops;
}

// Every stored recipe as the model, in name order. `*walked`: 0, or the
// error number when the walk failed.
std::vector<Recipe> StoredRecipes(recipes::Cookbook& cookbook, ProgressCount::Clock clock,
                                  int* walked) {
  store::Tables& tables = cookbook.Tables();
  const store::RecipeRecord& recipe = tables.recipe;
  // The text is read with the country's decimal mark, as the brewer typed it.
  const char decimalMark = cookbook.Engine().DecimalMark();
  std::vector<Recipe> recipes;
  ProgressCount progress(cookbook, "Exporting", cookbook.recipeList.Count(), std::move(clock));
  // Bound while the recipe area is selected; the stream keeps to it.
  tables.SelectOrdered(store::kRecipeArea, store::kRecipeNameOrder);
  store::MemoStream text;
  cookbook.Engine().AssignMemo(text, tables.recipe.TXT_RCP);
  std::string line;
  *walked = store::VisitRecipesByName(tables, [&] {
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
    text.ReadLine(&line);
    while (!text.Eof()) {
      book.textLines.push_back(line);
      text.ReadLine(&line);
    }
    text.Close();
    // The log and hop areas have positions of their own: the walk in name
    // order goes on where it was.
    recipes.push_back(RecipeFromBook(book, LatestHops(tables, recipe.ID_RCP), decimalMark));
    progress.Step();
    return true;
  });
  return recipes;
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The failures are noted as they happen: the removal of the temporary file
// after one fails too, as a rule, and the system's cause is then another.
int WriteFile(io::FileSystem& fs, const std::string& path, const std::string& bytes,
              FileFailure* failure) {
  std::string temporary = path + ".tmp";
  std::unique_ptr<io::File> file;
  FileStep step = FileStep::kCreating;
  int rc = fs.Open(temporary, io::OpenMode::kCreate, &file);
  if (rc == 0) {
    step = FileStep::kWriting;
    rc = file->Write(0, bytes.data(), bytes.size());
  }
  // On disk before the rename makes it the file of that name.
  if (rc == 0) rc = file->Sync();
  file.reset();
  if (rc == 0) {
    step = FileStep::kReplacing;
    rc = fs.Rename(temporary, path);
    // Until its directory is on disk too, a power cut may bring back the
    // earlier file after the brewer was told the export was written.
    if (rc == 0) rc = fs.SyncDir(DirectoryOf(path));
  }
  if (rc != 0) {
    *failure = NoteFileFailure(fs, rc, step, path);
    // The failure noted is the one to tell; a temporary left over is the
    // program's own name, written over by the next export.
    (void)fs.Remove(temporary);
  }
  return rc;
}

int ReadFile(io::FileSystem& fs, const std::string& path, std::string* bytes,
             FileFailure* failure) {
  auto failed = [&](int rc, FileStep step) {
    *failure = NoteFileFailure(fs, rc, step, path);
    return rc;
  };
  std::unique_ptr<io::File> file;
  if (int rc = fs.Open(path, io::OpenMode::kReadOnly, &file)) return failed(rc, FileStep::kOpening);
  uint64_t size = 0;
  if (int rc = file->Size(&size)) return failed(rc, FileStep::kReading);
  if (size > kMaxBeerJsonBytes) {
    // Memory is not what is short: the file is larger than any recipe book.
    *failure = {io::kErrNoMemory, kBeerJsonTooLargeCause, FileStep::kReading, path};
    return io::kErrNoMemory;
  }
  bytes->resize(size);
  size_t got = 0;
  if (int rc = file->Read(0, bytes->data(), bytes->size(), &got))
    return failed(rc, FileStep::kReading);
  bytes->resize(got);
  return 0;
}

// Whether a recipe of exactly this name (trailing blanks aside) is stored,
// not only one that shares its 25-character name key.
bool NameStored(store::Tables& tables, const std::string& name) {
  return tables.FindRecipeByName(name) && store::TrimRight(tables.recipe.NAM_RCP) == name;
}

// "Unnamed recipe", else "Unnamed recipe 2", 3, ...: the first not stored.
std::string UnusedName(store::Tables& tables, const std::string& base) {
  std::string name = base;
  for (int n = 2; NameStored(tables, name); ++n) name = base + " " + std::to_string(n);
  return name;
}

// Stores one recipe: its text first, committed before the record that
// points to it (store/recipe_record.h).
int StoreRecipe(recipes::Cookbook& cookbook, const BookRecipe& book) {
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
  if (int rc = store::AppendRecipe(tables, r, book.textLines.empty() ? nullptr : &book.textLines,
                                   &recordNo, &message))
    return rc;
  cookbook.recipeList.Insert(
      {static_cast<int32_t>(recordNo), recipes::RecipeListLine(r, cookbook.sortOrder)});
  return 0;
}

}  // namespace

int ExportBeerJson(recipes::Cookbook& cookbook, const std::string& path, io::FileSystem& fs,
                   int* written, ProgressCount::Clock clock, FileFailure* failure) {
  int walked = 0;
  std::vector<Recipe> recipes = StoredRecipes(cookbook, std::move(clock), &walked);
  FileFailure noted;
  if (walked != 0) {
    // A book read only in part is not written as if it were the whole one.
    *written = 0;
    (failure ? *failure : noted) = {walked, cookbook.Engine().ErrorMessage(), FileStep::kReading,
                                    cookbook.DataDir() + "ZYMORCP.DBF"};
    return walked;
  }
  *written = static_cast<int>(recipes.size());
  return WriteFile(fs, path, WriteBeerJson(recipes), failure ? failure : &noted);
}

BeerJsonImportSummary ImportBeerJson(recipes::Cookbook& cookbook, const std::string& path,
                                     io::FileSystem& fs, ProgressCount::Clock clock) {
  BeerJsonImportSummary summary;
  summary.facts.form = SkippedNames::kInBrackets;
  std::string bytes;
  if ((summary.fileError = ReadFile(fs, path, &bytes, &summary.fileFailure))) return summary;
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
    if ((summary.tableError = StoreRecipe(cookbook, book))) break;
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
  std::string path = ChooseFile(cookbook, "Export to BeerJSON", kHcExportBeerJson);
  if (path.empty()) return;
  if (cookbook.showMessage) cookbook.showMessage("Exporting recipes to " + path + "...");
  io::PosixFileSystem files;
  int written = 0;
  FileFailure failure;
  int rc = ExportBeerJson(cookbook, path, files, &written, nullptr, &failure);
  if (cookbook.hideMessage) cookbook.hideMessage();
  if (rc != 0)
    ui::MessageBox(cookbook.App(), FileFailureText(failure), ui::kMfError | ui::kMfOKButton);
  else
    ui::MessageBox(cookbook.App(),
                   RecipeCount(static_cast<size_t>(written)) + " written to " + path + ".",
                   ui::kMfInformation | ui::kMfOKButton);
}

void ImportBeerJsonCommand(recipes::Cookbook& cookbook) {
  std::string path = ChooseFile(cookbook, "Import BeerJSON", kHcImportBeerJson);
  if (path.empty()) return;
  io::PosixFileSystem files;
  if (!files.Exists(path)) {
    ui::MessageBox(cookbook.App(), path + " not found.", ui::kMfError | ui::kMfOKButton);
    return;
  }
  if (cookbook.showMessage) cookbook.showMessage("Importing recipes from " + path + "...");
  BeerJsonImportSummary summary = ImportBeerJson(cookbook, path, files);
  if (cookbook.hideMessage) cookbook.hideMessage();
  if (summary.fileError) {
    ui::MessageBox(cookbook.App(), FileFailureText(summary.fileFailure),
                   ui::kMfError | ui::kMfOKButton);
  } else if (!summary.jsonError.empty()) {
    ui::MessageBox(cookbook.App(), path + " is not a BeerJSON file: " + summary.jsonError,
                   ui::kMfError | ui::kMfOKButton);
  } else if (summary.bookFull) {
    ui::MessageBox(cookbook.App(),
                   recipes::IdentifiersUsedUpText("recipe", store::kMostRecipeId) + " " +
                       RecipeCount(summary.added.size()) + " had been added.",
                   ui::kMfError | ui::kMfOKButton);
  } else if (summary.tableError) {
    ui::MessageBox(cookbook.App(),
                   "Error # " + std::to_string(summary.tableError) + " (" +
                       io::ErrorText(summary.tableError) + ") after " +
                       RecipeCount(summary.added.size()) + " had been added.",
                   ui::kMfError | ui::kMfOKButton);
  } else {
    ui::MessageBox(cookbook.App(), ImportFactsText(summary.facts),
                   ui::kMfInformation | ui::kMfOKButton);
  }
}

}  // namespace exchange
