/*
 * Translates errno values into the program's error numbers and turns both into English text.
 * FromErrno picks the number and leaves it, with the system's reason, in a slot private to the
 * thread; ErrorText looks there first and otherwise falls back to the sorted table, and
 * DescribeError builds its message on that answer. The order of calls therefore matters: the
 * specific reason is available only on the thread that called FromErrno, and only until its next
 * call replaces it.
 */
#include "io/errors.h"

#include <algorithm>
#include <cerrno>
#include <iterator>

namespace io {
namespace {

// The cause of the latest number FromErrno gave on this thread. Like errno
// itself it belongs to the thread, so engines side by side keep theirs.
struct Cause {
  int number = 0;
  // Points at a string literal from ErrnoText, so nothing is owned or freed. Null means there is
  // no specific reason, and ErrorText then uses the table.
  const char* text = nullptr;
};
thread_local Cause gCause;

// The run-time library's texts for 1-162, the engine's own from 210 on, in
// number order.
struct NumberAndText {
  int number;
  const char* text;
};
constexpr NumberAndText kTexts[] = {
    {1, "Invalid function number"},
    {2, "File not found"},
    {3, "Path not found"},
    {4, "Too many open files"},
    {5, "File access denied"},
    {6, "Invalid file handle"},
    {12, "Invalid file access code"},
    {15, "Invalid drive number"},
    {16, "Cannot remove current directory"},
    {17, "Cannot rename across drives"},
    {18, "No more files"},
    {100, "Disk read error"},
    {101, "Disk write error (probable cause: not enough space on disk)."},
    {102, "File not assigned"},
    {103, "File not open"},
    {104, "File not open for input"},
    {105, "File not open for output"},
    {106, "Invalid numeric format"},
    {150, "Disk is write-protected"},
    {151, "Unknown unit"},
    {152, "Drive not ready"},
    {153, "Unknown command"},
    {154, "CRC error in data"},
    {155, "Bad drive request structure length"},
    {156, "Disk seek error"},
    {157, "Unknown media type"},
    {158, "Sector not found"},
    {159, "Printer out of paper"},
    {160, "Device write fault"},
    {161, "Device read fault"},
    {162, "Hardware failure"},
    {210, "Not a dBASE data file"},
    {211, "Invalid database field type encountered"},
    {212, "Request beyond range"},
    {213, "End of file found unexpectedly"},
    {214, "File already in use"},
    {215, "No database in use"},
    {216, "Invalid size"},
    {217, "Insufficient memory"},
    {218, "Invalid pointer specified"},
    {219, "Cannot duplicate file handle"},
    {220, "Invalid parameter"},
    {221, "Index file not open"},
    {222, "Corrupted index file"},
    {223, "Index version mismatch"},
    {254, "Engine internal error"},
    {1003, "Invalid memo address"},
    {1004, "Disk full"},
    {1005, "Memo file write error"},
    {1007, "Memo file is already open"},
    {1012, "Insufficient disk space to pack memo file"},
    {1019, "Invalid memo operation: database not open or no memo field in database"},
};
// Equal neighbours pass this check, so it does not catch a number entered twice; the lookup would
// return the first of the two.
static_assert(std::is_sorted(std::begin(kTexts), std::end(kTexts),
                             [](const NumberAndText& a, const NumberAndText& b) {
                               return a.number < b.number;
                             }),
              "NumberText looks numbers up by halving");

const char* NumberText(int number) {
  const auto* found = std::lower_bound(
      std::begin(kTexts), std::end(kTexts), number,
      [](const NumberAndText& entry, int wanted) { return entry.number < wanted; });
  // The search stops at the first entry not below the wanted number, so a gap must be caught here:
  // 7 lands on the entry for 12, and 1020 lands on the end, which must not be dereferenced.
  if (found == std::end(kTexts) || found->number != number) return "Undefined error";
  return found->text;
}

}  // namespace

const char* ErrnoText(int err) {
  // Fixed English texts, not strerror: the locale may be any, and the
  // other texts of a message are English.
  switch (err) {
    case EIO:
      return "Input/output error";
    case ENOSPC:
      return "No space left on device";
    case EDQUOT:
      return "Disk quota exceeded";
    case EACCES:
      return "Permission denied";
    case EPERM:
      return "Operation not permitted";
    case EROFS:
      return "Read-only file system";
    case ELOOP:
      // What O_NOFOLLOW answers for a link.
      return "Is a symbolic link";
    case EXDEV:
      return "Invalid cross-device link";
    case EISDIR:
      return "Is a directory";
    case ENXIO:
      return "No such device or address";
    case ENODEV:
      return "No such device";
    case EFBIG:
      return "File too large";
    case EBUSY:
      return "Device or resource busy";
    case ETXTBSY:
      return "Text file busy";
    case ENAMETOOLONG:
      return "File name too long";
    case ESTALE:
      return "Stale file handle";
    case EPIPE:
      return "Broken pipe";
    // ENOENT, for example, ends here: FromErrno then stores a null reason, and number 2 keeps its
    // table text "File not found".
    default:
      return nullptr;
  }
}

int RefusedLink() {
  // ELOOP has its own case in FromErrno, so the fallback is not used; going through that call is
  // what records the link as the reason.
  return FromErrno(ELOOP, kErrAccessDenied);
}

const char* ErrorText(int number) {
  // Reading does not clear the slot. After FromErrno(EROFS, 100), number 5 reads "Read-only file
  // system", while 101 still gets its table text.
  if (gCause.number == number && gCause.text != nullptr) return gCause.text;
  return NumberText(number);
}

std::string DescribeError(int number) {
  std::string text = ErrorText(number);
  // Among the table texts only that of 101 ends in a full stop; the others pass unchanged.
  if (!text.empty() && text.back() == '.') text.pop_back();
  return "error " + std::to_string(number) + ": " + text;
}

int FromErrno(int err, int fallback) {
  int number = fallback;
  switch (err) {
    case ENOENT:
      number = kErrFileNotFound;
      break;
    case ENOTDIR:
      number = kErrPathNotFound;
      break;
    case EMFILE:
    case ENFILE:
      number = kErrTooManyOpenFiles;
      break;
    case EACCES:
    case EPERM:
    case EROFS:
    case ELOOP:
      number = kErrAccessDenied;
      break;
    case ENOSPC:
    case EDQUOT:
      number = kErrDiskFull;
      break;
    // EIO with fallback 100 stays 100, yet its reason "Input/output error" is still recorded
    // below.
    default:
      break;
  }
  // Stored even when the reason is null; otherwise an earlier reason would cling to the same
  // number when a later failure has none.
  gCause = Cause{number, ErrnoText(err)};
  return number;
}

}  // namespace io
