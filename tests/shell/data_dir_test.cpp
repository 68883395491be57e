/*
 * Checks how the program picks its data directory, makes it ready and looks for its help file.
 * FindDataDir gets its environment through a lookup function, so the tests pass in made-up
 * variables and leave the real environment alone. PrepareDataDir creates the chosen directory and
 * answers with an empty string on success or the full message on failure. Tests that need real
 * files work in a scratch directory of their own.
 */
#include "shell/data_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace shell {
namespace {

namespace fs = std::filesystem;

// Acts like getenv on a map: null for a variable that is absent, an empty string for one set to
// nothing. The pointers lead into the map held by the lookup, so they must not outlive it.
EnvLookup Env(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

class DataDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test name keep runs at the same time, and tests within a run, out
    // of each other's files.
    root_ = fs::temp_directory_path() /
            ("zymo_data_dir_test_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_);
  }
  void TearDown() override {
    // Gives the owner full rights to the root again, since entries cannot be removed from a
    // directory without write permission.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root_);
  }
  std::string Path(const std::string& name) const { return (root_ / name).string(); }
  fs::path root_;
};

// Each row removes the winner of an earlier one, so the next choice shows. An empty ZYMO_DATA
// counts as unset, which lets the tables beside the program win. Whatever the source, the result
// ends in exactly one slash.
TEST_F(DataDir, ChoosesOptionThenVariableThenTablesBesideProgramThenXdg) {
  fs::create_directories(Path("with/"));
  // An empty table file will do, because its presence alone marks the directory as holding data.
  std::ofstream(Path("with/ZYMORCP.DBF")) << "";
  const std::string with = Path("with/zymo");
  const std::string without = Path("bare/zymo");
  struct Case {
    std::map<std::string, std::string> env;
    std::string exe, option, want;
  } cases[] = {
      {{{"ZYMO_DATA", "/srv/brew"}}, with, "/opt/x", "/opt/x/"},
      {{{"ZYMO_DATA", "/srv/brew"}}, with, "", "/srv/brew/"},
      {{{"ZYMO_DATA", "/srv/brew/"}}, "", "", "/srv/brew/"},
      {{{"ZYMO_DATA", ""}, {"HOME", "/home/b"}}, with, "", Path("with/")},
      {{{"HOME", "/home/b"}}, without, "", "/home/b/.local/share/zymo/"},
      {{{"HOME", "/home/b/"}, {"XDG_DATA_HOME", "/xdg"}}, without, "", "/xdg/zymo/"},
      // The XDG rules ignore a relative XDG_DATA_HOME.
      {{{"HOME", "/home/b"}, {"XDG_DATA_HOME", "rel"}}, without, "", "/home/b/.local/share/zymo/"},
      {{{"HOME", "/home/b"}, {"XDG_DATA_HOME", ""}}, "", "", "/home/b/.local/share/zymo/"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindDataDir(Env(c.env), c.exe, c.option), c.want) << c.exe << " " << c.option;
}

TEST_F(DataDir, WithoutItsOwnPathTheProgramIsLookedForOnPath) {
  fs::create_directories(Path("bin"));
  // A new file gets no execute permission from the stream, so the script is made executable before
  // the search along PATH.
  std::ofstream(Path("bin/zymo")) << "#!/bin/sh\n";
  ::chmod(Path("bin/zymo").c_str(), 0755);
  std::ofstream(Path("bin/ZYMORCP.DBF")) << "";
  EXPECT_EQ(FindDataDir(Env({{"PATH", "/nonexistent:" + Path("bin")}, {"HOME", "/h"}}), ""),
            Path("bin/"));
  // With no program found along PATH there is no directory beside it to try, and the choice falls
  // to the one under HOME.
  EXPECT_EQ(FindDataDir(Env({{"PATH", "/nonexistent"}, {"HOME", "/h"}}), ""),
            "/h/.local/share/zymo/");
}

// Chg Dir must not move the data: a relative directory is fixed at the start.
TEST_F(DataDir, RelativeDirectoriesAreAnchoredAtTheStartingDirectory) {
  const std::string cwd = fs::current_path().string() + "/";
  EXPECT_EQ(FindDataDir(Env({{"ZYMO_DATA", "brew"}}), ""), cwd + "brew/");
  EXPECT_EQ(FindDataDir(Env({{"ZYMO_DATA", "./brew/"}}), ""), cwd + "brew/");
  // The option wins over the variable and is anchored in the same way, with its leading ./
  // dropped.
  EXPECT_EQ(FindDataDir(Env({{"ZYMO_DATA", "x"}}), "", "./brew"), cwd + "brew/");
}

TEST_F(DataDir, PrepareCreatesMissingParentsAndNamesWhatFails) {
  EXPECT_EQ(PrepareDataDir(Path("a/b/c/")), "");
  EXPECT_TRUE(fs::is_directory(Path("a/b/c")));
  EXPECT_EQ(PrepareDataDir(Path("a/b/c/")), "") << "an existing directory is fine";

  std::ofstream(Path("file")) << "x";
  // A plain file in the middle of the path and one at its end both give the same reason. The
  // message names the directory without its trailing slash.
  EXPECT_EQ(PrepareDataDir(Path("file/sub/")),
            "cannot create the data directory " + Path("file/sub") + ": Not a directory");
  EXPECT_EQ(PrepareDataDir(Path("file/")),
            "cannot create the data directory " + Path("file") + ": Not a directory");
}

TEST_F(DataDir, PrepareRefusesADirectoryItCannotWrite) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes everywhere";
  fs::create_directories(Path("locked"));
  // Read and execute without write lets the directory be entered but nothing be made in it. So the
  // existing directory fails as not writable, and a new one inside it as not creatable.
  fs::permissions(Path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(PrepareDataDir(Path("locked/")),
            "cannot write to the data directory " + Path("locked") + ": Permission denied");
  EXPECT_EQ(PrepareDataDir(Path("locked/new/")),
            "cannot create the data directory " + Path("locked/new") + ": Permission denied");
  // Restored here because TearDown adds rights to the root directory alone.
  fs::permissions(Path("locked"), fs::perms::owner_all);
}

// The paths are joined as text and the .. stays in. With the program's own path unknown, the data
// directory is the one place left to look.
TEST(HelpFile, LookedForInDataDirThenBesideProgramThenInstalledShare) {
  EXPECT_EQ(
      HelpFileCandidates("/d/", "/usr/bin/zymo", "H.HLP"),
      (std::vector<std::string>{"/d/H.HLP", "/usr/bin/H.HLP", "/usr/bin/../share/zymo/H.HLP"}));
  EXPECT_EQ(HelpFileCandidates("/d/", "", "H.HLP"), (std::vector<std::string>{"/d/H.HLP"}));
}

}  // namespace
}  // namespace shell
