/*
 * Checks where a print job goes and what arrives there. A setting is resolved to a file or a
 * command, the job collects its text, and Finish delivers it, asking a callback after each failure
 * whether to try again. Real files and commands serve the plain cases; the failure test runs on a
 * file system in memory where single operations can be made to fail and a power cut can be played.
 */
#include "ui/dialogs/printer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/fault_file_system.h"
#include "support/memory_file_system.h"

namespace ui {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the CR LF pairs countable. A file that cannot be opened reads as empty.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named after the test, so tests do not share files; leftovers of an aborted run are cleared
    // first.
    dir_ = fs::temp_directory_path() /
           ("zymo_printer_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(PrinterTest, ChoosesTheTarget) {
  // A leading "|" marks a command and is cut off; other text is a path.
  auto command = ResolvePrinter("|lp -d office", "/data/");
  EXPECT_EQ(command.kind, PrinterTarget::Kind::Pipe);
  EXPECT_EQ(command.destination, "lp -d office");
  auto file = ResolvePrinter("/tmp/out.txt", "/data/");
  EXPECT_EQ(file.kind, PrinterTarget::Kind::File);
  EXPECT_EQ(file.destination, "/tmp/out.txt");
  auto fallback = ResolvePrinter(nullptr, "/data/");
  // Without a setting the outcome depends on the machine, so the file fallback is checked only
  // where lp is not installed.
  if (!OnPath("lp")) {
    EXPECT_EQ(fallback.destination, "/data/ZYMO.PRN");
  }
}

TEST_F(PrinterTest, AppendsOneJobAsUtf8ToAFile) {
  auto path = dir_ / "ZYMO.PRN";
  std::ofstream(path) << "before\n";
  PrintJob job({PrinterTarget::Kind::File, path.string()}, nullptr);
  // WriteLine adds CR LF, while Write adds nothing, so the form feed ends the file.
  job.WriteLine("Alcohol \xAB 5%");  // CP 437 one half
  job.Write("\f");
  ASSERT_TRUE(job.Finish());
  EXPECT_EQ(Slurp(path), "before\nAlcohol \xC2\xBD 5%\r\n\f");
}

TEST_F(PrinterTest, CommandReceivesTheJobOnItsInput) {
  auto out = dir_ / "piped.txt";
  PrintJob job({PrinterTarget::Kind::Pipe, "cat > '" + out.string() + "'"}, nullptr);
  job.WriteLine("Pale Ale");
  ASSERT_TRUE(job.Finish());
  // Read straight after Finish, so Finish has to wait until the command is done.
  EXPECT_EQ(Slurp(out), "Pale Ale\r\n");
}

TEST_F(PrinterTest, RefusedJobAsksAndCancelEndsTheRun) {
  int asked = 0;
  // True means try again: calls one and two agree, the third gives 3 < 3 and ends the job.
  PrintJob job({PrinterTarget::Kind::File, (dir_ / "missing" / "out").string()},
               [&](const std::string&) { return ++asked < 3; });
  job.WriteLine("x");
  EXPECT_FALSE(job.Finish());
  EXPECT_EQ(asked, 3);
  PrintJob failing({PrinterTarget::Kind::Pipe, "exit 3"}, [](const std::string&) { return false; });
  EXPECT_FALSE(failing.Finish());
}

// A full disk at any write of a job to a file: the file is as before the
// job (gone when the job made it), the problem names the error, and the
// job goes through once there is room; then it survives a power cut.
TEST_F(PrinterTest, AFailedWriteToAFileLeavesNoPartOfTheJob) {
  using test_support::FaultFileSystem;
  using test_support::Op;
  for (bool existed : {true, false}) {
    for (Op op : {Op::kOpen, Op::kSize, Op::kWrite, Op::kSync, Op::kSyncDir}) {
      SCOPED_TRACE(std::to_string(existed) + " " + std::to_string(static_cast<int>(op)));
      test_support::MemoryFileSystem memory;
      // Hides the namespace alias fs inside the loop.
      FaultFileSystem fs(memory);
      const std::string path = "/data/ZYMO.PRN";
      if (existed) {
        std::unique_ptr<io::File> file;
        ASSERT_EQ(fs.Open(path, io::OpenMode::kCreate, &file), 0);
        ASSERT_EQ(file->Write(0, "before\n", 7), 0);
        ASSERT_EQ(file->Sync(), 0);
        // Without this the earlier file itself might not outlast the power cut below.
        ASSERT_EQ(fs.SyncDir("/data"), 0);
      }
      // Set after the preparation, so it hits the job's own first call of that kind.
      fs.Fail(op, 1, io::kErrDiskFull);
      std::string problem;
      PrintJob job(
          {PrinterTarget::Kind::File, path},
          [&](const std::string& p) {
            problem = p;
            return false;
          },
          &fs);
      job.WriteLine("Pale Ale");
      EXPECT_FALSE(job.Finish());
      if (op == Op::kOpen) {
        EXPECT_FALSE(IsWriteFailure(problem)) << problem;
      } else {
        EXPECT_EQ(problem, "Error # 1004 (Disk full) writing ZYMO.PRN");
        EXPECT_TRUE(IsWriteFailure(problem));
      }
      auto content = [&] {
        std::unique_ptr<io::File> file;
        // A marker, so that a missing file is not mistaken for an empty one.
        if (fs.Open(path, io::OpenMode::kReadOnly, &file) != 0) return std::string("<missing>");
        std::string text;
        io::ReadUpTo(*file, 100, &text);
        return text;
      };
      EXPECT_EQ(content(), existed ? "before\n" : "<missing>");
      fs.ClearFaults();
      PrintJob again({PrinterTarget::Kind::File, path}, nullptr, &fs);
      again.WriteLine("Pale Ale");
      EXPECT_TRUE(again.Finish());
      // Drops whatever was not synced, so a Finish that reports success must have synced both the
      // file and, for a new one, its directory.
      fs.Crash();
      EXPECT_EQ(content(), std::string(existed ? "before\n" : "") + "Pale Ale\r\n");
    }
  }
}

}  // namespace
}  // namespace ui
