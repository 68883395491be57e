#pragma once
// What the file and directory dialogs know about the file system: reading a
// directory (through the io::FileSystem they are given), matching names
// against a wildcard, and the rules for the paths the user types. Paths are POSIX paths kept as
// typed (letter case included); only wildcard matching ignores letter case.

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "io/file.h"

namespace ui {

struct DirEntry {
  std::string name;  // without a trailing '/'; ".." for the parent entry
  bool isDir = false;
  uint64_t size = 0;
  std::time_t modified = 0;
};

// "*" matches any run of characters, "?" one character; letter case (ASCII)
// is ignored. "*.*" matches every name, also one without a point.
bool WildcardMatch(std::string_view pattern, std::string_view name);
bool HasWildcard(std::string_view text);

// The entries of directory `dir`: the files whose names match `wildcard`,
// sorted by name ignoring case, then the subdirectories, sorted the same way,
// then ".." unless `dir` is the root. Names starting with a point are left
// out, and so are names that lead nowhere. `ok` (when given) tells whether
// the directory could be read; an unreadable one gives an empty list.
std::vector<DirEntry> ListDirectory(io::FileSystem& files, const std::string& dir,
                                    std::string_view wildcard, bool* ok = nullptr);
// Only the subdirectories of `dir`, sorted ignoring case (no "..").
std::vector<std::string> SubDirectories(io::FileSystem& files, const std::string& dir);

// The process's current directory with a trailing '/' ("/" when the
// system cannot tell).
std::string CurrentDirectory(io::FileSystem& files);
// `path` made absolute against `base` (a directory) with "." and ".."
// resolved and repeated separators folded; a directory keeps no trailing
// '/' except the root itself.
std::string AbsolutePath(std::string_view path, std::string_view base);
// "dir/name" with exactly one separator.
std::string JoinPath(std::string_view dir, std::string_view name);
// Everything up to and including the last '/', and what follows it.
std::string DirPart(std::string_view path);
std::string NamePart(std::string_view path);
// `name` with the extension of `wildcard` added when the name has none and
// the wildcard's extension is a plain one ("*.ZEX" adds ".ZEX", "*.*" and
// "*" add nothing).
std::string WithDefaultExtension(std::string_view name, std::string_view wildcard);

bool IsDirectory(io::FileSystem& files, const std::string& path);

}  // namespace ui
