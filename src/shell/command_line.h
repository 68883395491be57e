#pragma once
// The program's command line, read the GNU way by getopt_long: long options,
// "--opt=value" or "--opt value", unique prefixes of long options, short
// forms -h, -V and -d (also bundled, "-hV", and "-dDIR"); "--" ends the
// options. The program takes no operands, so any word that is not an option
// is a usage error like an unknown option.
//
// ParseCommandLine only reads; main decides what to print and with which
// exit status (0 for --help and --version, kUsageExit for a usage error).

#include <cstdio>
#include <string>
#include <vector>

namespace shell {

// The exit status of a usage error, as GNU programs give it.
constexpr int kUsageExit = 2;

struct CommandLine {
  enum class Action { Run, Help, Version, Backup, UsageError };
  Action action = Action::Run;
  std::string dataDir;     // --data-dir; empty when not given
  bool noLock = false;     // --no-lock: start even when ZYMO.LCK cannot be locked
  std::string backupFile;  // --backup: the archive to write instead of running
  std::string error;       // Action::UsageError: what was wrong, without the program name
};

// Each call starts afresh: getopt_long's state left by an earlier parse is
// reset, and getopt_long itself prints nothing.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The one line that says how the program is called.
std::string UsageLine();
// The whole --help text; `dataDir` is the data directory this run would use.
std::string HelpText(const std::string& dataDir);
// The --version text.
std::string VersionText();

// Writes `text` to `out` and closes it, as the last thing the program does
// with it. Returns the exit status: 0 when every byte arrived, else 1 after
// "zymo: write error: <reason>" on `err`: a --help redirected to a full
// device must not end as a success.
int WriteAndClose(std::FILE* out, const std::string& text, std::FILE* err);

}  // namespace shell
