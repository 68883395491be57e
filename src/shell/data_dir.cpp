#include "shell/data_dir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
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

constexpr const char* kRecipeTable = "ZYMORCP.DBF";

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string HomeDir(const EnvLookup& env) {
  if (const char* home = env("HOME"); home != nullptr && *home == '/') return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr)
    return pw->pw_dir;
  return {};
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

std::string FindDataDir(const EnvLookup& env, const std::string& exePath,
                        const std::string& optionDir) {
  if (!optionDir.empty()) return Anchored(WithSlash(optionDir));
  if (const char* data = env("ZYMO_DATA"); data != nullptr && *data != '\0')
    return Anchored(WithSlash(data));
  std::string program = exePath.empty() ? SearchPath(env("PATH")) : exePath;
  std::string beside = Anchored(DirectoryOf(program));
  if (::access((beside + kRecipeTable).c_str(), F_OK) == 0) return beside;
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (const char* xdg = env("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/')
    return WithSlash(xdg) + "zymo/";
  std::string home = HomeDir(env);
  if (home.empty()) return beside;
  return WithSlash(home) + ".local/share/zymo/";
}

std::string PrepareDataDir(const std::string& dir) {
  auto failure = [&dir](const char* what, int error) {
    std::string path = dir.size() > 1 && dir.back() == '/' ? dir.substr(0, dir.size() - 1) : dir;
    return std::string(what) + path + ": " + std::strerror(error);
  };
  // Each missing parent in turn, as mkdir -p does; each made for the brewer
  // alone (the XDG base directories ask 0700). One that exists keeps its mode.
  for (size_t slash = dir.find('/', 1); slash != std::string::npos;
       slash = dir.find('/', slash + 1)) {
    std::string part = dir.substr(0, slash);
    if (IsDirectory(part)) continue;
    if (::mkdir(part.c_str(), 0700) == 0) continue;
    const int error = errno;
    if (error == EEXIST && IsDirectory(part)) continue;  // made by someone else meanwhile
    return failure("cannot create the data directory ", error == EEXIST ? ENOTDIR : error);
  }
  if (!IsDirectory(dir)) return failure("cannot create the data directory ", ENOTDIR);
  if (::access(dir.c_str(), R_OK | W_OK | X_OK) != 0)
    return failure("cannot write to the data directory ", errno);
  return {};
}

std::vector<std::string> HelpFileCandidates(const std::string& dataDir, const std::string& exePath,
                                            const std::string& fileName) {
  std::string exeDir = DirectoryOf(exePath);
  std::vector<std::string> paths{dataDir + fileName};
  if (exeDir.empty()) return paths;
  paths.push_back(exeDir + fileName);
  paths.push_back(exeDir + "../share/zymo/" + fileName);
  return paths;
}

}  // namespace shell
