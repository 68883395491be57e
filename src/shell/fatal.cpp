#include "shell/fatal.h"

#include <cstdio>
#include <cstdlib>

#include "io/errors.h"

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
