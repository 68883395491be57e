#pragma once
// The program's one file interface. Every byte that the table engine, the
// editors, the help viewer and the history file read or write goes through a
// FileSystem, so tests can substitute one that fails the Nth operation or
// forgets unsynced writes.
//
// Every call returns 0 on success or an error number (see io/errors.h):
// 2 file not found, 3 path not found, 5 access denied, 100 read error,
// 101 write error, 1004 disk full, ... A short read at the end of a file is
// not an error: `got` tells how many bytes arrived.
//
// The application owns one PosixFileSystem for its whole run and lends it by
// reference; nothing here keeps state between calls.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace io {

class File {
 public:
  virtual ~File() = default;
  virtual int Read(uint64_t offset, void* data, size_t size, size_t* got) = 0;
  virtual int Write(uint64_t offset, const void* data, size_t size) = 0;
  virtual int Size(uint64_t* size) = 0;
  virtual int Truncate(uint64_t size) = 0;
  // Commits what was written to the device (fdatasync).
  virtual int Sync() = 0;
};

// Two kinds of opening. A file the brewer has (a table, a memo or index
// file, a text to read) is opened as it is, through a symbolic link if it is
// one. A file the program writes for itself (a journal, a scratch or rescue
// file, the printer file, the history, an export) is never reached through
// a link: a link where such a file should be is refused (error 5, whose
// text then says it is a symbolic link), and neither the link nor what it
// points to is touched.
enum class OpenMode {
  kReadOnly,      // existing file, reading only; follows a link
  kReadWrite,     // existing file; follows a link
  kCreate,        // created, or emptied when it exists; never through a link
  kReadWriteOwn,  // existing file the program writes for itself; never through a link
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual int Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) = 0;
  // True for an existing regular file only (not a directory).
  virtual bool Exists(const std::string& path) = 0;
  // Removes the name itself (a link, never what it points to).
  virtual int Remove(const std::string& path) = 0;
  // Puts `from` in the place of the name `to`; a link there is replaced
  // itself, never what it points to.
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  // True when the name `path` is a symbolic link, dangling or not: the
  // test a caller makes before it replaces a file the brewer may have
  // linked (Pack), so that it refuses before anything changed.
  virtual bool IsLink(const std::string& path) {
    (void)path;
    return false;
  }
  // The file the name `path` ends at once every symbolic link on the way is
  // followed: `path` itself when it is no link, else the resolved path of
  // what the link points to (2 when the chain ends nowhere). The place a
  // caller writes a whole new version of a linked file of the brewer's, so
  // that the link stays. A file system without links names every file as
  // itself.
  virtual int LinkTarget(const std::string& path, std::string* target) {
    *target = path;
    return 0;
  }
  // Free bytes on the device that holds `path` (a file or a directory).
  virtual int FreeSpace(const std::string& path, uint64_t* bytes) = 0;
  // Commits the entries of `directory` ("" = the current one): the files
  // created, renamed and removed in it survive a power cut once this returns.
  virtual int SyncDir(const std::string& directory) = 0;
};

// POSIX files: pread/pwrite, fdatasync, statvfs; O_NOFOLLOW for the modes
// that never follow a link. Opening a directory for reading succeeds here
// as it does in POSIX; its first Read fails.
class PosixFileSystem final : public FileSystem {
 public:
  int Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) override;
  bool Exists(const std::string& path) override;
  int Remove(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  bool IsLink(const std::string& path) override;
  int LinkTarget(const std::string& path, std::string* target) override;
  int FreeSpace(const std::string& path, uint64_t* bytes) override;
  int SyncDir(const std::string& directory) override;
};

// Reads `file` from its start into `text`, at most `limit` bytes; returns 0
// or the error number of the failed read (then `text` holds what arrived).
// Reading `limit` + 1 tells a file that is too large without reading it all.
int ReadUpTo(File& file, size_t limit, std::string* text);

}  // namespace io
