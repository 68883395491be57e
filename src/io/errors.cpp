#include "io/errors.h"

#include <cerrno>

namespace io {
namespace {

// The cause of the latest number FromErrno gave on this thread. Like errno
// itself it belongs to the thread, so engines side by side keep theirs.
struct Cause {
  int number = 0;
  const char* text = nullptr;
};
thread_local Cause gCause;

const char* NumberText(int number) {
  switch (number) {
    case 1:
      return "Invalid function number";
    case 2:
      return "File not found";
    case 3:
      return "Path not found";
    case 4:
      return "Too many open files";
    case 5:
      return "File access denied";
    case 6:
      return "Invalid file handle";
    case 12:
      return "Invalid file access code";
    case 15:
      return "Invalid drive number";
    case 16:
      return "Cannot remove current directory";
    case 17:
      return "Cannot rename across drives";
    case 18:
      return "No more files";
    case 100:
      return "Disk read error";
    case 101:
      return "Disk write error (probable cause: not enough space on disk).";
    case 102:
      return "File not assigned";
    case 103:
      return "File not open";
    case 104:
      return "File not open for input";
    case 105:
      return "File not open for output";
    case 106:
      return "Invalid numeric format";
    case 150:
      return "Disk is write-protected";
    case 151:
      return "Unknown unit";
    case 152:
      return "Drive not ready";
    case 153:
      return "Unknown command";
    case 154:
      return "CRC error in data";
    case 155:
      return "Bad drive request structure length";
    case 156:
      return "Disk seek error";
    case 157:
      return "Unknown media type";
    case 158:
      return "Sector not found";
    case 159:
      return "Printer out of paper";
    case 160:
      return "Device write fault";
    case 161:
      return "Device read fault";
    case 162:
      return "Hardware failure";
    case 210:
      return "Not a dBASE data file";
    case 211:
      return "Invalid database field type encountered";
    case 212:
      return "Request beyond range";
    case 213:
      return "End of file found unexpectedly";
    case 214:
      return "File already in use";
    case 215:
      return "No database in use";
    case 216:
      return "Invalid size";
    case 217:
      return "Insufficient memory";
    case 218:
      return "Invalid pointer specified";
    case 219:
      return "Cannot duplicate file handle";
    case 220:
      return "Invalid parameter";
    case 221:
      return "Index file not open";
    case 222:
      return "Corrupted index file";
    case 223:
      return "Index version mismatch";
    case 254:
      return "Engine internal error";
    case 1003:
      return "Invalid memo address";
    case 1004:
      return "Disk full";
    case 1005:
      return "Memo file write error";
    case 1007:
      return "Memo file is already open";
    case 1012:
      return "Insufficient disk space to pack memo file";
    case 1019:
      return "Invalid memo operation: database not open or no memo field in database";
    default:
      return "Undefined error";
  }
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
    default:
      return nullptr;
  }
}

int RefusedLink() {
  return FromErrno(ELOOP, kErrAccessDenied);
}

const char* ErrorText(int number) {
  if (gCause.number == number && gCause.text != nullptr) return gCause.text;
  return NumberText(number);
}

std::string DescribeError(int number) {
  std::string text = ErrorText(number);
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
    default:
      break;
  }
  gCause = Cause{number, ErrnoText(err)};
  return number;
}

}  // namespace io
