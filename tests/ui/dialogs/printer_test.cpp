#include "ui/dialogs/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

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

// A device or FIFO target is written as it is: never created, emptied or
// removed, and a FIFO nobody reads is a printer not ready, not a hang.
TEST_F(PrinterTest, ADeviceOrFifoIsWrittenAsItIsNeverEmptiedOrRemoved) {
  // /dev/null is a character device: it takes the job and stays.
  struct stat before {};
  ASSERT_EQ(::stat("/dev/null", &before), 0);
  PrintJob device({PrinterTarget::Kind::File, "/dev/null"}, nullptr);
  device.WriteLine("Pale Ale");
  EXPECT_TRUE(device.Finish());
  struct stat after {};
  ASSERT_EQ(::stat("/dev/null", &after), 0);
  EXPECT_TRUE(S_ISCHR(after.st_mode));
  EXPECT_EQ(after.st_rdev, before.st_rdev);
  // The system's names for a device are often links: one is followed.
  fs::create_symlink("/dev/null", dir_ / "lp");
  PrintJob linked({PrinterTarget::Kind::File, (dir_ / "lp").string()}, nullptr);
  linked.WriteLine("Pale Ale");
  EXPECT_TRUE(linked.Finish());
  EXPECT_TRUE(fs::is_symlink(dir_ / "lp"));

  const auto fifo = dir_ / "printer.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int asked = 0;
  std::string problem;
  PrintJob unread({PrinterTarget::Kind::File, fifo.string()}, [&](const std::string& p) {
    problem = p;
    return ++asked < 2;
  });
  unread.WriteLine("Pale Ale");
  EXPECT_FALSE(unread.Finish());
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(IsWriteFailure(problem)) << problem;
  EXPECT_TRUE(fs::is_fifo(fifo));

  // With a reader the job goes through, and the FIFO stays.
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  PrintJob read({PrinterTarget::Kind::File, fifo.string()}, nullptr);
  read.WriteLine("Pale Ale");
  EXPECT_TRUE(read.Finish());
  char got[64] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 10);
  EXPECT_EQ(std::string(got), "Pale Ale\r\n");
  ::close(reader);
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// A printer file that is a symbolic link, to a file or to nothing, is
// refused naming the file; the link and its target stay as they were.
TEST_F(PrinterTest, APrinterFileThatIsASymbolicLinkIsRefused) {
  const auto victim = dir_ / "victim.txt";
  std::ofstream(victim) << "mine\n";
  for (const fs::path& target : {victim, dir_ / "nowhere.txt"}) {
    SCOPED_TRACE(target.string());
    const auto link = dir_ / "ZYMO.PRN";
    fs::remove(link);
    fs::create_symlink(target, link);
    std::string problem;
    PrintJob job({PrinterTarget::Kind::File, link.string()}, [&](const std::string& p) {
      problem = p;
      return false;
    });
    job.WriteLine("Pale Ale");
    EXPECT_FALSE(job.Finish());
    EXPECT_EQ(problem, "Error # 5 (Is a symbolic link) writing ZYMO.PRN");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), target);
  }
  EXPECT_EQ(Slurp(victim), "mine\n");
  EXPECT_FALSE(fs::exists(dir_ / "nowhere.txt"));
}

std::string PidIn(const fs::path& file) {
  std::string text = Slurp(file);
  return text.empty() || text.back() != '\n' ? std::string() : text.substr(0, text.size() - 1);
}

// Gone for good, or at worst a zombie of someone else's: nothing runs on.
bool Ended(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const size_t paren = line.rfind(')');
  return paren != std::string::npos && line.size() > paren + 2 && line[paren + 2] == 'Z';
}

// A stop while a print command runs ends the job at once: the command and
// what it started are signalled, the command reaped (no zombie of ours),
// and nothing is asked.
TEST_F(PrinterTest, AStopWhileTheCommandRunsEndsAndReapsIt) {
  const auto pidFile = dir_ / "pid";
  const auto childFile = dir_ / "child";
  const std::string command = "sleep 1000 & echo $! > '" + childFile.string() + "'; echo $$ > '" +
                              pidFile.string() + "'; wait";
  int asked = 0;
  PrintJob job({PrinterTarget::Kind::Pipe, command}, [&](const std::string&) {
    ++asked;
    return true;
  });
  job.SetStopCheck([&] { return !PidIn(pidFile).empty(); });
  job.WriteLine("Pale Ale");
  EXPECT_FALSE(job.Finish());
  EXPECT_EQ(asked, 0);
  const std::string shell = PidIn(pidFile);
  ASSERT_FALSE(shell.empty());
  // Reaped: not even a zombie answers.
  EXPECT_EQ(::kill(std::stoi(shell), 0), -1);
  EXPECT_EQ(errno, ESRCH);
  // Its own child was told too; it ends as soon as it is scheduled.
  const std::string child = PidIn(childFile);
  ASSERT_FALSE(child.empty());
  for (int i = 0; i < 1000 && !Ended(child); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(Ended(child)) << child;
}

// A stop already pending sends nothing.
TEST_F(PrinterTest, AStopBeforeTheJobLeavesItUnprinted) {
  auto path = dir_ / "ZYMO.PRN";
  PrintJob job({PrinterTarget::Kind::File, path.string()}, nullptr);
  job.SetStopCheck([] { return true; });
  job.WriteLine("Pale Ale");
  EXPECT_FALSE(job.Finish());
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace ui
