// Rescue files on a disk that fails or loses power: a file that is named is
// there whole after a power cut, and a file that could not be written whole
// is not left behind to be named at the next start.

#include "shell/rescue_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/fault_file_system.h"
#include "support/memory_file_system.h"

namespace shell {
namespace {

using test_support::FaultFileSystem;

std::string Read(io::FileSystem& fs, const std::string& path) {
  std::unique_ptr<io::File> file;
  if (fs.Open(path, io::OpenMode::kReadOnly, &file) != 0) return "<missing>";
  std::string text;
  io::ReadUpTo(*file, 1000, &text);
  return text;
}

TEST(RescueFilesTest, WrittenFilesSurviveAPowerCutAndAFailedOneIsRemoved) {
  const std::vector<RescueText> texts = {{false, "Stout\r\n"}, {true, "Notes\r\n"}};
  for (test_support::Op op :
       {test_support::Op::kWrite, test_support::Op::kSync, test_support::Op::kSyncDir}) {
    SCOPED_TRACE(static_cast<int>(op));
    test_support::MemoryFileSystem memory;
    FaultFileSystem fs(memory);
    // The first file fails at this operation; the second is still written.
    fs.Fail(op, 1, io::kErrDiskFull);
    EXPECT_EQ(WriteRescueFiles(fs, "/data/", texts), std::vector<std::string>{"RESCUE02.LOG"});
    fs.Crash();
    EXPECT_EQ(Read(fs, "/data/RESCUE01.TXT"), "<missing>");
    EXPECT_EQ(Read(fs, "/data/RESCUE02.LOG"), "Notes\r\n");
  }
}

// The start names what each file holds from its first line; a file without
// the line it expects (an older log file, a text without a name) by its kind.
TEST(RescueFilesTest, TheMessageNamesWhatEachFileHolds) {
  struct Case {
    const char* name;
    const char* file;
    std::string bytes;
    const char* holds;
  };
  const Case cases[] = {
      {"a recipe text", "RESCUE01.TXT", "Bavarian Hefeweizen\r\n5 lb wheat malt\r\n",
       "the recipe Bavarian Hefeweizen"},
      {"a text without a name", "RESCUE02.TXT", "", "a recipe text without a name"},
      {"log notes", "RESCUE03.LOG",
       "Log entry of Irish Stout: started 05/01/1992, gravity 1.048; bottled   /  /    , "
       "gravity      ; hop IBUs     .\r\n\r\nFirst brew\r\n",
       "the notes of the Irish Stout log entry started 05/01/1992"},
      {"log notes of an entry without a date", "RESCUE04.LOG",
       "Log entry of Porter: started   /  /    , gravity      ; bottled   /  /    , gravity "
       "     ; hop IBUs     .\r\n\r\n",
       "the notes of the Porter log entry"},
      {"log notes without a heading", "RESCUE05.LOG", "Boiled over\r\n",
       "the notes of a log entry"},
      {"a file gone since", "RESCUE06.TXT", "", "a recipe text without a name"},
  };
  test_support::MemoryFileSystem memory;
  for (const Case& c : cases) {
    if (std::string(c.name) != "a file gone since") {
      std::unique_ptr<io::File> file;
      ASSERT_EQ(memory.Open(std::string("/data/") + c.file, io::OpenMode::kCreate, &file), 0);
      ASSERT_EQ(file->Write(0, c.bytes.data(), c.bytes.size()), 0);
    }
    EXPECT_EQ(RescueHolds(memory, "/data/", c.file), c.holds) << c.name;
  }
  EXPECT_EQ(RescueMessage(memory, "/data/", {"RESCUE01.TXT"}),
            "An unsaved text was kept in the data directory:\n"
            "RESCUE01.TXT, the recipe Bavarian Hefeweizen");
  EXPECT_EQ(RescueMessage(memory, "/data/", {"RESCUE01.TXT", "RESCUE03.LOG"}),
            "2 unsaved texts were kept in the data directory:\n"
            "RESCUE01.TXT, the recipe Bavarian Hefeweizen\n"
            "RESCUE03.LOG, the notes of the Irish Stout log entry started 05/01/1992");
}

// A link under a rescue file's name, to a file or to nowhere, is taken
// like a file: the text goes to the next free name, the link and what it
// points to stay as they were, and the next start does not name the link.
TEST(RescueFilesTest, ALinkUnderARescueNameIsNeverWrittenThrough) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("zymo_rescue_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "victim") << "mine";
  fs::create_symlink(dir / "nowhere", dir / "RESCUE01.TXT");
  fs::create_symlink(dir / "victim", dir / "RESCUE02.LOG");
  io::PosixFileSystem files;
  const std::string dataDir = dir.string() + "/";
  EXPECT_EQ(WriteRescueFiles(files, dataDir, {{false, "Stout\r\n"}}),
            std::vector<std::string>{"RESCUE03.TXT"});
  EXPECT_EQ(Read(files, dataDir + "RESCUE03.TXT"), "Stout\r\n");
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
  EXPECT_EQ(Read(files, (dir / "victim").string()), "mine");
  EXPECT_EQ(FindRescueFiles(files, dataDir), std::vector<std::string>{"RESCUE03.TXT"});
  fs::remove_all(dir);
}

}  // namespace
}  // namespace shell
