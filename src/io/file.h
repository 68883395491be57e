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

enum class OpenMode {
  kReadOnly,   // existing file, reading only
  kReadWrite,  // existing file
  kCreate,     // created, or emptied when it exists
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual int Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) = 0;
  // True for an existing regular file only (not a directory).
  virtual bool Exists(const std::string& path) = 0;
  virtual int Remove(const std::string& path) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  // Free bytes on the device that holds `path` (a file or a directory).
  virtual int FreeSpace(const std::string& path, uint64_t* bytes) = 0;
  // Commits the entries of `directory` ("" = the current one): the files
  // created, renamed and removed in it survive a power cut once this returns.
  virtual int SyncDir(const std::string& directory) = 0;
};

// POSIX files: pread/pwrite, fdatasync, statvfs. Opening a directory for
// reading succeeds here as it does in POSIX; its first Read fails.
class PosixFileSystem final : public FileSystem {
 public:
  int Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) override;
  bool Exists(const std::string& path) override;
  int Remove(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  int FreeSpace(const std::string& path, uint64_t* bytes) override;
  int SyncDir(const std::string& directory) override;
};

// Reads `file` from its start into `text`, at most `limit` bytes; returns 0
// or the error number of the failed read (then `text` holds what arrived).
// Reading `limit` + 1 tells a file that is too large without reading it all.
int ReadUpTo(File& file, size_t limit, std::string* text);

}  // namespace io
