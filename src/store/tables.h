#pragma once
// The program's three tables: recipes (work area 1), brewing log entries
// (work area 2) and hop additions (work area 3), with their record buffers,
// indexes, key makers and identifier rules.
//
// Ownership: Tables is owned by the application for the whole run; it holds
// the one record buffer of each table (RecipeBuffer, LogBuffer, HopBuffer),
// which always holds the current record of its work area. Every routine
// selects the work area it needs before it touches a table.
//
// Failures: the engine's halting is on except while the indexes are opened,
// in CloseTables and in PackTables, so another engine failure here ends the
// program with the engine's report.
//
// Lookups: every table access above store/ goes through the seeks and walks
// of Tables (FindRecipe, FindLog, VisitRecipeLogs ...) and the named orders
// below, so each lookup takes the same engine steps wherever it is made.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/engine/engine.h"

namespace store {

// A recipe (ZYMORCP.DBF). Identifiers of at most 5 digits; 0 = the blank record.
struct RecipeRecord {
  bool deleted = false;
  int32_t ID_RCP = 0;
  std::string NAM_RCP;     // C 50
  std::string CAT_RCP;     // C 15
  double QTY_RCP = 0;      // N 4.1, gallons
  int32_t TME_AGE_WK = 0;  // N 2, weeks
  std::string TXT_METHOD;  // C 15
  double AVG_SG = 0;       // N 5.3
  double AVG_FG = 0;       // N 5.3
  int32_t TXT_RCP = 0;     // M, the recipe text
};

// A brew of a recipe (ZYMOLOG.DBF).
struct LogRecord {
  bool deleted = false;
  int32_t ID_LOG = 0;
  int32_t ID_RCP = 0;
  std::string DTE_ST;      // D, date started
  double ST_GRAV = 0;      // N 5.3
  std::string DTE_END;     // D, date bottled
  double END_GRAV = 0;     // N 5.3
  double QTY_HOP_IBU = 0;  // N 4.2
  int32_t TXT_LOG = 0;     // M, the notes
};

// A hop addition of a log entry (ZYMOHOP.DBF).
struct HopRecord {
  bool deleted = false;
  int32_t ID_LOG = 0;
  std::string NAM_HOP;   // C 15
  double QTY_AAU = 0;    // N 4.1
  double QTY_OZ = 0;     // N 4.2
  int32_t TME_BOIL = 0;  // N 2, minutes
};

inline constexpr int kRecipeArea = 1;
inline constexpr int kLogArea = 2;
inline constexpr int kHopArea = 3;

// The index orders of each area, in the slots OpenTables opens them into.
inline constexpr int kRecipeIdOrder = 1;    // RCPID: ID_RCP
inline constexpr int kRecipeNameOrder = 2;  // RCPNAM: the first 25 characters of NAM_RCP
inline constexpr int kLogIdOrder = 1;       // LOGID: ID_LOG
inline constexpr int kRecipeLogOrder = 2;   // RCPLID: ID_RCP, then DTE_ST newest first
inline constexpr int kHopLogOrder = 1;      // HOPLID: ID_LOG, then TME_BOIL, descending

// The highest identifier ID_RCP and ID_LOG hold (N 5 in every table that
// carries them); a book past it must be carried over into a new one.
inline constexpr int32_t kMostRecipeId = 99999;
inline constexpr int32_t kMostLogId = 99999;

// Buffer sizes as the engine counts them; USE refuses a mismatch.
inline constexpr int kRecipeBufferSize = 114;
inline constexpr int kLogBufferSize = 53;
inline constexpr int kHopBufferSize = 37;

const Schema& RecipeSchema();
const Schema& LogSchema();
// The log schema as it is passed when the table is created: DTE_END with
// width 10, which the engine stores as 8.
const Schema& LogCreateSchema();
const Schema& HopSchema();

// Switches the engine's halting off for the scope's lifetime and puts back
// the setting it found on every way out, so a failure in between comes back
// as an error number instead of ending the program.
class HaltingOff {
 public:
  explicit HaltingOff(Engine& engine) : engine_(engine), was_(engine.Halting()) {
    engine_.SetHalting(false);
  }
  ~HaltingOff() { engine_.SetHalting(was_); }
  HaltingOff(const HaltingOff&) = delete;
  HaltingOff& operator=(const HaltingOff&) = delete;

