#pragma once
// The program's ways out after an unrecoverable error. Both return the
// terminal to its normal mode first (through the exit hooks registered by the
// terminal backend), close the tables, print their report and exit.

#include <functional>
#include <string>

namespace shell {

// Registered by main(): undoes every terminal mode, closes the tables.
void SetFatalCleanup(std::function<void()> cleanup);

// An input/output error on a plain text file (history, exchange): a one-line
// report naming the file, the error number and its text (io/errors.h),
// "Runtime error 1004: DIR/ZYMOHST.DAT: Disk full", exit with the error
// number. The one such way out: the layers below are handed it as a hook.
[[noreturn]] void FatalTextFileError(const std::string& path, int errorCode);

}  // namespace shell
