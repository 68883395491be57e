#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/fault_file_system.h"
#include "support/memory_file_system.h"
#include "support/recording_file_system.h"
#include "support/scratch_dir.h"

namespace test_support {
namespace {

using io::OpenMode;
using Fate = FaultFileSystem::Fate;

std::string Read(io::FileSystem& fs, const std::string& path) {
  std::unique_ptr<io::File> file;
  if (fs.Open(path, OpenMode::kReadOnly, &file) != io::kOk) return "<missing>";
  std::string bytes(256, '\0');
  size_t got = 0;
  EXPECT_EQ(file->Read(0, bytes.data(), bytes.size(), &got), io::kOk);
  bytes.resize(got);
  return bytes;
}

int Write(io::File& file, uint64_t offset, const std::string& bytes) {
  return file.Write(offset, bytes.data(), bytes.size());
}

TEST(MemoryFileSystem, BehavesAsPosixFilesWhereTheEngineCanTell) {
  MemoryFileSystem fs;
  std::unique_ptr<io::File> file;
  EXPECT_EQ(fs.Open("A", OpenMode::kReadWrite, &file), io::kErrFileNotFound);
  ASSERT_EQ(fs.Open("A", OpenMode::kCreate, &file), io::kOk);
  EXPECT_EQ(Write(*file, 2, "xy"), io::kOk);
  EXPECT_EQ(fs.Bytes("A"), std::string("\0\0xy", 4));  // the gap reads as zeros

  // Renamed and then removed, the open file keeps its bytes, as an inode does.
  ASSERT_EQ(fs.Rename("A", "B"), io::kOk);
  EXPECT_FALSE(fs.Exists("A"));
  EXPECT_EQ(fs.Remove("B"), io::kOk);
  EXPECT_EQ(fs.Remove("B"), io::kErrFileNotFound);
  EXPECT_EQ(Write(*file, 0, "ab"), io::kOk);
  uint64_t size = 0;
  EXPECT_EQ(file->Size(&size), io::kOk);
  EXPECT_EQ(size, 4u);
  EXPECT_TRUE(fs.Paths().empty());

  fs.SetSizeLimit(8);
  ASSERT_EQ(fs.Open("C", OpenMode::kCreate, &file), io::kOk);
  EXPECT_EQ(Write(*file, 6, "abc"), io::kErrDiskFull);
  EXPECT_EQ(file->Truncate(9), io::kErrDiskFull);
  EXPECT_EQ(Write(*file, 5, "abc"), io::kOk);
}

TEST(FaultFileSystem, FailsTheNthOperationOfAKindOnceOrFromThenOn) {
  MemoryFileSystem memory;
  memory.Bytes("A") = "abcdef";
  FaultFileSystem fs(memory);
  fs.Fail(Op::kRead, 2, io::kErrDiskRead);
  fs.Fail(Op::kWrite, 2, io::kErrDiskFull, /*onward=*/true);
  std::unique_ptr<io::File> file;
  ASSERT_EQ(fs.Open("A", OpenMode::kReadWrite, &file), io::kOk);
  char c = 0;
  size_t got = 9;
  EXPECT_EQ(file->Read(0, &c, 1, &got), io::kOk);
  EXPECT_EQ(file->Read(0, &c, 1, &got), io::kErrDiskRead);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(file->Read(0, &c, 1, &got), io::kOk);
  EXPECT_EQ(Write(*file, 0, "1"), io::kOk);
  EXPECT_EQ(Write(*file, 1, "2"), io::kErrDiskFull);
  EXPECT_EQ(Write(*file, 2, "3"), io::kErrDiskFull);
  EXPECT_EQ(memory.Bytes("A"), "1bcdef");  // a failed write is not passed on

  // FailAt counts every kind but Exists, and replaces the faults above.
  fs.FailAt(3, io::kErrAccessDenied);
  EXPECT_TRUE(fs.Exists("A"));
  EXPECT_EQ(Write(*file, 1, "2"), io::kOk);
  uint64_t free = 0;
  EXPECT_EQ(fs.FreeSpace("A", &free), io::kOk);
  EXPECT_EQ(fs.Rename("A", "B"), io::kErrAccessDenied);
  EXPECT_EQ(fs.Rename("A", "B"), io::kOk);
  EXPECT_EQ(fs.Operations(), 4);
  fs.SetFreeSpace(7);
  EXPECT_EQ(fs.FreeSpace("B", &free), io::kOk);
  EXPECT_EQ(free, 7u);
}

// The power cut, over the real file system and over memory alike.
class FaultCrash : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) {
      // A writable array, since mkdtemp puts the final name in place of the X's.
      char pattern[] = "/tmp/zymo-fault-XXXXXX";
      ASSERT_NE(::mkdtemp(pattern), nullptr);
      // The slash lets Path simply join the two parts. Over memory dir_ stays empty and names have
      // no directory.
      dir_ = std::string(pattern) + "/";
      fs_ = std::make_unique<FaultFileSystem>();
    } else {
      fs_ = std::make_unique<FaultFileSystem>(memory_);
    }
  }
  void TearDown() override {
    // The file system goes before its directory is deleted. File handles are locals of the test
    // bodies and are closed by then.
    fs_.reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return dir_ + name; }
  // What SyncDir takes for the files of Path.
  std::string Dir() const { return dir_.empty() ? "" : dir_.substr(0, dir_.size() - 1); }

  // "T" committed as "0123456789", then three pending changes: a write of
  // "abcdef" at 2 (crossing the 4-byte page boundary at 4 and 8), a
  // truncation to 6, and a write of "XY" at 8 on another file "U" (new,
  // empty). Both names are committed.
  std::unique_ptr<io::File> Prepare() {
    std::unique_ptr<io::File> t, u;
    EXPECT_EQ(fs_->Open(Path("T"), OpenMode::kCreate, &t), io::kOk);
    EXPECT_EQ(Write(*t, 0, "0123456789"), io::kOk);
    EXPECT_EQ(t->Sync(), io::kOk);
    EXPECT_EQ(fs_->Open(Path("U"), OpenMode::kCreate, &u), io::kOk);
    EXPECT_EQ(fs_->SyncDir(Dir()), io::kOk);
    EXPECT_EQ(Write(*t, 2, "abcdef"), io::kOk);
    EXPECT_EQ(t->Truncate(6), io::kOk);
    EXPECT_EQ(Write(*u, 8, "XY"), io::kOk);
    EXPECT_EQ(fs_->PendingChanges().size(), 3u);
    return t;
  }

  MemoryFileSystem memory_;
  std::string dir_;
  std::unique_ptr<FaultFileSystem> fs_;
};

