#pragma once
// One dBASE III table file (layout in doc/file-formats.md): the header, the
// field descriptors and raw record access. TableFile knows nothing of record
// buffers, indexes or memo files; the Engine converts records and keeps
// those in step.
//
// Every operation returns 0 or an engine error number (errors.h) and leaves
// the failure's message in ErrorMessage(). Outside bytes never cause
// undefined behaviour: a header that does not add up is 210, a record that
// the file does not hold is 212 (outside 1..count) or 100 (cut off).
//
// Durability: WriteRecord and WriteDeletionMark commit the file
// (fdatasync); AppendRecord writes the record with its end marker, then
// header bytes 0-7, and commits. Closing rewrites what the change state asks for.
// Pack never writes an open table: it writes a packed copy (PackedHeader
// and the kept records) that replaces the file whole.
//
// Reading ahead: once ReadRecord is asked for the neighbour of the record it
// read last, it reads a block of records in one call and answers the next
// ones from it; a record asked for out of the way is read alone, so a lookup
// costs one record's read. A block starts small (kFirstReadAheadBytes) and
// doubles, up to kReadAheadBytes, each time a run of neighbours reads past
// its end, so a walk that meets neighbours only now and then (an index order
// close to the file's) does not pay for large blocks it leaves at once.
// The block is a copy of the file as this object last read or wrote it
// (an appended record joins it): every write through this object updates
// it (or drops it when the write failed, leaving the file's bytes
// unknown), Cut and Close drop it. Writes issue the same calls in the
// same order as without it. Another writer of the same file is not seen
// while its records are in the block; the program keeps one writer per data
// directory.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "io/file.h"
#include "store/engine/date_text.h"
#include "store/engine/schema.h"

namespace store {

constexpr uint8_t kVersionPlain = 0x03;
constexpr uint8_t kVersionMemo = 0x83;
constexpr uint8_t kVersionMemoAlt = 0x8B;
constexpr uint8_t kDescriptorEnd = 0x0D;
constexpr uint8_t kEndOfFile = 0x1A;
constexpr int kFileHeaderSize = 32;
constexpr int kDescriptorSize = 32;
// The most header bytes the engine reads: 128 fields.
constexpr int kMaxHeaderRead = 4130;
// The bytes the first read-ahead of a run of neighbours takes, and the most
// one takes: each block the run reads to its end doubles the next one.
constexpr size_t kFirstReadAheadBytes = size_t{4} * 1024;
constexpr size_t kReadAheadBytes = size_t{64} * 1024;

enum class ChangeState { kUnchanged, kReplaced, kGrown };

// Adds ".DBF" when the file name (after the last '/') has no extension.
std::string TableFileName(const std::string& name);
// The memo file of a table: its extension replaced by "DBT".
std::string MemoFileName(const std::string& tableFileName);

class TableFile {
 public:
  ~TableFile();
  TableFile(const TableFile&) = delete;
  TableFile& operator=(const TableFile&) = delete;

  // Writes a new empty table: header, descriptors, 0x0D and 0x1A, through a
  // scratch file renamed into place (durable_file.h), so `path` holds the
  // old file or the whole new one, never a part. `fields` must be
  // normalised. Messages name `path`.
  static int Create(io::FileSystem& fs, const std::string& path,
                    const std::vector<FieldDescriptor>& fields, const base::ClockReading& today,
                    std::string* message);

  // Opens and checks an existing table. On 211 `*badField` holds the field.
  static int Open(io::FileSystem& fs, const std::string& path, const base::DateClock& clock,
                  std::unique_ptr<TableFile>* table, std::string* message,
                  FieldDescriptor* badField);

