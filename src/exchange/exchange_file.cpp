#include "exchange/exchange_file.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "exchange/import_summary.h"
#include "exchange/progress_count.h"
#include "exchange/recipe_line.h"
#include "exchange/text_file.h"
#include "io/errors.h"
#include "recipes/recipe_list.h"
#include "recipes/write_failure.h"
#include "store/engine/memo_stream.h"
#include "store/recipe_record.h"
#include "store/text.h"

namespace exchange {
namespace {

// A memo text holds this many lines; one more fails the memo stream, and an
// exchange file from elsewhere must not end the program that way.
constexpr size_t kMaxTextLines = 1024;

// The import's state between the lines of the file.
class Importer {
 public:
  Importer(recipes::Cookbook& cookbook, std::vector<std::string>* shortened, ImportSummary* summary)
      : shortened_(shortened),
        summary_(summary),
        cookbook_(cookbook),
        tables_(cookbook.Tables()),
        engine_(cookbook.Engine()),
        recipe_(tables_.recipe) {}

  void SetProgress(ProgressCount* progress) { progress_ = progress; }

  // Each recipe's record is built whole from its D line before it is stored.
  void Start() { tables_.SelectOrdered(store::kRecipeArea, store::kRecipeNameOrder); }

  void Line(const std::string& line) {
    if (line.empty()) return;
    if (line[0] == 'D') {
      Recipe(line);
    } else if (line[0] == 'M' && !skipping_) {
      if (!textOpen_) {
        text_.clear();
        textOpen_ = true;
        pending_ = true;
        textLines_ = 0;
      }
      // Counted as the memo stores them: a line longer than a stored line
      // takes as many as it has pieces.
      const size_t pieces = store::MemoLinePieces(std::string_view(line).substr(1)).size();
      if (textLines_ + pieces <= kMaxTextLines) {
        text_.emplace_back(std::string_view(line).substr(1));
        textLines_ += pieces;
      } else if (textLines_ <= kMaxTextLines) {
        textLines_ = kMaxTextLines + 1;  // told once per recipe
        if (shortened_) shortened_->push_back(store::TrimRight(recipe_.NAM_RCP));
      }
    }
  }

  int Failed() const { return failed_; }
  // A recipe came that no identifier is left for: the import ends before it.
  bool BookFull() const { return bookFull_; }
  const std::string& Failure() const { return failure_; }

  void Finish() {
    if (pending_) Commit();
    pending_ = false;
  }

 private:
  void Recipe(const std::string& line) {
    if (pending_) Commit();
    if (progress_) progress_->Step();
    pending_ = textOpen_ = skipping_ = valuesLeftOut_ = false;
    store::RecipeRecord parsed = ParseRecipeLine(line, engine_.DecimalMark());
    // Taken before the lookup, which moves the record buffer.
    parsed.ID_RCP = tables_.NextRecipeId();
    if (IsDuplicateName(tables_, parsed.NAM_RCP)) {
      skipping_ = true;
      // A line without a name matches the blank record: no recipe to name.
      const std::string name = store::TrimRight(parsed.NAM_RCP);
      if (summary_ && !name.empty()) summary_->skipped.push_back(name);
    } else if (parsed.ID_RCP > store::kMostRecipeId) {
      // Before its text is written: no memo block is left that nothing uses.
      bookFull_ = skipping_ = true;
    } else {
      // A value too wide for its field would fail the append and end the
      // import there: it is left out, and the recipe still comes in.
      std::vector<std::string> leftOut;
      parsed.QTY_RCP =
          KeptValue(std::round(parsed.QTY_RCP * 10) / 10, kMostGallons, "batch size", leftOut);
      parsed.TME_AGE_WK =
          static_cast<int32_t>(KeptValue(parsed.TME_AGE_WK, kMostWeeks, "ageing", leftOut));
      parsed.AVG_SG =
          KeptValue(std::round(parsed.AVG_SG * 1000) / 1000, kMostGravity, "OG", leftOut);
      parsed.AVG_FG =
          KeptValue(std::round(parsed.AVG_FG * 1000) / 1000, kMostGravity, "FG", leftOut);
      valuesLeftOut_ = !leftOut.empty();
      recipe_ = parsed;
      pending_ = true;
    }
  }