 private:
  Engine& engine_;
  bool was_;
};

// Called with each record of a walk in its table's buffer; false stops the
// walk after this record.
using RecordVisit = std::function<bool()>;

class Tables {
 public:
  // `dataDir` ends with '/' (or is empty for the current directory); `fs` is
  // the file system the engine works on.
  Tables(Engine& engine, io::FileSystem& fs, std::string dataDir);

  Engine& GetEngine() { return engine_; }
  const std::string& DataDir() const { return dataDir_; }
  io::FileSystem& Files() { return fs_; }

  // Creates missing tables, opens all three with their indexes (rebuilding
  // one that cannot be opened), adds the blank record to an empty table and
  // switches four-digit years and hidden deleted records on.
  // `rebuilding`, when given, hears of each index built meanwhile: its file
  // name, the records read so far and the table's record count.
  using RebuildProgress =
      std::function<void(const std::string& file, uint32_t done, uint32_t total)>;
  void OpenTables(const RebuildProgress& rebuilding = nullptr);
  // Closes every table, headers brought up to date, with halting off: 0, or
  // the engine's first error number (its message in the engine) when a
  // write failed. The tables are closed either way; what a failure left
  // unfinished (an index not settled, the journal not removed) is repaired
  // by the next OpenTables.
  int CloseTables();

  // What start-up and the engine repaired on their own since the last call
  // (an index rebuilt because it was damaged or its last update did not
  // finish, an interrupted pack finished or undone), one line each, for the
  // status line or a message box. Empty after a normal start.
  std::vector<std::string> TakeNotes();

  // 0, or the engine's error number (halting on, the failure has gone to
  // the halt handler already).
  [[nodiscard]] int CreateRecipeTable();
  [[nodiscard]] int CreateLogTable();
  [[nodiscard]] int CreateHopTable();
  [[nodiscard]] int AddBlankRecipe();
  [[nodiscard]] int AddBlankLog();
  [[nodiscard]] int AddBlankHop();

  // A new recipe identifier: one more than the highest ID_RCP of any recipe
  // record (deleted ones included) or log record. Leaves the recipe area
  // selected, ordered by identifier, on its last record. Past kMostRecipeId
  // it cannot be stored (its key would not fit the index): the caller checks
  // before it writes anything.
  int32_t NextRecipeId();
  // A new log identifier: one more than the highest ID_LOG of any log or hop
  // record. Leaves the log area selected, ordered by identifier, on its last
  // record. Past kMostLogId it cannot be stored, as above.
  int32_t NextLogId();

  // Removes the records marked deleted from all three tables; nothing when
  // a log entry save that did not finish cannot be put back first. 0, or
  // the first error number met (each failure is told by the engine).
  int Pack();
  // The same with halting off, for the program's Pack command: a log entry
  // save that did not finish is put back first (its undo file names records
  // by number); `progress` is called before each record with the records
  // gone through and the total of all three tables, and false stops the
  // pack there (*stopped): each table is then whole, the ones before packed,
  // the others as they were. 0 or the engine error number, its message in
  // *message; a failed table is whole too (Engine::Pack).
  int PackTables(const Engine::PackProgress& progress, bool* stopped, std::string* message);