TEST_P(FaultCrash, KeepsWhatTheSurvivorChooses) {
  struct Case {
    const char* name;
    FaultFileSystem::Survivor keep;
    std::string t, u;
  };
  const std::string hole(8, '\0');
  const Case cases[] = {
      {"all lost", nullptr, "0123456789", ""},
      {"in order, two", FaultFileSystem::KeepFirst(2), "01abcd", ""},
      {"all kept", FaultFileSystem::KeepFirst(3), "01abcd", hole + "XY"},
      {"first torn at 3 bytes", FaultFileSystem::TearAt(0, 3), "01abc56789", ""},
      {"first torn at its last page", FaultFileSystem::TearAtPage(0, 3), "01abcd6789", ""},
      {"torn within one page", FaultFileSystem::TearAtPage(0, 16), "0123456789", ""},
      {"the other file alone", FaultFileSystem::KeepOnly({2}), "0123456789", hole + "XY"},
      {"a later change of a file without the earlier one",
       FaultFileSystem::Decide({Fate::kLost, Fate::kWhole, Fate::kTorn}), "012345", hole + "X"},
      {"a truncation does not tear", FaultFileSystem::Decide({Fate::kWhole, Fate::kTorn}),
       "01abcdef89", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<io::File> t = Prepare();
    if (c.keep)
      fs_->Crash(c.keep);
    else
      fs_->Crash();
    EXPECT_EQ(Read(*fs_, Path("T")), c.t);
    EXPECT_EQ(Read(*fs_, Path("U")), c.u);
    EXPECT_TRUE(fs_->PendingChanges().empty());
  }
}

// Every fate of Prepare's three changes, each cut into a disk of its own:
// the double keeps its own state, and each fate leaves another disk.
TEST_P(FaultCrash, ReorderingsTryEveryFateOfFewChangesWithoutCuttingThePower) {
  std::unique_ptr<io::File> t = Prepare();
  const auto pending = fs_->PendingChanges();
  // Two writes lost, whole or torn, a truncation lost or kept.
  const auto fates = FaultFileSystem::Reorderings(pending, 18, 1);
  ASSERT_EQ(fates.size(), 18u);
  EXPECT_EQ(fates.front(), FaultFileSystem::Fates(3, Fate::kLost));
  std::set<std::pair<std::string, std::string>> disks;
  for (const FaultFileSystem::Fates& f : fates) {
    MemoryFileSystem disk;
    fs_->CrashInto(FaultFileSystem::Decide(f), disk);
    disks.insert({Read(disk, Path("T")), Read(disk, Path("U"))});
  }
  EXPECT_EQ(disks.size(), 18u);
  EXPECT_EQ(disks.count({"012345", ""}), 1u) << "the truncation without the write before it";
  EXPECT_EQ(fs_->PendingChanges().size(), 3u);
  EXPECT_EQ(Read(*fs_, Path("T")), "01abcd");
}

// After Prepare, T synced, U renamed to V: two pending changes, the write
// of "XY" (index 0) and the rename (index 1), unless SyncDir followed.
TEST_P(FaultCrash, ARenameIsDurableOnlyOnceItsDirectoryIsSynced) {
  struct Case {
    const char* name;
    bool syncDir;
    FaultFileSystem::Survivor keep;
    std::string u, v;
  };
  const std::string xy = std::string(8, '\0') + "XY";
  const Case cases[] = {
      {"all lost: the old name", false, nullptr, "", "<missing>"},
      {"all kept: the new name", false, FaultFileSystem::KeepFirst(2), "<missing>", xy},
      {"the rename alone", false, FaultFileSystem::KeepOnly({1}), "<missing>", ""},
      {"the write alone", false, FaultFileSystem::KeepOnly({0}), xy, "<missing>"},
      {"directory synced", true, nullptr, "<missing>", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<io::File> t = Prepare();
    EXPECT_EQ(t->Sync(), io::kOk);
    ASSERT_EQ(fs_->Rename(Path("U"), Path("V")), io::kOk);
    if (c.syncDir) {
      ASSERT_EQ(fs_->SyncDir(Dir()), io::kOk);
    }
    EXPECT_EQ(fs_->PendingChanges().size(), c.syncDir ? 1u : 2u);
    if (c.keep)
      fs_->Crash(c.keep);
    else
      fs_->Crash();
    EXPECT_EQ(Read(*fs_, Path("T")), "01abcd");
    EXPECT_EQ(Read(*fs_, Path("U")), c.u);
    EXPECT_EQ(Read(*fs_, Path("V")), c.v);
    if (fs_->Exists(Path("V"))) fs_->Remove(Path("V"));
    fs_->SyncDir(Dir());
  }
}

TEST_P(FaultCrash, ACreatedOrRemovedFileKeepsItsOldNameUntilTheDirectoryIsSynced) {
  std::unique_ptr<io::File> w;
  ASSERT_EQ(fs_->Open(Path("W"), OpenMode::kCreate, &w), io::kOk);
  ASSERT_EQ(Write(*w, 0, "new"), io::kOk);
  ASSERT_EQ(w->Sync(), io::kOk);
  w.reset();
  fs_->Crash();
  EXPECT_EQ(Read(*fs_, Path("W")), "<missing>") << "synced bytes, but no name";

  ASSERT_EQ(fs_->Open(Path("W"), OpenMode::kCreate, &w), io::kOk);
  ASSERT_EQ(Write(*w, 0, "new"), io::kOk);
  ASSERT_EQ(w->Sync(), io::kOk);
  w.reset();
  ASSERT_EQ(fs_->SyncDir(Dir()), io::kOk);
  ASSERT_EQ(fs_->Remove(Path("W")), io::kOk);
  fs_->Crash();
  EXPECT_EQ(Read(*fs_, Path("W")), "new") << "the removal was not synced";
  ASSERT_EQ(fs_->Remove(Path("W")), io::kOk);
  ASSERT_EQ(fs_->SyncDir(Dir()), io::kOk);
  fs_->Crash();
  EXPECT_EQ(Read(*fs_, Path("W")), "<missing>");
}

// Runs the crash tests twice, with false over memory and true over the disk.
INSTANTIATE_TEST_SUITE_P(OverBoth, FaultCrash, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "Disk" : "Memory"; });

// Too many changes for every combination: a sample of the size asked for,
// the same for the same seed, with both ends and mixes between them.
TEST(FaultFileSystem, ReorderingsOfManyChangesAreADistinctSeededSample) {
  std::vector<FaultFileSystem::Pending> pending(40);
  for (size_t i = 0; i < pending.size(); ++i) {
    pending[i].path = i % 2 ? "A" : "B";
    pending[i].offset = i;
    pending[i].size = 8;
  }
  const auto fates = FaultFileSystem::Reorderings(pending, 64, 7);
  ASSERT_EQ(fates.size(), 64u);
  EXPECT_EQ(fates, FaultFileSystem::Reorderings(pending, 64, 7));
  EXPECT_NE(fates, FaultFileSystem::Reorderings(pending, 64, 8));
  EXPECT_EQ(std::set<FaultFileSystem::Fates>(fates.begin(), fates.end()).size(), fates.size());
  EXPECT_EQ(fates[0], FaultFileSystem::Fates(40, Fate::kLost));
  EXPECT_EQ(fates[1], FaultFileSystem::Fates(40, Fate::kWhole));
  int mostlyKept = 0, mostlyLost = 0, torn = 0;
  for (size_t n = 2; n < fates.size(); ++n) {
    const auto kept =
        std::count_if(fates[n].begin(), fates[n].end(), [](Fate f) { return f != Fate::kLost; });
    mostlyKept += kept >= 36;
    mostlyLost += kept <= 4;
    torn += std::count(fates[n].begin(), fates[n].end(), Fate::kTorn) > 0;
  }
  EXPECT_GT(mostlyKept, 0);
  EXPECT_GT(mostlyLost, 0);
  EXPECT_GT(torn, 0);
}

// The doubles change only the file calls they name: directories, access
// and the lock reach the inner file system as they are, never counted, failed
// or recorded, so a fault aimed at the tables cannot land on a dialog.
TEST(FileSystemWrapper, TheDoublesHandTheDirectoryCallsToTheFileSystemInside) {
  ScratchDir dir("zymo-wrapper");
  std::filesystem::create_directories(dir.Path("sub"));
  WriteFile(dir.Path("A.ZEX"), "x");
  io::PosixFileSystem posix;
  FaultFileSystem faults(posix);
  faults.Fail(Op::kAny, 1, io::kErrDiskWrite, true);
  RecordingFileSystem recording(faults);
  io::FileSystem& files = recording;

  std::vector<io::DirectoryEntry> entries;
  ASSERT_EQ(files.ListDirectory(dir.DataDir(), &entries), 0);
  std::set<std::string> names;
  for (const io::DirectoryEntry& e : entries) names.insert(e.name);
  EXPECT_EQ(names, (std::set<std::string>{"A.ZEX", "sub"}));
  io::NodeStatus status;
  ASSERT_EQ(files.Stat(dir.Path("A.ZEX"), &status), 0);
  EXPECT_EQ(status.kind, io::NodeKind::kFile);
  EXPECT_EQ(status.size, 1u);
  EXPECT_EQ(files.MakeDirectory(dir.Path("new"), 0700), 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path("new")));
  EXPECT_EQ(files.CheckAccess(dir.DataDir(), io::kMayWrite), 0);
  std::unique_ptr<io::FileLock> lock;
  EXPECT_EQ(files.LockFile(dir.Path("Z.LCK"), "1\n", &lock).outcome,
            io::LockAttempt::Outcome::kLocked);
  EXPECT_EQ(faults.Operations(), 0);
  EXPECT_TRUE(recording.Changes().empty());
}

