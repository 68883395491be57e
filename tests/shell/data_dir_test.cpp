/*
 * Checks how the data directory is chosen, made absolute and prepared, and where the help file is
 * looked for. Each fixture test works in a scratch directory of its own and hands FindDataDir its
 * environment as a lookup function built from a map. The choosing tests compare returned paths,
 * while the preparing tests compare messages, where an empty string means success. Refused writes
 * are provoked in two ways: by the system itself in a forked child that is not root, and by a file
 * system wrapper that refuses root as well.
 */
#include "shell/data_dir.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "io/errors.h"
#include "io/file.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// The lambda owns the map, so a returned pointer stays good only while that lookup lives. An
// absent name gives nullptr but a variable set to "" gives an empty string, and the cases below
// use both.
EnvLookup Env(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

class DataDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep parallel runs and neighbouring tests out of each
    // other's directories.
    root_ = fs::temp_directory_path() /
            ("zymo_data_dir_test_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_);
  }
  void TearDown() override {
    // Removing entries needs write and search permission on root_, whatever mode a test left
    // there.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root_);
  }
  // A trailing slash in `name` survives the join, and the expected strings depend on it.
  std::string Path(const std::string& name) const { return (root_ / name).string(); }
  fs::path root_;
  io::PosixFileSystem files_;
};

TEST_F(DataDir, ChoosesOptionThenVariableThenTablesBesideProgramThenXdg) {
  fs::create_directories(Path("with/"));
  // An empty table file is enough, as its presence beside the program is what counts; "bare" gets
  // none.
  std::ofstream(Path("with/ZYMORCP.DBF")) << "";
  const std::string with = Path("with/zymo");
  const std::string without = Path("bare/zymo");
  // The rows go from the strongest source to the weakest, leaving weaker ones set so that the
  // winner shows. In the first, "/opt/x" beats both ZYMO_DATA and the tables beside the program
  // and gains its final slash. An empty ZYMO_DATA counts as unset.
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
    EXPECT_EQ(FindDataDir(files_, Env(c.env), c.exe, c.option), c.want) << c.exe << " " << c.option;
}

TEST_F(DataDir, WithoutItsOwnPathTheProgramIsLookedForOnPath) {
  fs::create_directories(Path("bin"));
  std::ofstream(Path("bin/zymo")) << "#!/bin/sh\n";
  ::chmod(Path("bin/zymo").c_str(), 0755);
  std::ofstream(Path("bin/ZYMORCP.DBF")) << "";
  // With an empty program path, PATH is searched: /nonexistent yields nothing, then bin holds both
  // zymo and the table.
  EXPECT_EQ(FindDataDir(files_, Env({{"PATH", "/nonexistent:" + Path("bin")}, {"HOME", "/h"}}), ""),
            Path("bin/"));
  EXPECT_EQ(FindDataDir(files_, Env({{"PATH", "/nonexistent"}, {"HOME", "/h"}}), ""),
            "/h/.local/share/zymo/");
}

// Chg Dir must not move the data: a relative directory is fixed at the start.
TEST_F(DataDir, RelativeDirectoriesAreAnchoredAtTheStartingDirectory) {
  const std::string cwd = fs::current_path().string() + "/";
  EXPECT_EQ(FindDataDir(files_, Env({{"ZYMO_DATA", "brew"}}), ""), cwd + "brew/");
  EXPECT_EQ(FindDataDir(files_, Env({{"ZYMO_DATA", "./brew/"}}), ""), cwd + "brew/");
  // The option is anchored in the same way as the variable, and still wins over it.
  EXPECT_EQ(FindDataDir(files_, Env({{"ZYMO_DATA", "x"}}), "", "./brew"), cwd + "brew/");
}

TEST_F(DataDir, PrepareCreatesMissingParentsAndNamesWhatFails) {
  EXPECT_EQ(PrepareDataDir(files_, Path("a/b/c/")), "");
  EXPECT_TRUE(fs::is_directory(Path("a/b/c")));
  EXPECT_EQ(PrepareDataDir(files_, Path("a/b/c/")), "") << "an existing directory is fine";

  // A plain file where a directory is needed fails both as a parent and as the target; the message
  // drops the trailing slash.
  std::ofstream(Path("file")) << "x";
  EXPECT_EQ(PrepareDataDir(files_, Path("file/sub/")),
            "cannot create the data directory " + Path("file/sub") + ": Not a directory");
  EXPECT_EQ(PrepareDataDir(files_, Path("file/")),
            "cannot create the data directory " + Path("file") + ": Not a directory");
}

// The directories it makes are for the brewer alone, whatever the umask
// lets through; one that is already there keeps its mode.
TEST_F(DataDir, PrepareMakesEachNewDirectoryOwnerOnly) {
  // Under umask 022 a request for 0777 would end as 0755, so finding 0700 proves the mode was
  // asked for. The umask belongs to the whole process and must be put back.
  const mode_t umaskBefore = ::umask(022);
  fs::permissions(root_, fs::perms(0755));
  EXPECT_EQ(PrepareDataDir(files_, Path("a/b/c/")), "");
  ::umask(umaskBefore);
  for (const char* dir : {"a", "a/b", "a/b/c"}) {
    struct stat st {};
    ASSERT_EQ(::stat(Path(dir).c_str(), &st), 0) << dir;
    EXPECT_EQ(st.st_mode & 07777, 0700u) << dir;
  }
  EXPECT_EQ(fs::status(root_).permissions(), fs::perms(0755));
}

