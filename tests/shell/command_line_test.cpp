/*
 * Checks how a list of arguments becomes a CommandLine, and what the help, version and write-error
 * texts say. The parser tests are mostly tables: each row's arguments go through ParseCommandLine,
 * and the action, values or error text that come back are compared with the row. One test runs
 * parses back to back to show that nothing leaks from one into the next. The last writes to real
 * streams, one of them a full device.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "support/scratch_dir.h"

namespace shell {
namespace {

using Action = CommandLine::Action;

// The rows pin down the less obvious rules: a long option may be shortened, as --he or --no; help
// wins over version even when it comes later; the last directory given stands; -Vd /d reads as -V
// and -d /d. An option that needs a value takes the next word whatever it looks like, so
// --data-dir --help runs with the directory --help.
TEST(CommandLine, ReadsOptionsTheGnuWay) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::string dataDir;
    bool noLock = false;
  } cases[] = {
      {{}, Action::Run, ""},
      {{"--help"}, Action::Help, ""},
      {{"-h"}, Action::Help, ""},
      {{"--he"}, Action::Help, ""},
      {{"--version"}, Action::Version, ""},
      {{"-V"}, Action::Version, ""},
      {{"--version", "--help"}, Action::Help, ""},
      {{"--data-dir", "/d"}, Action::Run, "/d"},
      {{"--data-dir=/d"}, Action::Run, "/d"},
      {{"--data=rel dir"}, Action::Run, "rel dir"},
      {{"-d", "x", "--data-dir", "y"}, Action::Run, "y"},
      {{"--data-dir", "--help"}, Action::Run, "--help"},
      {{"--"}, Action::Run, ""},
      {{"-d/d"}, Action::Run, "/d"},
      {{"-hV"}, Action::Help, ""},
      {{"-Vd", "/d"}, Action::Version, "/d"},
      {{"--no-lock"}, Action::Run, "", true},
      {{"--no", "-d", "/d"}, Action::Run, "/d", true},
  };
  for (const Case& c : cases) {
    CommandLine got = ParseCommandLine(c.args);
    EXPECT_EQ(got.action, c.action) << testing::PrintToString(c.args);
    EXPECT_EQ(got.dataDir, c.dataDir) << testing::PrintToString(c.args);
    EXPECT_EQ(got.noLock, c.noLock) << testing::PrintToString(c.args);
  }
}

// Help or version outranks a backup whichever side of it they stand on, yet the archive name is
// still read and kept: --backup b.tar --help gives Help with backupFile b.tar.
TEST(CommandLine, BackupNamesItsArchiveAndHelpOrVersionGoFirst) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::string backupFile;
    std::string dataDir;
  } cases[] = {
      {{"--backup", "/b.tar"}, Action::Backup, "/b.tar", ""},
      {{"--back=/b.tar", "-d", "/d"}, Action::Backup, "/b.tar", "/d"},
      {{"--backup", "b.tar", "--help"}, Action::Help, "b.tar", ""},
      {{"-V", "--backup", "b.tar"}, Action::Version, "b.tar", ""},
  };
  for (const Case& c : cases) {
    CommandLine got = ParseCommandLine(c.args);
    EXPECT_EQ(got.action, c.action) << testing::PrintToString(c.args);
    EXPECT_EQ(got.backupFile, c.backupFile) << testing::PrintToString(c.args);
    EXPECT_EQ(got.dataDir, c.dataDir) << testing::PrintToString(c.args);
  }
}

// Each parse starts afresh, whatever an earlier one left half read.
TEST(CommandLine, ParsesAfreshEveryTime) {
  for (const std::vector<std::string>& earlier :
       std::vector<std::vector<std::string>>{{"-hx"}, {"x", "--no-lock"}, {"-d"}, {"--help"}}) {
    // The result is thrown away; only what the parse might leave behind matters. -hx stops at an
    // unknown letter inside a group, and -d ends without its value.
    ParseCommandLine(earlier);
    CommandLine got = ParseCommandLine({"-V"});
    EXPECT_EQ(got.action, Action::Version) << testing::PrintToString(earlier);
    EXPECT_FALSE(got.noLock) << testing::PrintToString(earlier);
  }
}

// An error outranks a valid --help before it, as in -hx. A missing value and an empty one are told
// apart: -d alone requires an argument, -d with an empty word needs a directory name.
TEST(CommandLine, UsageErrorsSayWhatWasWrong) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--frobnicate"}, "unrecognized option '--frobnicate'"},
      {{"-x"}, "unrecognized option '-x'"},
      {{"--"
        "-"},
       "unrecognized option '---'"},
      {{"recipes.dbf"}, "unexpected argument 'recipes.dbf'"},
      {{"--", "-h"}, "unexpected argument '-h'"},
      {{"--data-dir"}, "option '--data-dir' requires an argument"},
      {{"--data-dir="}, "option '--data-dir' needs a directory name"},
      {{"--help", "--bogus"}, "unrecognized option '--bogus'"},
      {{"-hx"}, "unrecognized option '-x'"},
      {{"-d"}, "option '--data-dir' requires an argument"},
      {{"-d", ""}, "option '--data-dir' needs a directory name"},
      {{"--help=yes"}, "option '--help' doesn't allow an argument"},
      {{"--no-lock=1"}, "option '--no-lock' doesn't allow an argument"},
      {{"--no-lock", "recipes.dbf"}, "unexpected argument 'recipes.dbf'"},
      {{"--backup"}, "option '--backup' requires an argument"},
      {{"--backup="}, "option '--backup' needs a file name"},
  };
  for (const Case& c : cases) {
    CommandLine got = ParseCommandLine(c.args);
    EXPECT_EQ(got.action, Action::UsageError) << testing::PrintToString(c.args);
    EXPECT_EQ(got.error, c.error);
  }
}

TEST(CommandLine, HelpNamesTheEnvironmentAndTheDataDirectory) {
  const std::string help = HelpText("/srv/brew/");
  EXPECT_EQ(help.rfind(UsageLine() + "\n", 0), 0u);
  for (const char* word : {"--data-dir", "--backup", "--help", "--version", "--no-lock",
                           "ZYMO_DATA", "ZYMO_PRINTER", "COUNTRY", "ESCDELAY", "NO_COLOR",
                           "XDG_DATA_HOME", "Data directory of this run: /srv/brew/\n"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
  const std::string last = "\nReport bugs to: https://zymo-brew.org/bugs\n";
  // The report line must close the text. A help text shorter than it would make the start position
  // wrap round and substr throw.
  EXPECT_EQ(help.substr(help.size() - last.size()), last);
  EXPECT_NE(UsageLine().find("--no-lock"), std::string::npos);
}

TEST(CommandLine, VersionInTheGnuForm) {
  const std::string version = VersionText();
  // Without a line break find returns npos, and adding 1 wraps to 0: first is then empty and the
  // comparison below fails.
  const std::string first = version.substr(0, version.find('\n') + 1);
  EXPECT_EQ(first, "zymo " ZYMO_VERSION "\n");
  EXPECT_EQ(version.substr(first.size()),
            "Copyright (C) 2027 ZYMO developers\n"
            "License MIT: <https://opensource.org/licenses/MIT>.\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n");
}

// A --help into a full device is a failure with its reason, never exit 0.
TEST(CommandLine, WriteErrorsOnTheOutputAreReported) {
  test_support::ScratchDir scratch("zymo-output");
  struct Case {
    std::string path;
    int status;
    std::string said;
  } cases[] = {
      {scratch.Path("help.txt"), 0, ""},
      {"/dev/full", 1, "zymo: write error: No space left on device\n"},
  };
  for (const Case& c : cases) {
    // /dev/full opens normally and refuses the data for lack of space; because the stream is
    // buffered, that may show only when it is flushed or closed.
    std::FILE* out = std::fopen(c.path.c_str(), "w");
    ASSERT_NE(out, nullptr) << c.path;
    char* said = nullptr;
    size_t saidSize = 0;
    std::FILE* err = ::open_memstream(&said, &saidSize);
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(WriteAndClose(out, "some help\n", err), c.status) << c.path;
    // Closing the memory stream settles said and saidSize, which are not valid to read before a
    // flush or close. The buffer is then the test's to free.
    std::fclose(err);
    EXPECT_EQ(std::string(said, saidSize), c.said) << c.path;
    std::free(said);
  }
  EXPECT_EQ(test_support::ReadFile(scratch.Path("help.txt")), "some help\n");
}

}  // namespace
}  // namespace shell
