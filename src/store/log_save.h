#pragma once
// Saving a log entry together with its hop rows as one: after a failed
// write, a kill or a power cut the entry and its rows are either all as the
// save left them or all as they were before it began.
//
// How: before the first write the save commits an undo file beside the
// tables (ZYMOLOG.UND: the images of every record it will rewrite and the
// record counts it will append after, written whole and renamed into place,
// directory synced); then it writes the log record and the hop rows; then
// it removes the undo file and syncs the directory, which is the moment the
// save counts as made. A write that fails puts every record back from the
// images in memory and removes the file; when even that fails the file
// stays and the next save, the next Pack or the next start puts the records
// back from it (SettleLogSave). Putting back is idempotent: an image is
// written again over its record, an appended record whose identifier is the
// saved entry's is marked deleted.
//
// Every call runs with the engine's halting off and returns 0 or the engine
// error number; the message goes to `*message` (the engine's own message
// is overwritten by the rollback's operations).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/tables.h"

namespace store {

// One hop row of a save.
struct HopRowSave {
  // The hop record the row was loaded from or stored as (0: none yet).
  // After a save that succeeded: the record that holds the row now (0 when
  // the row is gone); after one that failed: unchanged.
  uint32_t recordNo = 0;
  // False: the row has no quantity; the record it had is deleted.
  bool keep = false;
  // The row's fields; ID_LOG and the deleted flag are set by the save.
  HopRecord values;
};

// The table keeps Hop IBUs in hundredths (25 IBU is QTY_HOP_IBU 0.25), so
// every stored file stays as it is.
inline constexpr double kIbuPerStoredUnit = 100;

// A log entry window's fields as the brewer typed them, in the country's
// decimal mark (a typed point counts as one too).
struct LogEntryTexts {
  std::string dateStarted;  // a whole date is 10 characters; any other text stores no date
  std::string startGravity;
  std::string dateBottled;
  std::string finishGravity;
  std::string hopIbus;  // whole IBUs
};

// What makes the record besides the fields.
struct LogRecordBasis {
  int32_t logId = 0;
  int32_t recipeId = 0;
  int32_t notesBlock = 0;  // the notes' memo block (0: none)
  char point = '.';
  std::string blankDate;  // the blank date of the country's date form
};

// The record the fields make: every field of it set, never marked deleted.
LogRecord LogRecordFrom(const LogEntryTexts& texts, const LogRecordBasis& basis);

// One hop row of the worksheet as typed, with the hop record it was loaded
// from or stored as (0: none yet).
struct HopRowTexts {
  uint32_t recordNo = 0;
  std::string qty;  // ounces
  std::string name;
  std::string aau;
  std::string boilTime;  // minutes
};

// The row as a save stores it: a row with a quantity above 0 is kept
// (replacing its record or appended), one without is removed.
HopRowSave HopRowSaveFrom(const HopRowTexts& row, char point);

// Saves `record` as log entry record `logRecordNo` (0: a new record) with
// its hop rows, as the overload below does; `*savedRecordNo` is the
// entry's record number afterwards (unchanged after a failure).
int SaveLogEntry(Tables& tables, uint32_t logRecordNo, const LogRecord& record,
                 std::vector<HopRowSave>& rows, uint32_t* savedRecordNo, std::string* message);

// Saves tables.log (the buffer as the caller filled it) as a new record
// when `logRecordNo` is 0, else over that record, and `rows` as hop records
// of the entry's ID_LOG. On success the log area is selected, on the
// entry's record. On failure the tables are as before the call (or the undo
// file says how to make them so) and `rows` is unchanged.
int SaveLogEntry(Tables& tables, uint32_t logRecordNo, std::vector<HopRowSave>& rows,
                 std::string* message);

// Puts back a save that did not finish, as its undo file describes, then
// removes the file. 0 when there was none or it is put back; `*undone`
// tells whether anything was found. Record numbers in the file are those
// of the tables before any Pack, so a Pack runs this first.
int SettleLogSave(Tables& tables, bool* undone, std::string* message);

// Stores `text` as a new memo text of field `memoField` (a member of work
// area `area`'s record buffer), a line at each CR, line feeds dropped,
// ending with one line end, and puts its block number into the field (0
// for an empty text); the caller then writes the record. Runs with halting
// off: 0 or the engine's error number (its message in the engine), the
// field keeping its old number.
int StoreNotesText(Engine& engine, int area, const int32_t& memoField, std::string_view text);

// What deleting a log entry did.
struct LogEntryDeletion {
  // The entry reads as deleted now (also when the commit of its mark
  // failed but the mark reached the file): its window goes.
  bool gone = false;
  // The failure marking the entry, and the one removing its hop rows.
  int entryError = 0;
  std::string entryMessage;
  int rowsError = 0;
  std::string rowsMessage;
};

// Deletes log entry `logId`, then its hop rows, with halting off. The entry
// goes first: should a write fail after it, what is left are hop rows no
// entry shows (their identifier is never given again), never an entry that
// lost some of its rows. A save that did not finish is put back first (its
// images would bring the records back later); when that fails nothing is
// deleted and its error is the entry's.
void DeleteLogEntry(Tables& tables, int32_t logId, LogEntryDeletion* deletion);

// The undo file of the tables in `dataDir`.
std::string LogUndoFileName(const std::string& dataDir);

}  // namespace store
