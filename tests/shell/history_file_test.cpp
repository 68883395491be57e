/*
 * Checks how the brewer's history is read from and written to a text file of CR LF lines, where
 * the first letter of a line picks its list: C, M and H go to lists 1, 2 and 3. F lines carry file
 * dialog places and S lines the sort order, which travels in a separate Remembered. Most tests put
 * bytes on disk or fill a store, call LoadHistory or SaveHistory, and compare the other side.
 * Later tests inject faults or cut the power to show that a save replaces the old file whole or
 * leaves it alone.
 */
#include "shell/history_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "io/errors.h"
#include "support/fault_file_system.h"
#include "support/memory_file_system.h"
#include "ui/dialogs/file_dialog.h"

namespace shell {
namespace {

class HistoryFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's own name is part of the directory name, so tests of this fixture do not meet each
    // other's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("zymo_hist_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / kHistoryFileName).string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the next call reads it.
  void Write(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
  // A missing file gives an empty string, just as an empty one does.
  std::string Read() {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path dir_;
  std::string path_;
  test_support::FaultFileSystem files_;
};

TEST_F(HistoryFileTest, LoadsOnlyCategoryMethodAndHopLines) {
  // Letters count by case: were "hlower" taken as an H line, "lower" would come after Cascade and
  // stand at entry 0 of list 3.
  Write("CAle\r\nXjunk\r\n\r\nMAll grain\r\nHCascade\r\nCStout\r\nhlower\r\n");
  ui::HistoryStore store;
  ASSERT_EQ(LoadHistory(files_, path_, store), 0);
  ASSERT_EQ(store.Count(1), 2);
  EXPECT_EQ(store.Entry(1, 0), "Stout");  // the last line read is the most recent
  EXPECT_EQ(store.Entry(1, 1), "Ale");
  EXPECT_EQ(store.Count(2), 1);
  EXPECT_EQ(store.Entry(3, 0), "Cascade");
  EXPECT_EQ(store.Count(4), 0);
}

// The last line counts even without CR LF, and a missing file is no error: it returns 0 and leaves
// the store empty.
TEST_F(HistoryFileTest, SingleLineWithoutLineEndAndMissingFile) {
  Write("HSaaz");
  ui::HistoryStore store;
  ASSERT_EQ(LoadHistory(files_, path_, store), 0);
  EXPECT_EQ(store.Entry(3, 0), "Saaz");
  std::filesystem::remove(path_);
  ui::HistoryStore empty;
  EXPECT_EQ(LoadHistory(files_, path_, empty), 0);
  EXPECT_EQ(empty.Count(1), 0);
}

TEST_F(HistoryFileTest, SaveWritesOldestFirstAndRoundTrips) {
  ui::HistoryStore store;
  store.Add(3, "Hallertau");
  store.Add(1, "Ale");
  store.Add(1, "Lager");
  store.Add(2, "Extract");
  ASSERT_EQ(SaveHistory(files_, path_, store), 0);
  // Lists come out by number, not in the order of the Add calls, so Hallertau, added first, is
  // last. Within a list the oldest goes first, because loading puts each later line in front: Ale,
  // then Lager, gives Lager at entry 0 again.
  EXPECT_EQ(Read(), "CAle\r\nCLager\r\nMExtract\r\nHHallertau\r\n");
  ui::HistoryStore again;
  ASSERT_EQ(LoadHistory(files_, path_, again), 0);
  EXPECT_EQ(again.Entry(1, 0), "Lager");
  EXPECT_EQ(again.Entry(1, 1), "Ale");
}

// An F line holds a pattern, a tab and a directory. SN turns sorting by name on, SC turns it off,
// and "Sjunk" leaves the default.
TEST_F(HistoryFileTest, FileDialogPlacesAndTheSortOrderComeBack) {
  struct Case {
    std::string file;
    bool byName;
    std::string place;  // the most recent of the file dialogs' list
  } cases[] = {
      {"CAle\r\nF*.xml\t/srv/brew/\r\nSN\r\n", true, "*.xml\t/srv/brew/"},
      {"SN\r\nSC\r\n", false, ""},  // the last S line holds
      {"Sjunk\r\nF*.ZEX\t/a/\r\nF*.ZEX\t/b/\r\n", false, "*.ZEX\t/b/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Write(c.file);
    ui::HistoryStore store;
    Remembered remembered;
    ASSERT_EQ(LoadHistory(files_, path_, store, &remembered), 0);
    EXPECT_EQ(remembered.sortByName, c.byName);
    EXPECT_EQ(store.Entry(ui::kFileDialogPlaces, 0), c.place);
    ASSERT_EQ(SaveHistory(files_, path_, store, remembered), 0);
    ui::HistoryStore again;
    Remembered back;
    ASSERT_EQ(LoadHistory(files_, path_, again, &back), 0);
    EXPECT_EQ(back.sortByName, c.byName);
    EXPECT_EQ(again.Entry(ui::kFileDialogPlaces, 0), c.place);
  }
  // The default order writes no line: an untouched history stays as it was.
  ui::HistoryStore store;
  store.Add(1, "Ale");
  ASSERT_EQ(SaveHistory(files_, path_, store, Remembered{}), 0);
  EXPECT_EQ(Read(), "CAle\r\n");
}

TEST_F(HistoryFileTest, EntriesDifferingInTrailingBlanksAreWrittenOnce) {
  ui::HistoryStore store;
  store.Add(1, "Ale");
  store.Add(1, "Ale  ");
  ASSERT_EQ(SaveHistory(files_, path_, store), 0);
  EXPECT_EQ(Read(), "CAle\r\n");
}

// With nothing to write, the save must still empty the file, or the old entries would return at
// the next load.
TEST_F(HistoryFileTest, EmptyListsStillRewriteTheFile) {
  Write("CAle\r\n");
  ui::HistoryStore store;
  ASSERT_EQ(SaveHistory(files_, path_, store), 0);
  EXPECT_EQ(Read(), "");
}

TEST_F(HistoryFileTest, UnwritableFileReportsTheError) {
  ui::HistoryStore store;
  EXPECT_EQ(SaveHistory(files_, (dir_ / "missing" / kHistoryFileName).string(), store),
            io::kErrFileNotFound);
}

// Whichever step of a save fails, its error number comes back and the old
// history stays whole, with no half-written file left beside it.
TEST_F(HistoryFileTest, AFailedSaveKeepsTheOldFile) {
  using test_support::Op;
  struct Case {
    Op step;
    int error;
  };
  // Each step is paired with the number that must come back unchanged from SaveHistory.
  const Case cases[] = {{Op::kOpen, io::kErrAccessDenied},
                        {Op::kWrite, io::kErrDiskFull},
                        {Op::kSync, io::kErrDiskWrite},
                        {Op::kRename, io::kErrAccessDenied}};
  ui::HistoryStore store;
  store.Add(1, "Lager");
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.step));
    Write("CAle\r\n");
    // The store holds Lager and the file Ale, so a save that got through despite the fault would
    // show in Read().
    files_.Fail(c.step, 1, c.error);
    EXPECT_EQ(SaveHistory(files_, path_, store), c.error);
    EXPECT_EQ(Read(), "CAle\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "ZYMOHST.$$$"));
    // Faults are cleared so that the next round meets only its own.
    files_.ClearFaults();
  }
}

TEST_F(HistoryFileTest, AFailedReadReportsItsNumber) {
  Write("CAle\r\n");
  ui::HistoryStore store;
  // Unlike a missing file, one that is there but cannot be read must return its error.
  files_.Fail(test_support::Op::kRead, 1, io::kErrDiskRead);
  EXPECT_EQ(LoadHistory(files_, path_, store), io::kErrDiskRead);
}

// Once a save returned, a power cut keeps the new history: its name was
// committed with the directory.
TEST_F(HistoryFileTest, ASavedHistorySurvivesAPowerCut) {
  test_support::MemoryFileSystem memory;
  test_support::FaultFileSystem files(memory);
  const std::string path = "/data/ZYMOHST.DAT";
  ui::HistoryStore old;
  old.Add(1, "Ale");
  // This first save gives the second something to replace: if the new name were lost in the crash,
  // the load would find Ale or nothing.
  ASSERT_EQ(SaveHistory(files, path, old), 0);
  ui::HistoryStore store;
  store.Add(1, "Lager");
  ASSERT_EQ(SaveHistory(files, path, store), 0);
  files.Crash();
  ui::HistoryStore again;
  ASSERT_EQ(LoadHistory(files, path, again), 0);
  ASSERT_EQ(again.Count(1), 1);
  EXPECT_EQ(again.Entry(1, 0), "Lager");
}

// A link where the temporary file goes is a stale one: removed, never
// followed, and the save goes on; what it pointed to stays as it was.
TEST_F(HistoryFileTest, ALinkInThePlaceOfTheTemporaryFileIsNeverFollowed) {
  const auto victim = dir_ / "victim";
  std::ofstream(victim) << "mine";
  std::filesystem::create_symlink(victim, dir_ / "ZYMOHST.$$$");
  ui::HistoryStore store;
  store.Add(1, "Lager");
  // The link is a real one on disk, so the save runs on the real file system without fault
  // injection.
  io::PosixFileSystem files;
  ASSERT_EQ(SaveHistory(files, path_, store), 0);
  EXPECT_EQ(Read(), "CLager\r\n");
  std::ifstream in(victim);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "mine");
  // symlink_status looks at the name itself instead of following it, so a leftover link would be
  // noticed whatever it points to.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir_ / "ZYMOHST.$$$")));
}

}  // namespace
}  // namespace shell