// A file system of files alone names its files and refuses the rest.
TEST(MemoryFileSystem, KnowsItsFilesAndNoDirectoriesLocksOrProcesses) {
  MemoryFileSystem memory;
  memory.Bytes("/d/X.DBF") = "abc";
  io::NodeStatus status;
  ASSERT_EQ(memory.Stat("/d/X.DBF", &status), 0);
  EXPECT_EQ(status.kind, io::NodeKind::kFile);
  EXPECT_EQ(status.size, 3u);
  EXPECT_EQ(memory.Stat("/d/NONE", &status), io::kErrFileNotFound);
  std::vector<io::DirectoryEntry> entries{{}};
  EXPECT_NE(memory.ListDirectory("/d", &entries), 0);
  EXPECT_TRUE(entries.empty());
  EXPECT_NE(memory.MakeDirectory("/d/sub", 0700), 0);
  std::unique_ptr<io::FileLock> lock;
  EXPECT_EQ(memory.LockFile("/d/Z.LCK", "", &lock).outcome, io::LockAttempt::Outcome::kUnlockable);
  EXPECT_EQ(lock, nullptr);
  EXPECT_NE(memory.RunCommand("lp", "page", nullptr).error, 0);
  EXPECT_NE(memory.RunProgram("/bin/sh", nullptr), 0);
}

}  // namespace
}  // namespace test_support
