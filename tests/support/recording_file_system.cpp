/*
 * Open wraps each inner file in a RecordingFile that refers back to this object, so all handles
 * add to the same two lists. A change runs on the inner file system first, as an argument to Note,
 * which then appends its line and hands the result code back unchanged. Reads bypass Note.
 */
#include "support/recording_file_system.h"

#include "io/errors.h"

namespace test_support {

class RecordingFileSystem::RecordingFile final : public io::File {
 public:
  RecordingFile(RecordingFileSystem& owner, std::string path, std::unique_ptr<io::File> inner)
      : owner_(owner), path_(std::move(path)), inner_(std::move(inner)) {}

  int Read(uint64_t offset, void* data, size_t size, size_t* got) override {
    // Noted before the inner call, so a failed read is listed too, with the size asked for rather
    // than the size got.
    owner_.reads_.push_back({path_, offset, size});
    return inner_->Read(offset, data, size, got);
  }
  int Write(uint64_t offset, const void* data, size_t size) override {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
      const uint8_t byte = static_cast<const uint8_t*>(data)[i];
      // High half first, so byte 10 becomes "0a" and each byte takes exactly two digits.
      hex += kDigits[byte >> 4];
      hex += kDigits[byte & 15];
    }
    return owner_.Note("write " + path_ + " " + std::to_string(offset) + " " + hex,
                       inner_->Write(offset, data, size));
  }
  int Size(uint64_t* size) override { return inner_->Size(size); }
  int Truncate(uint64_t size) override {
    return owner_.Note("truncate " + path_ + " " + std::to_string(size), inner_->Truncate(size));
  }
  int Sync() override { return owner_.Note("sync " + path_, inner_->Sync()); }

 private:
  RecordingFileSystem& owner_;
  // The name given to Open. A later Rename does not update it, so this handle's lines keep the old
  // path.
  std::string path_;
  std::unique_ptr<io::File> inner_;
};

int RecordingFileSystem::Note(std::string change, int rc) {
  if (rc != io::kOk) change += " -> " + std::to_string(rc);
  changes_.push_back(std::move(change));
  return rc;
}

int RecordingFileSystem::Open(const std::string& path, io::OpenMode mode,
                              std::unique_ptr<io::File>* file) {
  std::unique_ptr<io::File> inner;
  int rc = Inner().Open(path, mode, &inner);
  // Only kCreate leaves a line, even when it fails; opening in another mode goes unrecorded,
  // whatever its result.
  if (mode == io::OpenMode::kCreate) Note("create " + path, rc);
  if (rc != io::kOk) return rc;
  *file = std::make_unique<RecordingFile>(*this, path, std::move(inner));
  return io::kOk;
}

int RecordingFileSystem::Remove(const std::string& path) {
  return Note("remove " + path, Inner().Remove(path));
}

int RecordingFileSystem::Rename(const std::string& from, const std::string& to) {
  return Note("rename " + from + " " + to, Inner().Rename(from, to));
}

int RecordingFileSystem::SyncDir(const std::string& directory) {
  return Note("syncdir " + directory, Inner().SyncDir(directory));
}

}  // namespace test_support
