#include "store/engine/memo_file.h"

#include <algorithm>
#include <cstring>

#include "io/errors.h"
#include "store/engine/durable_file.h"

namespace store {
namespace {

constexpr uint64_t kNextFreeOffset = 0;
constexpr uint64_t kAbandonedOffset = 32;
constexpr char kCr = 0x0D;
constexpr char kLf = 0x0A;
constexpr char kMemoEnd = 0x1A;

void PutU32(char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
uint32_t GetU32(const char* p) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(p[i]);
  return v;
}
uint64_t RoundUpToBlock(uint64_t size) {
  return (size + kMemoBlockSize - 1) / kMemoBlockSize * kMemoBlockSize;
}
int WriteU32(io::File& file, uint64_t offset, uint32_t value) {
  char bytes[4];
  PutU32(bytes, value);
  return file.Write(offset, bytes, sizeof bytes);
}

}  // namespace

// A dot before the last slash belongs to a directory: "a.b/memo" becomes "a.b/memo.$$$", not
// "a.$$$".
std::string MemoPackFileName(const std::string& memoFileName) {
  size_t slash = memoFileName.find_last_of('/');
  size_t dot = memoFileName.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return memoFileName + ".$$$";
  return memoFileName.substr(0, dot) + ".$$$";
}

MemoFile::MemoFile(io::FileSystem& fs, std::unique_ptr<io::File> file, std::string path)
    : fs_(fs), file_(std::move(file)), path_(std::move(path)) {}

MemoFile::~MemoFile() {
  AbandonPack();
}

int MemoFile::Create(io::FileSystem& fs, const std::string& path) {
  std::string bytes(kNewMemoFileSize, '\0');
  PutU32(&bytes[kNextFreeOffset], 1);
  bytes[kMemoBlockSize] = kMemoEnd;
  return WriteWholeFile(fs, path, bytes.data(), bytes.size());
}

int MemoFile::Open(io::FileSystem& fs, const std::string& path, std::unique_ptr<MemoFile>* memo) {
  std::unique_ptr<io::File> file;
  int rc = fs.Open(path, io::OpenMode::kReadWrite, &file);
  if (rc != 0) return rc;
  memo->reset(new MemoFile(fs, std::move(file), path));
  return 0;
}

int MemoFile::Read(uint32_t block, std::vector<std::string>* lines, uint32_t* blocksRead,
                   std::vector<bool>* softEnds) {
  lines->clear();
  if (softEnds) softEnds->clear();
  *blocksRead = 0;
  if (block == 0) return 0;
  if (!file_) return io::kErrInvalidHandle;
  uint64_t size = 0;
  int rc = file_->Size(&size);
  if (rc != 0) return rc;
  uint64_t pos = static_cast<uint64_t>(block) * kMemoBlockSize;
  if (pos >= size) return io::kErrInvalidMemoAddress;

  std::string pending;
  auto endLine = [&](bool soft) {
    if (lines->size() < kMaxMemoLines) {
      lines->push_back(pending);
      if (softEnds) softEnds->push_back(soft);
    }
    pending.clear();
  };
  bool skipLf = false;
  // 0x8D is a soft line end only with its LF, as other dBASE tools write it;
  // alone it is the letter of the character set and stays in the text.
  bool softEnd = false;
  bool ended = false;
  char chunk[kMemoBlockSize];
  while (!ended && pos < size) {
    size_t got = 0;
    rc = file_->Read(pos, chunk, sizeof chunk, &got);
    if (rc != 0) return rc;
    if (got == 0) break;
    ++*blocksRead;
    pos += got;
    for (size_t i = 0; i < got && !ended; ++i) {
      char c = chunk[i];
      if (skipLf) {
        skipLf = false;
        // Only an LF belongs to the line end: anything else after a bare CR
        // (an end marker above all) is text and must not be swallowed.
        if (c == kLf) continue;
      }
      if (softEnd) {
        softEnd = false;
        if (c == kLf) {
          endLine(true);
          continue;
        }
        if (pending.size() < kMaxMemoLineLength) pending.push_back(static_cast<char>(kSoftLineEnd));
      }
      if (static_cast<uint8_t>(c) == kSoftLineEnd) {
        softEnd = true;
      } else if (c == kCr) {
        endLine(false);
        skipLf = true;
      } else if (c == kMemoEnd) {
        endLine(false);
        ended = true;
      } else if (pending.size() < kMaxMemoLineLength) {
        pending.push_back(c);
      }
    }
  }
  if (softEnd && pending.size() < kMaxMemoLineLength)
    pending.push_back(static_cast<char>(kSoftLineEnd));
  if (!ended && !pending.empty()) endLine(false);
  return 0;
}

int MemoFile::Write(const std::vector<std::string>& lines, uint32_t abandonedBlocks,
                    uint32_t* block, const std::vector<bool>* softEnds) {
  uint64_t textSize = 1;
  for (const std::string& line : lines) textSize += line.size() + 2;
  if (textSize < 4) {
    *block = 0;
    return 0;
  }
  if (!file_) return io::kErrInvalidHandle;
  uint64_t freeBytes = 0;
  int rc = fs_.FreeSpace(path_, &freeBytes);
  if (rc != 0) return rc;
  if (freeBytes <= textSize) return io::kErrDiskFull;

  uint64_t size = 0;
  rc = file_->Size(&size);
  if (rc != 0) return rc;
  // A new file's single 0x1A is overwritten; otherwise the text starts at the
  // next block boundary, never inside block 0 even when the file is short.
  uint64_t writeAt = size;
  uint64_t start = size == kNewMemoFileSize ? kMemoBlockSize : RoundUpToBlock(size);
  if (start < kMemoBlockSize) start = kMemoBlockSize;
  if (size == kNewMemoFileSize) writeAt = start;
  if (start / kMemoBlockSize > UINT32_MAX) return io::kErrDiskFull;

  std::string bytes(static_cast<size_t>(start - writeAt), '\0');
  bytes.reserve(bytes.size() + textSize);
  for (size_t i = 0; i < lines.size(); ++i) {
    bytes += lines[i];
    const bool soft = softEnds != nullptr && i < softEnds->size() && (*softEnds)[i];
    bytes += soft ? static_cast<char>(kSoftLineEnd) : kCr;
    bytes += kLf;
  }
  bytes += kMemoEnd;
  rc = file_->Write(writeAt, bytes.data(), bytes.size());
  if (rc != 0) return rc;

  uint64_t newSize = start + textSize;
  if (newSize < size) newSize = size;
  rc = WriteU32(*file_, kNextFreeOffset,
                static_cast<uint32_t>(RoundUpToBlock(newSize) / kMemoBlockSize));
  // A new text leaves no old one behind: the count of abandoned blocks
  // stays as it is.
  if (rc == 0 && abandonedBlocks != 0) {
    char abandoned[4] = {0, 0, 0, 0};
    size_t got = 0;
    rc = file_->Read(kAbandonedOffset, abandoned, sizeof abandoned, &got);
    if (got != sizeof abandoned) std::memset(abandoned, 0, sizeof abandoned);
    if (rc == 0) rc = WriteU32(*file_, kAbandonedOffset, GetU32(abandoned) + abandonedBlocks);
  }
  // The text must be on disk before the record that points to it.
  if (rc == 0) rc = file_->Sync();
  if (rc != 0) return rc;
  *block = static_cast<uint32_t>(start / kMemoBlockSize);
  return 0;
}

int MemoFile::BeginPack() {
  if (!file_) return io::kErrInvalidHandle;
  uint64_t size = 0;
  int rc = file_->Size(&size);
  if (rc != 0) return rc;
  uint64_t freeBytes = 0;
  rc = fs_.FreeSpace(path_, &freeBytes);
  if (rc != 0) return rc;
  if (freeBytes < size) return io::kErrNoSpaceToPackMemo;
  rc = fs_.Open(MemoPackFileName(path_), io::OpenMode::kCreate, &temp_);
  if (rc != 0) return rc;
  // Block 0 goes out at once, as ever: a disk that cannot take even that
  // is the caller's "Unable to create temporary file".
  std::string block0(kMemoBlockSize, '\0');
  rc = temp_->Write(0, block0.data(), block0.size());
  if (rc != 0) return rc;
  tempSize_ = kMemoBlockSize;
  sourceSize_ = size;
  window_.clear();
  windowAt_ = 0;
  readBytes_ = kFirstPackReadBytes;
  outgoing_.clear();
  outgoing_.reserve(kPackWriteBytes + kPackReadBytes);
  outgoingAt_ = tempSize_;
  return 0;
}

int MemoFile::ReadWindow(uint64_t pos) {
  const uint64_t end = windowAt_ + window_.size();
  // A text at or just past the end of the last read continues a run of
  // neighbours (a text cut by the window's end, or the next kept one after
  // a few dropped): the next read doubles. One elsewhere starts small, so
  // texts met out of the file's order do not each pay for a large read.
  if (!window_.empty() && pos >= end && pos - end < readBytes_)
    readBytes_ = std::min(readBytes_ * 2, kPackReadBytes);
  else
    readBytes_ = kFirstPackReadBytes;
  const size_t want = static_cast<size_t>(std::min<uint64_t>(readBytes_, sourceSize_ - pos));
  window_.resize(want);
  windowAt_ = pos;
  size_t got = 0;
  int rc = file_->Read(pos, window_.data(), want, &got);
  window_.resize(rc == 0 ? got : 0);
  return rc;
}

int MemoFile::FlushPacked() {
  if (outgoing_.empty()) return 0;
  int rc = temp_->Write(outgoingAt_, outgoing_.data(), outgoing_.size());
  if (rc != 0) return rc;
  outgoingAt_ += outgoing_.size();
  outgoing_.clear();
  return 0;
}

int MemoFile::PutPacked(const char* data, size_t size) {
  outgoing_.append(data, size);
  tempSize_ += size;
  return outgoing_.size() >= kPackWriteBytes ? FlushPacked() : 0;
}

int MemoFile::PackText(uint32_t block, uint32_t* newBlock) {
  *newBlock = 0;
  if (block == 0 || !temp_) return 0;
  uint64_t pos = static_cast<uint64_t>(block) * kMemoBlockSize;
  if (pos >= sourceSize_) return 0;  // nothing there to keep: the field says "no memo"

  const uint64_t start = RoundUpToBlock(tempSize_);
  if (start > tempSize_) {
    const char zeros[kMemoBlockSize] = {};
    int rc = PutPacked(zeros, static_cast<size_t>(start - tempSize_));
    if (rc != 0) return rc;
  }
  // The text runs to its first 0x1A, included, or to the end of the file.
  while (pos < sourceSize_) {
    if (pos < windowAt_ || pos >= windowAt_ + window_.size()) {
      int rc = ReadWindow(pos);
      if (rc != 0) return rc;
      if (window_.empty()) break;
    }
    const char* from = window_.data() + (pos - windowAt_);
    const size_t there = static_cast<size_t>(windowAt_ + window_.size() - pos);
    const void* marker = std::memchr(from, kMemoEnd, there);
    const size_t n = marker != nullptr
                         ? static_cast<size_t>(static_cast<const char*>(marker) - from) + 1
                         : there;
    int rc = PutPacked(from, n);
    if (rc != 0) return rc;
    pos += n;
    if (marker != nullptr) break;
  }
  *newBlock = static_cast<uint32_t>(start / kMemoBlockSize);
  return 0;
}

int MemoFile::EndPack() {
  const char marker = kMemoEnd;
  int rc = PutPacked(&marker, 1);
  if (rc == 0) rc = FlushPacked();
  if (rc != 0) return rc;
  rc = WriteU32(*temp_, kNextFreeOffset, static_cast<uint32_t>(tempSize_ / kMemoBlockSize + 1));
  if (rc == 0) rc = temp_->Sync();
  if (rc != 0) return rc;
  temp_.reset();
  DropPackBuffers();
  return 0;
}

void MemoFile::AbandonPack() {
  DropPackBuffers();
  if (!temp_) return;
  temp_.reset();
  // An abandoned pack reports why it stopped; its scratch file, should it
  // stay, is overwritten by the next pack.
  (void)fs_.Remove(MemoPackFileName(path_));
}

void MemoFile::DropPackBuffers() {
  std::string().swap(window_);
  std::string().swap(outgoing_);
  windowAt_ = 0;
  sourceSize_ = 0;
}

int MemoFile::Close() {
  AbandonPack();
  file_.reset();
  return 0;
}

}  // namespace store
