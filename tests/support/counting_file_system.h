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

#include "io/file.h"

namespace test_support {

class CountingFileSystem final : public io::FileSystemWrapper {
 public:
  // The base keeps only the reference until the first call.
  CountingFileSystem() : FileSystemWrapper(posix_) {}
  long reads = 0;
  long syncs = 0;  // file syncs and directory syncs
  // Called after each file sync, so that a benchmark can time its floor on
  // the disk as the program's commits find it, not minutes apart.
  std::function<void()> afterSync;

  int Open(const std::string& path, io::OpenMode mode, std::unique_ptr<io::File>* file) override {
    std::unique_ptr<io::File> inner;
    int rc = Inner().Open(path, mode, &inner);
    if (rc == 0) *file = std::make_unique<CountingFile>(std::move(inner), *this);
    return rc;
  }
  int SyncDir(const std::string& directory) override {
    ++syncs;
    return Inner().SyncDir(directory);
  }

 private:
  class CountingFile final : public io::File {
   public:
    CountingFile(std::unique_ptr<io::File> inner, CountingFileSystem& counts)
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
    std::unique_ptr<io::File> inner_;
    CountingFileSystem& counts_;
  };

  io::PosixFileSystem posix_;
};

}  // namespace test_support
