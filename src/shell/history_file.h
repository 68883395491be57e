#pragma once
// ZYMOHST.DAT: the saved input histories of the recipe categories (letter C,
// list 1), recipe methods (M, list 2) and hop names (H, list 3). One entry per
// line, CR LF, the letter first; within a letter the lines run from the
// oldest entry to the most recent, so replaying them with Add rebuilds the
// lists. No other history is saved.

#include <string>

#include "ui/controls/history_store.h"

namespace shell {

inline constexpr const char* kHistoryFileName = "ZYMOHST.DAT";

// Adds every C, M and H line of the file to lists 1, 2 and 3; other lines are
// skipped. A missing file is not an error. Returns 0 or the errno of a failed
// read.
int LoadHistory(const std::string& path, ui::HistoryStore& store);

// Rewrites the file from lists 1, 2 and 3 (an empty file when all are empty).
// Consecutive entries that differ only in trailing blanks are written once.
// Returns 0 or the errno of a failed write.
int SaveHistory(const std::string& path, const ui::HistoryStore& store);

}  // namespace shell
