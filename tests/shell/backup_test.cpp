// The backup archive: what goes in, that tar puts the book back whole, and
// that no failure or power cut ever leaves half an archive under its name.
#include "shell/backup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "store/engine/durable_file.h"
#include "support/fault_file_system.h"
#include "support/memory_file_system.h"
#include "support/tables_fixture.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using test_support::FaultFileSystem;
using test_support::Op;
using test_support::ReadFile;

// Each test starts from a small closed book on disk: two recipes, two logs, one hop, a history
// file and a rescued text, beside three files that must stay out of the archive. No backup exists
// until a test writes one.
class BackupTest : public test_support::TablesTest {
 protected:
  void SetUp() override {
    OpenTables();
    AddRecipe(1, "Pale Ale");
    AddRecipe(2, "Dry Stout", 10);
    AddLog(1, 1, "05/10/1992", "05/24/1992", 1.048, 1.012, 0, {"Clear and bright"});
    AddLog(2, 2, "06/01/1992");
    AddHop(1, "Cascade", 5.5, 1, 60);
    CloseTables();
    std::ofstream(Path("ZYMOHST.DAT"), std::ios::binary) << "CAle\r\n";
    std::ofstream(Path("RESCUE03.LOG"), std::ios::binary) << "notes kept at a signal";
    // Not the book's: the lock, the printer file, the help file.
    for (const char* other : {"ZYMO.LCK", "ZYMO.PRN", "ZYMOHELP.HLP"})
      std::ofstream(Path(other)) << "x";
    fs::create_directory(out_);
  }

  // Takes the file system as an argument so that a test can put a fault double between the backup
  // and the disk. The list of archived files is dropped here.
  int Backup(io::FileSystem& files, const std::string& target, std::string* failed = nullptr) {
    BackupResult result;
    std::string failedFile;
    int rc = WriteBackup(files, DataDir(), target, kMoment, &result, &failedFile);
    if (failed) *failed = failedFile;
    return rc;
  }

  // One fixed moment for every direct call of WriteBackup, so runs whose archives are compared
  // byte for byte do not differ by the clock.
  static constexpr std::time_t kMoment = 1798800000;  // 2027-01-01
  // Members are initialised in the order they are declared: dir_ is already set by the base class,
  // and target_ below needs out_ first.
  const fs::path out_ = dir_ / "out";
  const std::string target_ = (out_ / "book.tar").string();
};

TEST_F(BackupTest, TarPutsTheWholeBookBackIntoAnEmptyDirectory) {
  const std::vector<std::string> expected = {
      "ZYMORCP.DBF", "ZYMORCP.DBT", "ZYMOLOG.DBF", "ZYMOLOG.DBT", "ZYMOHOP.DBF", "RCPID.IND",
      "RCPNAM.IND",  "LOGID.IND",   "RCPLID.IND",  "HOPLID.IND",  "ZYMOHST.DAT", "RESCUE03.LOG"};
  EXPECT_EQ(BookFiles(files_, DataDir()), expected);

  BackupResult result;
  std::string failed;
  ASSERT_EQ(WriteBackup(files_, DataDir(), target_, kMoment, &result, &failed), 0);
  EXPECT_EQ(result.files, expected);
  EXPECT_EQ(fs::file_size(target_) % 10240, 0u);
  EXPECT_FALSE(fs::exists(store::ScratchFileName(target_))) << "no scratch file stays";

  const fs::path restored = dir_ / "restored";
  fs::create_directory(restored);
  const std::string tar = "tar -xf '" + target_ + "' -C '" + restored.string() + "'";
  ASSERT_EQ(std::system(tar.c_str()), 0) << tar;
  // The loop sees only files that came back, so one missing from the archive would pass it
  // unnoticed; the count of 12 after it catches that.
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(restored)) {
    ++files;
    const std::string name = entry.path().filename().string();
    // EXPECT_TRUE rather than EXPECT_EQ, so a mismatch prints the file's name and not two binary
    // contents.
    EXPECT_TRUE(ReadFile(entry.path()) == ReadFile(dir_ / name)) << name;
  }
  EXPECT_EQ(files, expected.size());

  // The restored book opens with every record.
  store::Engine engine(files_, clock_, store::DateSettings{store::kDateAmerican, true});
  store::Tables tables(engine, files_, restored.string() + "/");
  tables.OpenTables();
  EXPECT_TRUE(tables.FindRecipe(1));
  EXPECT_TRUE(tables.FindRecipe(2));
  ASSERT_TRUE(tables.FindLog(1));
  EXPECT_EQ(test_support::ReaderLines(engine, tables.log.TXT_LOG).front(), "Clear and bright");
  EXPECT_TRUE(tables.FindLog(2));
  engine.Select(store::kHopArea);
  EXPECT_EQ(engine.RecCount(), 2u);  // the blank record every table starts with, and Cascade
  tables.CloseTables();
}

