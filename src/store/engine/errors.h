#pragma once
// The engine's error numbers and halting. The numbers and their texts are
// the program's one numbering (io/errors.h), named here as the engine's own
// so engine code reads store::kErrDiskWrite. Corruption of outside bytes (a
// damaged table, memo or index file) is always reported with one of the
// engine's own numbers (210 and up), never as undefined behaviour.

#include <string>

#include "io/errors.h"

namespace store {

using EngineError = io::ErrorNumber;
using enum io::ErrorNumber;
using io::ErrorText;

// The report of a halt on an engine error, one line each: an empty line,
// "Program halted.", "Error # " + the number in 3 characters + " (" + its
// text + ")", the message, and a line of 80 "-". Lines end with "\n"; the
// message keeps its own line breaks.
std::string HaltReport(int number, const std::string& message);
// 1 + the line feeds in the message: the report's lines are this + 4 (the
// screen clears this + 5 lines above it).
int MessageLines(const std::string& message);

}  // namespace store
