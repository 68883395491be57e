#pragma once
// ZYMOHST.DAT: the saved input histories of the recipe categories (letter C,
// list 1), recipe methods (M, list 2) and hop names (H, list 3), the last
// directory of each kind of file dialog (F, list ui::kFileDialogPlaces) and
// the recipe list's order when it is by name (the line "SN"). One entry per
// line, CR LF, the letter first; within a letter the lines run from the
// oldest entry to the most recent, so replaying them with Add rebuilds the
// lists. Lines of other letters are passed over, so an older ZYMO reads the
// file as it always did.
//
// Both go through the application's file system and return 0 or the error
// number of the failed operation (io/errors.h), which the caller reports.

#include <string>

#include "io/file.h"
#include "ui/controls/history_store.h"

namespace shell {

inline constexpr const char* kHistoryFileName = "ZYMOHST.DAT";

// What the file remembers besides the lists.
struct Remembered {
  bool sortByName = false;
};

// Adds every C, M, H and F line of the file to its list and reads the S
// line into `remembered` (when given); other lines are skipped, whatever
// bytes they hold. A missing file is not an error. On a failed read the
// lines read before it stay added.
int LoadHistory(io::FileSystem& files, const std::string& path, ui::HistoryStore& store,
                Remembered* remembered = nullptr);

// Rewrites the file from the lists and `remembered` (an empty file when the
// lists are empty and nothing differs from the defaults).
// Consecutive entries that differ only in trailing blanks are written once.
// The new file is written beside the old one under the extension ".$$$",
// committed to the disk and then renamed over it, and the directory is
// committed: whatever fails, stops or loses power midway, the file holds
// either the old history or the new one, whole. A link in the place of the
// file is replaced, never followed.
int SaveHistory(io::FileSystem& files, const std::string& path, const ui::HistoryStore& store,
                const Remembered& remembered = {});

}  // namespace shell
