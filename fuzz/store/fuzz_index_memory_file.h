/*
 * Keeps each file as a byte vector in a map keyed by path and hands out handles that work directly
 * on that vector. Bytes reaches a file's contents without a handle, creating an empty file if the
 * path is new, so a caller can fill it before Open wraps the same vector. Nothing is buffered, so
 * a write through one handle shows at once in Bytes and in other handles on that path.
 */
#pragma once
// An in-memory file system for the index fuzz targets: the input bytes become
// one file, and nothing touches the disk.

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "store/engine/errors.h"
#include "store/engine/file.h"

namespace store {

class MemoryFileSystem final : public FileSystem {
 public:
  std::vector<uint8_t>& Bytes(const std::string& path) { return files_[path]; }

  int Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) override {
    auto it = files_.find(path);
    if (it == files_.end()) {
      if (mode != OpenMode::kCreate) return kErrFileNotFound;
      it = files_.emplace(path, std::vector<uint8_t>()).first;
    }
    if (mode == OpenMode::kCreate) it->second.clear();
    *file = std::make_unique<MemoryFile>(&it->second);
    return kOk;
  }
  bool Exists(const std::string& path) override { return files_.count(path) != 0; }
  int Remove(const std::string& path) override {
    return files_.erase(path) ? kOk : kErrFileNotFound;
  }
  int Rename(const std::string& from, const std::string& to) override {
    auto it = files_.find(from);
    if (it == files_.end()) return kErrFileNotFound;
    files_[to] = std::move(it->second);
    files_.erase(from);
    return kOk;
  }
  int FreeSpace(const std::string&, uint64_t* bytes) override {
    *bytes = 1 << 30;
    return kOk;
  }

 private:
  class MemoryFile final : public File {
   public:
    explicit MemoryFile(std::vector<uint8_t>* bytes) : bytes_(bytes) {}
    int Read(uint64_t offset, void* data, size_t size, size_t* got) override {
      *got = 0;
      // Reading at or past the end succeeds with no bytes, and this return keeps the subtraction
      // below from wrapping. A read across the end is cut short: 10 bytes at offset 6 of an 8-byte
      // file give 2.
      if (offset >= bytes_->size()) return kOk;
      *got = std::min<uint64_t>(size, bytes_->size() - offset);
      std::memcpy(data, bytes_->data() + offset, *got);
      return kOk;
    }
    int Write(uint64_t offset, const void* data, size_t size) override {
      // Keeps a hostile node number from asking for gigabytes.
      if (offset + size > (64u << 20)) return kErrDiskFull;
      if (bytes_->size() < offset + size) bytes_->resize(offset + size);
      std::memcpy(bytes_->data() + offset, data, size);
      return kOk;
    }
    int Size(uint64_t* size) override {
      *size = bytes_->size();
      return kOk;
    }
    int Truncate(uint64_t size) override {
      bytes_->resize(size);
      return kOk;
    }
    int Sync() override { return kOk; }

   private:
    // Not owned: it points into files_. Adding other paths leaves it valid, but Remove, or Rename
    // away from this path, destroys the vector.
    std::vector<uint8_t>* bytes_;
  };

  std::map<std::string, std::vector<uint8_t>> files_;
};

}  // namespace store
