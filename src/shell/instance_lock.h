#pragma once
// InstanceLock: one copy of the program at a time per data directory. Two
// copies on the same tables would each append at their own stale record
// count and overwrite each other's records, so the lock is taken before any
// table is opened and held for the whole run.
//
// The lock is the file system's lock over the whole of ZYMO.LCK in the data
// directory (io::FileSystem::LockFile: a POSIX record lock). The kernel drops it when the
// process ends however it ends, so a lock left by a dead copy never blocks;
// the file itself stays and means nothing on its own. The holder writes its
// process number into the file for people who look; a refused copy learns
// the holder from the kernel (F_GETLK) and writes nothing, not even the
// file's times.
//
// ZYMO.LCK must be a regular file of its own: a symbolic link is never
// followed (it could make the lock, and the process number written into it,
// land on any file the brewer may write).
//
// The descriptor is opened close-on-exec and never opened a second time by
// this process (closing any descriptor of the file would drop the lock).

#include <sys/types.h>

#include <memory>
#include <string>

#include "io/file.h"

namespace shell {

inline constexpr const char* kLockFileName = "ZYMO.LCK";
// The exit status of a copy refused because another one runs.
inline constexpr int kAlreadyRunningStatus = 200;

class InstanceLock {
 public:
  enum class Outcome {
    kLocked,      // this copy holds the lock
    kHeld,        // another live process holds it: `holder` tells which
    kUnlockable,  // no lock could be taken for another reason (ZYMO.LCK is a
                  // symbolic link or no file, cannot be opened, the file
                  // system has no locks): `reason` says which. Nothing then
                  // keeps a second copy out, so the caller refuses to start
                  // unless told otherwise (--no-lock).
  };

  // `dataDir` ends with '/' (or is empty for the current directory).
  // `reason`, when given, receives one short text for kUnlockable ("it is a
  // symbolic link", "Is a directory", "No locks available") and "" otherwise.
  static std::unique_ptr<InstanceLock> Acquire(io::FileSystem& files, const std::string& dataDir,
                                               Outcome* outcome, pid_t* holder,
                                               std::string* reason = nullptr);
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

 private:
  explicit InstanceLock(std::unique_ptr<io::FileLock> lock) : lock_(std::move(lock)) {}
  std::unique_ptr<io::FileLock> lock_;
};

// "ZYMO is already running on <directory> (process N)."
std::string AlreadyRunningMessage(const std::string& dataDir, pid_t holder);

// "ZYMO cannot lock <directory>/ZYMO.LCK (<reason>); ..." and what --no-lock
// is for: the refusal after kUnlockable.
std::string CannotLockMessage(const std::string& dataDir, const std::string& reason);

}  // namespace shell
