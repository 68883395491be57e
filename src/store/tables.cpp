#include "store/tables.h"

#include <algorithm>

#include "io/errors.h"
#include "store/log_save.h"
#include "store/text.h"

namespace store {
namespace {

constexpr size_t kNameKeyLength = 25;

}  // namespace

const Schema& RecipeSchema() {
  static const Schema schema = Schema::Of(&RecipeRecord::deleted)
                                   .Field("ID_RCP", 'N', 5, 0, &RecipeRecord::ID_RCP)
                                   .Field("NAM_RCP", 'C', 50, 0, &RecipeRecord::NAM_RCP)
                                   .Field("CAT_RCP", 'C', 15, 0, &RecipeRecord::CAT_RCP)
                                   .Field("QTY_RCP", 'N', 4, 1, &RecipeRecord::QTY_RCP)
                                   .Field("TME_AGE_WK", 'N', 2, 0, &RecipeRecord::TME_AGE_WK)
                                   .Field("TXT_METHOD", 'C', 15, 0, &RecipeRecord::TXT_METHOD)
                                   .Field("AVG_SG", 'N', 5, 3, &RecipeRecord::AVG_SG)
                                   .Field("AVG_FG", 'N', 5, 3, &RecipeRecord::AVG_FG)
                                   .Field("TXT_RCP", 'M', 10, 0, &RecipeRecord::TXT_RCP);
  return schema;
}

namespace {

Schema BuildLogSchema(int dateEndWidth) {
  return Schema::Of(&LogRecord::deleted)
      .Field("ID_LOG", 'N', 5, 0, &LogRecord::ID_LOG)
      .Field("ID_RCP", 'N', 5, 0, &LogRecord::ID_RCP)
      .Field("DTE_ST", 'D', 8, 0, &LogRecord::DTE_ST)
      .Field("ST_GRAV", 'N', 5, 3, &LogRecord::ST_GRAV)
      .Field("DTE_END", 'D', dateEndWidth, 0, &LogRecord::DTE_END)
      .Field("END_GRAV", 'N', 5, 3, &LogRecord::END_GRAV)
      .Field("QTY_HOP_IBU", 'N', 4, 2, &LogRecord::QTY_HOP_IBU)
      .Field("TXT_LOG", 'M', 10, 0, &LogRecord::TXT_LOG);
}

}  // namespace

const Schema& LogSchema() {
  static const Schema schema = BuildLogSchema(8);
  return schema;
}

const Schema& LogCreateSchema() {
  static const Schema schema = BuildLogSchema(10);
  return schema;
}

const Schema& HopSchema() {
  static const Schema schema = Schema::Of(&HopRecord::deleted)
                                   .Field("ID_LOG", 'N', 5, 0, &HopRecord::ID_LOG)
                                   .Field("NAM_HOP", 'C', 15, 0, &HopRecord::NAM_HOP)
                                   .Field("QTY_AAU", 'N', 4, 1, &HopRecord::QTY_AAU)
                                   .Field("QTY_OZ", 'N', 4, 2, &HopRecord::QTY_OZ)
                                   .Field("TME_BOIL", 'N', 2, 0, &HopRecord::TME_BOIL);
  return schema;
}

std::string IdKey(int32_t id) {
  return IntegerToText(id, 5);
}

std::string NameKey(std::string_view name) {
  return PadRight(name.substr(0, kNameKeyLength), kNameKeyLength);
}

Tables::Tables(Engine& engine, io::FileSystem& fs, std::string dataDir)
    : engine_(engine), fs_(fs), dataDir_(std::move(dataDir)) {}

std::string Tables::RecipeIdKey() const {
  return IdKey(recipe.ID_RCP);
}

std::string Tables::RecipeNameKey() const {
  return NameKey(recipe.NAM_RCP);
}

std::string Tables::LogIdKey() const {
  return IdKey(log.ID_LOG);
}

// The date as stored (YYYYMMDD), so entries sort by date in every date form.
std::string Tables::RecipeLogKey() const {
  return IdKey(log.ID_RCP) + engine_.Dates().DateToStored(log.DTE_ST);
}

std::string Tables::HopKey() const {
  return IdKey(hop.ID_LOG) + IntegerToText(hop.TME_BOIL, 2);
}

int Tables::CreateRecipeTable() {
  return engine_.CreateDbf(dataDir_ + "ZYMORCP.DBF", RecipeSchema());
}
int Tables::CreateLogTable() {
  return engine_.CreateDbf(dataDir_ + "ZYMOLOG.DBF", LogCreateSchema());
}
int Tables::CreateHopTable() {
  return engine_.CreateDbf(dataDir_ + "ZYMOHOP.DBF", HopSchema());
}

int Tables::AddBlankRecipe() {
  engine_.Select(kRecipeArea);
  engine_.ClearRecord();
  recipe.ID_RCP = 0;
  return engine_.Append();
}

int Tables::AddBlankLog() {
  engine_.Select(kLogArea);
  engine_.ClearRecord();
  log.ID_LOG = 0;
  log.ID_RCP = 0;
  return engine_.Append();
}

int Tables::AddBlankHop() {
  engine_.Select(kHopArea);
  engine_.ClearRecord();
  hop.ID_LOG = 0;
  return engine_.Append();
}

void Tables::OpenIndex(const KeyMaker& keyMaker, const std::string& openName,
                       const std::string& buildName, int order,
                       const std::vector<std::string>& keyFields) {
  const std::string file = buildName.substr(0, buildName.find(' ')) + ".IND";
  std::string cause;
  if (engine_.Set_Index_To(keyMaker, dataDir_ + openName, order) == 0) {
    if (KeysAgree(keyMaker, order)) return;
    cause = "its keys were made by an older version";
  } else {
    // A missing file is what a first start finds: nothing to tell.
    const int number = engine_.ErrorNumber();
    if (engine_.IndexLeftUnsettled())
      cause = "the last run ended before it was closed";
    else if (number != io::kErrFileNotFound)
      cause = "Error " + std::to_string(number) + ": " + io::ErrorText(number);
  }
  // A missing, damaged or outdated index is not an error: it is rebuilt. When
  // even that fails, start-up goes on and the first use reports it.
  if (rebuilding_ != nullptr)
    engine_.SetBuildProgress(
        [this, &file](uint32_t done, uint32_t total) { (*rebuilding_)(file, done, total); });
  const int built = engine_.Index_On(keyMaker, dataDir_ + buildName, keyFields);
  engine_.SetBuildProgress(nullptr);
  if (built == 0 && engine_.Set_Index_To(keyMaker, dataDir_ + openName, order) == 0 &&
      !cause.empty())
    notes_.push_back("Index " + file + " was rebuilt (" + cause + ").");
}

bool Tables::KeysAgree(const KeyMaker& keyMaker, int order) {
  // A few entries from the top tell a key maker apart from another one; the
  // whole index would cost a full read of the table at every start.
  constexpr int kEntriesChecked = 8;
  engine_.SET_ORDER_TO(order);
  engine_.GoTop();
  std::vector<uint32_t> records;
  while (!engine_.dEOF() && static_cast<int>(records.size()) < kEntriesChecked) {
    records.push_back(engine_.RecNo());
    if (engine_.SKIP() != 0) break;
  }
  bool agree = engine_.ErrorNumber() == 0;
  for (size_t i = 0; agree && i < records.size(); ++i) {
    agree = engine_.GO(records[i]) == 0 && engine_.FIND(keyMaker()) == 0 && engine_.Found();
  }
  // Back where opening the first index leaves a work area.
  engine_.SET_ORDER_TO(1);
  engine_.GoTop();
  return agree;
}

std::vector<std::string> Tables::TakeNotes() {
  std::vector<std::string> notes = std::move(notes_);
  notes_.clear();
  for (std::string& note : engine_.TakeNotes()) notes.push_back(std::move(note));
  return notes;
}

void Tables::OpenTables(const RebuildProgress& rebuilding) {
  rebuilding_ = rebuilding ? &rebuilding : nullptr;
  // Dates in every buffer carry the century from the first record read on.
  engine_.SetCentury(true);

  // Halting is on: a step that fails has gone to the halt handler, and the
  // steps after it, which need it, are not tried.
  engine_.Select(kRecipeArea);
  if (PrepareTable("ZYMORCP.DBF", RecipeSchema()) && CreateRecipeTable() != 0) return;
  if (engine_.USE(dataDir_ + "ZYMORCP", RecipeSchema(), recipe) != 0) return;
  engine_.ClearRecord();
  {
    HaltingOff quiet(engine_);
    // Opened without NOCACHE, which would have the engine read every node
    // from the file: the options are not stored in the files, and the
    // program's appends, identifier lookups and lists want their nodes kept.
    OpenIndex([this] { return RecipeIdKey(); }, "RCPID", "RCPID", kRecipeIdOrder, {"ID_RCP"});
    OpenIndex([this] { return RecipeNameKey(); }, "RCPNAM", "RCPNAM", kRecipeNameOrder,
              {"NAM_RCP"});
  }
  engine_.SetDeletedHidden(true);
  if (engine_.RecCount() == 0 && AddBlankRecipe() != 0) return;

  engine_.Select(kLogArea);
  if (PrepareTable("ZYMOLOG.DBF", LogSchema()) && CreateLogTable() != 0) return;
  if (engine_.USE(dataDir_ + "ZYMOLOG", LogSchema(), log) != 0) return;
  engine_.ClearRecord();
  {
    HaltingOff quiet(engine_);
    OpenIndex([this] { return LogIdKey(); }, "LOGID", "LOGID", kLogIdOrder, {"ID_LOG"});
    OpenIndex([this] { return RecipeLogKey(); }, "RCPLID DESCENDING", "RCPLID DESCENDING",
              kRecipeLogOrder, {"ID_RCP", "DTE_ST"});
  }
  if (engine_.RecCount() == 0 && AddBlankLog() != 0) return;

  engine_.Select(kHopArea);
  if (PrepareTable("ZYMOHOP.DBF", HopSchema()) && CreateHopTable() != 0) return;
  if (engine_.USE(dataDir_ + "ZYMOHOP", HopSchema(), hop) != 0) return;
  engine_.ClearRecord();
  {
    HaltingOff quiet(engine_);
    OpenIndex([this] { return HopKey(); }, "HOPLID DESCENDING", "HOPLID DESCENDING", kHopLogOrder,
              {"ID_LOG", "TME_BOIL"});
  }
  if (engine_.RecCount() == 0 && AddBlankHop() != 0) return;

  // A log entry save that did not finish is put back before anything reads
  // the entry.
  bool undone = false;
  std::string message;
  if (int rc = SettleLogSave(*this, &undone, &message); rc != 0)
    notes_.push_back(
        "A log entry save that an earlier run did not finish could not be undone "
        "yet (Error " +
        std::to_string(rc) + ": " + io::ErrorText(rc) +
        "); it is tried again at the next log save, Pack or start.");
  else if (undone)
    notes_.push_back(
        "A log entry save that an earlier run did not finish was undone: the entry "
        "is as it was before that save.");
  rebuilding_ = nullptr;
}

int Tables::CloseTables() {
  // Every table is closed whatever fails on the way; an index that could
  // not be settled stays named in its journal and is rebuilt at the next
  // start, so nothing is gained by ending the program here.
  HaltingOff quiet(engine_);
  return engine_.CloseDatabases();
}

template <class Read>
int32_t Tables::HighestIn(int area, int order, bool descending, Read read) {
  engine_.Select(area);
  engine_.SET_ORDER_TO(order);
  // Deleted records still own their identifiers until they are packed, and
  // the log entries of a deleted recipe stay even after a pack.
  bool hidden = engine_.DeletedHidden();
  engine_.SetDeletedHidden(false);
  if (descending)
    engine_.GoTop();
  else
    engine_.GoBottom();
  int32_t highest = engine_.dEOF() || engine_.dBOF() ? 0 : read();
  engine_.SetDeletedHidden(hidden);
  return highest;
}

int32_t Tables::NextRecipeId() {
  int32_t inLog = HighestIn(kLogArea, kRecipeLogOrder, true, [this] { return log.ID_RCP; });
  engine_.SET_ORDER_TO(kLogIdOrder);
  int32_t inRecipes =
      HighestIn(kRecipeArea, kRecipeIdOrder, false, [this] { return recipe.ID_RCP; });
  int32_t next = std::max(inLog, inRecipes) + 1;
  engine_.GoTop();
  engine_.GoBottom();
  return next;
}

int32_t Tables::NextLogId() {
  int32_t inHops = HighestIn(kHopArea, kHopLogOrder, true, [this] { return hop.ID_LOG; });
  int32_t inLog = HighestIn(kLogArea, kLogIdOrder, false, [this] { return log.ID_LOG; });
  int32_t next = std::max(inHops, inLog) + 1;
  engine_.GoTop();
  engine_.GoBottom();
  return next;
}

int Tables::Pack() {
  // The undo file names records by number, which the pack changes.
  bool undone = false;
  std::string message;
  if (int rc = SettleLogSave(*this, &undone, &message); rc != 0) return rc;
  // Each table packs on its own: one that fails is told by the engine, and
  // the others are still packed.
  int first = 0;
  for (int area : {kRecipeArea, kLogArea, kHopArea}) {
    engine_.Select(area);
    if (int rc = engine_.Pack(); rc != 0 && first == 0) first = rc;
  }
  return first;
}

void Tables::SelectOrdered(int area, int order) {
  engine_.Select(area);
  engine_.GoTop();
  engine_.SET_ORDER_TO(order);
}

bool Tables::FindRecipe(int32_t id) {
  SelectOrdered(kRecipeArea, kRecipeIdOrder);
  engine_.FIND(IdKey(id));
  return engine_.Found();
}

bool Tables::FindLog(int32_t id) {
  SelectOrdered(kLogArea, kLogIdOrder);
  engine_.FIND(IdKey(id));
  return engine_.Found();
}

bool Tables::FindRecipeNameKey(std::string_view key) {
  SelectOrdered(kRecipeArea, kRecipeNameOrder);
  engine_.FIND(std::string(key));
  return engine_.Found();
}

bool Tables::FindRecipeByName(const std::string& name) {
  engine_.Select(kRecipeArea);
  engine_.SET_ORDER_TO(kRecipeNameOrder);
  const std::string key = NameKey(name);
  engine_.FIND(key);
  if (!engine_.Found()) return false;
  const uint32_t first = engine_.RecNo();
  // The key holds 25 characters: step over recipes that only share them.
  const std::string whole = TrimRight(name);
  while (!engine_.dEOF() && RecipeNameKey() == key) {
    if (TrimRight(recipe.NAM_RCP) == whole) return true;
    // With halting off a failed step stays where it was: stop, or it would
    // be taken again and again.
    if (engine_.SKIP(1) != 0) break;
  }
  engine_.GO(first);
  return true;
}

namespace {

// The walk after a seek: the run goes on while `inRun` holds for the buffer.
template <class InRun>
int Walk(Engine& engine, InRun inRun, const RecordVisit& visit) {
  if (!engine.Found()) return 0;
  int visited = 0;
  while (!engine.dEOF() && inRun()) {
    ++visited;
    const bool more = visit();
    if (engine.SKIP(1) != 0 || !more) break;
  }
  return visited;
}

}  // namespace

int Tables::VisitRecipeLogs(int32_t recipeId, const RecordVisit& visit) {
  SelectOrdered(kLogArea, kRecipeLogOrder);
  engine_.FIND(IdKey(recipeId));
  return Walk(
      engine_, [this, recipeId] { return log.ID_RCP == recipeId; }, visit);
}

int Tables::VisitLogHops(int32_t logId, const RecordVisit& visit) {
  SelectOrdered(kHopArea, kHopLogOrder);
  engine_.FIND(IdKey(logId));
  return Walk(
      engine_, [this, logId] { return hop.ID_LOG == logId; }, visit);
}

}  // namespace store
