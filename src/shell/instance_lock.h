#pragma once
// InstanceLock: one copy of the program at a time per data directory. Two
// copies on the same tables would each append at their own stale record
// count and overwrite each other's records, so the lock is taken before any
// table is opened and held for the whole run.
//
// The lock is a POSIX record lock (fcntl F_SETLK, write lock over the whole
// file) on ZYMO.LCK in the data directory. The kernel drops it when the
// process ends however it ends, so a lock left by a dead copy never blocks;
// the file itself stays and means nothing on its own. The holder writes its
// process number into the file for people who look; a refused copy learns
// the holder from the kernel (F_GETLK) and writes nothing, not even the
// file's times.
//
// The descriptor is opened close-on-exec and never opened a second time by
// this process (closing any descriptor of the file would drop the lock).

#include <sys/types.h>

#include <memory>
#include <string>

namespace shell {

inline constexpr const char* kLockFileName = "ZYMO.LCK";
// The exit status of a copy refused because another one runs.
inline constexpr int kAlreadyRunningStatus = 200;

class InstanceLock {
 public:
  enum class Outcome {
    kLocked,      // this copy holds the lock
    kHeld,        // another live process holds it: `holder` tells which
    kUnlockable,  // the directory takes no lock file or the file system no
                  // locks (read-only medium, /proc): the tables' own errors
                  // will say what is wrong, so the caller goes on
  };

  // `dataDir` ends with '/' (or is empty for the current directory).
  static std::unique_ptr<InstanceLock> Acquire(const std::string& dataDir, Outcome* outcome,
                                               pid_t* holder);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_;
};

// "ZYMO is already running on <directory> (process N)."
std::string AlreadyRunningMessage(const std::string& dataDir, pid_t holder);

}  // namespace shell
