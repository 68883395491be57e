#pragma once
// The program's one file interface. Every byte that the table engine, the
// editors, the help viewer and the history file read or write goes through a
// FileSystem, so tests can substitute one that fails the Nth operation or
// forgets unsynced writes.
//
// It is also the program's only road to the rest of the operating system
// that touches files and processes: directories (listing, making, the
// current one), the instance lock, and the print job's device or command
// and the interpreter of the DOS shell, which are child processes. Only
// src/io/ calls the system for them; the layer test holds every other
// folder to that.
//
// Every file call returns 0 on success or an error number (see
// io/errors.h): 2 file not found, 3 path not found, 5 access denied, 100
// read error, 101 write error, 1004 disk full, ... A short read at the end
// of a file is not an error: `got` tells how many bytes arrived.
//
// The application owns one PosixFileSystem for its whole run and lends it by
// reference; nothing here keeps state between calls.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace io {

class File {
 public:
  virtual ~File() = default;
  [[nodiscard]] virtual int Read(uint64_t offset, void* data, size_t size, size_t* got) = 0;
  [[nodiscard]] virtual int Write(uint64_t offset, const void* data, size_t size) = 0;
  [[nodiscard]] virtual int Size(uint64_t* size) = 0;
  [[nodiscard]] virtual int Truncate(uint64_t size) = 0;
  // Commits what was written to the device (fdatasync).
  [[nodiscard]] virtual int Sync() = 0;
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

// What a name is, once a symbolic link on it is followed.
enum class NodeKind : uint8_t {
  kMissing,  // nothing there (a link that leads nowhere, in a listing)
  kFile,
  kDirectory,
  kCharDevice,  // a terminal, a printer port
  kOther,       // a FIFO, a socket, a block device
};

struct NodeStatus {
  NodeKind kind = NodeKind::kMissing;
  uint64_t size = 0;
  std::time_t modified = 0;
};

struct DirectoryEntry {
  std::string name;   // as the directory holds it, no '/'
  bool link = false;  // the name itself is a symbolic link
  NodeStatus status;  // of what the name leads to
};

// What CheckAccess asks of a name; 0 asks only whether it is there.
enum Access : unsigned { kMayRun = 1, kMayWrite = 2, kMayRead = 4 };

// How an attempt on the instance lock ended.
struct LockAttempt {
  enum class Outcome {
    kLocked,      // the lock is ours
    kHeld,        // another live process holds it: `holder`
    kUnlockable,  // none could be taken for another reason: `reason`
  };
  Outcome outcome = Outcome::kUnlockable;
  long holder = 0;
  // One short text for kUnlockable ("it is a symbolic link", "Is a
  // directory", "No locks available"); "" otherwise.
  std::string reason;
};

// Held for as long as it lives; dropping it lets go of the lock.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

// Asked between the steps of a wait on a device or a child: true gives up
// the wait at once.
using StopCheck = std::function<bool()>;

// How handing bytes to a device or a print command went. `error` is the
// system's errno of the step that failed (0: none), which `step` names for
// a command that could not even be started ("pipe", "fork").
struct Delivery {
  int error = 0;
  const char* step = nullptr;
  bool stopped = false;    // the stop check ended it (a command is ended and reaped)
  bool notDevice = false;  // a regular file stood at the device's name: left alone
  int status = 0;          // a command's wait status once it ended
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  [[nodiscard]] virtual int Open(const std::string& path, OpenMode mode,
                                 std::unique_ptr<File>* file) = 0;
  // True for an existing regular file only (not a directory).
  [[nodiscard]] virtual bool Exists(const std::string& path) = 0;
  // Removes the name itself (a link, never what it points to).
  [[nodiscard]] virtual int Remove(const std::string& path) = 0;
  // Puts `from` in the place of the name `to`; a link there is replaced
  // itself, never what it points to.
  [[nodiscard]] virtual int Rename(const std::string& from, const std::string& to) = 0;
  // True when the name `path` is a symbolic link, dangling or not: the
  // test a caller makes before it replaces a file the brewer may have
  // linked (Pack), so that it refuses before anything changed.
  [[nodiscard]] virtual bool IsLink(const std::string& path) {
    (void)path;
    return false;
  }
  // The file the name `path` ends at once every symbolic link on the way is
  // followed: `path` itself when it is no link, else the resolved path of
  // what the link points to (2 when the chain ends nowhere). The place a
  // caller writes a whole new version of a linked file of the brewer's, so
  // that the link stays. A file system without links names every file as
  // itself.
  [[nodiscard]] virtual int LinkTarget(const std::string& path, std::string* target) {
    *target = path;
    return 0;
  }
  // Free bytes on the device that holds `path` (a file or a directory).
  [[nodiscard]] virtual int FreeSpace(const std::string& path, uint64_t* bytes) = 0;
  // Commits the entries of `directory` ("" = the current one): the files
  // created, renamed and removed in it survive a power cut once this returns.
  [[nodiscard]] virtual int SyncDir(const std::string& directory) = 0;

