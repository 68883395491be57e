#pragma once
// ZYMOHST.DAT: the saved input histories of the recipe categories (letter C,
// list 1), recipe methods (M, list 2) and hop names (H, list 3). One entry per
// line, CR LF, the letter first; within a letter the lines run from the
// oldest entry to the most recent, so replaying them with Add rebuilds the
// lists. No other history is saved.
//
// Both go through the application's file system and return 0 or the error
// number of the failed operation (io/errors.h), which the caller reports.

#include <string>

#include "io/file.h"
#include "ui/controls/history_store.h"

namespace shell {

inline constexpr const char* kHistoryFileName = "ZYMOHST.DAT";

// Adds every C, M and H line of the file to lists 1, 2 and 3; other lines are
// skipped, whatever bytes they hold. A missing file is not an error. On a
// failed read the lines read before it stay added.
int LoadHistory(io::FileSystem& files, const std::string& path, ui::HistoryStore& store);

// Rewrites the file from lists 1, 2 and 3 (an empty file when all are empty).
// Consecutive entries that differ only in trailing blanks are written once.
// The new file is written beside the old one under the extension ".$$$",
// committed to the disk and then renamed over it, and the directory is
// committed: whatever fails, stops or loses power midway, the file holds
// either the old history or the new one, whole. A link in the place of the
// file is replaced, never followed.
int SaveHistory(io::FileSystem& files, const std::string& path, const ui::HistoryStore& store);

}  // namespace shell
