#include "shell/data_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string_view>

namespace shell {

std::string DirectoryOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string OwnExecutablePath() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  return std::string(buf, static_cast<size_t>(n));
}

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string SearchPath(const char* path) {
  if (path == nullptr) return {};
  std::string_view rest(path);
  while (true) {
    auto colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/zymo";
    if (IsExecutableFile(candidate)) return candidate;
    if (colon == std::string_view::npos) return {};
    rest.remove_prefix(colon + 1);
  }
}

}  // namespace

// Chg Dir moves the current directory while the program runs; a relative
// data directory would follow it and the files opened or written later (the
// history file, a pack's new files, a rebuilt index) would land elsewhere.
std::string Anchored(std::string dir) {
  if (!dir.empty() && dir[0] == '/') return dir;
  char buf[PATH_MAX];
  if (::getcwd(buf, sizeof buf) == nullptr) return dir;
  std::string cwd(buf);
  if (cwd.back() != '/') cwd += '/';
  while (dir.rfind("./", 0) == 0) dir.erase(0, 2);
  return cwd + dir;
}

std::string FindDataDir(const EnvLookup& env, const std::string& exePath) {
  if (const char* data = env("ZYMO_DATA"); data != nullptr && *data != '\0') {
    std::string dir(data);
    if (dir.back() != '/') dir += '/';
    return Anchored(dir);
  }
  std::string program = exePath.empty() ? SearchPath(env("PATH")) : exePath;
  return Anchored(DirectoryOf(program));
}

}  // namespace shell
