#include "shell/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "store/engine/errors.h"

namespace shell {
namespace {

// The one process-wide hook: a fatal exit can come from any depth and must
// reach the terminal and the tables without a path back up.
std::function<void()>& Cleanup() {
  static std::function<void()> cleanup;
  return cleanup;
}

}  // namespace

void SetFatalCleanup(std::function<void()> cleanup) { Cleanup() = std::move(cleanup); }

void FatalTextFileError(const std::string& path, int errorCode) {
  if (auto& cleanup = Cleanup()) {
    auto run = std::move(cleanup);
    cleanup = nullptr;
    run();
  }
  // Exchange files report the engine's numbers, the history file errno values;
  // both agree where they overlap (2 File not found, 5 access denied ...).
  const char* text = store::ErrorText(errorCode);
  if (std::strcmp(text, "Undefined error") == 0) text = std::strerror(errorCode);
  std::fprintf(stderr, "Runtime error %d: %s: %s\n", errorCode, path.c_str(), text);
  std::exit(errorCode & 0xFF ? errorCode : 1);
}

}  // namespace shell
