#pragma once
// The engine's error numbers. 1-162 are the operating system's and run-time
// library's input/output codes; 210 and up are the engine's own. 0 = success.
// Corruption of outside bytes (a damaged table, memo or index file) is always
// reported with one of the engine's own numbers, never as undefined behaviour.

#include <string>

namespace store {

enum EngineError : int {
  kOk = 0,
  kErrFileNotFound = 2,
  kErrPathNotFound = 3,
  kErrTooManyOpenFiles = 4,
  kErrAccessDenied = 5,
  kErrInvalidHandle = 6,
  kErrDiskRead = 100,
  kErrDiskWrite = 101,
  kErrNotDbase = 210,
  kErrBadFieldType = 211,
  kErrBeyondRange = 212,
  kErrUnexpectedEof = 213,
  kErrFileInUse = 214,
  kErrNoDatabase = 215,
  kErrInvalidSize = 216,
  kErrNoMemory = 217,
  kErrInvalidPointer = 218,
  kErrDuplicateHandle = 219,
  kErrInvalidParameter = 220,
  kErrIndexNotOpen = 221,
  kErrCorruptIndex = 222,
  kErrIndexVersion = 223,
  kErrInternal = 254,
  kErrInvalidMemoAddress = 1003,
  kErrDiskFull = 1004,
  kErrMemoWrite = 1005,
  kErrMemoAlreadyOpen = 1007,
  kErrNoSpaceToPackMemo = 1012,
  kErrInvalidMemoOperation = 1019,
};

// The error text of a number: the run-time library's usual text for 1-162, the
// engine's own texts for the rest, "Undefined error" for any other number.
const char* ErrorText(int number);

// The report of a halt on an engine error, one line each: an empty line,
// "Program halted.", "Error # " + the number in 3 characters + " (" + its
// text + ")", the message, and a line of 80 "-". Lines end with "\n"; the
// message keeps its own line breaks.
std::string HaltReport(int number, const std::string& message);
// 1 + the line feeds in the message: the report's lines are this + 4 (the
// screen clears this + 5 lines above it).
int MessageLines(const std::string& message);

}  // namespace store
