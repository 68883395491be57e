#include "shell/instance_lock.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/scratch_dir.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using Outcome = InstanceLock::Outcome;
using test_support::ReadFile;
using test_support::ScratchDir;
using test_support::WriteFile;

int NoLocksHere(int, int, void*) {
  errno = ENOLCK;
  return -1;
}

// Whatever keeps the lock from being taken, other than a live holder, is
// told apart from "another copy runs", says why, and touches nothing.
TEST(InstanceLock, ALockThatCannotBeTakenSaysWhy) {
  struct Case {
    const char* what;
    std::function<void(const ScratchDir&)> make;
    Outcome outcome;
    std::string reason;
    io::PosixFileSystem::RecordLockCall lockCall = nullptr;
  } cases[] = {
      {"no file yet", [](const ScratchDir&) {}, Outcome::kLocked, ""},
      {"a file left behind", [](const ScratchDir& d) { WriteFile(d.Path("ZYMO.LCK"), "99999\n"); },
       Outcome::kLocked, ""},
      {"a link to a file",
       [](const ScratchDir& d) {
         WriteFile(d.Path("notes.txt"), "mash at 152 F\n");
         fs::create_symlink(d.Path("notes.txt"), d.Path("ZYMO.LCK"));
       },
       Outcome::kUnlockable, "it is a symbolic link"},
      {"a link to nothing",
       [](const ScratchDir& d) { fs::create_symlink(d.Path("nowhere"), d.Path("ZYMO.LCK")); },
       Outcome::kUnlockable, "it is a symbolic link"},
      {"a directory", [](const ScratchDir& d) { fs::create_directory(d.Path("ZYMO.LCK")); },
       Outcome::kUnlockable, "Is a directory"},
      {"a fifo", [](const ScratchDir& d) { ::mkfifo(d.Path("ZYMO.LCK").c_str(), 0600); },
       Outcome::kUnlockable, "it is not a regular file"},
      {"a file system without locks", [](const ScratchDir&) {}, Outcome::kUnlockable,
       "No locks available", NoLocksHere},
  };
  for (const Case& c : cases) {
    ScratchDir dir("zymo-lock");
    c.make(dir);
    Outcome outcome = Outcome::kHeld;
    pid_t holder = -1;
    std::string reason = "unset";
    io::PosixFileSystem files(c.lockCall);
    auto lock = InstanceLock::Acquire(files, dir.DataDir(), &outcome, &holder, &reason);
    EXPECT_EQ(outcome, c.outcome) << c.what;
    EXPECT_EQ(lock != nullptr, c.outcome == Outcome::kLocked) << c.what;
    EXPECT_EQ(reason, c.reason) << c.what;
    EXPECT_EQ(holder, 0) << c.what;
    if (c.outcome == Outcome::kLocked) {
      EXPECT_EQ(ReadFile(dir.Path("ZYMO.LCK")), std::to_string(::getpid()) + "\n") << c.what;
    }
    // A link is never followed: what it names stays as it was, or absent.
    if (fs::exists(dir.Path("notes.txt"))) {
      EXPECT_EQ(ReadFile(dir.Path("notes.txt")), "mash at 152 F\n") << c.what;
    }
    EXPECT_FALSE(fs::exists(dir.Path("nowhere"))) << c.what;
  }
}

// A copy that runs keeps the next one out and is named; once it has ended,
// its lock has gone with it.
TEST(InstanceLock, AnotherProcessHoldingItIsNamed) {
  ScratchDir dir("zymo-lock");
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Its own copy of the parent's end would keep the wait below from ending.
    ::close(ready[0]);
    ::close(done[1]);
    // A parent that fails before it lets go must not leave this copy waiting.
    ::alarm(30);
    Outcome outcome;
    pid_t holder;
    io::PosixFileSystem files;
    auto lock = InstanceLock::Acquire(files, dir.DataDir(), &outcome, &holder);
    char mark = outcome == Outcome::kLocked ? 'L' : '-';
    char ignored;
    if (::write(ready[1], &mark, 1) == 1 && ::read(done[0], &ignored, 1) >= 0) ::_exit(0);
    ::_exit(1);
  }
  ::close(ready[1]);
  ::close(done[0]);
  io::PosixFileSystem files;
  char mark = 0;
  ASSERT_EQ(::read(ready[0], &mark, 1), 1);
  EXPECT_EQ(mark, 'L');

  Outcome outcome = Outcome::kLocked;
  pid_t holder = 0;
  std::string reason = "unset";
  EXPECT_EQ(InstanceLock::Acquire(files, dir.DataDir(), &outcome, &holder, &reason), nullptr);
  EXPECT_EQ(outcome, Outcome::kHeld);
  EXPECT_EQ(holder, child);
  EXPECT_EQ(reason, "");

  ::close(done[1]);
  int status = -1;
  ::waitpid(child, &status, 0);
  ::close(ready[0]);
  EXPECT_NE(InstanceLock::Acquire(files, dir.DataDir(), &outcome, &holder, &reason), nullptr);
  EXPECT_EQ(outcome, Outcome::kLocked);
}

TEST(InstanceLock, TheRefusalNamesTheFileAndTheWayOut) {
  EXPECT_EQ(CannotLockMessage("/srv/brew/", "it is a symbolic link"),
            "ZYMO cannot lock /srv/brew/ZYMO.LCK (it is a symbolic link); a second copy could "
            "overwrite this one's work. Start with --no-lock only if you are sure no other copy "
            "uses this directory.");
}

}  // namespace
}  // namespace shell
