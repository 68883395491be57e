#include "shell/instance_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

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

}  // namespace

std::unique_ptr<InstanceLock> InstanceLock::Acquire(const std::string& dataDir, Outcome* outcome,
                                                    pid_t* holder) {
  *holder = 0;
  std::string path = dataDir + kLockFileName;
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    *outcome = Outcome::kUnlockable;
    return nullptr;
  }
  // The holder may end between the refusal and the question who holds it;
  // then the lock is free and worth another try.
  bool held = false;
  for (int attempt = 0; attempt < 3; ++attempt) {
    flock lock = WholeFile(F_WRLCK);
    if (::fcntl(fd, F_SETLK, &lock) == 0) {
      char text[24];
      int n = std::snprintf(text, sizeof text, "%ld\n", static_cast<long>(::getpid()));
      // Only a note for people: the kernel's lock is what counts.
      if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, text, static_cast<size_t>(n), 0) < 0) {
      }
      *outcome = Outcome::kLocked;
      return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
    }
    if (errno != EACCES && errno != EAGAIN) break;  // no locks on this file system
    held = true;
    flock probe = WholeFile(F_WRLCK);
    if (::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) {
      ::close(fd);
      *holder = probe.l_pid;
      *outcome = Outcome::kHeld;
      return nullptr;
    }
  }
  if (held) {
    // Copies that keep coming and going: refuse, naming the last holder
    // as it noted itself.
    char text[24] = {};
    ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n > 0) *holder = static_cast<pid_t>(std::strtol(text, nullptr, 10));
    ::close(fd);
    *outcome = Outcome::kHeld;
    return nullptr;
  }
  ::close(fd);
  *outcome = Outcome::kUnlockable;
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

}  // namespace shell