  // --- Directories and names ---
  // What `path` leads to (through links). A file system without
  // directories knows its files only.
  [[nodiscard]] virtual int Stat(const std::string& path, NodeStatus* status);
  // Every name in `dir` but "." and "..", in the order the directory keeps
  // them, each with what it leads to; an unreadable directory fails.
  [[nodiscard]] virtual int ListDirectory(const std::string& dir,
                                          std::vector<DirectoryEntry>* entries);
  // Makes the one directory `path` with `mode` (less the umask), its
  // parents being there; a name already there, directory or not, fails.
  [[nodiscard]] virtual int MakeDirectory(const std::string& path, unsigned mode);
  // 0 when this process may do `what` (Access flags) with `path`.
  [[nodiscard]] virtual int CheckAccess(const std::string& path, unsigned what);
  // The process's current directory, absolute, as the system names it.
  [[nodiscard]] virtual int CurrentDirectory(std::string* dir);
  // Makes `dir` the current directory, which relative names start from.
  [[nodiscard]] virtual int ChangeDirectory(const std::string& dir);

  // --- The instance lock ---
  // An exclusive lock over the whole of `path`, a regular file of its own
  // (made when missing, never reached through a link). Taken, it holds
  // `note` in place of what the file held (only for people who look); held
  // elsewhere, `holder` is the holder's process as the system tells it, or
  // as its note says. The lock lives in `*lock` and goes with the process
  // however it ends.
  [[nodiscard]] virtual LockAttempt LockFile(const std::string& path, const std::string& note,
                                             std::unique_ptr<FileLock>* lock);

  // --- Printing and child processes ---
  // Writes `bytes` to the device or FIFO `path` as it is (never made,
  // emptied or removed), without blocking on a reader that is not there:
  // such a one is an error (ENXIO), one that stops reading is waited for,
  // asking `stop` in between.
  [[nodiscard]] virtual Delivery WriteToDevice(const std::string& path, std::string_view bytes,
                                               const StopCheck& stop);
  // Runs `commandLine` through /bin/sh in a process group of its own, its
  // standard input fed `bytes`, its output discarded, and waits for it,
  // asking `stop` in between; stopped, the command and all it started are
  // ended and reaped.
  [[nodiscard]] virtual Delivery RunCommand(const std::string& commandLine, std::string_view bytes,
                                            const StopCheck& stop);
  // Runs `program` without arguments on the program's own terminal and
  // waits for it to end. Once `stop` says so, it is hung up on as a
  // terminal would do, killed if it stays, and reaped; then the terminal's
  // foreground is taken back. Ctrl+C and Ctrl+\ typed meanwhile reach the
  // child, never this process. 0, or the errno of a start that failed.
  [[nodiscard]] virtual int RunProgram(const std::string& program, const StopCheck& stop);
};

// A FileSystem that hands every call to an inner one: the base of the test
// doubles, which override only what they change. The inner file system
// must outlive this one.
class FileSystemWrapper : public FileSystem {
 public:
  explicit FileSystemWrapper(FileSystem& inner) : inner_(inner) {}
  FileSystem& Inner() const { return inner_; }

