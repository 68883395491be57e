#pragma once
// CountingFileSystem: the real (POSIX) file system, counting the reads and
// the commits (file and directory syncs) that reach it, for benchmarks that
// set a figure against the system calls it made. Unlike RecordingFileSystem
// it keeps no bytes, so counting costs nothing a measurement would see.
// Files opened here must not outlive it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "store/engine/file.h"

namespace test_support {

class CountingFileSystem final : public store::FileSystem {
 public:
  long reads = 0;
  long syncs = 0;  // file syncs and directory syncs
  // Called after each file sync, so that a benchmark can time its floor on
  // the disk as the program's commits find it, not minutes apart.
  std::function<void()> afterSync;

  int Open(const std::string& path, store::OpenMode mode,
           std::unique_ptr<store::File>* file) override {
    std::unique_ptr<store::File> inner;
    int rc = posix_.Open(path, mode, &inner);
    if (rc == 0) *file = std::make_unique<CountingFile>(std::move(inner), *this);
    return rc;
  }
  bool Exists(const std::string& path) override { return posix_.Exists(path); }
  int Remove(const std::string& path) override { return posix_.Remove(path); }
  int Rename(const std::string& from, const std::string& to) override {
    return posix_.Rename(from, to);
  }
  int FreeSpace(const std::string& path, uint64_t* bytes) override {
    return posix_.FreeSpace(path, bytes);
  }
  int SyncDir(const std::string& directory) override {
    ++syncs;
    return posix_.SyncDir(directory);
  }

 private:
  class CountingFile final : public store::File {
   public:
    CountingFile(std::unique_ptr<store::File> inner, CountingFileSystem& counts)
        : inner_(std::move(inner)), counts_(counts) {}
    int Read(uint64_t offset, void* data, size_t size, size_t* got) override {
      ++counts_.reads;
      return inner_->Read(offset, data, size, got);
    }
    int Write(uint64_t offset, const void* data, size_t size) override {
      return inner_->Write(offset, data, size);
    }
    int Size(uint64_t* size) override { return inner_->Size(size); }
    int Truncate(uint64_t size) override { return inner_->Truncate(size); }
    int Sync() override {
      ++counts_.syncs;
      const int rc = inner_->Sync();
      if (counts_.afterSync) counts_.afterSync();
      return rc;
    }

   private:
    std::unique_ptr<store::File> inner_;
    CountingFileSystem& counts_;
  };

  store::PosixFileSystem posix_;
};

}  // namespace test_support
