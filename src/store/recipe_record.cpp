/*
 * Builds a recipe record from typed fields, splits its text into lines, and replaces, appends,
 * deletes or walks recipes through the engine. Replace and append both move the record into the
 * shared buffer `tables.recipe`, let the memo write set its text field, and then store that
 * buffer. A seek or step between filling and storing would load another record over it. Engine
 * results pass along in `rc`, so a failed step keeps the later ones from running.
 */
#include "store/recipe_record.h"

#include "io/errors.h"
#include "store/engine/memo_stream.h"
#include "store/text.h"

namespace store {
namespace {

std::string Fitted(std::string_view text, size_t width) {
  // Cut first, then filled: at width 15 a 20-character text keeps its first 15, and "Stout" gains
  // 10 blanks.
  return PadRight(text.substr(0, width), width);
}

// The text goes to fresh memo blocks, committed, and its block number into
// the buffer's field; nothing is stored when a line fails.
int WriteText(Engine& engine, int32_t& field, const std::vector<std::string>& lines) {
  MemoStream memo;
  int rc = engine.AssignMemo(memo, field);
  if (rc == 0) rc = memo.Rewrite();
  // The first line that fails ends the loop, and Close is then not reached.
  for (size_t i = 0; rc == 0 && i < lines.size(); ++i) rc = memo.WriteLine(lines[i]);
  if (rc != 0) return rc;
  return memo.Close();
}

int Failed(Engine& engine, int rc, std::string* message) {
  *message = engine.ErrorMessage();
  return rc;
}

}  // namespace

RecipeRecord RecipeRecordFrom(const RecipeRecord& stored, const RecipeFields& fields, char mark) {
  RecipeRecord record = stored;
  record.NAM_RCP = Fitted(fields.name, 50);
  record.CAT_RCP = Fitted(fields.category, 15);
  record.TXT_METHOD = Fitted(fields.method, 15);
  record.AVG_SG = TypedNumber(fields.startGravity, mark);
  record.AVG_FG = TypedNumber(fields.finishGravity, mark);
  record.QTY_RCP = TypedNumber(fields.batchSize, mark);
  record.TME_AGE_WK = static_cast<int32_t>(TypedNumber(fields.ageWeeks, mark));
  return record;
}

// "a\rb\r" gives "a", "b" and "": after the last return `from` equals the length, which substr
// still accepts. An empty text gives one empty line.
std::vector<std::string> RecipeTextLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t at = text.find('\r'); at != std::string_view::npos; at = text.find('\r', from)) {
    lines.emplace_back(text.substr(from, at - from));
    from = at + 1;
  }
  lines.emplace_back(text.substr(from));
  return lines;
}

int ReplaceRecipe(Tables& tables, RecipeRecord record, const std::vector<std::string>* textLines,
                  uint32_t* recordNo, std::string* message) {
  Engine& engine = tables.GetEngine();
  HaltingOff quiet(engine);
  const bool found = tables.FindRecipe(record.ID_RCP);
  // The seek returns false for a failure as well as for a missing recipe; only the error number
  // tells them apart.
  if (int rc = engine.ErrorNumber()) return Failed(engine, rc, message);
  if (!found) {
    *message = "Recipe " + std::to_string(record.ID_RCP) + " is no longer stored [ReplaceRecipe]";
    return io::kErrBeyondRange;
  }
  // Filled only after the seek, which loads the stored record into this same buffer.
  tables.recipe = std::move(record);
  // Null keeps the old text block, while an empty vector still writes a new text without lines.
  int rc = textLines ? WriteText(engine, tables.recipe.TXT_RCP, *textLines) : 0;
  if (rc == 0) rc = engine.Replace();
  if (rc != 0) return Failed(engine, rc, message);
  *recordNo = engine.RecNo();
  return 0;
}

int AppendRecipe(Tables& tables, RecipeRecord record, const std::vector<std::string>* textLines,
                 uint32_t* recordNo, std::string* message) {
  Engine& engine = tables.GetEngine();
  HaltingOff quiet(engine);
  int rc = engine.Select(kRecipeArea);
  if (rc == 0) rc = engine.SET_ORDER_TO(kRecipeIdOrder);
  if (rc != 0) return Failed(engine, rc, message);
  engine.ClearRecord();
  // A new record has no text unless one is written now.
  record.TXT_RCP = 0;
  tables.recipe = std::move(record);
  rc = textLines ? WriteText(engine, tables.recipe.TXT_RCP, *textLines) : 0;
  if (rc == 0) rc = engine.Append();
  if (rc != 0) return Failed(engine, rc, message);
  *recordNo = engine.RecNo();
  return 0;
}

int DeleteFoundRecipe(Tables& tables, bool* marked, std::string* message) {
  Engine& engine = tables.GetEngine();
  HaltingOff quiet(engine);
  *marked = false;
  if (int rc = engine.Select(kRecipeArea)) return Failed(engine, rc, message);
  // Taken before the deletion so that a failure can return to this record and reread its mark.
  const uint32_t recordNo = engine.RecNo();
  const int rc = engine.DeleteRec();
  if (rc == 0) {
    *marked = true;
    return 0;
  }
  *message = engine.ErrorMessage();
  // A mark written whose commit failed reads as deleted: the caller follows
  // what the table shows.
  *marked = engine.GO(recordNo) == 0 && tables.recipe.deleted;
  return rc;
}

int VisitRecipesByName(Tables& tables, const RecordVisit& visit) {
  Engine& engine = tables.GetEngine();
  const RecipeRecord& recipe = tables.recipe;
  int rc = engine.Select(kRecipeArea);
  if (rc == 0) rc = engine.SET_ORDER_TO(kRecipeNameOrder);
  if (rc == 0) rc = engine.GoTop();
  while (rc == 0 && !engine.dEOF()) {
    if (recipe.ID_RCP > 0 && !visit()) break;
    // SKIP steps the selected area, and the visit may have selected another. Only the area is
    // restored, so a visit must not change the recipe area's order or position.
    rc = engine.Select(kRecipeArea);
    if (rc == 0) rc = engine.SKIP(1);
  }
  return rc;
}

}  // namespace store
