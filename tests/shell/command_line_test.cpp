/*
 * Runs tables of argument lists through ParseCommandLine and compares the action with the data
 * directory or the error text that comes back. The cases need no fixture or files, and a new rule
 * usually needs just one more row. The last test checks the wording of the help and version texts.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

using Action = CommandLine::Action;

// Long options may be shortened, so --he means --help and --data=rel dir sets the data directory.
// Help wins even after --version, and the last of several directories counts. An option that needs
// a value takes the next word whatever it looks like, so --data-dir --help names a directory
// called --help.
TEST(CommandLine, ReadsOptionsTheGnuWay) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::string dataDir;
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
  };
  for (const Case& c : cases) {
    CommandLine got = ParseCommandLine(c.args);
    EXPECT_EQ(got.action, c.action) << testing::PrintToString(c.args);
    EXPECT_EQ(got.dataDir, c.dataDir) << testing::PrintToString(c.args);
  }
}

// A request for help does not hide a later mistake: --help --bogus is still an error. After -- the
// word -h is an ordinary argument, and those are refused.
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
  };
  for (const Case& c : cases) {
    CommandLine got = ParseCommandLine(c.args);
    EXPECT_EQ(got.action, Action::UsageError) << testing::PrintToString(c.args);
    EXPECT_EQ(got.error, c.error);
  }
}

TEST(CommandLine, HelpNamesTheEnvironmentAndTheDataDirectory) {
  const std::string help = HelpText("/srv/brew/");
  // rfind with position 0 can match just at the start, so this tests for a prefix.
  EXPECT_EQ(help.rfind(UsageLine() + "\n", 0), 0u);
  for (const char* word :
       {"--data-dir", "--help", "--version", "ZYMO_DATA", "ZYMO_PRINTER", "COUNTRY", "ESCDELAY",
        "XDG_DATA_HOME", "Data directory of this run: /srv/brew/\n"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
  EXPECT_EQ(VersionText().rfind("zymo 1.", 0), 0u);
}

}  // namespace
}  // namespace shell
