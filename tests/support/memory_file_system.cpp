/*
 * Keeps each file as a shared byte string in a map from path to content. Open hands out a handle
 * that shares the string, so removing or renaming a path changes the map and leaves open handles
 * working on the same bytes. Handles also refer to the file system's size limit, so it must
 * outlive them.
 */
#include "support/memory_file_system.h"

#include <algorithm>
#include <cstring>

#include "store/engine/errors.h"

namespace test_support {
namespace {

class MemoryFile final : public store::File {
 public:
  MemoryFile(std::shared_ptr<std::string> bytes, const uint64_t& sizeLimit)
      : bytes_(std::move(bytes)), sizeLimit_(sizeLimit) {}

  // Reading at or past the end succeeds with a count of 0; a read across the end is cut short.
  int Read(uint64_t offset, void* data, size_t size, size_t* got) override {
    *got = offset >= bytes_->size() ? 0 : std::min<uint64_t>(size, bytes_->size() - offset);
    if (*got) std::memcpy(data, bytes_->data() + offset, *got);
    return store::kOk;
  }
  int Write(uint64_t offset, const void* data, size_t size) override {
    if (offset + size > sizeLimit_) return store::kErrDiskFull;
    // A write past the end fills the gap with zeros, so "xy" at 2 in an empty file makes 4 bytes.
    if (bytes_->size() < offset + size) bytes_->resize(offset + size, '\0');
    if (size) std::memcpy(bytes_->data() + offset, data, size);
    return store::kOk;
  }
  int Size(uint64_t* size) override {
    *size = bytes_->size();
    return store::kOk;
  }
  int Truncate(uint64_t size) override {
    if (size > sizeLimit_) return store::kErrDiskFull;
    bytes_->resize(size, '\0');
    return store::kOk;
  }
  int Sync() override { return store::kOk; }

 private:
  std::shared_ptr<std::string> bytes_;
  // The file system's limit, read at each call: the file system outlives
  // every file the engine keeps open on it.
  const uint64_t& sizeLimit_;
};

}  // namespace

// Asking for an unknown path creates the file, so tests can fill one without opening it.
std::string& MemoryFileSystem::Bytes(const std::string& path) {
  std::shared_ptr<std::string>& bytes = files_[path];
  if (!bytes) bytes = std::make_shared<std::string>();
  return *bytes;
}

std::vector<std::string> MemoryFileSystem::Paths() const {
  std::vector<std::string> paths;
  for (const auto& [path, bytes] : files_) paths.push_back(path);
  return paths;
}

int MemoryFileSystem::Open(const std::string& path, store::OpenMode mode,
                           std::unique_ptr<store::File>* file) {
  auto it = files_.find(path);
  if (it == files_.end()) {
    if (mode != store::OpenMode::kCreate) return store::kErrFileNotFound;
    it = files_.emplace(path, std::make_shared<std::string>()).first;
  }
  // Clears the shared string itself, so handles already open see the file emptied too.
  if (mode == store::OpenMode::kCreate) it->second->clear();
  *file = std::make_unique<MemoryFile>(it->second, sizeLimit_);
  return store::kOk;
}

int MemoryFileSystem::Remove(const std::string& path) {
  return files_.erase(path) ? store::kOk : store::kErrFileNotFound;
}

int MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  auto it = files_.find(from);
  if (it == files_.end()) return store::kErrFileNotFound;
  // The string is taken out before its entry is erased. A file already at `to` is replaced in the
  // map, but its open handles keep their old bytes.
  std::shared_ptr<std::string> bytes = std::move(it->second);
  files_.erase(it);
  files_[to] = std::move(bytes);
  return store::kOk;
}

int MemoryFileSystem::FreeSpace(const std::string&, uint64_t* bytes) {
  *bytes = freeSpace_;
  return store::kOk;
}

}  // namespace test_support
