#include "shell/fatal.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "io/errors.h"
#include "ui/terminal/terminal_restore.h"

namespace shell {
namespace {

// The one process-wide hook: a fatal exit can come from any depth and must
// reach the terminal and the tables without a path back up.
std::function<void()>& Cleanup() {
  static std::function<void()> cleanup;
  return cleanup;
}

}  // namespace

void SetFatalCleanup(std::function<void()> cleanup) {
  Cleanup() = std::move(cleanup);
}

std::string HaltReport(int number, const std::string& message) {
  char head[64];
  std::snprintf(head, sizeof head, "Error # %3d (", number);
  return "\nProgram halted.\n" + std::string(head) + io::ErrorText(number) + ")\n" + message +
         "\n" + std::string(80, '-') + "\n";
}

int MessageLines(const std::string& message) {
  int lines = 1;
  for (char c : message)
    if (c == '\n') ++lines;
  return lines;
}

store::FatalHandler EngineHalt(store::Engine& engine) {
  return [&engine](int number, const std::string& message) {
    ui::RestoreTerminalNow();
    bool tty = ::isatty(STDERR_FILENO) == 1;
    std::fprintf(stderr, "%s%s%s", tty ? "\x1b[33m" : "", HaltReport(number, message).c_str(),
                 tty ? "\x1b[0m" : "");
    std::fflush(stderr);
    // The halt is told already; closing is all that can still help the files.
    (void)engine.CloseDatabases();
    std::_Exit(number);
  };
}

void FatalTextFileError(const std::string& path, int errorCode) {
  if (auto& cleanup = Cleanup()) {
    auto run = std::move(cleanup);
    cleanup = nullptr;
    run();
  }
  std::fprintf(stderr, "Runtime error %d: %s: %s\n", errorCode, path.c_str(),
               io::ErrorText(errorCode));
  std::exit(errorCode & 0xFF ? errorCode : 1);
}

}  // namespace shell