TEST_F(BackupTest, AFailedWriteLeavesTheEarlierBackupAndNoScratchFile) {
  ASSERT_EQ(Backup(files_, target_), 0);
  // Makes the next archive differ from the one in place; otherwise the comparison with the earlier
  // bytes could not tell whether it had been replaced.
  std::ofstream(Path("RESCUE01.TXT")) << "a text the earlier backup lacks";
  for (Op op : {Op::kOpen, Op::kWrite, Op::kSync, Op::kRename, Op::kSyncDir}) {
    for (int nth = 1; nth <= 3; ++nth) {
      // Read again in each round, because a round whose backup succeeded has put a new archive in
      // place.
      const std::string before = ReadFile(target_);
      FaultFileSystem faults(files_);
      faults.Fail(op, nth, io::kErrDiskFull);
      std::string failed;
      int rc = Backup(faults, target_, &failed);
      if (rc == 0) continue;  // fewer such operations than nth: a new archive
      SCOPED_TRACE(testing::Message()
                   << "op " << static_cast<int>(op) << " #" << nth << " on " << failed);
      EXPECT_EQ(rc, io::kErrDiskFull);
      EXPECT_FALSE(failed.empty());
      // When only the directory's sync fails, the new archive may already stand under its name, so
      // these checks are left to the other operations.
      if (op != Op::kSyncDir) {
        EXPECT_TRUE(ReadFile(target_) == before);
        EXPECT_FALSE(fs::exists(store::ScratchFileName(target_)));
      }
    }
  }
}

TEST_F(BackupTest, APowerCutLeavesTheEarlierBackupOrTheNewOneWhole) {
  ASSERT_EQ(Backup(files_, target_), 0);
  const std::string earlier = ReadFile(target_);
  std::ofstream(Path("RESCUE01.TXT")) << "a text the earlier backup lacks";

  // The book and the earlier backup on a disk of the double's, each seen by
  // it before the power goes, so that its cuts start from them.
  test_support::MemoryFileSystem memory;
  for (const std::string& name : BookFiles(files_, DataDir()))
    memory.Bytes("/data/" + name) = ReadFile(Path(name));
  memory.Bytes("/out/book.tar") = earlier;
  BackupResult result;
  std::string failed;
  // Copies the seeded files onto an empty disk, so each run starts from the same bytes and memory
  // itself stays unchanged.
  auto Fresh = [&memory](test_support::MemoryFileSystem& disk) {
    for (const std::string& path : memory.Paths()) disk.Bytes(path) = memory.Bytes(path);
  };
  test_support::MemoryFileSystem clean;
  Fresh(clean);
  ASSERT_EQ(WriteBackup(clean, "/data/", "/out/book.tar", kMoment, &result, &failed), 0);
  const std::string whole = clean.Bytes("/out/book.tar");
  ASSERT_NE(whole, earlier);

  // The power goes at each operation in turn (every one from there on
  // fails), and the disk keeps any mix of what was not yet committed.
  int cuts = 0;
  // No upper bound is needed: n grows until it passes the last operation and the backup succeeds.
  // If a backup took 20 operations, n = 1 to 20 would each cut it and n = 21 would end the loop
  // with cuts at 20.
  for (int n = 1;; ++n) {
    test_support::MemoryFileSystem start;
    Fresh(start);
    FaultFileSystem cut(start);
    for (const std::string& name : BookFiles(start, "/data/")) {
      std::unique_ptr<io::File> seen;
      ASSERT_EQ(cut.Open("/data/" + name, io::OpenMode::kReadOnly, &seen), 0);
    }
    std::unique_ptr<io::File> seen;
    ASSERT_EQ(cut.Open("/out/book.tar", io::OpenMode::kReadOnly, &seen), 0);
    seen.reset();
    cut.FailAt(0);
    // Armed after the files have been opened for viewing, so the cut falls within the backup and
    // not in the set-up.
    cut.Fail(Op::kAny, n, io::kErrDiskWrite, true);
    if (WriteBackup(cut, "/data/", "/out/book.tar", kMoment, &result, &failed) == 0) break;
    ++cuts;
    for (const FaultFileSystem::Fates& fates :
         FaultFileSystem::Reorderings(cut.PendingChanges(), 64, 7)) {
      test_support::MemoryFileSystem disk;
      cut.CrashInto(FaultFileSystem::Decide(fates), disk);
      ASSERT_TRUE(disk.Exists("/out/book.tar"));
      const std::string& left = disk.Bytes("/out/book.tar");
      EXPECT_TRUE(left == earlier || left == whole) << "cut at operation " << n;
    }
  }
  // A first run that succeeded would end the loop without checking a single crash; at least six
  // cuts rule that out.
  EXPECT_GT(cuts, 5);
}

TEST_F(BackupTest, ABookWithoutItsRecipeTableIsRefusedAndNothingIsWritten) {
  fs::remove(Path("ZYMORCP.DBF"));
  std::string failed;
  EXPECT_EQ(Backup(files_, target_, &failed), io::kErrFileNotFound);
  EXPECT_EQ(failed, Path("ZYMORCP.DBF"));
  EXPECT_FALSE(fs::exists(target_));
}

TEST_F(BackupTest, TheCommandSaysWhatItWroteOrWhatFailed) {
  struct Case {
    std::string target;
    int status;
    std::string said;
  } cases[] = {
      {target_, 0, "Backed up the book in " + DataDir() + " to " + target_ + ": 12 files, "},
      {(out_ / "missing" / "b.tar").string(), 1,
       "zymo: the backup " + (out_ / "missing" / "b.tar").string() + " cannot be written: "},
  };
  // Only the start of each message is compared; what follows the last comma or colon is left open.
  // The 12 files are those listed in the restore test.
  for (const Case& c : cases) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(BackupCommand(files_, DataDir(), c.target, clock_, out, err), c.status);
    // Success is told on the output stream and failure on the error stream; a message sent to the
    // wrong one would leave this stream empty and fgets would return null.
    std::FILE* said = c.status == 0 ? out : err;
    std::rewind(said);
    char line[512] = {};
    ASSERT_NE(std::fgets(line, sizeof line, said), nullptr);
    EXPECT_EQ(std::string(line).rfind(c.said, 0), 0u) << line;
    std::fclose(out);
    std::fclose(err);
  }
}

}  // namespace
}  // namespace shell
