#pragma once
// The program's error numbers and their texts, one numbering for every file
// the program touches: 1-162 are the operating system's and run-time
// library's input/output codes; 210 and up are the table engine's own.
// 0 = success. The halt report of the table engine's errors and the
// shell's fatal path (shell/fatal.h) report these numbers with these texts;
// a file error shown in a message box names them too.

#include <string>

namespace io {

enum ErrorNumber : int {
  kOk = 0,
  kErrFileNotFound = 2,
  kErrPathNotFound = 3,
  kErrTooManyOpenFiles = 4,
  kErrAccessDenied = 5,
  kErrInvalidHandle = 6,
  kErrDiskRead = 100,
  kErrDiskWrite = 101,
  kErrNumberTooWide = 106,  // a number too wide for its table field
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

// The error text of a number. When the latest failure this thread got from
// the operating system (FromErrno) gave `number`, the system's reason in
// English ("Input/output error", "No space left on device", "Permission
// denied", "Read-only file system", "Is a symbolic link"): a number stands
// for several causes, and the message must name the real one. Otherwise the
// run-time library's usual text for 1-162, the engine's own texts for the
// rest, "Undefined error" for any other number.
const char* ErrorText(int number);

// "error 1004: Disk full": the number and its text, without a closing full
// stop, for a message that names a failed file operation.
std::string DescribeError(int number);

// errno to the program's numbers, which follow the DOS codes callers expect;
// an errno without a match becomes `fallback`. The numbers never change
// with the cause (they are exit codes and part of the halt report); the
// cause is kept for ErrorText until the next call on this thread.
int FromErrno(int err, int fallback);

// What a caller that refuses a symbolic link itself, before opening
// anything, reports: 5, with "Is a symbolic link" as its cause, as an open
// that never follows a link gives it.
int RefusedLink();

// The English text of an errno this program reports, nullptr for one it
// does not know (then the number's own text stands).
const char* ErrnoText(int err);

}  // namespace io
