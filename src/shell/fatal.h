#pragma once
// The program's ways out after an unrecoverable error. Each returns the
// terminal to its normal mode first (through the exit hooks registered by the
// terminal backend); each also prints its report, closes the tables and
// exits.

#include <functional>
#include <string>

#include "store/engine/engine.h"

namespace shell {

// The report of a halt on an engine error, one line each: an empty line,
// "Program halted.", "Error # " + the number in 3 characters + " (" + its
// text + ")", the message, and a line of 80 "-". Lines end with "\n"; the
// message keeps its own line breaks.
std::string HaltReport(int number, const std::string& message);
// 1 + the line feeds in the message: the report's lines are this + 4.
int MessageLines(const std::string& message);

// The engine's halt as the program takes it, for Engine::SetFatalHandler:
// the terminal back in its normal mode first, then the report
// (HaltReport) on stderr, in yellow when stderr is a terminal, the
// tables of `engine` closed, and the error number as the exit code (the
// shell sees it modulo 256). `engine` must outlive the handler.
store::FatalHandler EngineHalt(store::Engine& engine);

// Registered by main(): undoes every terminal mode, closes the tables.
void SetFatalCleanup(std::function<void()> cleanup);

// An input/output error on a plain text file (history, exchange): a one-line
// report naming the file, the error number and its text (io/errors.h),
// "Runtime error 1004: DIR/ZYMOHST.DAT: Disk full", exit with the error
// number. The one such way out: the layers below are handed it as a hook.
[[noreturn]] void FatalTextFileError(const std::string& path, int errorCode);

}  // namespace shell
