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

// The undo file of the tables in `dataDir`.
std::string LogUndoFileName(const std::string& dataDir);

}  // namespace store