  int Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) override {
    return inner_.Open(path, mode, file);
  }
  bool Exists(const std::string& path) override { return inner_.Exists(path); }
  int Remove(const std::string& path) override { return inner_.Remove(path); }
  int Rename(const std::string& from, const std::string& to) override {
    return inner_.Rename(from, to);
  }
  bool IsLink(const std::string& path) override { return inner_.IsLink(path); }
  int LinkTarget(const std::string& path, std::string* target) override {
    return inner_.LinkTarget(path, target);
  }
  int FreeSpace(const std::string& path, uint64_t* bytes) override {
    return inner_.FreeSpace(path, bytes);
  }
  int SyncDir(const std::string& directory) override { return inner_.SyncDir(directory); }
  int Stat(const std::string& path, NodeStatus* status) override {
    return inner_.Stat(path, status);
  }
  int ListDirectory(const std::string& dir, std::vector<DirectoryEntry>* entries) override {
    return inner_.ListDirectory(dir, entries);
  }
  int MakeDirectory(const std::string& path, unsigned mode) override {
    return inner_.MakeDirectory(path, mode);
  }
  int CheckAccess(const std::string& path, unsigned what) override {
    return inner_.CheckAccess(path, what);
  }
  int CurrentDirectory(std::string* dir) override { return inner_.CurrentDirectory(dir); }
  int ChangeDirectory(const std::string& dir) override { return inner_.ChangeDirectory(dir); }
  LockAttempt LockFile(const std::string& path, const std::string& note,
                       std::unique_ptr<FileLock>* lock) override {
    return inner_.LockFile(path, note, lock);
  }
  Delivery WriteToDevice(const std::string& path, std::string_view bytes,
                         const StopCheck& stop) override {
    return inner_.WriteToDevice(path, bytes, stop);
  }
  Delivery RunCommand(const std::string& commandLine, std::string_view bytes,
                      const StopCheck& stop) override {
    return inner_.RunCommand(commandLine, bytes, stop);
  }
  int RunProgram(const std::string& program, const StopCheck& stop) override {
    return inner_.RunProgram(program, stop);
  }

 private:
  FileSystem& inner_;
};

// POSIX files: pread/pwrite, fdatasync, statvfs; O_NOFOLLOW for the modes
// that never follow a link. Opening a directory for reading succeeds here
// as it does in POSIX; its first Read fails.
class PosixFileSystem final : public FileSystem {
 public:
  // The record lock call LockFile makes: fcntl(fd, command, lock), or a
  // stand-in that fails as a file system without locks does.
  using RecordLockCall = int (*)(int fd, int command, void* lock);
  explicit PosixFileSystem(RecordLockCall lockCall = nullptr) : lockCall_(lockCall) {}

  int Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) override;
  bool Exists(const std::string& path) override;
  int Remove(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  bool IsLink(const std::string& path) override;
  int LinkTarget(const std::string& path, std::string* target) override;
  int FreeSpace(const std::string& path, uint64_t* bytes) override;
  int SyncDir(const std::string& directory) override;
  int Stat(const std::string& path, NodeStatus* status) override;
  int ListDirectory(const std::string& dir, std::vector<DirectoryEntry>* entries) override;
  int MakeDirectory(const std::string& path, unsigned mode) override;
  int CheckAccess(const std::string& path, unsigned what) override;
  int CurrentDirectory(std::string* dir) override;
  int ChangeDirectory(const std::string& dir) override;
  LockAttempt LockFile(const std::string& path, const std::string& note,
                       std::unique_ptr<FileLock>* lock) override;
  Delivery WriteToDevice(const std::string& path, std::string_view bytes,
                         const StopCheck& stop) override;
  Delivery RunCommand(const std::string& commandLine, std::string_view bytes,
                      const StopCheck& stop) override;
  int RunProgram(const std::string& program, const StopCheck& stop) override;

 private:
  RecordLockCall lockCall_;
};

// Reads `file` from its start into `text`, at most `limit` bytes; returns 0
// or the error number of the failed read (then `text` holds what arrived).
// Reading `limit` + 1 tells a file that is too large without reading it all.
int ReadUpTo(File& file, size_t limit, std::string* text);

}  // namespace io
