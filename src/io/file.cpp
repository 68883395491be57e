/*
 * Supplies the answers a file system gives when it overrides only the basic file operations, and a
 * bounded read of a whole file. Stat and CheckAccess are derived from the subclass's own Exists,
 * Open and Size, so they follow whatever it holds. The refusals for directories use the program's
 * error numbers, whereas those for devices and child processes carry plain errno values.
 */
#include "io/file.h"

#include <algorithm>
#include <cerrno>

#include "io/errors.h"

namespace io {

// A file system of files alone (one held in memory) knows no directories,
// locks or processes: it names its files and refuses the rest.

int FileSystem::Stat(const std::string& path, NodeStatus* status) {
  std::unique_ptr<File> file;
  // Whatever error Open gives is reported as 2, and `status` is left untouched.
  if (!Exists(path) || Open(path, OpenMode::kReadOnly, &file) != 0) return kErrFileNotFound;
  *status = NodeStatus{NodeKind::kFile, 0, 0};
  return file->Size(&status->size);
}

int FileSystem::ListDirectory(const std::string&, std::vector<DirectoryEntry>* entries) {
  entries->clear();
  return kErrPathNotFound;
}

int FileSystem::MakeDirectory(const std::string&, unsigned) {
  return kErrAccessDenied;
}

int FileSystem::CheckAccess(const std::string& path, unsigned) {
  return Exists(path) ? 0 : kErrFileNotFound;
}

int FileSystem::CurrentDirectory(std::string* dir) {
  *dir = "/";
  return 0;
}

int FileSystem::ChangeDirectory(const std::string&) {
  return kErrPathNotFound;
}

LockAttempt FileSystem::LockFile(const std::string&, const std::string&,
                                 std::unique_ptr<FileLock>*) {
  return {LockAttempt::Outcome::kUnlockable, 0, "No locks available"};
}

Delivery FileSystem::WriteToDevice(const std::string&, std::string_view, const StopCheck&) {
  Delivery refused;
  refused.error = ENODEV;
  return refused;
}

Delivery FileSystem::RunCommand(const std::string&, std::string_view, const StopCheck&) {
  Delivery refused;
  refused.error = ENOSYS;
  refused.step = "fork";
  return refused;
}

int FileSystem::RunProgram(const std::string&, const StopCheck&) {
  return ENOSYS;
}

int ReadUpTo(File& file, size_t limit, std::string* text) {
  text->clear();
  char chunk[8192];
  while (text->size() < limit) {
    size_t got = 0;
    // The text's length doubles as the file offset. With a limit of 10000 the requests are at most
    // 8192 and then 1808 bytes; a short read merely leads to another round.
    int rc = file.Read(text->size(), chunk, std::min(sizeof chunk, limit - text->size()), &got);
    // Appended before the error check, so bytes that arrived with a failing read are kept.
    text->append(chunk, got);
    if (rc != 0) return rc;
    if (got == 0) break;
  }
  return 0;
}

}  // namespace io
