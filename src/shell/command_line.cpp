/*
 * Reads the argument words from left to right into one CommandLine and supplies the usage, help
 * and version texts. The first usage error returns at once and replaces an action already chosen,
 * while help and version only record themselves and let the scan go on. So a data directory given
 * after --help is still read and can be passed to HelpText.
 */
#include "shell/command_line.h"

#include <string_view>

#ifndef ZYMO_VERSION
#define ZYMO_VERSION "unknown"
#endif

namespace shell {
namespace {

constexpr std::string_view kDataDirOption = "--data-dir";

// A unique prefix of a long option counts as the option, as getopt_long has it.
bool IsLongOption(std::string_view given, std::string_view option) {
  // The length test keeps a bare "--" from matching as a prefix of every option. The three long
  // options differ in their first letter, so even "--h", "--v" and "--d" are unique.
  return given.size() > 2 && option.substr(0, given.size()) == given;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine result;
  auto usageError = [&result](std::string why) {
    result.action = CommandLine::Action::UsageError;
    result.error = std::move(why);
    return result;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg == "--") {
      // The program takes no operands, so "--" is accepted only as the last word.
      if (i + 1 < args.size()) return usageError("unexpected argument '" + args[i + 1] + "'");
      break;
    }
    if (arg == "-h" || (arg.substr(0, 2) == "--" && IsLongOption(arg, "--help"))) {
      result.action = CommandLine::Action::Help;
      continue;
    }
    if (arg == "-V" || (arg.substr(0, 2) == "--" && IsLongOption(arg, "--version"))) {
      // Help wins over version in either order: "-h -V" stays Help here, and "-V -h" is
      // overwritten by the branch above.
      if (result.action != CommandLine::Action::Help) result.action = CommandLine::Action::Version;
      continue;
    }
    // Without a '=' find gives npos and the name is the whole word. For "--data-dir=/tmp" the name
    // has 10 characters and the value starts at index 11.
    std::string_view name = arg.substr(0, arg.find('='));
    if (arg == "-d" || (name.substr(0, 2) == "--" && IsLongOption(name, kDataDirOption))) {
      std::string value;
      if (name.size() < arg.size()) {
        value = std::string(arg.substr(name.size() + 1));
      } else if (i + 1 < args.size()) {
        // Takes the next word as it is and steps over it, so in "--data-dir --help" the directory
        // is named "--help".
        value = args[++i];
      } else {
        return usageError("option '" + std::string(kDataDirOption) + "' requires an argument");
      }
      // An empty dataDir means that the option was not given, so an empty value cannot be passed
      // on as a directory.
      if (value.empty()) return usageError("option '--data-dir' needs a directory name");
      result.dataDir = std::move(value);
      continue;
    }
    if (arg.size() > 1 && arg[0] == '-') return usageError("unrecognized option '" + args[i] + "'");
    return usageError("unexpected argument '" + args[i] + "'");
  }
  return result;
}

std::string UsageLine() {
  return "Usage: zymo [--data-dir DIR] [--help] [--version]";
}

std::string HelpText(const std::string& dataDir) {
  return UsageLine() +
         "\n"
         "A home brewer's recipe book and brewing log for the terminal.\n"
         "\n"
         "  -d, --data-dir=DIR  keep the tables, memo, index and history files in DIR\n"
         "                      (created when missing); the same as ZYMO_DATA\n"
         "  -h, --help          show this help and exit\n"
         "  -V, --version       show the version and exit\n"
         "\n"
         "Environment:\n"
         "  ZYMO_DATA      the data directory, when --data-dir is not given\n"
         "  ZYMO_PRINTER   where reports and labels go: a file or device appended to,\n"
         "                 or |command that reads them (default |lp when lp is\n"
         "                 installed, else ZYMO.PRN in the data directory)\n"
         "  COUNTRY        date form and decimal separator as a telephone country code\n"
         "                 (33 France, 34 Spain, 39 Italy, 44 United Kingdom, 49 Germany;\n"
         "                 default: the territory of the locale)\n"
         "  ESCDELAY       milliseconds a lone Esc waits for the rest of a key (25)\n"
         "  XDG_DATA_HOME  holds the default data directory zymo/ (~/.local/share)\n"
         "\n"
         "Without --data-dir or ZYMO_DATA the data stay beside the program when\n"
         "ZYMORCP.DBF is already there, else they go to $XDG_DATA_HOME/zymo.\n"
         "Data directory of this run: " +
         dataDir +
         "\n"
         "\n"
         "Exit status: 0 when all went well, 1 when the program cannot start,\n"
         "2 for a usage error, a table engine error number when it halts,\n"
         "200 when another zymo runs on the data directory, 128 + the signal\n"
         "number after SIGINT, SIGTERM or SIGHUP (unsaved texts go to rescue files).\n";
}

std::string VersionText() {
  return std::string("zymo ") + ZYMO_VERSION + "\n";
}

}  // namespace shell
