#pragma once
// Seeding the program's tables straight through the engine, as the tests and
// the interop tools set up what the program then reads: each function selects
// the area it needs, appends one record (with its memo) and leaves that
// record current. They do not fail a test themselves: each returns the
// engine's error number of the append (0 when it was stored).

#include <cstdint>
#include <string>
#include <vector>

#include "store/engine/date_text.h"
#include "store/engine/engine.h"
#include "store/engine/memo_stream.h"
#include "store/tables.h"

namespace test_support {

// A recipe as the tests store it; text lines go into the memo.
struct StoredRecipe {
  std::string name;
  std::string category;
  double gallons = 0;
  int weeks = 0;
  std::string method;
  double sg = 0;
  double fg = 0;
  std::vector<std::string> text;
};

// Every line the memo reader yields for the memo in `memoField`, the empty
// one it ends with included; nothing when there is no memo.
inline std::vector<std::string> ReaderLines(store::Engine& engine, const int32_t& memoField) {
  std::vector<std::string> lines;
  store::MemoStream memo;
  if (engine.AssignMemo(memo, memoField) != 0) return lines;
  memo.Reset();
  std::string line;
  while (!memo.Eof()) {
    memo.ReadLine(&line);
    lines.push_back(line);
  }
  memo.Close();
  return lines;
}

// Writes `lines` as the memo of `memoField` (of the current area's buffer).
inline void WriteMemo(store::Engine& engine, int32_t& memoField,
                      const std::vector<std::string>& lines) {
  store::MemoStream memo;
  engine.AssignMemo(memo, memoField);
  memo.Rewrite();
  for (const std::string& line : lines) memo.WriteLine(line);
  memo.Close();
}

// Appends a recipe with identifier `id` (0: the next free one), marked
// deleted on request; its record number goes to `recNo` when given.
inline int StoreRecipe(store::Tables& tables, int32_t id, const StoredRecipe& r,
                       bool deleted = false, uint32_t* recNo = nullptr) {
  store::Engine& engine = tables.GetEngine();
  if (id == 0) id = tables.NextRecipeId();
  engine.Select(store::kRecipeArea);
  engine.ClearRecord();
  store::RecipeRecord& rec = tables.recipe;
  rec.ID_RCP = id;
  rec.NAM_RCP = r.name;
  rec.CAT_RCP = r.category;
  rec.QTY_RCP = r.gallons;
  rec.TME_AGE_WK = r.weeks;
  rec.TXT_METHOD = r.method;
  rec.AVG_SG = r.sg;
  rec.AVG_FG = r.fg;
  if (!r.text.empty()) WriteMemo(engine, rec.TXT_RCP, r.text);
  if (int rc = engine.Append()) return rc;
  if (recNo) *recNo = engine.RecNo();
  return deleted ? engine.DeleteRec() : 0;
}

// A log entry as the tests store it; notes go into the memo.
struct StoredLog {
  int32_t id = 0;
  int32_t recipeId = 0;
  std::string started;
  std::string bottled = "  /  /    ";
  double sg = 0;
  double fg = 0;
  double ibu = 0;
  std::vector<std::string> notes;
};

inline int AddLog(store::Tables& tables, const StoredLog& l) {
  store::Engine& engine = tables.GetEngine();
  engine.Select(store::kLogArea);
  engine.ClearRecord();
  store::LogRecord& log = tables.log;
  log.ID_LOG = l.id;
  log.ID_RCP = l.recipeId;
  log.DTE_ST = l.started;
  log.DTE_END = l.bottled;
  log.ST_GRAV = l.sg;
  log.END_GRAV = l.fg;
  log.QTY_HOP_IBU = l.ibu;
  if (!l.notes.empty()) WriteMemo(engine, log.TXT_LOG, l.notes);
  return engine.Append();
}

inline int AddHop(store::Tables& tables, int32_t logId, const std::string& name, double aau,
                  double oz, int32_t boil) {
  store::Engine& engine = tables.GetEngine();
  engine.Select(store::kHopArea);
  engine.ClearRecord();
  store::HopRecord& hop = tables.hop;
  hop.ID_LOG = logId;
  hop.NAM_HOP = name;
  hop.QTY_AAU = aau;
  hop.QTY_OZ = oz;
  hop.TME_BOIL = boil;
  return engine.Append();
}

}  // namespace test_support
