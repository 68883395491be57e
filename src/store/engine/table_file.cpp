#include "store/engine/table_file.h"

#include <algorithm>
#include <cstring>

#include "io/errors.h"
#include "store/engine/durable_file.h"

namespace store {
namespace {

void PutU16(char* p, uint32_t v) {
  p[0] = static_cast<char>(v & 0xFF);
  p[1] = static_cast<char>((v >> 8) & 0xFF);
}
void PutU32(char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
uint32_t GetU16(const char* p) {
  return static_cast<uint32_t>(static_cast<uint8_t>(p[0])) |
         static_cast<uint32_t>(static_cast<uint8_t>(p[1])) << 8;
}
// Builds the value from the high byte down. The cast to uint8_t keeps a byte such as 0x80,
// negative where char is signed, from filling the higher bits with ones.
uint32_t GetU32(const char* p) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(p[i]);
  return v;
}

// Header bytes 1-3: the date of the last update, year counted from 1900.
void PutDate(char* p, const base::ClockReading& today) {
  p[0] = static_cast<char>((today.year - 1900) & 0xFF);
  p[1] = static_cast<char>(today.month);
  p[2] = static_cast<char>(today.day);
}

bool ValidType(char type) {
  return type == 'C' || type == 'N' || type == 'F' || type == 'D' || type == 'L' || type == 'M';
}

}  // namespace

std::string TableFileName(const std::string& name) {
  size_t slash = name.find_last_of('/');
  size_t dot = name.find_last_of('.');
  // A dot before the last slash belongs to a directory: "a.b/HOP" becomes "a.b/HOP.DBF", while
  // "a.b/HOP.X" stays as it is.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + ".DBF";
  return name;
}

std::string MemoFileName(const std::string& tableFileName) {
  size_t slash = tableFileName.find_last_of('/');
  size_t dot = tableFileName.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return tableFileName + ".DBT";
  return tableFileName.substr(0, dot + 1) + "DBT";
}

TableFile::TableFile(std::unique_ptr<io::File> file, std::string path, const base::DateClock& clock)
    : file_(std::move(file)), path_(std::move(path)), clock_(clock) {}

// Does not go through Close, so a header rewrite still owed is made only if the caller closes the
// table first.
TableFile::~TableFile() = default;

int TableFile::Fail(int number, std::string message) {
  message_ = std::move(message);
  return number;
}

int TableFile::Create(io::FileSystem& fs, const std::string& path,
                      const std::vector<FieldDescriptor>& fields, const base::ClockReading& today,
                      std::string* message) {
  bool memo = false;
  uint32_t recordLength = 1;
  for (const FieldDescriptor& field : fields) {
    memo = memo || field.type == 'M';
    recordLength += static_cast<uint32_t>(field.width);
  }
  uint32_t headerLength = static_cast<uint32_t>(kDescriptorSize * (fields.size() + 1) + 1);
  std::string bytes(headerLength + 1, '\0');
  bytes[0] = static_cast<char>(memo ? kVersionMemo : kVersionPlain);
  PutDate(&bytes[1], today);
  PutU32(&bytes[4], 0);
  PutU16(&bytes[8], headerLength);
  PutU16(&bytes[10], recordLength);
  for (size_t i = 0; i < fields.size(); ++i) {
    char* d = &bytes[kFileHeaderSize + kDescriptorSize * i];
    std::memcpy(d, fields[i].name.data(), fields[i].name.size() < 10 ? fields[i].name.size() : 10);
    d[11] = fields[i].type;
    d[16] = static_cast<char>(fields[i].width & 0xFF);
    d[17] = static_cast<char>(fields[i].decimals & 0xFF);
  }
  bytes[headerLength - 1] = static_cast<char>(kDescriptorEnd);
  bytes[headerLength] = static_cast<char>(kEndOfFile);

  int rc = WriteWholeFile(fs, path, bytes.data(), bytes.size());
  if (rc != 0) *message = "Error writing " + path + ". [CreateDbf]";
  return rc;
}

int TableFile::Open(io::FileSystem& fs, const std::string& path, const base::DateClock& clock,
                    std::unique_ptr<TableFile>* table, std::string* message,
                    FieldDescriptor* badField) {
  std::unique_ptr<io::File> file;
  int rc = fs.Open(path, io::OpenMode::kReadWrite, &file);
  if (rc != 0) {
    *message = "Failure to open " + path + " [OpenDbf]";
    return rc;
  }
  std::string head(kMaxHeaderRead, '\0');
  size_t got = 0;
  rc = file->Read(0, head.data(), head.size(), &got);
  if (rc != 0) {
    *message = "Error reading " + path;
    return rc;
  }
  const std::string notTable = path + " is not a dBASE database.";
  uint8_t version = static_cast<uint8_t>(head[0]);
  if (got < static_cast<size_t>(kFileHeaderSize) ||
      (version != kVersionPlain && version != kVersionMemo && version != kVersionMemoAlt)) {
    *message = notTable;
    return io::kErrNotDbase;
  }
  auto t = std::unique_ptr<TableFile>(new TableFile(std::move(file), path, clock));
  t->version_ = version;
  t->count_ = GetU32(&head[4]);
  t->headerLength_ = static_cast<int>(GetU16(&head[8]));
  t->recordLength_ = static_cast<int>(GetU16(&head[10]));
  if (got < static_cast<size_t>(t->headerLength_) || t->headerLength_ < kFileHeaderSize + 1) {
    *message = notTable;
    return io::kErrNotDbase;
  }
  int offset = 1;
  for (int pos = kFileHeaderSize; pos + kDescriptorSize <= t->headerLength_ &&
                                  static_cast<uint8_t>(head[pos]) != kDescriptorEnd;
       pos += kDescriptorSize) {
    const char* d = &head[pos];
    FieldDescriptor field;
    field.name.assign(d, strnlen(d, 11));
    field.type = d[11];
    field.width = static_cast<uint8_t>(d[16]);
    field.decimals = static_cast<uint8_t>(d[17]);
    if (!ValidType(field.type)) {
      *badField = field;
      *message = "Field: " + field.name + " [" + std::string(1, field.type) + "] in " + path +
                 " is not a valid field type.";
      return io::kErrBadFieldType;
    }
    t->fields_.push_back(field);
    t->offsets_.push_back(offset);
    offset += field.width;
  }
  // Fields reaching past the record would be read outside the record bytes.
  if (t->recordLength_ < offset) {
    *message = notTable;
    return io::kErrNotDbase;
  }
  // A record length longer than the fields make, where the file holds its
  // records at the fields' length: a damaged header word. Taken as it stands
  // it would read every record but the first at the wrong place, and Mend
  // would cut whole records off the end.
  uint64_t size = 0;
  if (t->recordLength_ > offset && t->file_->Size(&size) == 0) {
    const uint64_t data = size - std::min<uint64_t>(size, static_cast<uint64_t>(t->headerLength_));
    const auto fits = [&](uint64_t length) {
      const uint64_t records = static_cast<uint64_t>(t->count_) * length;
      return data == records || data == records + 1;
    };
    if (!fits(static_cast<uint64_t>(t->recordLength_)) && fits(static_cast<uint64_t>(offset))) {
      t->lengthNote_ = BaseNameOf(path) + "'s header gave its records " +
                       std::to_string(t->recordLength_) + " bytes where its fields make " +
                       std::to_string(offset) + ": it is read at " + std::to_string(offset) +
                       " bytes a record and no record is lost.";
      t->recordLength_ = offset;
    }
  }
  *table = std::move(t);
  return 0;
}

// Clears the counters but leaves the bytes in block_, which AppendRecord relies on. With lastRead_
// at 0 the next read has no neighbour.
void TableFile::DropBlock() {
  blockFirst_ = 0;
  blockCount_ = 0;
  lastRead_ = 0;
}

int TableFile::ReadAhead(uint32_t r, bool forward) {
  const size_t length = static_cast<size_t>(recordLength_);
  // A block that could not hold two records saves no call, so the caller reads the record alone.
  if (length == 0 || length > aheadBytes_ / 2) return 0;
  const uint32_t span = static_cast<uint32_t>(aheadBytes_ / length);
  uint32_t first = r;
  // Cut to the records left in the table: with 100-byte records and 4096 bytes the span is 40, but
  // from record 50 of 60 only 11 are read.
  uint32_t n = count_ - r + 1 < span ? count_ - r + 1 : span;
  if (!forward) {
    // Going backward the block ends at r: with a span of 40, record 50 gives 11 to 50, and record
    // 30 gives 1 to 30.
    first = r > span ? r - span + 1 : 1;
    n = r - first + 1;
  }
  DropBlock();
  block_.resize(static_cast<size_t>(n) * length);
  size_t got = 0;
  if (int rc = file_->Read(RecordOffset(first), block_.data(), block_.size(), &got)) return rc;
  // A file cut short holds only the whole records it still has (and r,
  // when it is not among them, is read alone and found cut off).
  const uint32_t whole = static_cast<uint32_t>(got / length);
  // The block counts only if it reaches r: for records 11 to 50 read on behalf of 50, all 40 must
  // have arrived whole.
  if (whole > r - first) {
    blockFirst_ = first;
    blockCount_ = whole;
  }
  return 0;
}

int TableFile::ReadRecord(uint32_t r, char* out) {
  if (r < 1 || r > count_)
    return Fail(io::kErrBeyondRange, "Invalid record number = " + std::to_string(r) + " (" + path_ +
                                         ")  [GetDbfRecord]");
  const uint32_t previous = lastRead_;
  lastRead_ = r;
  const bool neighbour = previous != 0 && (r == previous + 1 || r + 1 == previous);
  if (!Buffered(r) && neighbour) {
    // Stepping off the end of the last block goes on a run; anything else
    // starts one.
    aheadBytes_ =
        Buffered(previous) ? std::min(aheadBytes_ * 2, kReadAheadBytes) : kFirstReadAheadBytes;
    if (int rc = ReadAhead(r, r > previous))
      return Fail(rc, "File:  " + path_ + "  [GetDbfRecord]");
  }
  if (Buffered(r)) {
    std::memcpy(out, BufferedRecord(r), static_cast<size_t>(recordLength_));
    return 0;
  }
  size_t got = 0;
  int rc = file_->Read(RecordOffset(r), out, static_cast<size_t>(recordLength_), &got);
  if (rc == 0 && got != static_cast<size_t>(recordLength_)) rc = io::kErrDiskRead;
  if (rc != 0) return Fail(rc, "File:  " + path_ + "  [GetDbfRecord]");
  return 0;
}

int TableFile::ReadRecords(uint32_t first, uint32_t n, std::string* out) {
  if (n == 0) {
    out->clear();
    return 0;
  }
  if (first < 1 || first > count_ || n > count_ - first + 1)
    return Fail(io::kErrBeyondRange, "Invalid record number = " + std::to_string(first + n - 1) +
                                         " (" + path_ + ")  [GetDbfRecord]");
  out->resize(static_cast<size_t>(n) * static_cast<size_t>(recordLength_));
  size_t got = 0;
  int rc = file_->Read(RecordOffset(first), out->data(), out->size(), &got);
  if (rc == 0 && got != out->size()) rc = io::kErrDiskRead;
  if (rc != 0) return Fail(rc, "File:  " + path_ + "  [GetDbfRecord]");
  return 0;
}

int TableFile::Commit() {
  return file_->Sync();
}

int TableFile::WriteRecord(uint32_t r, const char* record) {
  const std::string failure = "File:  " + path_ + " [Replace/Append/PutDbfRecord]";
  if (r < 1 || r > count_)
    return Fail(io::kErrBeyondRange, "Invalid record number = " + std::to_string(r) + " (" + path_ +
                                         ")  [PutDbfRecord]");
  int rc = file_->Write(RecordOffset(r), record, static_cast<size_t>(recordLength_));
  if (rc == 0) rc = Commit();
  if (rc != 0) {
    DropBlock();
    return Fail(rc, failure);
  }
  if (Buffered(r)) std::memcpy(BufferedRecord(r), record, static_cast<size_t>(recordLength_));
  if (state_ == ChangeState::kUnchanged) state_ = ChangeState::kReplaced;
  return 0;
}

// Writes count_ as it stands, so callers set it first. The header and record lengths from byte 8
// on are left untouched.
int TableFile::WriteHeaderStart() {
  char start[8];
  start[0] = static_cast<char>(version_);
  PutDate(&start[1], clock_.Now());
  PutU32(&start[4], count_);
  return file_->Write(0, start, sizeof start);
}

int TableFile::WriteEndMarker() {
  const char marker = static_cast<char>(kEndOfFile);
  // The place where the next record would begin: with a 65-byte header, 10-byte records and 3 of
  // them, offset 95.
  return file_->Write(RecordOffset(count_ + 1), &marker, 1);
}

int TableFile::AppendRecord(const char* record) {
  if (count_ == UINT32_MAX)
    return Fail(io::kErrBeyondRange, "File:  " + path_ + " [Replace/Append/PutDbfRecord]");
  // The record and its end marker go first (one write), then the count that
  // makes them part of the table, then one commit: a reader sees the old or
  // the new table, both complete. They are written from the read block, so
  // that the next read of the last record (where the next identifier comes
  // from) needs no call: on after a block that ends just before it, else
  // alone.
  const uint32_t oldCount = count_;
  const size_t length = static_cast<size_t>(recordLength_);
  const bool runsOn = blockCount_ != 0 && blockFirst_ + blockCount_ == oldCount + 1 &&
                      (blockCount_ + 1) * length <= kReadAheadBytes;
  const uint32_t first = runsOn ? blockFirst_ : oldCount + 1;
  const uint32_t kept = runsOn ? blockCount_ : 0;
  DropBlock();
  const size_t at = static_cast<size_t>(kept) * length;
  block_.resize(at + length + 1);
  std::memcpy(block_.data() + at, record, length);
  block_[at + length] = static_cast<char>(kEndOfFile);
  int rc = file_->Write(RecordOffset(oldCount + 1), block_.data() + at, length + 1);
  if (rc == 0) {
    ++count_;
    rc = WriteHeaderStart();
    if (rc == 0) rc = file_->Sync();
  }
  if (rc != 0) {
    DropBlock();
    // The table stays as it was, so that saving again stores the record
    // once: the old count, on disk too when that write still works (and
    // rewritten at closing otherwise).
    const std::string failure = "File:  " + path_ + " [Replace/Append/PutDbfRecord]";
    if (Cut(oldCount) != 0) {
      count_ = oldCount;
      state_ = ChangeState::kReplaced;
    }
    return Fail(rc, failure);
  }
  blockFirst_ = first;
  blockCount_ = kept + 1;
  // Header and marker are on disk: closing has nothing left to rewrite.
  state_ = ChangeState::kUnchanged;
  return 0;
}

int TableFile::WriteDeletionMark(uint32_t r, char mark) {
  if (r < 1 || r > count_)
    return Fail(io::kErrBeyondRange,
                "Invalid record number = " + std::to_string(r) + " (" + path_ + ")  [DeleteRec]");
  int rc = file_->Write(RecordOffset(r), &mark, 1);
  if (rc == 0) rc = Commit();
  if (rc != 0) {
    DropBlock();
    return Fail(rc, "File:  " + path_ + " [DeleteRec/RecallRec]");
  }
  if (Buffered(r)) *BufferedRecord(r) = mark;
  if (state_ == ChangeState::kUnchanged) state_ = ChangeState::kReplaced;
  return 0;
}

int TableFile::Cut(uint32_t count) {
  // The smaller count goes first: should the cut fail, the file is longer
  // than its count says, which every reader accepts, and never shorter.
  DropBlock();
  uint32_t oldCount = count_;
  count_ = count;
  int rc = WriteHeaderStart();
  // The old count returns only when the header write failed. Once that has succeeded the smaller
  // count stands, even if a later step fails.
  if (rc != 0) count_ = oldCount;
  if (rc == 0) rc = file_->Truncate(RecordOffset(count_ + 1));
  if (rc == 0) rc = WriteEndMarker();
  if (rc == 0) rc = file_->Sync();
  if (rc != 0) return Fail(rc, "Error packing " + path_);
  state_ = ChangeState::kUnchanged;
  return 0;
}

int TableFile::Mend(std::string* note) {
  note->clear();
  uint64_t size = 0;
  if (int rc = file_->Size(&size)) return Fail(rc, "Error reading " + path_ + " [USE]");
  const uint64_t start = static_cast<uint64_t>(headerLength_);
  const uint64_t length = static_cast<uint64_t>(recordLength_);
  const uint64_t whole = size > start ? (size - start) / length : 0;
  const std::string name = BaseNameOf(path_);
  uint32_t count = count_;
  if (count_ > whole) {
    count = static_cast<uint32_t>(whole);
    *note = name + " counted " + std::to_string(count_) + " records but holds " +
            std::to_string(whole) + " whole ones: its count has been set to " +
            std::to_string(whole) + ".";
  } else {
    const uint64_t end = RecordOffset(count_ + 1);
    if (size <= end) return 0;
    char flag = 0;
    size_t got = 0;
    if (int rc = file_->Read(end, &flag, 1, &got)) return Fail(rc, "Error reading " + path_);
    // Only what a reader would take for a record: an end marker or bytes of
    // another writer past the count stay as they are.
    if (got != 1 || (flag != ' ' && flag != '*')) return 0;
    const uint64_t past = std::max<uint64_t>((size - end) / length, 1);
    *note = name + " held " + (past == 1 ? "a record" : std::to_string(past) + " records") +
            " past its count that an earlier run did not finish adding: " +
            (past == 1 ? "it has" : "they have") + " been removed.";
  }
  // Cut writes the count first: should the power go before the commit, the
  // next open finds the same disagreement, or a smaller one, and mends it.
  if (int rc = Cut(count)) {
    note->clear();
    return Fail(rc, "Error writing " + path_ + " [USE]");
  }
  return 0;
}

int TableFile::PackedHeader(uint32_t count, std::string* header) {
  header->assign(static_cast<size_t>(headerLength_), '\0');
  size_t got = 0;
  int rc = file_->Read(0, header->data(), header->size(), &got);
  if (rc == 0 && got != header->size()) rc = io::kErrDiskRead;
  if (rc != 0) return Fail(rc, "Error packing " + path_);
  (*header)[0] = static_cast<char>(version_);
  PutDate(&(*header)[1], clock_.Now());
  PutU32(&(*header)[4], count);
  return 0;
}

int TableFile::Close() {
  // A second call finds no file and returns 0, so an error in closing is reported once.
  if (!file_) return 0;
  int rc = 0;
  if (state_ != ChangeState::kUnchanged) {
    rc = WriteHeaderStart();
    if (rc == 0 && state_ == ChangeState::kGrown) rc = WriteEndMarker();
    if (rc == 0) rc = file_->Sync();
  }
  // The file is released even when the last writes failed; they cannot be tried again through this
  // object.
  file_.reset();
  DropBlock();
  // Assigning a new string is meant to give the memory back, which dropping the block does not do.
  block_ = std::string();
  if (rc != 0) return Fail(rc, "File:  " + path_ + " [Replace/Append/PutDbfRecord]");
  return 0;
}

}  // namespace store
