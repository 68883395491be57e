#pragma once
// Where the brewer's files live, in this order:
//   1. the directory given by --data-dir, else by ZYMO_DATA when it is set
//      and not empty;
//   2. the directory of the running executable when it already holds the
//      recipe table ZYMORCP.DBF (data kept where earlier versions put it);
//   3. $XDG_DATA_HOME/zymo when XDG_DATA_HOME is an absolute path, else
//      ~/.local/share/zymo.
// A relative directory is anchored at the current directory of the start, so
// that changing directory later never moves the data. Every file name inside
// stays upper case (ZYMORCP.DBF, ZYMOHELP.HLP, ...).

#include <functional>
#include <string>
#include <vector>

#include "io/file.h"

namespace shell {

using EnvLookup = std::function<const char*(const char*)>;

// The data directory as an absolute path with its trailing '/' (kept as given
// only when the current directory cannot be read). `exePath` is the running
// program's own path ("" when the system cannot tell: then PATH is searched
// for "zymo"); `optionDir` is --data-dir ("" when not given). The names are
// looked up through `files`.
std::string FindDataDir(io::FileSystem& files, const EnvLookup& env, const std::string& exePath,
                        const std::string& optionDir = "");

// Creates `dir` with its parents when missing, each one 0700, and checks
// that files can be made in it. "" on success, else one line naming the directory and why.
std::string PrepareDataDir(io::FileSystem& files, const std::string& dir);

// Where the help file may be, in the order it is looked for: the data
// directory, beside the executable, and the installed share/zymo/ beside
// the executable's bin/.
std::vector<std::string> HelpFileCandidates(const std::string& dataDir, const std::string& exePath,
                                            const std::string& fileName);

// The running program's own path from /proc/self/exe; "" when unavailable.
std::string OwnExecutablePath();

// A relative path made absolute against the current directory, so that a
// later change of directory (Chg Dir) does not move what it names.
std::string Anchored(io::FileSystem& files, std::string dir);

// The directory part of a path with its trailing '/'; "" when it has none.
std::string DirectoryOf(const std::string& path);

}  // namespace shell
