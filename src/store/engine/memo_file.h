#pragma once
// One dBASE III memo file (layout in doc/file-formats.md): 512-byte blocks,
// block 0 the header (next free block at 0, abandoned-block count at 32), a
// text starting at a block and running over consecutive blocks as its lines,
// each followed by CR LF (a piece of a longer line by the soft line end 0x8D
// LF), then one 0x1A.
//
// Texts are only ever appended: a stored text is never overwritten or its
// blocks reused until the file is packed. Every operation returns 0 or an
// engine error number (errors.h); the Engine words the messages. Outside
// bytes never cause undefined behaviour: a block outside the file is 1003,
// a text without an end marker ends at the end of the file.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "io/file.h"

namespace store {

constexpr uint64_t kMemoBlockSize = 512;
// A new memo file: block 0 and the single 0x1A the first text overwrites.
constexpr uint64_t kNewMemoFileSize = kMemoBlockSize + 1;
constexpr size_t kMaxMemoLines = 1024;
constexpr size_t kMaxMemoLineLength = 255;
constexpr uint8_t kSoftLineEnd = 0x8D;
// The reads and writes of a memo pack (see MemoFile::BeginPack).
constexpr size_t kFirstPackReadBytes = size_t{8} * 1024;
constexpr size_t kPackReadBytes = size_t{1} << 20;
constexpr size_t kPackWriteBytes = size_t{1} << 20;

// The temporary file of a memo pack: the extension replaced by "$$$".
std::string MemoPackFileName(const std::string& memoFileName);

class MemoFile {
 public:
  ~MemoFile();
  MemoFile(const MemoFile&) = delete;
  MemoFile& operator=(const MemoFile&) = delete;

  // Writes a new, empty memo file of 513 bytes, renamed into place whole.
  static int Create(io::FileSystem& fs, const std::string& path);
  static int Open(io::FileSystem& fs, const std::string& path, std::unique_ptr<MemoFile>* memo);

  const std::string& Path() const { return path_; }

  // The text at `block` as lines: block 0 is the empty text. A line ends at
  // CR (an LF right after it belongs to that line end), at 0x8D LF (the soft
  // line end; a lone 0x8D is a letter of the text) or at 0x1A. The text ends at its first 0x1A
  // (which ends one more, possibly empty, line) or at the end of the file. At most 1024 lines of at
  // most 255 characters are kept. `*blocksRead` is the number of blocks the text occupies. 1003
  // when block x 512 is not inside the file. `softEnds`, when given, gets one entry a line: whether
  // it ended at a soft line end (a piece of a longer line, see MemoStream).
  int Read(uint32_t block, std::vector<std::string>* lines, uint32_t* blocksRead,
           std::vector<bool>* softEnds = nullptr);

  // Stores `lines` as a new text at the end of the file and commits it, each
  // followed by CR LF, or by the soft line end 0x8D LF where `softEnds` says
  // so. Nothing is written and *block = 0 when there is no line or only one
  // empty line. `abandonedBlocks` is added to the header's count. 1004 when
  // the device has not more free bytes than the text needs.
  int Write(const std::vector<std::string>& lines, uint32_t abandonedBlocks, uint32_t* block,
            const std::vector<bool>* softEnds = nullptr);

  // Packing, in three steps: BeginPack checks the free space once for the
  // whole pack (1012) and creates the temporary file (any failure there is
  // the caller's "Unable to create temporary file"); PackText copies the
  // text at block b to the temporary file and gives its new block number (0
  // when b is 0 or outside the old file); EndPack ends the temporary file
  // (0x1A, next free block, abandoned count 0), commits and closes it. The
  // memo file itself is never written: the caller switches the temporary
  // file in (pack_switch.h) and opens the result.
  //
  // The copy goes through two buffers: the old file is read in runs of
  // blocks (kFirstPackReadBytes, doubling up to kPackReadBytes while the
  // texts asked for follow one another in the file; a text elsewhere starts
  // small again), and the copies go out in writes of about kPackWriteBytes.
  // A write that fails (a full disk) fails the PackText or EndPack that
  // issued it; nothing of the temporary file is trusted before EndPack's
  // commit either way.
  int BeginPack();
  int PackText(uint32_t block, uint32_t* newBlock);
  int EndPack();
  // Drops a half-done pack: the temporary file is removed, the memo file stays.
  void AbandonPack();

  int Close();

 private:
  MemoFile(io::FileSystem& fs, std::unique_ptr<io::File> file, std::string path);

  io::FileSystem& fs_;
  std::unique_ptr<io::File> file_;
  std::string path_;
  // Reads the run of the old file that starts at `pos` into the window.
  int ReadWindow(uint64_t pos);
  // Adds bytes to the temporary file through the write buffer.
  int PutPacked(const char* data, size_t size);
  int FlushPacked();
  // Frees both buffers (a pack's memory is not kept between packs).
  void DropPackBuffers();

  std::unique_ptr<io::File> temp_;
  uint64_t tempSize_ = 0;  // the temporary file's size, buffered bytes included
  // The old file's bytes windowAt_ .. windowAt_ + size, read at once, and
  // the size of the next read.
  std::string window_;
  uint64_t windowAt_ = 0;
  size_t readBytes_ = kFirstPackReadBytes;
  // The old file's size, taken at BeginPack: nothing writes it while it is
  // packed.
  uint64_t sourceSize_ = 0;
  std::string outgoing_;  // the temporary file's bytes from outgoingAt_ on, not yet written
  uint64_t outgoingAt_ = 0;
};

}  // namespace store
