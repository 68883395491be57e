#pragma once
// The entry points through which the shell and the recipe window reach the
// brewing log.
//
//   OpenLog        the shell's File > Open Log: every entry of the log table
//                  in the log pick list, then the window of the one chosen.
//                  With only the blank record in the table nothing happens.
//   OpenRecipeLog  the recipe window's Open Log (installed as
//                  Cookbook::openRecipeLog): the entries of one recipe under
//                  "--- New Entry ---"; a recipe without entries opens a new
//                  entry at once.

#include <cstdint>

#include "recipes/cookbook.h"

namespace logbook {

class LogEntryWindow;

void OpenLog(recipes::Cookbook& cookbook);
void OpenRecipeLog(recipes::Cookbook& cookbook, int32_t recipeId);

// Opens the log entry window of `logId` (0: a new entry of `recipeId`) with
// the window bookkeeping: the next free number n, bounds (n-1, n-1)-(80, 23),
// fields loaded before it is inserted into the desktop. Returns the window,
// or nullptr when the framework refused it. An entry that already has a
// window is not opened again: that window comes to the front and is returned.
LogEntryWindow* OpenLogWindow(recipes::Cookbook& cookbook, int32_t recipeId, int32_t logId);

}  // namespace logbook
