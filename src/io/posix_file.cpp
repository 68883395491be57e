#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "io/errors.h"
#include "io/file.h"

namespace io {
namespace {

class PosixFile final : public File {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { ::close(fd_); }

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

  int Truncate(uint64_t size) override {
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) return FromErrno(errno, kErrDiskWrite);
    return 0;
  }

  int Sync() override {
    if (::fdatasync(fd_) != 0 && errno != EINVAL) return FromErrno(errno, kErrDiskWrite);
    return 0;
  }

 private:
  int fd_;
};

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

bool PosixFileSystem::Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int PosixFileSystem::Remove(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return FromErrno(errno, kErrAccessDenied);
  return 0;
}

int PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return FromErrno(errno, kErrAccessDenied);
  return 0;
}

bool PosixFileSystem::IsLink(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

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

int PosixFileSystem::FreeSpace(const std::string& path, uint64_t* bytes) {
  struct statvfs vfs;
  // A file or a directory answers for its own file system; a file not made
  // yet, through its directory.
  if (::statvfs(path.c_str(), &vfs) != 0) {
    auto slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "."
                            : slash == 0               ? "/"
                                                       : path.substr(0, slash);
    if (::statvfs(dir.c_str(), &vfs) != 0) return FromErrno(errno, kErrPathNotFound);
  }
  *bytes = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  return 0;
}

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
