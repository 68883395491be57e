/*
 * Keeps a whole file system in one map from path to byte string. Open hands out handles that hold
 * only the owner and the path, so each operation looks the bytes up afresh: handles on one path
 * share their contents, and the MemoryFileSystem must outlive its handles. Failures come back as
 * numbers, 2 for a path that is not there and 101 for a size beyond the limit.
 */
#pragma once
// A FileSystem held in memory, for fuzz targets and quick tests: files are
// byte strings by path; nothing touches the disk.

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "store/engine/file.h"

namespace engine_test {

class MemoryFileSystem final : public store::FileSystem {
 public:
  std::map<std::string, std::string> files;
  uint64_t freeSpace = uint64_t{1} << 40;

  int Open(const std::string& path, store::OpenMode mode,
           std::unique_ptr<store::File>* file) override {
    auto it = files.find(path);
    // Creating empties a file that already exists; in another mode a missing path fails before a
    // handle is made.
    if (mode == store::OpenMode::kCreate) {
      files[path].clear();
    } else if (it == files.end()) {
      return 2;
    }
    *file = std::make_unique<MemoryFile>(this, path);
    return 0;
  }
  bool Exists(const std::string& path) override { return files.count(path) != 0; }
  int Remove(const std::string& path) override { return files.erase(path) ? 0 : 2; }
  int Rename(const std::string& from, const std::string& to) override {
    auto it = files.find(from);
    if (it == files.end()) return 2;
    files[to] = std::move(it->second);
    files.erase(from);
    return 0;
  }
  int FreeSpace(const std::string&, uint64_t* bytes) override {
    *bytes = freeSpace;
    return 0;
  }

 private:
  class MemoryFile final : public store::File {
   public:
    MemoryFile(MemoryFileSystem* fs, std::string path) : fs_(fs), path_(std::move(path)) {}
    int Read(uint64_t offset, void* data, size_t size, size_t* got) override {
      const std::string& bytes = Bytes();
      *got = offset >= bytes.size() ? 0 : std::min<uint64_t>(size, bytes.size() - offset);
      if (*got) std::memcpy(data, bytes.data() + offset, *got);
      return 0;
    }
    int Write(uint64_t offset, const void* data, size_t size) override {
      std::string& bytes = Bytes();
      if (offset + size > (uint64_t{1} << 31)) return 101;
      if (bytes.size() < offset + size) bytes.resize(offset + size, '\0');
      std::memcpy(bytes.data() + offset, data, size);
      return 0;
    }
    int Size(uint64_t* size) override {
      *size = Bytes().size();
      return 0;
    }
    int Truncate(uint64_t size) override {
      if (size > (uint64_t{1} << 31)) return 101;
      Bytes().resize(size, '\0');
      return 0;
    }
    int Sync() override { return 0; }

   private:
    // Indexing the map adds an absent path, so using a handle after Remove brings its file back
    // empty.
    std::string& Bytes() { return fs_->files[path_]; }
    MemoryFileSystem* fs_;
    std::string path_;
  };
};

}  // namespace engine_test