  const std::string& Path() const { return path_; }
  bool HasMemoFile() const { return version_ == kVersionMemo || version_ == kVersionMemoAlt; }
  uint32_t RecordCount() const { return count_; }
  int HeaderLength() const { return headerLength_; }
  int RecordLength() const { return recordLength_; }
  const std::vector<FieldDescriptor>& Fields() const { return fields_; }
  // Offset of field i inside a record: 1 + the widths before it.
  int FieldOffset(size_t i) const { return offsets_[i]; }
  ChangeState State() const { return state_; }
  const std::string& ErrorMessage() const { return message_; }

  // Record r (1..count) into `out` (RecordLength bytes), from the
  // read-ahead block when it holds r.
  int ReadRecord(uint32_t r, char* out);
  // Records first .. first + n - 1 into `out`, in one read from the file.
  int ReadRecords(uint32_t first, uint32_t n, std::string* out);
  int WriteRecord(uint32_t r, const char* record);
  int AppendRecord(const char* record);
  int WriteDeletionMark(uint32_t r, char mark);
  // Ends the table after `count` records (0x1A, header bytes 0-7) and
  // commits: an append undone.
  int Cut(uint32_t count);

  // Makes the header's count and the records the file holds agree again
  // where an append cut short left them apart, so that this engine and a
  // reader that takes the records up to the end marker see one table:
  //   - a count larger than the whole records in the file (a power cut kept
  //     the new count but not all of the record it counts) becomes the
  //     number of whole records;
  //   - a record past the count (the record written, the count not: a kill
  //     or a power cut between the two) is cut off.
  // Either way the table is ended after its count as Cut does, committed,
  // and `*note` says what was done; a sound table is not written and
  // `*note` is empty. Anything else past the count (the end marker, bytes
  // that do not start a record) is left as it is.
  int Mend(std::string* note);
  // What Open read differently from the header, for a note: a record length
  // longer than the fields make, where the file's size agrees with the
  // fields' length and not with the header's (a damaged header word), is
  // read as the fields' length. Empty for a sound header.
  const std::string& LengthNote() const { return lengthNote_; }

  // The header a packed copy of this table with `count` records starts
  // with: this file's header and descriptors, bytes 0-7 for today and
  // `count`.
  int PackedHeader(uint32_t count, std::string* header);

  // Writes what the change state asks for and closes the file.
  int Close();

 private:
  TableFile(std::unique_ptr<io::File> file, std::string path, const base::DateClock& clock);

  uint64_t RecordOffset(uint32_t r) const {
    return static_cast<uint64_t>(headerLength_) + static_cast<uint64_t>(r - 1) * recordLength_;
  }
  // Reads the block of records that runs on from r in the direction the
  // reads go (`forward`) and holds r; 0 or the read's error number. The
  // block stays empty when the file holds too little of it.
  int ReadAhead(uint32_t r, bool forward);
  bool Buffered(uint32_t r) const { return r >= blockFirst_ && r - blockFirst_ < blockCount_; }
  char* BufferedRecord(uint32_t r) {
    return block_.data() + static_cast<size_t>(r - blockFirst_) * recordLength_;
  }
  void DropBlock();

  int WriteHeaderStart();  // bytes 0-7
  int WriteEndMarker();    // 0x1A after the last record
  int Commit();
  int Fail(int number, std::string message);

  std::unique_ptr<io::File> file_;
  std::string path_;
  const base::DateClock& clock_;
  uint8_t version_ = kVersionPlain;
  uint32_t count_ = 0;
  int headerLength_ = 0;
  int recordLength_ = 0;
  std::vector<FieldDescriptor> fields_;
  std::vector<int> offsets_;
  std::string lengthNote_;
  ChangeState state_ = ChangeState::kUnchanged;
  std::string message_;
  // The read-ahead block: records blockFirst_ .. blockFirst_ + blockCount_ - 1.
  std::string block_;
  uint32_t blockFirst_ = 0;
  uint32_t blockCount_ = 0;
  uint32_t lastRead_ = 0;                     // 0: none since the block was dropped
  size_t aheadBytes_ = kFirstReadAheadBytes;  // what the next read-ahead takes
};

}  // namespace store
