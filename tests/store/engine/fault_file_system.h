/*
 * Passes file operations on to the real file system and counts them on the way. Open wraps the
 * real file in a FaultFile that points back here, so calls on the file system and on its open
 * files share one counter, except Exists, which is not counted. Writes reach the real file at
 * once; synced_ keeps beside them the bytes of the last successful Sync, and Crash writes those
 * back. Files must not outlive the file system that opened them.
 */
#pragma once
// A FileSystem for tests over the real one: it can fail the Nth operation
// with a chosen error number, report a chosen amount of free space, and
// forget every write that was not committed (Crash), as a power cut would.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/engine/file.h"

namespace engine_test {

class FaultFileSystem final : public store::FileSystem {
 public:
  // Operations are counted from 1; 0 disables the fault.
  void FailAt(int operation, int number = 101) {
    failAt_ = operation;
    failWith_ = number;
    // Counting starts again, so the operation number is relative to this call. Read Operations
    // before disarming with FailAt(0), which clears it too.
    operations_ = 0;
  }
  int Operations() const { return operations_; }
  void SetFreeSpace(std::optional<uint64_t> bytes) { freeSpace_ = bytes; }

  // Every file goes back to what its last commit (or its opening) left.
  void Crash() {
    // Goes straight to the real files, so nothing here is counted or failed.
    for (auto& [path, content] : synced_) {
      std::unique_ptr<store::File> file;
      if (real_.Open(path, store::OpenMode::kCreate, &file) != 0) continue;
      file->Write(0, content.data(), content.size());
    }
  }

  int Open(const std::string& path, store::OpenMode mode,
           std::unique_ptr<store::File>* file) override {
    if (int rc = Tick()) return rc;
    std::unique_ptr<store::File> inner;
    if (int rc = real_.Open(path, mode, &inner)) return rc;
    // Opening a known path again must not take its uncommitted writes for committed ones; creating
    // it starts afresh.
    if (synced_.find(path) == synced_.end() || mode == store::OpenMode::kCreate)
      synced_[path] = Content(*inner);
    *file = std::make_unique<FaultFile>(this, path, std::move(inner));
    return 0;
  }
  bool Exists(const std::string& path) override { return real_.Exists(path); }
  int Remove(const std::string& path) override {
    if (int rc = Tick()) return rc;
    synced_.erase(path);
    return real_.Remove(path);
  }
  int Rename(const std::string& from, const std::string& to) override {
    if (int rc = Tick()) return rc;
    // The committed bytes move with the name; otherwise Crash would bring the old file back.
    if (auto it = synced_.find(from); it != synced_.end()) {
      synced_[to] = it->second;
      synced_.erase(it);
    }
    return real_.Rename(from, to);
  }
  int FreeSpace(const std::string& path, uint64_t* bytes) override {
    if (int rc = Tick()) return rc;
    if (freeSpace_) {
      *bytes = *freeSpace_;
      return 0;
    }
    return real_.FreeSpace(path, bytes);
  }

 private:
  class FaultFile final : public store::File {
   public:
    FaultFile(FaultFileSystem* fs, std::string path, std::unique_ptr<store::File> inner)
        : fs_(fs), path_(std::move(path)), inner_(std::move(inner)) {}
    int Read(uint64_t offset, void* data, size_t size, size_t* got) override {
      if (int rc = fs_->Tick()) {
        *got = 0;
        return rc;
      }
      return inner_->Read(offset, data, size, got);
    }
    int Write(uint64_t offset, const void* data, size_t size) override {
      if (int rc = fs_->Tick()) return rc;
      return inner_->Write(offset, data, size);
    }
    int Size(uint64_t* size) override {
      if (int rc = fs_->Tick()) return rc;
      return inner_->Size(size);
    }
    int Truncate(uint64_t size) override {
      if (int rc = fs_->Tick()) return rc;
      return inner_->Truncate(size);
    }
    int Sync() override {
      if (int rc = fs_->Tick()) return rc;
      if (int rc = inner_->Sync()) return rc;
      // Reached only after the real sync succeeded, so a failed commit keeps the earlier bytes.
      fs_->synced_[path_] = Content(*inner_);
      return 0;
    }

   private:
    FaultFileSystem* fs_;
    std::string path_;
    std::unique_ptr<store::File> inner_;
  };

  // Works on the inner file, so taking a copy does not shift the operation count.
  static std::string Content(store::File& file) {
    uint64_t size = 0;
    file.Size(&size);
    std::string bytes(size, '\0');
    size_t got = 0;
    file.Read(0, bytes.data(), bytes.size(), &got);
    bytes.resize(got);
    return bytes;
  }

  int Tick() {
    ++operations_;
    // Fails exactly one operation; those after it work again.
    return failAt_ != 0 && operations_ == failAt_ ? failWith_ : 0;
  }

  store::PosixFileSystem real_;
  std::map<std::string, std::string> synced_;
  std::optional<uint64_t> freeSpace_;
  int failAt_ = 0;
  int failWith_ = 101;
  int operations_ = 0;
};

}  // namespace engine_test
