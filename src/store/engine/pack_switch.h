#pragma once
// The switch that ends a pack. The packed table and memo files are written
// whole under scratch names and committed, names too; two files cannot
// take their names in one step, so a marker file beside the table (the
// table's name with ".pack" added) is written and committed first, listing
// the renames.
// Then the renames are made, the directory committed, the marker removed and
// the directory committed again (a marker that came back after a later pack
// had begun its scratch files would rename half-written files into place).
//
// The next USE of the table finishes or undoes a switch a kill, a power cut
// or an I/O error interrupted (RecoverSwitch):
//   - a marker that reads whole: every listed scratch file that still exists
//     takes its name (the renames before the interruption are done already),
//     so the table and its memo file are both the packed ones;
//   - a marker that does not (torn while it was written, before any rename):
//     the scratch files are removed, both files stay the old ones;
//   - no marker: scratch files a pack left before its marker are removed.
// Every call returns 0 or an engine error number.

#include <string>
#include <vector>

#include "io/file.h"

namespace store {

struct FileSwitch {
  std::string from;  // a committed scratch file
  std::string to;    // the name it takes, in the same directory
};

std::string PackMarkerName(const std::string& tablePath);
// The scratch files a pack of `tablePath` writes: the table's and, when it
// has one, the memo file's (the memo file's name with ".$$$").
std::vector<FileSwitch> PackSwitches(const std::string& tablePath, bool memo);

// Commits the directory that holds the scratch files, then writes and
// commits the marker (and the directory again, which now holds it).
int WriteSwitchMarker(io::FileSystem& fs, const std::string& marker,
                      const std::vector<FileSwitch>& switches);
// The renames, the directory commit and the marker's removal.
int FinishSwitch(io::FileSystem& fs, const std::string& marker,
                 const std::vector<FileSwitch>& switches);

enum class SwitchOutcome { kNone, kFinished, kUndone };
int RecoverSwitch(io::FileSystem& fs, const std::string& tablePath, SwitchOutcome* outcome);

}  // namespace store