  // The text is stored first, committed before the record that points to
  // it (store/recipe_record.h). A failed write ends the import with the
  // recipes before it stored.
  void Commit() {
    uint32_t recordNo = 0;
    const int rc =
        store::AppendRecipe(tables_, recipe_, textOpen_ ? &text_ : nullptr, &recordNo, &failure_);
    textOpen_ = false;
    if (rc != 0) {
      failed_ = rc;
      return;
    }
    if (summary_) {
      ++summary_->added;
      if (valuesLeftOut_) summary_->tooLarge.push_back(store::TrimRight(recipe_.NAM_RCP));
    }
    cookbook_.recipeList.Insert(
        {static_cast<int32_t>(recordNo), recipes::RecipeListLine(recipe_, cookbook_.sortOrder)});
  }

  std::vector<std::string>* shortened_;
  ImportSummary* summary_;
  recipes::Cookbook& cookbook_;
  store::Tables& tables_;
  store::Engine& engine_;
  store::RecipeRecord& recipe_;
  // The text lines of the recipe read last, stored with it.
  std::vector<std::string> text_;
  bool pending_ = false;
  bool textOpen_ = false;
  bool valuesLeftOut_ = false;
  bool bookFull_ = false;
  int failed_ = 0;
  std::string failure_;
  // M lines before the first D line belong to no recipe: they are passed
  // over like those of a duplicate rather than stored under a blank record.
  bool skipping_ = true;
  size_t textLines_ = 0;
  ProgressCount* progress_ = nullptr;
};

}  // namespace

int ReportFileError(recipes::Cookbook& cookbook, const std::string& path, int code) {
  if (cookbook.fatalFileError) cookbook.fatalFileError(path, code);
  return code;
}

bool IsDuplicateName(store::Tables& tables, const std::string& name) {
  // Open and Delete find recipes by the whole name; so does the import.
  auto known = [&tables](const std::string& wanted) {
    return tables.FindRecipeByName(wanted) &&
           store::TrimRight(tables.recipe.NAM_RCP) == store::TrimRight(wanted);
  };
  if (known(name)) return true;
  // The export writes each comma of a name as a semicolon: "Bitter; Best"
  // coming back is the book's "Bitter, Best".
  if (name.find(';') == std::string::npos) return false;
  std::string withCommas = name;
  std::replace(withCommas.begin(), withCommas.end(), ';', ',');
  return known(withCommas);
}

std::vector<std::string> RecipesWithCommas(recipes::Cookbook& cookbook) {
  std::vector<std::string> names;
  const store::RecipeRecord& recipe = cookbook.Tables().recipe;
  // Only a warning before the export: a walk cut short by a failure warns
  // of the recipes before it, and the export then meets the failure itself.
  (void)store::VisitRecipesByName(cookbook.Tables(), [&] {
    if (HasCommaInFields(recipe)) names.push_back(store::TrimRight(recipe.NAM_RCP));
    return true;
  });
  return names;
}

std::string CommasMessage(const std::vector<std::string>& names) {
  return "A comma would split the fields of " + SomeNames(names) +
         ": each comma in a name, category or method is written as a semicolon.";
}

std::string ImportSummaryMessage(const ImportSummary& summary) {
  ImportFacts facts;
  facts.added = static_cast<size_t>(summary.added);
  facts.skipped = summary.skipped;
  facts.tooLarge = summary.tooLarge;
  return ImportFactsText(facts);
}

int ExportRecipes(recipes::Cookbook& cookbook, const std::string& path, io::FileSystem& fs,
                  int* written, FileFailure* failure) {
  if (written) *written = 0;
  ExchangeWriter out;
  auto failed = [&](int rc) {
    if (failure)
      *failure = out.Failure().code != 0 ? out.Failure()
                                         : NoteFileFailure(fs, rc, FileStep::kWriting, path);
    return ReportFileError(cookbook, path, rc);
  };
  if (int rc = out.Create(fs, path)) return failed(rc);
  store::Engine& engine = cookbook.Engine();
  store::RecipeRecord& recipe = cookbook.Tables().recipe;
  // Bound while the recipe area is selected; the stream keeps to it.
  cookbook.Tables().SelectOrdered(store::kRecipeArea, store::kRecipeNameOrder);
  store::MemoStream text;
  engine.AssignMemo(text, recipe.TXT_RCP);
  std::string line;
  int rc = 0;
  ProgressCount progress(cookbook, "Exporting", cookbook.recipeList.Count());
  const int walked = store::VisitRecipesByName(cookbook.Tables(), [&] {
    rc = out.WriteLine(RecipeLine(recipe));
    if (rc == 0 && written) ++*written;
    progress.Step();
    // The reader ends every text with one empty line, which is not a line
    // of the text: the line read last is never written.
    text.Reset();
    text.ReadLine(&line);
    while (rc == 0 && !text.Eof()) {
      rc = out.WriteLine("M" + line);
      text.ReadLine(&line);
    }
    text.Close();
    return rc == 0;
  });
  // A book read only in part is not left as if it were the whole one.
  if (rc == 0) rc = walked;
  int closed = out.Close();
  if (rc == 0) rc = closed;
  if (rc != 0) return failed(rc);
  return 0;
}

std::string ShortenedTextsMessage(const std::vector<std::string>& names) {
  if (names.empty()) return {};
  std::string text = names.front() + " kept only the first " + std::to_string(kMaxTextLines) +
                     " lines of its text";
  if (names.size() > 1) text += " (" + std::to_string(names.size() - 1) + " more recipes too)";
  return text + ".";
}

ImportResult ImportRecipes(recipes::Cookbook& cookbook, const std::string& path, io::FileSystem& fs,
                           std::vector<std::string>* shortened, ImportSummary* summary,
                           ProgressCount::Clock clock, FileFailure* failure) {
  ExchangeReader in;
  auto failed = [&](int rc) {
    if (failure)
      *failure =
          in.Failure().code != 0 ? in.Failure() : NoteFileFailure(fs, rc, FileStep::kReading, path);
    ReportFileError(cookbook, path, rc);
    return ImportResult::kFileError;
  };
  if (int rc = in.Open(fs, path)) return failed(rc);
  Importer importer(cookbook, shortened, summary);
  // The reader holds the whole file from the start: its D lines, one per
  // recipe, are counted there for the total.
  ProgressCount progress(cookbook, "Importing", in.CountLinesStartingWith('D'), std::move(clock));
  importer.SetProgress(&progress);
  importer.Start();
  std::string line;
  bool more = in.ReadLine(&line);
  if (in.Error() == 0 && !line.empty() && line[0] != 'D') return ImportResult::kNotExchangeFile;
  while (more) {
    // Between two recipes, the one read so far stored, is where a stop
    // signal may end a long import; the rest of the file stays unread.
    if (!line.empty() && line[0] == 'D') {
      importer.Finish();
      if (importer.Failed() || importer.BookFull()) break;
      if (cookbook.App().SafePoint()) return ImportResult::kStopped;
    }
    importer.Line(line);
    more = in.ReadLine(&line);
  }
  if (in.Error() != 0) return failed(in.Error());
  importer.Finish();
  if (importer.Failed()) {
    recipes::ShowWriteFailure(cookbook, importer.Failed(), importer.Failure());
    return ImportResult::kWriteError;
  }
  if (importer.BookFull()) return ImportResult::kBookFull;
  return ImportResult::kImported;
}

}  // namespace exchange
