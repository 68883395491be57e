#pragma once
// A file system that passes everything to the real one, except that reads or
// writes of exchange files fail from the Nth call on.

#include <memory>
#include <string>

#include "store/engine/errors.h"
#include "store/engine/file.h"

namespace exchange::test {

class FailingFileSystem final : public store::FileSystem {
 public:
  // Read or write call number `failAt` (counted from 1 over all files opened
  // here) and every later one fail with `code`; 0 = never.
  int failReadAt = 0;
  int failWriteAt = 0;
  int code = store::kErrDiskWrite;

  int Open(const std::string& path, store::OpenMode mode,
           std::unique_ptr<store::File>* file) override {
    std::unique_ptr<store::File> inner;
    if (int rc = real_.Open(path, mode, &inner)) return rc;
    *file = std::make_unique<Failing>(std::move(inner), *this);
    return 0;
  }
  bool Exists(const std::string& path) override { return real_.Exists(path); }
  int Remove(const std::string& path) override { return real_.Remove(path); }
  int Rename(const std::string& from, const std::string& to) override {
    return real_.Rename(from, to);
  }
  int FreeSpace(const std::string& path, uint64_t* bytes) override {
    return real_.FreeSpace(path, bytes);
  }

 private:
  class Failing final : public store::File {
   public:
    Failing(std::unique_ptr<store::File> inner, FailingFileSystem& owner)
        : inner_(std::move(inner)), owner_(owner) {}
    int Read(uint64_t offset, void* data, size_t size, size_t* got) override {
      if (owner_.failReadAt > 0 && ++owner_.reads_ >= owner_.failReadAt) {
        *got = 0;
        return store::kErrDiskRead;
      }
      return inner_->Read(offset, data, size, got);
    }
    int Write(uint64_t offset, const void* data, size_t size) override {
      if (owner_.failWriteAt > 0 && ++owner_.writes_ >= owner_.failWriteAt) return owner_.code;
      return inner_->Write(offset, data, size);
    }
    int Size(uint64_t* size) override { return inner_->Size(size); }
    int Truncate(uint64_t size) override { return inner_->Truncate(size); }
    int Sync() override { return inner_->Sync(); }

   private:
    std::unique_ptr<store::File> inner_;
    FailingFileSystem& owner_;
  };

  store::PosixFileSystem real_;
  int reads_ = 0;
  int writes_ = 0;
};

}  // namespace exchange::test
