/*
 * Chooses the directory that holds the brewer's tables, makes it usable and lists where the help
 * file may be. FindDataDir stops at the first rule that applies and only looks at the disk;
 * PrepareDataDir then creates and checks the chosen place. The two meet in the trailing '/': file
 * names are appended by plain concatenation, and PrepareDataDir creates a directory only where a
 * slash follows its name.
 */
#include "shell/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <string_view>

#include "io/errors.h"

namespace shell {

// The slash stays so that a file name can be appended directly: "/usr/bin/zymo" gives "/usr/bin/",
// a bare "zymo" gives "".
std::string DirectoryOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string OwnExecutablePath() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  // readlink writes no terminating zero, so the length it returned bounds the string.
  return std::string(buf, static_cast<size_t>(n));
}

namespace {

constexpr const char* kRecipeTable = "ZYMORCP.DBF";

// A directory can carry the run permission too, hence the test of the kind.
bool IsExecutableFile(io::FileSystem& files, const std::string& path) {
  io::NodeStatus status;
  return files.Stat(path, &status) == 0 && status.kind == io::NodeKind::kFile &&
         files.CheckAccess(path, io::kMayRun) == 0;
}

bool IsDirectory(io::FileSystem& files, const std::string& path) {
  io::NodeStatus status;
  return files.Stat(path, &status) == 0 && status.kind == io::NodeKind::kDirectory;
}

std::string SearchPath(io::FileSystem& files, const char* path) {
  if (path == nullptr) return {};
  std::string_view rest(path);
  // One entry per round: "/usr/bin::/opt" tries "/usr/bin/zymo", "./zymo" and "/opt/zymo". An
  // empty entry means the current directory; the last one has no colon after it and ends the
  // search.
  while (true) {
    auto colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/zymo";
    if (IsExecutableFile(files, candidate)) return candidate;
    if (colon == std::string_view::npos) return {};
    rest.remove_prefix(colon + 1);
  }
}

// An empty name would become "/", the root, so the callers rule it out beforehand.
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
std::string Anchored(io::FileSystem& files, std::string dir) {
  if (!dir.empty() && dir[0] == '/') return dir;
  std::string cwd;
  if (files.CurrentDirectory(&cwd) != 0 || cwd.empty()) return dir;
  // Under /home/ann both "data/" and "./data/" become "/home/ann/data/", and "" becomes
  // "/home/ann/".
  if (cwd.back() != '/') cwd += '/';
  while (dir.rfind("./", 0) == 0) dir.erase(0, 2);
  return cwd + dir;
}

std::string FindDataDir(io::FileSystem& files, const EnvLookup& env, const std::string& exePath,
                        const std::string& optionDir) {
  if (!optionDir.empty()) return Anchored(files, WithSlash(optionDir));
  if (const char* data = env("ZYMO_DATA"); data != nullptr && *data != '\0')
    return Anchored(files, WithSlash(data));
  std::string program = exePath.empty() ? SearchPath(files, env("PATH")) : exePath;
  // When no program was found this is the current directory, since Anchored turns "" into it.
  std::string beside = Anchored(files, DirectoryOf(program));
  if (files.CheckAccess(beside + kRecipeTable, 0) == 0) return beside;
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (const char* xdg = env("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/')
    return WithSlash(xdg) + "zymo/";
  std::string home = HomeDir(env);
  if (home.empty()) return beside;
  return WithSlash(home) + ".local/share/zymo/";
}

std::string PrepareDataDir(io::FileSystem& files, const std::string& dir) {
  auto failure = [&dir](const char* what, const char* cause) {
    std::string path = dir.size() > 1 && dir.back() == '/' ? dir.substr(0, dir.size() - 1) : dir;
    return std::string(what) + path + ": " + cause;
  };
  constexpr const char* kNotDirectory = "Not a directory";
  // Each missing parent in turn, as mkdir -p does; each made for the brewer
  // alone (the XDG base directories ask 0700). One that exists keeps its mode.
  for (size_t slash = dir.find('/', 1); slash != std::string::npos;
       slash = dir.find('/', slash + 1)) {
    // "/home/ann/" yields "/home", then "/home/ann"; starting the search at 1 skips the root's own
    // slash.
    std::string part = dir.substr(0, slash);
    if (IsDirectory(files, part)) continue;
    const int rc = files.MakeDirectory(part, 0700);
    if (rc == 0) continue;
    const std::string cause = io::ErrorText(rc);
    if (IsDirectory(files, part)) continue;  // made by someone else meanwhile
    // Something else holds the name: a file, or a link to nowhere.
    io::NodeStatus status;
    if (files.Stat(part, &status) == 0 || files.IsLink(part))
      return failure("cannot create the data directory ", kNotDirectory);
    return failure("cannot create the data directory ", cause.c_str());
  }
  // Also catches a path without a trailing slash, whose last part the loop never tried to create.
  if (!IsDirectory(files, dir)) return failure("cannot create the data directory ", kNotDirectory);
  // Names inside a directory can be opened only with the run permission on it, so read and write
  // alone would not do.
  if (const int rc = files.CheckAccess(dir, io::kMayRead | io::kMayWrite | io::kMayRun); rc != 0)
    return failure("cannot write to the data directory ", io::ErrorText(rc));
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
