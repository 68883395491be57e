/*
 * Files live in a map from path to shared byte string. Open finds or inserts an entry and gives
 * its string to a MemoryFile, so handles on one entry see each other's writes at once. Remove and
 * Rename change only the map, leaving the bytes to whichever handles still share them.
 */
#include "support/memory_file_system.h"

#include <algorithm>
#include <cstring>

#include "io/errors.h"

namespace test_support {
namespace {

class MemoryFile final : public io::File {
 public:
  MemoryFile(std::shared_ptr<std::string> bytes, const uint64_t& sizeLimit)
      : bytes_(std::move(bytes)), sizeLimit_(sizeLimit) {}

  // Reading past the end is no error: `got` tells how much was there. With 10 bytes held, asking
  // for 4 at offset 8 yields 2, and at offset 10 yields 0.
  int Read(uint64_t offset, void* data, size_t size, size_t* got) override {
    *got = offset >= bytes_->size() ? 0 : std::min<uint64_t>(size, bytes_->size() - offset);
    if (*got) std::memcpy(data, bytes_->data() + offset, *got);
    return io::kOk;
  }
  int Write(uint64_t offset, const void* data, size_t size) override {
    if (offset + size > sizeLimit_) return io::kErrDiskFull;
    // A write beyond the end fills the gap with zeros: 2 bytes at offset 6 of a 3-byte file make
    // it 8 long, with bytes 3 to 5 zero.
    if (bytes_->size() < offset + size) bytes_->resize(offset + size, '\0');
    if (size) std::memcpy(bytes_->data() + offset, data, size);
    return io::kOk;
  }
  int Size(uint64_t* size) override {
    *size = bytes_->size();
    return io::kOk;
  }
  int Truncate(uint64_t size) override {
    if (size > sizeLimit_) return io::kErrDiskFull;
    bytes_->resize(size, '\0');
    return io::kOk;
  }
  int Sync() override { return io::kOk; }

 private:
  std::shared_ptr<std::string> bytes_;
  // The file system's limit, read at each call: the file system outlives
  // every file the engine keeps open on it.
  const uint64_t& sizeLimit_;
};

}  // namespace

std::string& MemoryFileSystem::Bytes(const std::string& path) {
  std::shared_ptr<std::string>& bytes = files_[path];
  // The lookup inserts a null pointer for a new path, which must be filled before it is
  // dereferenced.
  if (!bytes) bytes = std::make_shared<std::string>();
  return *bytes;
}

std::vector<std::string> MemoryFileSystem::Paths() const {
  std::vector<std::string> paths;
  for (const auto& [path, bytes] : files_) paths.push_back(path);
  return paths;
}

int MemoryFileSystem::Open(const std::string& path, io::OpenMode mode,
                           std::unique_ptr<io::File>* file) {
  auto it = files_.find(path);
  if (it == files_.end()) {
    if (mode != io::OpenMode::kCreate) return io::kErrFileNotFound;
    it = files_.emplace(path, std::make_shared<std::string>()).first;
  }
  if (mode == io::OpenMode::kCreate) it->second->clear();
  *file = std::make_unique<MemoryFile>(it->second, sizeLimit_);
  return io::kOk;
}

int MemoryFileSystem::Remove(const std::string& path) {
  return files_.erase(path) ? io::kOk : io::kErrFileNotFound;
}

int MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  auto it = files_.find(from);
  if (it == files_.end()) return io::kErrFileNotFound;
  std::shared_ptr<std::string> bytes = std::move(it->second);
  files_.erase(it);
  // An existing target is replaced in the map, while handles open on it keep its old bytes.
  files_[to] = std::move(bytes);
  return io::kOk;
}

int MemoryFileSystem::FreeSpace(const std::string&, uint64_t* bytes) {
  *bytes = freeSpace_;
  return io::kOk;
}

}  // namespace test_support
