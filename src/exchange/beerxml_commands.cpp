#include "exchange/beerxml_commands.h"

#include <functional>
#include <memory>
#include <set>
#include <utility>

#include "exchange/beerxml_document.h"
#include "exchange/beerxml_recipe.h"
#include "exchange/beerxml_writer.h"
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
namespace {

constexpr uint8_t kFileHistory = 100;
// The hops of a brew's log stand in for a text without hop lines.
struct BeerXmlExportRecipe : BookFields {
  std::vector<LoggedHop> hops;
};
using BeerXmlExportHop = LoggedHop;

std::string ChooseFile(recipes::Cookbook& cookbook, const char* title, uint16_t helpCtx) {
  ui::FileDialog dialog(cookbook.Editor().files, "*.xml", title, "~N~ame",
                        ui::kFdOKButton | ui::kFdHelpButton, kFileHistory, cookbook.History());
  dialog.helpCtx = helpCtx;
  if (!dialog.Valid(ui::CmdValid)) return {};
  if (cookbook.App().ExecView(dialog) == ui::CmdCancel) return {};
  return dialog.FileName();
}

// The hops of the recipe's latest brew that has hop rows: its log entries
// come newest first.
std::vector<BeerXmlExportHop> LatestHops(store::Tables& tables, int32_t recipeId) {
  std::vector<int32_t> logIds;
  tables.VisitRecipeLogs(recipeId, [&] {
    if (tables.log.ID_LOG > 0) logIds.push_back(tables.log.ID_LOG);
    return true;
  });
  std::vector<BeerXmlExportHop> hops;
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

// Each recipe of the book in name order, with its text and the hops of its
// latest brew, handed to `visit` one at a time (false stops the walk): 0, or
// the engine's error number when the walk failed.
int VisitStoredRecipes(recipes::Cookbook& cookbook, ProgressCount::Clock clock,
                       const std::function<bool(const BeerXmlExportRecipe&)>& visit) {
  store::Tables& tables = cookbook.Tables();
  store::Engine& engine = tables.GetEngine();
  const store::RecipeRecord& recipe = tables.recipe;
  ProgressCount progress(cookbook, "Exporting", cookbook.recipeList.Count(), std::move(clock));
  // Bound while the recipe area is selected; the stream keeps to it.
  tables.SelectOrdered(store::kRecipeArea, store::kRecipeNameOrder);
  store::MemoStream text;
  engine.AssignMemo(text, tables.recipe.TXT_RCP);
  std::string line;
  return store::VisitRecipesByName(tables, [&] {
    BeerXmlExportRecipe r{{store::TrimRight(recipe.NAM_RCP),
                           store::TrimRight(recipe.CAT_RCP),
                           store::TrimRight(recipe.TXT_METHOD),
                           recipe.QTY_RCP,
                           recipe.TME_AGE_WK,
                           recipe.AVG_SG,
                           recipe.AVG_FG,
                           {}},
                          {}};
    // The reader ends every text with one empty line that is not part of it.
    text.Reset();
    text.ReadLine(&line);
    while (!text.Eof()) {
      r.textLines.push_back(line);
      text.ReadLine(&line);
    }
    text.Close();
    // The log and hop areas have positions of their own: the walk in name
    // order goes on where it was.
    r.hops = LatestHops(tables, recipe.ID_RCP);
    progress.Step();
    return visit(r);
  });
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
  if (size > kMaxBeerXmlBytes) {
    // Memory is not what is short: the file is larger than any recipe book.
    *failure = {io::kErrNoMemory, kTooLargeCause, FileStep::kReading, path};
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
    walked = VisitStoredRecipes(cookbook, std::move(clock), [&](const BeerXmlExportRecipe& r) {
      pending += BeerXmlRecipe(RecipeFromBook(r, r.hops, decimalMark));
      ++count;
      return pending.size() < kPieceBytes || flush();
    });
  }
  if (rc == 0 && walked != 0) {
    // A book read only in part is not written as if it were the whole one.
    file.reset();
    fs.Remove(temporary);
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
    told = NoteFileFailure(fs, rc, step, path);
    fs.Remove(temporary);
    return rc;
  }
  *written = count;
  return 0;
}

BeerXmlImportSummary ImportBeerXml(recipes::Cookbook& cookbook, const std::string& path,
                                   io::FileSystem& fs) {
  BeerXmlImportSummary summary;
  std::string bytes;
  if ((summary.fileError = ReadFile(fs, path, &bytes, &summary.fileFailure))) return summary;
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
    if ((summary.tableError = StoreRecipe(cookbook, book))) break;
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
  std::string path = ChooseFile(cookbook, "Export To", kHcExportBeerXml);
  if (path.empty()) return;
  if (cookbook.showMessage) cookbook.showMessage("Exporting recipes to " + path + "...");
  io::PosixFileSystem files;
  int written = 0;
  FileFailure failure;
  int rc = ExportBeerXml(cookbook, path, files, &written, nullptr, &failure);
  if (cookbook.hideMessage) cookbook.hideMessage();
  if (rc != 0)
    ui::MessageBox(cookbook.App(), FileFailureText(failure), ui::kMfError | ui::kMfOKButton);
  else
    ui::MessageBox(cookbook.App(),
                   RecipeCount(static_cast<size_t>(written)) + " written to " + path + ".",
                   ui::kMfInformation | ui::kMfOKButton);
}

void ImportBeerXmlCommand(recipes::Cookbook& cookbook) {
  std::string path = ChooseFile(cookbook, "Import BeerXML", kHcImportBeerXml);
  if (path.empty()) return;
  io::PosixFileSystem files;
  if (!files.Exists(path)) {
    ui::MessageBox(cookbook.App(), path + " not found.", ui::kMfError | ui::kMfOKButton);
    return;
  }
  if (cookbook.showMessage) cookbook.showMessage("Importing recipes from " + path + "...");
  BeerXmlImportSummary summary = ImportBeerXml(cookbook, path, files);
  if (cookbook.hideMessage) cookbook.hideMessage();
  if (summary.fileError) {
    ui::MessageBox(cookbook.App(), FileFailureText(summary.fileFailure),
                   ui::kMfError | ui::kMfOKButton);
  } else if (!summary.xmlError.empty()) {
    ui::MessageBox(cookbook.App(), path + " is not a BeerXML file: " + summary.xmlError,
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
    ui::MessageBox(cookbook.App(), ImportSummaryText(summary),
                   ui::kMfInformation | ui::kMfOKButton);
  }
}

}  // namespace exchange
