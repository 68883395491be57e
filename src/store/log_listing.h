#pragma once
// The log table as the log windows read it: the lines of the Open Log pick
// lists, and what a log entry window needs to open one entry.
//
// Lines: "date started" blank-filled to 11 characters, a blank and the
// recipe's name (trailing blanks dropped; none for a recipe that is gone),
// cut to kLogLineLength. The second and later brews of one line, by ID_LOG,
// end in " #2", " #3", ... (the text before the mark cut to keep the line
// within kLogLineLength), so that same-day brews of a recipe read apart.
// Entries with ID_LOG 0 (the blank record) and records marked deleted are
// never listed.
//
// Failures: the engine's halting stays as the caller has it, so with halting
// on (the program's default) a failed read ends the program with the
// engine's report as every table read does; with halting off, or when the
// fatal handler returns, the call returns the engine's error number with its
// message in the engine and gives no lines. Unless said otherwise a call
// leaves the log area selected.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/tables.h"

namespace store {

inline constexpr size_t kLogLineLength = 66;

// One line of a log pick list; `logId` is the entry's ID_LOG.
struct LogLine {
  int32_t logId = 0;
  std::string text;
};

// The line of a log entry started on `started` of recipe `recipeName`
// (trailing blanks dropped), before any same-day mark.
std::string LogLineText(std::string_view started, std::string_view recipeName);

// The lines of every log entry when `recipeId` is 0, else those of recipe
// `recipeId`, in no order (the pick list sorts them). Every entry: the log
// table and the recipe table each read once through in file order, in large
// blocks, converting only the fields a line needs. One recipe: its entries
// found through the recipe-and-date index, its name looked up once.
int ListLogLines(Tables& tables, int32_t recipeId, std::vector<LogLine>* lines);

// Whether the log table holds an entry besides its blank record (records
// marked deleted count until a pack removes them, as the record count does).
bool LogHasEntries(Tables& tables);

// What a log entry window shows of its entry when it opens.
struct LogEntryRead {
  // The entry is stored and not marked deleted: `recordNo` holds it and
  // `record` is its fields. Otherwise both are as a new entry's (0, blank).
  bool stored = false;
  uint32_t recordNo = 0;
  LogRecord record;
  // The recipe the entry belongs to (its own, when stored) and its name,
  // trailing blanks dropped, and batch size; `recipeFound` false (name
  // empty) when no stored recipe has the identifier.
  int32_t recipeId = 0;
  bool recipeFound = false;
  std::string recipeName;
  double recipeGallons = 0;
};

// Log entry `logId` (0: a new entry) of recipe `recipeId` (used when the
// entry is not stored). 0 or the engine's error number.
int ReadLogEntry(Tables& tables, int32_t logId, int32_t recipeId, LogEntryRead* read);

// The recipe `recipeId` as the log windows name it: found, its name
// (trailing blanks dropped) and batch size in gallons. 0 or the engine's
// error number; leaves the recipe area selected.
int ReadLogRecipe(Tables& tables, int32_t recipeId, bool* found, std::string* name,
                  double* gallons);

// The log record stored at `recordNo` into *record. 0 or the engine's error
// number.
int ReadLogRecord(Tables& tables, uint32_t recordNo, LogRecord* record);

// A hop row of a log entry as stored: its record number and fields.
struct StoredHop {
  uint32_t recordNo = 0;
  HopRecord values;
};

// The first `most` hop rows of entry `logId`, longest boil first; none for
// an entry never saved (0). 0 or the engine's error number; leaves the hop
// area selected.
int ReadLogHops(Tables& tables, int32_t logId, size_t most, std::vector<StoredHop>* hops);

// The memo text of record `recordNo` of work area `area` whose block number
// is in `memoField` (a member of that area's record buffer): the stored
// lines, without the empty one every stored text ends with, joined by
// carriage returns, as an editor holds them. The area is left on the
// record. Read with halting off, so a damaged memo file never ends the
// program: 0, or the engine's error number (its message in the engine)
// with `*text` empty.
int ReadRecordNotes(Engine& engine, int area, uint32_t recordNo, const int32_t& memoField,
                    std::string* text);

}  // namespace store
