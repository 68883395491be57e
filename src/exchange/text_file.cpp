/*
 * Writes and reads a text file line by line through io::FileSystem. The writer gathers lines in
 * buffer_ and sends them in blocks at offset_, so a write error may surface at a later line or
 * only at Close. The reader loads the text on the first ReadLine or CountLinesStartingWith,
 * settles its character set, then moves next_ through buffer_. Create or Open comes first and also
 * clears the state left by an earlier file.
 */
#include "exchange/text_file.h"

#include <algorithm>

#include "base/cp437.h"
#include "exchange/recipe_line.h"
#include "io/errors.h"

namespace exchange {
namespace {

constexpr size_t kChunk = size_t{64} * 1024;
constexpr char kEndOfFile = '\x1A';

}  // namespace

// --- writing -------------------------------------------------------------------

int ExchangeWriter::Failed(int code, FileStep step) {
  if (code != 0 && error_ == 0) failure_ = NoteFileFailure(*fs_, code, step, path_);
  return error_ = code;
}

int ExchangeWriter::Create(io::FileSystem& fs, const std::string& path) {
  fs_ = &fs;
  path_ = path;
  failure_ = {};
  error_ = 0;
  buffer_.clear();
  offset_ = 0;
  if (Failed(fs.Open(path, io::OpenMode::kCreate, &file_), FileStep::kCreating) != 0) file_.reset();
  return error_;
}

int ExchangeWriter::WriteLine(std::string_view text) {
  if (error_ != 0) return error_;
  if (!file_) return error_ = io::kErrInvalidHandle;
  buffer_ += text;
  buffer_ += "\r\n";
  return buffer_.size() >= kChunk ? Flush() : 0;
}

int ExchangeWriter::Flush() {
  if (error_ != 0 || buffer_.empty()) return error_;
  Failed(file_->Write(offset_, buffer_.data(), buffer_.size()), FileStep::kWriting);
  // The buffer is dropped even when the write failed: error_ then stops WriteLine and Flush until
  // the next Create, so offset_ is not used again.
  offset_ += buffer_.size();
  buffer_.clear();
  return error_;
}

int ExchangeWriter::Close() {
  // Flush needs an open file; after a failed Create there is none, and Close just returns that
  // error.
  if (file_) Flush();
  file_.reset();
  return error_;
}

// --- reading -------------------------------------------------------------------

int ExchangeReader::Open(io::FileSystem& fs, const std::string& path) {
  buffer_.clear();
  next_ = 0;
  offset_ = 0;
  atEnd_ = false;
  scanned_ = false;
  utf8_ = false;
  pendingError_ = 0;
  failure_ = {};
  error_ = fs.Open(path, io::OpenMode::kReadOnly, &file_);
  if (error_ != 0) {
    failure_ = NoteFileFailure(fs, error_, FileStep::kOpening, path);
    file_.reset();
    atEnd_ = true;
  }
  path_ = path;
  fs_ = &fs;
  return error_;
}

bool ExchangeReader::Fill() {
  if (next_ < buffer_.size()) return true;
  // A read error shows once the lines read before it are handed out.
  if (error_ == 0) error_ = pendingError_;
  return false;
}

bool ExchangeReader::Scan() {
  // Set before the early return, so a file that did not open is not scanned again on the next
  // call.
  scanned_ = true;
  if (error_ != 0 || !file_) return false;
  // The whole text is read at once: whether it is UTF-8 is known only at
  // its end. It stops at a DOS end-of-file mark, which stays to end it.
  size_t end = std::string::npos;
  while (end == std::string::npos) {
    const size_t before = buffer_.size();
    buffer_.resize(before + kChunk);
    size_t got = 0;
    pendingError_ = file_->Read(offset_, buffer_.data() + before, kChunk, &got);
    if (pendingError_ != 0)
      failure_ = NoteFileFailure(*fs_, pendingError_, FileStep::kReading, path_);
    // A failed read keeps nothing of its own block, but the blocks before it stay and are still
    // handed out.
    buffer_.resize(before + (pendingError_ == 0 ? got : 0));
    offset_ += got;
    if (pendingError_ != 0 || got == 0) break;
    end = buffer_.find(kEndOfFile, before);
  }
  if (end != std::string::npos) buffer_.resize(end + 1);
  file_.reset();
  std::string_view text(buffer_);
  if (end != std::string::npos) text = text.substr(0, end);
  utf8_ = base::IsValidUtf8(text) && std::any_of(text.begin(), text.end(), [](char c) {
            return static_cast<unsigned char>(c) >= 0x80;
          });
  return true;
}

size_t ExchangeReader::CountLinesStartingWith(char first) {
  if (!scanned_ && !Scan()) return 0;
  size_t count = 0;
  // A copy of next_, so counting hands out no line. For "M1\r\nX\r\nM2" and 'M', at goes 0, 4, 7
  // and the count is 2.
  size_t at = next_;
  while (at < buffer_.size() && buffer_[at] != kEndOfFile) {
    if (buffer_[at] == first) ++count;
    const size_t end = buffer_.find_first_of("\r\n\x1a", at);
    if (end == std::string::npos || buffer_[end] == kEndOfFile) break;
    at = end + 1;
    if (buffer_[end] == '\r' && at < buffer_.size() && buffer_[at] == '\n') ++at;
  }
  return count;
}

bool ExchangeReader::ReadLine(std::string* line) {
  line->clear();
  if (!scanned_ && !Scan()) return false;
  if (!Fill()) return false;
  if (buffer_[next_] == kEndOfFile) {
    atEnd_ = true;
    buffer_.clear();
    next_ = 0;
    return false;
  }
  size_t most = kMaxLineLength;
  while (Fill()) {
    char c = buffer_[next_];
    if (c == kEndOfFile) break;  // left for the next call, which ends the file
    ++next_;
    if (c == '\n') break;
    if (c == '\r') {
      if (Fill() && buffer_[next_] == '\n') ++next_;
      break;
    }
    if (line->empty() && c == 'M') most = kMaxTextLineLength;
    // A UTF-8 line is cut once converted, so that no character is split.
    if (line->size() < (utf8_ ? 4 * most : most)) line->push_back(c);
  }
  if (utf8_) {
    *line = base::Utf8TextToCp437(*line);
    // A character takes up to 4 bytes, so with most at 10 the 40 bytes kept hold at least 10
    // characters, and this cuts the line to 10.
    if (line->size() > most) line->resize(most);
  }
  // Fill sets error_ when a read error ended the text, so a line broken off there is reported as a
  // failure.
  return error_ == 0;
}

}  // namespace exchange
