// The files the program writes for itself never go through a symbolic link,
// while the brewer's own files still open through one; and a failure of the
// operating system is told by its real cause, under the number it always had.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "io/errors.h"
#include "io/file.h"
#include "support/scratch_dir.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

class OwnFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(dir_ / "victim") << "mine";
    fs::create_symlink(dir_ / "victim", dir_ / "LINKED");
    fs::create_symlink(dir_ / "nowhere", dir_ / "DANGLING");
  }
  std::string At(const char* name) const { return (dir_ / name).string(); }
  test_support::ScratchDir scratch_{"zymo-own"};
  const fs::path& dir_ = scratch_.Root();
  io::PosixFileSystem files_;
};

TEST_F(OwnFilesTest, AFileTheProgramWritesForItselfIsNeverReachedThroughALink) {
  struct Case {
    io::OpenMode mode;
    const char* name;
  };
  const Case cases[] = {{io::OpenMode::kCreate, "LINKED"},
                        {io::OpenMode::kCreate, "DANGLING"},
                        {io::OpenMode::kReadWriteOwn, "LINKED"},
                        {io::OpenMode::kReadWriteOwn, "DANGLING"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " " + c.name);
    std::unique_ptr<io::File> file;
    EXPECT_EQ(files_.Open(At(c.name), c.mode, &file), io::kErrAccessDenied);
    EXPECT_EQ(io::DescribeError(io::kErrAccessDenied), "error 5: Is a symbolic link");
    EXPECT_TRUE(files_.IsLink(At(c.name)));
  }
  EXPECT_EQ(test_support::ReadFile(dir_ / "victim"), "mine");
  EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
  // Where no link is, the program's files are made and opened as ever.
  std::unique_ptr<io::File> file;
  ASSERT_EQ(files_.Open(At("INDEX.JNL"), io::OpenMode::kCreate, &file), 0);
  ASSERT_EQ(file->Write(0, "B X.IND\n", 8), 0);
  file.reset();
  ASSERT_EQ(files_.Open(At("INDEX.JNL"), io::OpenMode::kReadWriteOwn, &file), 0);
  EXPECT_EQ(file->Truncate(0), 0);
  EXPECT_FALSE(files_.IsLink(At("INDEX.JNL")));
}

// A table the brewer keeps elsewhere through a link opens as it is.
TEST_F(OwnFilesTest, TheBrewersLinkedFileStillOpens) {
  for (io::OpenMode mode : {io::OpenMode::kReadOnly, io::OpenMode::kReadWrite}) {
    std::unique_ptr<io::File> file;
    ASSERT_EQ(files_.Open(At("LINKED"), mode, &file), 0);
    std::string text;
    EXPECT_EQ(io::ReadUpTo(*file, 100, &text), 0);
    EXPECT_EQ(text, "mine");
  }
}

// The number stays what callers and exit codes expect; the text is the
// system's reason, not a guess.
TEST(FileErrorsTest, TheTextNamesTheCauseTheSystemGave) {
  struct Case {
    int err;
    int fallback;
    int number;
    const char* text;
  };
  const Case cases[] = {
      {EIO, io::kErrDiskWrite, io::kErrDiskWrite, "Input/output error"},
      {EIO, io::kErrDiskRead, io::kErrDiskRead, "Input/output error"},
      {ENOSPC, io::kErrDiskWrite, io::kErrDiskFull, "No space left on device"},
      {EACCES, io::kErrAccessDenied, io::kErrAccessDenied, "Permission denied"},
      {EROFS, io::kErrDiskWrite, io::kErrAccessDenied, "Read-only file system"},
      {ENOENT, io::kErrAccessDenied, io::kErrFileNotFound, "File not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(io::FromErrno(c.err, c.fallback), c.number);
    EXPECT_STREQ(io::ErrorText(c.number), c.text);
  }
  // Another number keeps its own text: the cause belongs to the last failure.
  io::FromErrno(EIO, io::kErrDiskWrite);
  EXPECT_STREQ(io::ErrorText(io::kErrDiskFull), "Disk full");
  io::FromErrno(ENOENT, io::kErrDiskWrite);
  EXPECT_STREQ(io::ErrorText(io::kErrDiskWrite),
               "Disk write error (probable cause: not enough space on disk).");
}

// A real full device: the write fails as disk full, and says why.
TEST(FileErrorsTest, AWriteToAFullDeviceSaysNoSpaceLeft) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  io::PosixFileSystem files;
  std::unique_ptr<io::File> file;
  ASSERT_EQ(files.Open("/dev/full", io::OpenMode::kReadWrite, &file), 0);
  const int rc = file->Write(0, "x", 1);
  EXPECT_EQ(rc, io::kErrDiskFull);
  EXPECT_EQ(io::DescribeError(rc), "error 1004: No space left on device");
}

}  // namespace
}  // namespace shell
