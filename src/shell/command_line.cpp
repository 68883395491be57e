/*
 * Turns the program's words into a CommandLine and builds the texts that answer --help and
 * --version. ParseCommandLine walks the words with getopt_long, collecting settings until an error
 * or the end, and chooses the action after the loop; LongName turns option values back into names
 * for its error texts. getopt_long keeps its state in the process-wide optind, optarg and optopt,
 * so two parses must not run at once. The text builders print nothing: WriteAndClose sends a
 * finished text out and turns the outcome into an exit status.
 */
#include "shell/command_line.h"

#include <getopt.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#ifndef ZYMO_VERSION
#error "ZYMO_VERSION comes from the project's version in CMake"
#endif

namespace shell {
namespace {

// Long options without a short form: values outside the characters.
constexpr int kNoLockOption = 256;
constexpr int kBackupOption = 257;

// A null flag field makes getopt_long return the last field, so "--help" and "-h" reach the same
// case. The entry of nulls ends the table.
constexpr option kLongOptions[] = {
    {"backup", required_argument, nullptr, kBackupOption},
    {"data-dir", required_argument, nullptr, 'd'},
    {"help", no_argument, nullptr, 'h'},
    {"no-lock", no_argument, nullptr, kNoLockOption},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// The leading ':' makes a missing argument ':' rather than '?'.
constexpr const char* kShortOptions = ":d:hV";

// Finds the long name for a value getopt_long left in optopt: 'V' gives "version", an unknown 'x'
// gives null. The null name check skips the table's end entry.
const char* LongName(int value) {
  for (const option& o : kLongOptions)
    if (o.name != nullptr && o.val == value) return o.name;
  return nullptr;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine result;
  // Settings read before the error stay in the result, so a caller must look at the action first:
  // "--no-lock --bogus" gives UsageError with noLock still true.
  auto usageError = [&result](std::string why) {
    result.action = CommandLine::Action::UsageError;
    result.error = std::move(why);
    return result;
  };
  // getopt_long may reorder the pointers, never the words themselves.
  std::vector<std::string> words{"zymo"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  // The pointers lead into the strings of words, so words must not grow or change from here on.
  for (std::string& word : words) argv.push_back(word.data());
  // The closing null is not counted in argc: for "-hV" argc is 2 and argv has 3 entries.
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());

  // 0 rather than 1 makes glibc forget the rest of an earlier parse too
  // (a bundle half read, the reordering of operands).
  optind = 0;
  opterr = 0;
  // Noted rather than acted on at once, so a bad option after --help is still a usage error.
  bool help = false;
  bool version = false;
  for (int c; (c = ::getopt_long(argc, argv.data(), kShortOptions, kLongOptions, nullptr)) != -1;) {
    switch (c) {
      case 'h':
        help = true;
        break;
      case 'V':
        version = true;
        break;
      case kNoLockOption:
        result.noLock = true;
        break;
      case 'd':
        // "--data-dir=" arrives as an empty string, which in dataDir would read as not given.
        if (*optarg == '\0') return usageError("option '--data-dir' needs a directory name");
        result.dataDir = optarg;
        break;
      case kBackupOption:
        if (*optarg == '\0') return usageError("option '--backup' needs a file name");
        result.backupFile = optarg;
        break;
      // optopt holds the value of the option left without its argument; 'd' and kBackupOption are
      // the two that require one.
      case ':':
        return usageError("option '--" +
                          std::string(optopt == kBackupOption ? "backup" : "data-dir") +
                          "' requires an argument");
      default:
        // A known option's value here is a long one given "=value".
        if (const char* name = optopt != 0 ? LongName(optopt) : nullptr)
          return usageError("option '--" + std::string(name) + "' doesn't allow an argument");
        // An unknown short option, such as "-x", leaves its character in optopt.
        if (optopt != 0)
          return usageError("unrecognized option '-" + std::string(1, static_cast<char>(optopt)) +
                            "'");
        // For an unknown or ambiguous long option optopt is 0, and optind has already moved past
        // the word.
        return usageError("unrecognized option '" + std::string(argv[optind - 1]) + "'");
    }
  }
  // Operands end up behind the options: after "foo --no-lock" optind is 2 and argv[2] is "foo".
  if (optind < argc) return usageError("unexpected argument '" + std::string(argv[optind]) + "'");
  // Help wins over version and version over backup, whatever their order: "-Vh" is Help. With none
  // of them the action stays Run.
  if (help)
    result.action = CommandLine::Action::Help;
  else if (version)
    result.action = CommandLine::Action::Version;
  else if (!result.backupFile.empty())
    result.action = CommandLine::Action::Backup;
  return result;
}

std::string UsageLine() {
  return "Usage: zymo [--data-dir DIR] [--backup FILE] [--help] [--version] [--no-lock]";
}

std::string HelpText(const std::string& dataDir) {
  return UsageLine() +
         "\n"
         "A home brewer's recipe book and brewing log for the terminal.\n"
         "\n"
         "  -d, --data-dir=DIR  keep the tables, memo, index and history files in DIR\n"
         "                      (created when missing); the same as ZYMO_DATA\n"
         "      --no-lock       start even when ZYMO.LCK in the data directory cannot be\n"
         "                      locked (a symbolic link, a file system without locks):\n"
         "                      only if no other copy uses the directory (a copy that\n"
         "                      holds the lock still keeps this one out)\n"
         "      --backup=FILE   write a copy of the whole book (tables, memo, index,\n"
         "                      history and rescue files) to the tar archive FILE and\n"
         "                      exit; restore it with: tar -xf FILE -C DIR\n"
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
         "  NO_COLOR       any value but empty: the look without colours\n"
         "  XDG_DATA_HOME  holds the default data directory zymo/ (~/.local/share)\n"
         "\n"
         "Without --data-dir or ZYMO_DATA the data stay beside the program when\n"
         "ZYMORCP.DBF is already there, else they go to $XDG_DATA_HOME/zymo.\n"
         "Data directory of this run: " +
         dataDir +
         "\n"
         "\n"
         "Exit status: 0 when all went well, 1 when the program cannot start (the\n"
         "data directory cannot be made, written or locked), 2 for a usage error,\n"
         "a table engine error number when it halts, 200 when another zymo runs on\n"
         "the data directory, 128 + the signal number after SIGINT, SIGTERM or\n"
         "SIGHUP (unsaved texts go to rescue files).\n"
         "\n"
         "Report bugs to: https://zymo-brew.org/bugs\n";
}

std::string VersionText() {
  return std::string("zymo ") + ZYMO_VERSION +
         "\n"
         "Copyright (C) 2027 ZYMO developers\n"
         "License MIT: <https://opensource.org/licenses/MIT>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

// Closes out on success and failure alike, so the caller must not touch it afterwards; err stays
// open.
int WriteAndClose(std::FILE* out, const std::string& text, std::FILE* err) {
  // The first failure's reason: a buffered write only fails at the flush.
  int error = 0;
  // The call in the argument runs before this body, so errno is its own; clearing it afterwards
  // keeps a stale reason from the next check. EIO stands in when a failure left no errno. On a
  // full device a short text passes fputs, fflush fails with ENOSPC, and that reason is kept.
  auto check = [&error](bool failed) {
    if (failed && error == 0) error = errno != 0 ? errno : EIO;
    errno = 0;
  };
  errno = 0;
  check(std::fputs(text.c_str(), out) == EOF);
  check(std::fflush(out) != 0);
  // Catches a write that failed on this stream earlier, whose errno is gone by now.
  check(std::ferror(out) != 0);
  check(std::fclose(out) != 0);
  if (error == 0) return 0;
  std::fprintf(err, "zymo: write error: %s\n", std::strerror(error));
  return 1;
}

}  // namespace shell
