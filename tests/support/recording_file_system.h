#pragma once
// RecordingFileSystem: a io::FileSystem for tests that passes every call to
// an inner one and writes down, in the order they reached it, every call that
// can change what a disk holds: files opened with kCreate, writes (offset and
// bytes), truncations, syncs of a file, renames, removals and directory
// syncs. Two runs that must leave the same disk behind, whatever moment the
// power goes, compare their Changes(). Reads change nothing and are kept
// apart (Reads()), so a test can also say how often a file was read.
//
// The inner file system must outlive this one; files opened here must not
// outlive it. Failures of the inner file system are passed on and recorded
// with their number.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "io/file.h"

namespace test_support {

class RecordingFileSystem final : public io::FileSystemWrapper {
 public:
  struct ReadCall {
    std::string path;
    uint64_t offset = 0;
    size_t size = 0;
  };

  explicit RecordingFileSystem(io::FileSystem& inner) : FileSystemWrapper(inner) {}

  // One line a change, e.g. "write /d/X.IND 46 0100000002000000..." (bytes in
  // hexadecimal), "sync /d/X.IND", "rename /d/A /d/B"; a failed call ends in
  // " -> " and its error number.
  const std::vector<std::string>& Changes() const { return changes_; }
  const std::vector<ReadCall>& Reads() const { return reads_; }
  void Clear() {
    changes_.clear();
    reads_.clear();
  }

  int Open(const std::string& path, io::OpenMode mode, std::unique_ptr<io::File>* file) override;
  int Remove(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  int SyncDir(const std::string& directory) override;

 private:
  class RecordingFile;
  int Note(std::string change, int rc);

  std::vector<std::string> changes_;
  std::vector<ReadCall> reads_;
};

}  // namespace test_support