  // --- seeks -------------------------------------------------------------
  // A seek selects its area, goes to the top in the order that ruled until
  // then, makes its own order the controlling one and finds its key: the
  // steps every lookup of the program has always taken, so a damaged index
  // fails at the same step. Afterwards its area stays selected, in its order.
  // Found: the first matching record that navigation shows (records marked
  // deleted are hidden once the tables are open) is current and in the
  // buffer, and the seek returns true. Not found: the area is at its end
  // with a blank buffer, and the seek returns false. An engine failure
  // halts; when the fatal handler returns, the seek returns false and the
  // position is where the failure left it.

  // Selects `area`, goes to its top and makes `order` controlling; the
  // record stays current (the first of the order that ruled before).
  void SelectOrdered(int area, int order);
  // The recipe with identifier `id` (0: the blank record), by kRecipeIdOrder.
  bool FindRecipe(int32_t id);
  // The log entry with identifier `id` (0: the blank record), by kLogIdOrder.
  bool FindLog(int32_t id);
  // The first recipe, in name order, whose name key starts with `key` (at
  // most 25 characters; NameKey(name) for one whole key), by kRecipeNameOrder.
  bool FindRecipeNameKey(std::string_view key);
  // The recipe whose whole name is `name` (trailing blanks aside), among
  // those sharing its 25-character name key; when none matches in full, the
  // first of them. Unlike the seeks above it does not go to the top first.
  // False (at the end) when no name key matches.
  bool FindRecipeByName(const std::string& name);

  // --- walks -------------------------------------------------------------
  // A walk seeks its first record as above, then calls `visit` for each
  // record of its run and steps on (SKIP 1) after each, stopping at the
  // first record of another run, at the end of the table, or after the
  // record for which `visit` returned false; a step that fails (halting off)
  // ends the walk where the failure left it. It returns the number of
  // records visited (0 when the seek found none; nothing is visited then).
  // Afterwards its area is selected, in its order, one record past the last
  // one visited (or at the end).

  // The log entries of recipe `recipeId`, newest first (kRecipeLogOrder).
  int VisitRecipeLogs(int32_t recipeId, const RecordVisit& visit);
  // The hop rows of log entry `logId`, longest boil first (kHopLogOrder).
  int VisitLogHops(int32_t logId, const RecordVisit& visit);

  // Key makers; each reads only its own table's buffer.
  std::string RecipeIdKey() const;
  std::string RecipeNameKey() const;
  std::string LogIdKey() const;
  std::string RecipeLogKey() const;
  std::string HopKey() const;

  // The record buffers.
  RecipeRecord recipe;
  LogRecord log;
  HopRecord hop;

 private:
  // Whether table `name` (in the data directory) must be created: it is
  // missing, or too short to hold its header. A table without records whose
  // memo file is missing or short gets a new empty memo file here.
  bool PrepareTable(const std::string& name, const Schema& schema);
  // Opens index `name` as `order`; when that fails it is built and opened
  // again, converting only `keyFields` (all that the key maker reads).
  void OpenIndex(const KeyMaker& keyMaker, const std::string& openName,
                 const std::string& buildName, int order,
                 const std::vector<std::string>& keyFields);
  // Whether the first entries of index `order` carry the keys `keyMaker`
  // gives their records today: an older version that made a key differently
  // (a log date in the country's form) left an index that opens cleanly but
  // sorts wrongly and cannot find a record it is asked to update.
  bool KeysAgree(const KeyMaker& keyMaker, int order);
  // The highest value of `field` over all records of the current area in
  // the current controlling order's first (descending) or last entry,
  // deleted records included.
  template <class Read>
  int32_t HighestIn(int area, int order, bool descending, Read read);

  Engine& engine_;
  io::FileSystem& fs_;
  std::string dataDir_;
  std::vector<std::string> notes_;
  const RebuildProgress* rebuilding_ = nullptr;  // while OpenTables runs
};

// The identifier written right-aligned in 5 characters: the key of the
// identifier indexes, and how lookups by identifier are spelled.
std::string IdKey(int32_t id);
// The first 25 characters of a recipe name, blank-filled to 25: the key of
// the name index.
std::string NameKey(std::string_view name);

}  // namespace store