// What PrepareDataDir says of each directory to a process that is not root
// (root may write everywhere, so then a child drops to nobody first); the
// child's exit status 0 says that it could.
std::vector<std::string> PreparedByAnOrdinaryUser(const std::vector<std::string>& dirs) {
  constexpr uid_t kNobody = 65534;
  // The child works on a copy of memory, so its messages have to come back through a pipe.
  int channel[2];
  if (::pipe(channel) != 0) return {"pipe: " + std::string(std::strerror(errno))};
  const pid_t child = ::fork();
  if (child == 0) {
    io::PosixFileSystem files;
    ::close(channel[0]);
    // Groups go first and the user id last, because after setuid the process may no longer change
    // its groups.
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      ::_exit(3);
    std::string said;
    // Each message ends in a newline even when empty, so the result keeps one entry for each
    // directory.
    for (const std::string& dir : dirs) said += PrepareDataDir(files, dir) + '\n';
    const bool sent =
        ::write(channel[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
    ::_exit(sent ? 0 : 4);
  }
  ::close(channel[1]);
  std::string said;
  char buf[512];
  // Reading ends once every write end is closed, hence the parent's own close above. Draining
  // before waitpid also keeps the child from blocking on a full pipe.
  for (ssize_t n; (n = ::read(channel[0], buf, sizeof buf)) > 0;)
    said.append(buf, static_cast<size_t>(n));
  ::close(channel[0]);
  // If fork fails this stays -1, which does not count as a normal exit, so the expectation below
  // fails.
  int status = -1;
  if (child > 0) ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "child status " << status << " (exit 3: it could not become nobody)";
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = said.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(said.substr(start, end - start));
  return lines;
}

// The system's own refusal, as an ordinary user meets it.
TEST_F(DataDir, PrepareRefusesADirectoryTheSystemKeepsItFromWriting) {
  // The child running as nobody must be able to pass through root_ to reach "locked".
  fs::permissions(root_, fs::perms(0755));
  fs::create_directories(Path("locked"));
  // Write is withheld from the owner for an ordinary run and from others for a run started as
  // root.
  fs::permissions(Path("locked"), fs::perms::owner_read | fs::perms::owner_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EQ(PreparedByAnOrdinaryUser({Path("locked/"), Path("locked/new/")}),
            (std::vector<std::string>{
                "cannot write to the data directory " + Path("locked") + ": Permission denied",
                "cannot create the data directory " + Path("locked/new") + ": Permission denied"}));
  // TearDown restores only root_, so this directory gets its permissions back here.
  fs::permissions(Path("locked"), fs::perms::owner_all);
}

// The real file system, except that nothing may be written in `locked`
// (the way a read-only mount or another owner refuses it), so that root is
// refused there too.
class WriteRefused final : public io::FileSystemWrapper {
 public:
  WriteRefused(io::FileSystem& inner, std::string locked)
      : FileSystemWrapper(inner), locked_(std::move(locked)) {}
  int MakeDirectory(const std::string& path, unsigned mode) override {
    // EACCES gives the same "Permission denied" ending as a real refusal.
    if (Inside(path)) return io::FromErrno(EACCES, io::kErrAccessDenied);
    return Inner().MakeDirectory(path, mode);
  }
  int CheckAccess(const std::string& path, unsigned what) override {
    // The directory may be named with or without its final slash; other paths and read checks go
    // to the real file system.
    if ((what & io::kMayWrite) && (path == locked_ || path == locked_ + "/"))
      return io::FromErrno(EACCES, io::kErrAccessDenied);
    return Inner().CheckAccess(path, what);
  }

 private:
  // The added slash keeps a sibling such as "locked2" from matching, and leaves out the directory
  // itself.
  bool Inside(const std::string& path) const { return path.rfind(locked_ + "/", 0) == 0; }
  std::string locked_;
};

TEST_F(DataDir, PrepareRefusesADirectoryItCannotWrite) {
  fs::create_directories(Path("locked"));
  WriteRefused files(files_, Path("locked"));
  EXPECT_EQ(PrepareDataDir(files, Path("locked/")),
            "cannot write to the data directory " + Path("locked") + ": Permission denied");
  EXPECT_EQ(PrepareDataDir(files, Path("locked/new/")),
            "cannot create the data directory " + Path("locked/new") + ": Permission denied");
  EXPECT_FALSE(fs::exists(Path("locked/new")));
  EXPECT_EQ(PrepareDataDir(files, Path("open/new/")), "") << "elsewhere it may write";
}

TEST(HelpFile, LookedForInDataDirThenBesideProgramThenInstalledShare) {
  EXPECT_EQ(
      HelpFileCandidates("/d/", "/usr/bin/zymo", "H.HLP"),
      (std::vector<std::string>{"/d/H.HLP", "/usr/bin/H.HLP", "/usr/bin/../share/zymo/H.HLP"}));
  // Without a program path, the two places derived from it drop out.
  EXPECT_EQ(HelpFileCandidates("/d/", "", "H.HLP"), (std::vector<std::string>{"/d/H.HLP"}));
}

}  // namespace
}  // namespace shell
