#pragma once
// MemoryFileSystem: a io::FileSystem whose files are byte strings held in
// memory, for fuzz targets, benchmarks and fast tests. Nothing touches the disk.
//
// It behaves as POSIX files do where the engine can tell: an open file keeps
// its bytes when it is removed or renamed (the handle shares them, as a
// descriptor shares an inode), kCreate empties an existing file in place, and
// opening a missing file without kCreate fails with 2 (file not found).
// Writes or truncations that would make a file larger than the size limit
// fail with 1004 (disk full), so hostile offsets in fuzz input cannot ask for
// gigabytes. Sync always succeeds: memory holds nothing unsynced (wrap it in a
// FaultFileSystem to model power cuts).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "io/file.h"

namespace test_support {

class MemoryFileSystem final : public io::FileSystem {
 public:
  static constexpr uint64_t kDefaultSizeLimit = uint64_t{64} << 20;

  // The bytes of `path`, created empty when it does not exist. The reference
  // stays valid while the file exists under that name.
  std::string& Bytes(const std::string& path);
  // The paths of every file, in order.
  std::vector<std::string> Paths() const;

  // What FreeSpace reports for every path (default 1 TiB).
  void SetFreeSpace(uint64_t bytes) { freeSpace_ = bytes; }
  // The largest size a file may grow to (default 64 MiB).
  void SetSizeLimit(uint64_t bytes) { sizeLimit_ = bytes; }

  int Open(const std::string& path, io::OpenMode mode, std::unique_ptr<io::File>* file) override;
  bool Exists(const std::string& path) override { return files_.count(path) != 0; }
  int Remove(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  int FreeSpace(const std::string& path, uint64_t* bytes) override;
  // Memory holds no directory to commit.
  int SyncDir(const std::string&) override { return 0; }

 private:
  std::map<std::string, std::shared_ptr<std::string>> files_;
  uint64_t freeSpace_ = uint64_t{1} << 40;
  uint64_t sizeLimit_ = kDefaultSizeLimit;
};

}  // namespace test_support
