#pragma once
// Where the brewer's files live: the directory named by ZYMO_DATA when it is
// set and not empty, else the directory of the running executable, else the
// first directory on PATH holding "zymo", else the current directory. A
// relative directory is anchored at the current directory of the start, so
// that changing directory later never moves the data.
// Every file name inside stays upper case (ZYMORCP.DBF, ZYMOHELP.HLP, ...).

#include <functional>
#include <string>

namespace shell {

using EnvLookup = std::function<const char*(const char*)>;

// The data directory as an absolute path with its trailing '/' (kept as given
// only when the current directory cannot be read).
// `exePath` is the running program's own path ("" when the system cannot tell).
std::string FindDataDir(const EnvLookup& env, const std::string& exePath);

// The running program's own path from /proc/self/exe; "" when unavailable.
std::string OwnExecutablePath();

// A relative path made absolute against the current directory, so that a
// later change of directory (Chg Dir) does not move what it names.
std::string Anchored(std::string path);

// The directory part of a path with its trailing '/'; "" when it has none.
std::string DirectoryOf(const std::string& path);

}  // namespace shell
