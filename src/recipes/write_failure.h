#pragma once
// How a write that failed while the program runs is told: not a halt, which
// would end the program and lose every open window, but an error message
// box naming the engine's error number and text, "Error # 1004 (Disk
// full)", and what failed. The caller keeps its window open with its text,
// and the table engine has left the tables as they were before the failed
// call (a failed index update is undone or rebuilt before the next use).
//
// Writes that can fail this way run with halting off (store::HaltingOff)
// and test the number they return; halting stays for what cannot be
// recovered at start-up.

#include <string>

#include "recipes/cookbook.h"

namespace recipes {

// "Error # 1004 (Disk full)" and, on a line of its own, the engine's
// message with directories left out (the box is narrow; the file name and
// the operation in brackets say enough).
std::string WriteFailureText(int number, const std::string& message);

// Shows WriteFailureText in an error message box with OK, and counts it
// (Cookbook::failuresShown).
void ShowWriteFailure(Cookbook& cookbook, int number, const std::string& message);
// The same for the engine's last error.
void ShowEngineFailure(Cookbook& cookbook);

// "The book has used every recipe identifier (99999). Export and import
// into a new book to go on.": told before anything of the record is
// written, for `kind` "recipe" or "log entry".
std::string IdentifiersUsedUpText(const std::string& kind, int32_t most);

}  // namespace recipes
