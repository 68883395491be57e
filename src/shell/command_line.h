#pragma once
// The program's command line, read the GNU way: long options, "--opt=value"
// or "--opt value", short forms -h and -V, "--" ends the options. The
// program takes no operands, so any word that is not an option is a usage
// error like an unknown option.
//
// ParseCommandLine only reads; main decides what to print and with which
// exit status (0 for --help and --version, kUsageExit for a usage error).

#include <string>
#include <vector>

namespace shell {

// The exit status of a usage error, as GNU programs give it.
constexpr int kUsageExit = 2;

struct CommandLine {
  enum class Action { Run, Help, Version, UsageError };
  Action action = Action::Run;
  std::string dataDir;  // --data-dir; empty when not given
  std::string error;    // Action::UsageError: what was wrong, without the program name
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The one line that says how the program is called.
std::string UsageLine();
// The whole --help text; `dataDir` is the data directory this run would use.
std::string HelpText(const std::string& dataDir);
// The --version text.
std::string VersionText();

}  // namespace shell
