/*
 * Implements file access, path queries, directory listing and whole-file locking directly on POSIX
 * calls. Open hands out an object that owns its descriptor until destroyed, and reads and writes
 * go through that object at explicit offsets. Most operations return 0 or a code built from errno
 * by FromErrno, and fill their output argument only on success. LockFile instead reports an
 * outcome with a reason or a holder, and the lock lasts as long as the object it hands back.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "io/errors.h"
#include "io/file.h"

namespace io {
namespace {

// Owns the descriptor and closes it on destruction. Every transfer names its offset, so no file
// position is shared between calls.
class PosixFile final : public File {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { ::close(fd_); }

  // Loops because pread may return fewer bytes than asked. Reaching the end is not an error: asked
  // for 100 bytes with 60 left, it gets 60, then 0, and returns 0 with *got = 60, so callers must
  // compare *got with size. On failure *got counts the bytes read before it.
  int Read(uint64_t offset, void* data, size_t size, size_t* got) override {
    size_t done = 0;
    auto* p = static_cast<char*>(data);
    while (done < size) {
      ssize_t n = ::pread(fd_, p + done, size - done, static_cast<off_t>(offset + done));
      if (n < 0) {
        if (errno == EINTR) continue;
        *got = done;
        return FromErrno(errno, kErrDiskRead);
      }
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    *got = done;
    return 0;
  }

  // Returns 0 only once all bytes are handed over. After a failure the earlier part of the data
  // may already be in the file, and the caller is not told how much.
  int Write(uint64_t offset, const void* data, size_t size) override {
    size_t done = 0;
    const auto* p = static_cast<const char*>(data);
    while (done < size) {
      ssize_t n = ::pwrite(fd_, p + done, size - done, static_cast<off_t>(offset + done));
      if (n < 0) {
        if (errno == EINTR) continue;
        return FromErrno(errno, kErrDiskWrite);
      }
      done += static_cast<size_t>(n);
    }
    return 0;
  }

  int Size(uint64_t* size) override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return FromErrno(errno, kErrDiskRead);
    *size = static_cast<uint64_t>(st.st_size);
    return 0;
  }

  // Also lengthens: a size past the end adds bytes that read as zero.
  int Truncate(uint64_t size) override {
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) return FromErrno(errno, kErrDiskWrite);
    return 0;
  }

  int Sync() override {
    // EINVAL means the descriptor is of a kind that cannot be synced, which counts as success.
    if (::fdatasync(fd_) != 0 && errno != EINVAL) return FromErrno(errno, kErrDiskWrite);
    return 0;
  }

 private:
  int fd_;
};

// Callers pass the result of stat, not lstat, so a link is described by what it points to.
NodeStatus StatusOf(const struct stat& st) {
  NodeStatus status;
  status.kind = S_ISREG(st.st_mode)   ? NodeKind::kFile
                : S_ISDIR(st.st_mode) ? NodeKind::kDirectory
                : S_ISCHR(st.st_mode) ? NodeKind::kCharDevice
                                      : NodeKind::kOther;
  status.size = static_cast<uint64_t>(st.st_size);
  status.modified = st.st_mtime;
  return status;
}

// Adds a slash only where one is needed: "d" and "a" give "d/a", "/" and "a" give "/a", and an
// empty dir gives just "a".
std::string Joined(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

class PosixLock final : public FileLock {
 public:
  explicit PosixLock(int fd) : fd_(fd) {}
  // Closing any descriptor of the file would drop the lock: this is its only one.
  ~PosixLock() override { ::close(fd_); }
  // A copy would close the same descriptor a second time, and the first close already drops the
  // lock.
  PosixLock(const PosixLock&) = delete;
  PosixLock& operator=(const PosixLock&) = delete;

 private:
  int fd_;
};

struct flock WholeFile(short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // to the end, however far the file grows
  return lock;
}

int RecordLock(int fd, int command, void* lock) {
  return ::fcntl(fd, command, static_cast<struct flock*>(lock));
}

// O_NOFOLLOW refuses a symbolic link with ELOOP, whose own text ("Too many
// levels of symbolic links") would send the brewer looking for a loop.
std::string OpenFailure(const std::string& path, int error) {
  struct stat st;
  // ELOOP can also come from a real loop among the directories of the path, so lstat confirms that
  // the last component itself is a link.
  if (error == ELOOP && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
    return "it is a symbolic link";
  return std::strerror(error);
}

}  // namespace

int PosixFileSystem::Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) {
  int flags = O_CLOEXEC;
  switch (mode) {
    case OpenMode::kReadOnly:
      flags |= O_RDONLY;
      break;
    case OpenMode::kReadWrite:
      flags |= O_RDWR;
      break;
    case OpenMode::kCreate:
      // O_TRUNC empties an existing file at once. With O_NOFOLLOW a link at this path fails the
      // open, so the file it points to is not emptied.
      flags |= O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW;
      break;
    case OpenMode::kReadWriteOwn:
      flags |= O_RDWR | O_NOFOLLOW;
      break;
  }
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return FromErrno(errno, kErrAccessDenied);
  *file = std::make_unique<PosixFile>(fd);
  return 0;
}

// True only for a regular file, reached through links if need be. A directory, a device or a
// dangling link gives false.
bool PosixFileSystem::Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int PosixFileSystem::Remove(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return FromErrno(errno, kErrAccessDenied);
  return 0;
}

// An existing file at `to` is replaced in one step. Both paths must lie on the same file system.
int PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return FromErrno(errno, kErrAccessDenied);
  return 0;
}

bool PosixFileSystem::IsLink(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A path that is no link, even one that does not exist, comes back unchanged. A link is resolved
// to an absolute path, and a dangling one fails.
int PosixFileSystem::LinkTarget(const std::string& path, std::string* target) {
  if (!IsLink(path)) {
    *target = path;
    return 0;
  }
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return FromErrno(errno, kErrFileNotFound);
  *target = resolved;
  std::free(resolved);
  return 0;
}

// Counts the blocks open to unprivileged users, in units of f_frsize: 1000 blocks of 4096 give
// 4096000 bytes.
int PosixFileSystem::FreeSpace(const std::string& path, uint64_t* bytes) {
  struct statvfs vfs;
  // A file or a directory answers for its own file system; a file not made
  // yet, through its directory.
  if (::statvfs(path.c_str(), &vfs) != 0) {
    auto slash = path.find_last_of('/');
    // "data/x" asks "data", "/x" asks "/", and a bare "x" asks ".".
    const std::string dir = slash == std::string::npos ? "."
                            : slash == 0               ? "/"
                                                       : path.substr(0, slash);
    if (::statvfs(dir.c_str(), &vfs) != 0) return FromErrno(errno, kErrPathNotFound);
  }
  *bytes = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  return 0;
}

// Syncing a file does not necessarily store its directory entry, so a creation or rename needs
// this as well to survive a crash.
int PosixFileSystem::SyncDir(const std::string& directory) {
  const std::string dir = directory.empty() ? "." : directory;
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return FromErrno(errno, kErrPathNotFound);
  // Some file systems cannot sync a directory (EINVAL): their entries are
  // as durable as they will get.
  int rc = ::fsync(fd) != 0 && errno != EINVAL ? FromErrno(errno, kErrDiskWrite) : 0;
  ::close(fd);
  return rc;
}

}  // namespace io

namespace io {

int PosixFileSystem::Stat(const std::string& path, NodeStatus* status) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return FromErrno(errno, kErrFileNotFound);
  *status = StatusOf(st);
  return 0;
}

int PosixFileSystem::ListDirectory(const std::string& dir, std::vector<DirectoryEntry>* entries) {
  entries->clear();
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return FromErrno(errno, kErrPathNotFound);
  while (const dirent* e = ::readdir(d)) {
    DirectoryEntry entry;
    entry.name = e->d_name;
    if (entry.name == "." || entry.name == "..") continue;
    const std::string path = Joined(dir, entry.name);
    struct stat st;
    // lstat sees the link itself, the stat below its target. A dangling link is therefore still
    // listed, with link set and its status left as constructed.
    entry.link = ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    if (::stat(path.c_str(), &st) == 0) entry.status = StatusOf(st);
    entries->push_back(std::move(entry));
  }
  ::closedir(d);
  return 0;
}

int PosixFileSystem::MakeDirectory(const std::string& path, unsigned mode) {
  if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) != 0)
    return FromErrno(errno, kErrAccessDenied);
  return 0;
}

int PosixFileSystem::CheckAccess(const std::string& path, unsigned what) {
  // F_OK is 0, so with none of the flags set this asks only whether the path exists.
  int how = F_OK;
  if (what & kMayRead) how |= R_OK;
  if (what & kMayWrite) how |= W_OK;
  if (what & kMayRun) how |= X_OK;
  if (::access(path.c_str(), how) != 0) return FromErrno(errno, kErrAccessDenied);
  return 0;
}

int PosixFileSystem::CurrentDirectory(std::string* dir) {
  char buf[PATH_MAX];
  if (::getcwd(buf, sizeof buf) == nullptr) return FromErrno(errno, kErrPathNotFound);
  *dir = buf;
  return 0;
}

// Changes the directory of the whole process, so relative paths used afterwards resolve from the
// new place.
int PosixFileSystem::ChangeDirectory(const std::string& dir) {
  if (::chdir(dir.c_str()) != 0) return FromErrno(errno, kErrPathNotFound);
  return 0;
}

LockAttempt PosixFileSystem::LockFile(const std::string& path, const std::string& note,
                                      std::unique_ptr<FileLock>* lock) {
  const RecordLockCall lockCall = lockCall_ != nullptr ? lockCall_ : RecordLock;
  LockAttempt attempt;
  auto unlockable = [&attempt](std::string why) {
    attempt.outcome = LockAttempt::Outcome::kUnlockable;
    attempt.reason = std::move(why);
    return attempt;
  };
  int fd = -1;
  do {
    // No O_TRUNC here: the file may hold the note of the present holder, which must stay until the
    // lock is won.
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return unlockable(OpenFailure(path, errno));
  // A fifo or a device under that name is nothing to lock or to write a
  // note into.
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    std::string why = S_ISREG(st.st_mode) ? std::strerror(errno) : "it is not a regular file";
    ::close(fd);
    return unlockable(std::move(why));
  }
  // The holder may end between the refusal and the question who holds it;
  // then the lock is free and worth another try.
  for (int tries = 0; tries < 3; ++tries) {
    struct flock whole = WholeFile(F_WRLCK);
    // F_SETLK does not wait: a conflicting lock makes it fail at once.
    if (lockCall(fd, F_SETLK, &whole) == 0) {
      // Only a note for people: the kernel's lock is what counts.
      if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, note.data(), note.size(), 0) < 0) {
      }
      attempt.outcome = LockAttempt::Outcome::kLocked;
      *lock = std::make_unique<PosixLock>(fd);
      return attempt;
    }
    // Either of these two codes may mean that another process holds the lock; anything else means
    // locking itself failed.
    if (errno != EACCES && errno != EAGAIN) {
      // ENOLCK: a file system without locks (some network ones)
      std::string why = std::strerror(errno);
      ::close(fd);
      return unlockable(std::move(why));
    }
    struct flock probe = WholeFile(F_WRLCK);
    // F_GETLK overwrites probe with the lock in the way, or sets F_UNLCK when there is none, and
    // then the loop tries again.
    if (lockCall(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) {
      ::close(fd);
      attempt.holder = probe.l_pid;
      attempt.outcome = LockAttempt::Outcome::kHeld;
      return attempt;
    }
  }
  // Holders that keep coming and going: the last one as its note says.
  char text[24] = {};
  // One byte less than the zeroed buffer is read, so the text stays terminated. A note starting
  // "1234" gives 1234; one without a leading number gives 0.
  if (::pread(fd, text, sizeof text - 1, 0) > 0) attempt.holder = std::strtol(text, nullptr, 10);
  ::close(fd);
  attempt.outcome = LockAttempt::Outcome::kHeld;
  return attempt;
}

}  // namespace io
