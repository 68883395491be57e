#include "shell/instance_lock.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace shell {
namespace {

flock WholeFile(short type) {
  flock lock{};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // to the end, however far the file grows
  return lock;
}

int RecordLock(int fd, int command, flock* lock) {
  return ::fcntl(fd, command, lock);
}

// O_NOFOLLOW refuses a symbolic link with ELOOP, whose own text ("Too many
// levels of symbolic links") would send the brewer looking for a loop.
std::string OpenFailure(const std::string& path, int error) {
  struct stat st;
  if (error == ELOOP && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
    return "it is a symbolic link";
  return std::strerror(error);
}

}  // namespace

std::unique_ptr<InstanceLock> InstanceLock::Acquire(const std::string& dataDir, Outcome* outcome,
                                                    pid_t* holder, std::string* reason,
                                                    LockCall lockCall) {
  if (lockCall == nullptr) lockCall = RecordLock;
  std::string ignored;
  if (reason == nullptr) reason = &ignored;
  reason->clear();
  *holder = 0;
  auto unlockable = [outcome, reason](std::string why) {
    *outcome = Outcome::kUnlockable;
    *reason = std::move(why);
    return nullptr;
  };
  std::string path = dataDir + kLockFileName;
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return unlockable(OpenFailure(path, errno));
  // A fifo or a device under that name is nothing to lock or to write a
  // process number into.
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    std::string why = S_ISREG(st.st_mode) ? std::strerror(errno) : "it is not a regular file";
    ::close(fd);
    return unlockable(std::move(why));
  }
  // The holder may end between the refusal and the question who holds it;
  // then the lock is free and worth another try.
  for (int attempt = 0; attempt < 3; ++attempt) {
    flock lock = WholeFile(F_WRLCK);
    if (lockCall(fd, F_SETLK, &lock) == 0) {
      char text[24];
      int n = std::snprintf(text, sizeof text, "%ld\n", static_cast<long>(::getpid()));
      // Only a note for people: the kernel's lock is what counts.
      if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, text, static_cast<size_t>(n), 0) < 0) {
      }
      *outcome = Outcome::kLocked;
      return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
    }
    if (errno != EACCES && errno != EAGAIN) {
      // ENOLCK: a file system without locks (some network ones)
      std::string why = std::strerror(errno);
      ::close(fd);
      return unlockable(std::move(why));
    }
    flock probe = WholeFile(F_WRLCK);
    if (lockCall(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) {
      ::close(fd);
      *holder = probe.l_pid;
      *outcome = Outcome::kHeld;
      return nullptr;
    }
  }
  // Copies that keep coming and going: refuse, naming the last holder as it
  // noted itself.
  char text[24] = {};
  ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n > 0) *holder = static_cast<pid_t>(std::strtol(text, nullptr, 10));
  ::close(fd);
  *outcome = Outcome::kHeld;
  return nullptr;
}

InstanceLock::~InstanceLock() {
  ::close(fd_);
}

std::string AlreadyRunningMessage(const std::string& dataDir, pid_t holder) {
  std::string directory = dataDir;
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  if (directory.empty()) directory = ".";
  return "ZYMO is already running on " + directory + " (process " +
         std::to_string(static_cast<long>(holder)) + ").";
}

std::string CannotLockMessage(const std::string& dataDir, const std::string& reason) {
  std::string directory = dataDir.empty() ? std::string("./") : dataDir;
  return "ZYMO cannot lock " + directory + kLockFileName + " (" + reason +
         "); a second copy could overwrite this one's work. Start with --no-lock only if you are "
         "sure no other copy uses this directory.";
}

}  // namespace shell
