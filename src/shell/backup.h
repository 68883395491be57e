#pragma once
// A copy of a whole book in one archive: a POSIX tar file (ustar), which
// tar, file managers and archive programs on any system open, holding the
// book's files of the data directory under their own names, so that
//
//     tar -xf BACKUP.tar -C DIRECTORY
//
// puts the book back as it was. The book's files are the tables, their memo
// and index files, the index journal, a log save's undo file when a save was
// cut short (the next start finishes or undoes it), the input-line history
// and the rescue files; the lock, the printer file and the help file are no
// part of it.
//
// The copy is consistent when nothing writes the tables while it is made:
// the caller holds the data directory's lock (the command line) or is the
// program that holds it, between two commands (the menu). Each file is
// copied as long as it is when the copy starts.
//
// The archive is written beside its name and takes the name only once it is
// whole and committed: a kill, a power cut, a full disk or a failed write
// leaves an earlier file of that name as it was and no half archive under
// it.

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "base/clock.h"
#include "io/file.h"

namespace shell {

struct BackupResult {
  std::vector<std::string> files;  // archived, in archive order
  uint64_t bytes = 0;              // their bytes, without the archive's own
};

// The names of the book's files that `dataDir` (ending with '/', or empty)
// holds, in the order an archive keeps them.
std::vector<std::string> BookFiles(io::FileSystem& fs, const std::string& dataDir);

// Writes the archive of the book in `dataDir` to `target`, each member
// dated `modified`. 0, or the error number (io/errors.h) of the operation
// that failed, with `*failedFile` the file it failed on (the target or a
// book file). A book without its recipe table is refused with 2 (file not
// found) before anything is written.
int WriteBackup(io::FileSystem& fs, const std::string& dataDir, const std::string& target,
                std::time_t modified, BackupResult* result, std::string* failedFile);

// `zymo --backup FILE`, with the data directory found and its lock held: the
// archive written, one line on `out` saying what it holds, and 0; or one line
// on `err` saying what failed, and 1.
int BackupCommand(io::FileSystem& fs, const std::string& dataDir, const std::string& target,
                  const base::DateClock& clock, std::FILE* out, std::FILE* err);

}  // namespace shell
