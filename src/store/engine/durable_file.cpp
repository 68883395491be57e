#include "store/engine/durable_file.h"

#include <algorithm>
#include <memory>

#include "io/errors.h"

namespace store {
namespace {

// Large writes go out in pieces, so no single call asks for gigabytes.
constexpr size_t kWriteBlock = size_t{1} << 20;

// "NAME.EXT" -> "ext"; "" without a dot.
std::string LowerExtension(const std::string& path) {
  const std::string name = BaseNameOf(path);
  const size_t dot = name.find_last_of('.');
  std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension;
}

}  // namespace

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return std::string();
  // Cutting at the slash would give "", which stands for a bare name.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Beside(const std::string& path, const std::string& name) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
}

std::string ScratchFileName(const std::string& path) {
  return path + ".tmp";
}

std::string LinkedFile(io::FileSystem& fs, const std::string& path) {
  if (!fs.IsLink(path)) return path;
  std::string target;
  // A link that leads nowhere, or to what is no file of this kind (a link
  // someone else planted at a name the program uses), is never written
  // through.
  if (fs.LinkTarget(path, &target) != io::kOk || target.empty() || !fs.Exists(target) ||
      fs.IsLink(target) || LowerExtension(target) != LowerExtension(path))
    return path;
  return target;
}

int WriteWholeFile(io::FileSystem& fs, const std::string& path, const void* data, size_t size) {
  const std::string scratch = ScratchFileName(path);
  // The scratch name is the program's own and never written through a
  // link; one found there is only a name in the way. Should it stay, the
  // open below refuses the link and says so.
  if (fs.IsLink(scratch)) (void)fs.Remove(scratch);
  std::unique_ptr<io::File> file;
  int rc = fs.Open(scratch, io::OpenMode::kCreate, &file);
  if (rc != io::kOk) return rc;
  const auto* bytes = static_cast<const char*>(data);
  for (size_t offset = 0; rc == io::kOk && offset < size; offset += kWriteBlock)
    rc = file->Write(offset, bytes + offset, std::min(kWriteBlock, size - offset));
  if (rc == io::kOk) rc = file->Sync();
  file.reset();
  if (rc == io::kOk) rc = SwitchIn(fs, scratch, path);
  // The write's own failure is the one to report; a scratch file left over
  // is the program's own name and goes with the next write of this file.
  if (rc != io::kOk && fs.Exists(scratch)) (void)fs.Remove(scratch);
  return rc;
}

int SwitchIn(io::FileSystem& fs, const std::string& from, const std::string& to) {
  int rc = fs.Rename(from, to);
  if (rc != io::kOk) return rc;
  return fs.SyncDir(DirectoryOf(to));
}

}  // namespace store
