#include "exchange/text_file.h"

#include "exchange/recipe_line.h"
#include "store/engine/errors.h"

namespace exchange {
namespace {

constexpr size_t kChunk = 64 * 1024;
constexpr char kEndOfFile = '\x1A';

}  // namespace

// --- writing -------------------------------------------------------------------

int ExchangeWriter::Create(store::FileSystem& fs, const std::string& path) {
  buffer_.clear();
  offset_ = 0;
  error_ = fs.Open(path, store::OpenMode::kCreate, &file_);
  if (error_ != 0) file_.reset();
  return error_;
}

int ExchangeWriter::WriteLine(std::string_view text) {
  if (error_ != 0) return error_;
  if (!file_) return error_ = store::kErrInvalidHandle;
  buffer_ += text;
  buffer_ += "\r\n";
  return buffer_.size() >= kChunk ? Flush() : 0;
}

int ExchangeWriter::Flush() {
  if (error_ != 0 || buffer_.empty()) return error_;
  error_ = file_->Write(offset_, buffer_.data(), buffer_.size());
  offset_ += buffer_.size();
  buffer_.clear();
  return error_;
}

int ExchangeWriter::Close() {
  if (file_) Flush();
  file_.reset();
  return error_;
}

// --- reading -------------------------------------------------------------------

int ExchangeReader::Open(store::FileSystem& fs, const std::string& path) {
  buffer_.clear();
  next_ = 0;
  offset_ = 0;
  atEnd_ = false;
  error_ = fs.Open(path, store::OpenMode::kReadOnly, &file_);
  if (error_ != 0) {
    file_.reset();
    atEnd_ = true;
  }
  return error_;
}

bool ExchangeReader::Fill() {
  if (next_ < buffer_.size()) return true;
  if (atEnd_ || error_ != 0 || !file_) return false;
  buffer_.resize(kChunk);
  size_t got = 0;
  error_ = file_->Read(offset_, buffer_.data(), buffer_.size(), &got);
  buffer_.resize(error_ == 0 ? got : 0);
  next_ = 0;
  offset_ += got;
  if (error_ != 0 || got == 0) {
    atEnd_ = true;
    return false;
  }
  return true;
}

bool ExchangeReader::ReadLine(std::string* line) {
  line->clear();
  if (!Fill()) return false;
  if (buffer_[next_] == kEndOfFile) {
    atEnd_ = true;
    buffer_.clear();
    next_ = 0;
    return false;
  }
  while (Fill()) {
    char c = buffer_[next_];
    if (c == kEndOfFile) break;  // left for the next call, which ends the file
    ++next_;
    if (c == '\n') break;
    if (c == '\r') {
      if (Fill() && buffer_[next_] == '\n') ++next_;
      break;
    }
    if (line->size() < kMaxLineLength) line->push_back(c);
  }
  return error_ == 0;
}

}  // namespace exchange
