/*
 * Takes the lock that keeps a second copy off the same data directory and words the two refusals.
 * Acquire translates the file system's answer into its own outcome and returns an object only when
 * the lock was won; that object owns the lock, so the caller has to keep it for the whole run.
 */
#include "shell/instance_lock.h"

#include <unistd.h>

namespace shell {

std::unique_ptr<InstanceLock> InstanceLock::Acquire(io::FileSystem& files,
                                                    const std::string& dataDir, Outcome* outcome,
                                                    pid_t* holder, std::string* reason) {
  std::unique_ptr<io::FileLock> lock;
  // The holder's process number, for people who look.
  io::LockAttempt attempt = files.LockFile(
      dataDir + kLockFileName, std::to_string(static_cast<long>(::getpid())) + "\n", &lock);
  *holder = static_cast<pid_t>(attempt.holder);
  if (reason != nullptr) *reason = std::move(attempt.reason);
  switch (attempt.outcome) {
    case io::LockAttempt::Outcome::kLocked:
      *outcome = Outcome::kLocked;
      // The constructor is private, so std::make_unique could not call it.
      return std::unique_ptr<InstanceLock>(new InstanceLock(std::move(lock)));
    case io::LockAttempt::Outcome::kHeld:
      *outcome = Outcome::kHeld;
      return nullptr;
    case io::LockAttempt::Outcome::kUnlockable:
      break;
  }
  *outcome = Outcome::kUnlockable;
  return nullptr;
}

std::string AlreadyRunningMessage(const std::string& dataDir, pid_t holder) {
  // A lone "/" keeps its slash, and "" is shown as ".".
  std::string directory = dataDir;
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  if (directory.empty()) directory = ".";
  return "ZYMO is already running on " + directory + " (process " +
         std::to_string(static_cast<long>(holder)) + ").";
}

std::string CannotLockMessage(const std::string& dataDir, const std::string& reason) {
  // The slash stays here, because the lock file's name is appended to it.
  std::string directory = dataDir.empty() ? std::string("./") : dataDir;
  return "ZYMO cannot lock " + directory + kLockFileName + " (" + reason +
         "); a second copy could overwrite this one's work. Start with --no-lock only if you are "
         "sure no other copy uses this directory.";
}

}  // namespace shell
