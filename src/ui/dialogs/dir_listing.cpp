/*
 * Reads directories through io::FileSystem and does the text work on paths and wildcards for the
 * dialogs. ListDirectory is the central reader: it filters files with WildcardMatch and sorts with
 * LessNoCase, and SubDirectories narrows its result. AbsolutePath works on the text alone, so it
 * resolves ".." without asking the file system whether a component exists or is a link. No state
 * is kept between calls.
 */
#include "ui/dialogs/dir_listing.h"

#include <algorithm>
#include <cctype>

namespace ui {
namespace {

// std::tolower is undefined for negative values other than EOF, so bytes above 0x7F have to go
// through unsigned char.
char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool LessNoCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Lower(x) < Lower(y); });
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") return true;
  // Iterative match with one backtrack point for the last '*'.
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  // On a mismatch the last '*' takes one more character and matching resumes behind it. For "*ab"
  // and "aab", 'b' fails against the second 'a', so mark becomes 1, p returns to 1, and the rest
  // matches.
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Anything left in the pattern needs a character that the name no longer has.
  return p == pattern.size();
}

bool HasWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

std::vector<DirEntry> ListDirectory(io::FileSystem& files, const std::string& dir,
                                    std::string_view wildcard, bool* ok) {
  std::vector<DirEntry> found, dirs;
  std::vector<io::DirectoryEntry> names;
  const bool read = files.ListDirectory(dir, &names) == 0;
  if (ok) *ok = read;
  if (!read) return {};
  for (io::DirectoryEntry& e : names) {
    // A name that leads nowhere is nothing to open.
    if (e.name.empty() || e.name[0] == '.' || e.status.kind == io::NodeKind::kMissing) continue;
    DirEntry entry;
    entry.name = std::move(e.name);
    entry.isDir = e.status.kind == io::NodeKind::kDirectory;
    entry.size = e.status.size;
    entry.modified = e.status.modified;
    if (entry.isDir)
      dirs.push_back(std::move(entry));
    else if (WildcardMatch(wildcard, entry.name))
      found.push_back(std::move(entry));
  }
  auto byName = [](const DirEntry& a, const DirEntry& b) { return LessNoCase(a.name, b.name); };
  std::sort(found.begin(), found.end(), byName);
  std::sort(dirs.begin(), dirs.end(), byName);
  found.insert(found.end(), dirs.begin(), dirs.end());
  // Normalising first makes spellings such as "//" or "/." count as the root. The parent is added
  // after sorting so that it stays last.
  if (AbsolutePath(dir, "/") != "/") {
    DirEntry parent;
    parent.name = "..";
    parent.isDir = true;
    found.push_back(parent);
  }
  return found;
}

std::vector<std::string> SubDirectories(io::FileSystem& files, const std::string& dir) {
  std::vector<std::string> out;
  for (const DirEntry& e : ListDirectory(files, dir, "", nullptr))
    if (e.isDir && e.name != "..") out.push_back(e.name);
  return out;
}

std::string CurrentDirectory(io::FileSystem& files) {
  std::string dir;
  if (files.CurrentDirectory(&dir) != 0) return "/";
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// Empty parts from doubled or trailing slashes are dropped, and ".." at the root has nothing to
// pop. "../x" against "/a/b/" becomes "/a/b//../x" and ends as "/a/x".
std::string AbsolutePath(std::string_view path, std::string_view base) {
  std::string full = (!path.empty() && path[0] == '/')
                         ? std::string(path)
                         : std::string(base) + "/" + std::string(path);
  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= full.size()) {
    size_t j = full.find('/', i);
    if (j == std::string::npos) j = full.size();
    std::string part = full.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string out;
  for (const auto& p : parts) out += "/" + p;
  return out.empty() ? "/" : out;
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  std::string out(dir);
  if (out.empty() || out.back() != '/') out += '/';
  while (!name.empty() && name.front() == '/') name.remove_prefix(1);
  out += name;
  return out;
}

// "/a/b" gives "/a/" here and "b" from NamePart; without a slash this part is empty.
std::string DirPart(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string NamePart(std::string_view path) {
  size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Only the last component is searched for a point, so one in a directory name does not count.
// "/d/report" with "*.ZEX" becomes "/d/report.ZEX", while "report." already has a point and stays
// as it is.
std::string WithDefaultExtension(std::string_view name, std::string_view wildcard) {
  std::string base = NamePart(name);
  if (base.empty() || base.find('.') != std::string::npos) return std::string(name);
  std::string wildName = NamePart(wildcard);
  size_t dot = wildName.rfind('.');
  if (dot == std::string::npos) return std::string(name);
  std::string ext = wildName.substr(dot);
  if (ext.size() < 2 || HasWildcard(ext)) return std::string(name);
  return std::string(name) + ext;
}

// A path whose Stat fails counts as not a directory.
bool IsDirectory(io::FileSystem& files, const std::string& path) {
  io::NodeStatus status;
  return files.Stat(path, &status) == 0 && status.kind == io::NodeKind::kDirectory;
}

}  // namespace ui
