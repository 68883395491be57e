#pragma once
// The exchange file as a text file of lines, read and written through the
// engine's file interface (so tests can make it fail).
//
// ExchangeWriter writes each line followed by CR LF, buffered; the bytes
// reach the file at the latest on Close. ExchangeReader hands out the lines
// of a file one by one, without their line ends: a line ends at LF, at CR
// (an LF right after it belongs to it) or at the end of the file; a 0x1A
// byte, which DOS editors put after the last line, ends the file. A line
// ended by the end of the file counts; no empty line follows a final line
// end. Lines longer than kMaxLineLength (a text line, starting with 'M':
// kMaxTextLineLength) are cut and their rest passed over.
// The file is in CP 437; one that is valid UTF-8 up to its end (a file
// written by a Linux editor) is read as UTF-8 and its lines handed out in
// CP 437, a character without a code as '?'. The reader finds out which on
// the first ReadLine, reading the whole file then; a read error is reported
// once the lines read before it are handed out.
//
// Errors are the program's numbers (io/errors.h: 2 file not found,
// 5 access denied, 100 read error, 101 write error, 1004 disk full, ...).
// After an error the object only reports it again; Failure() describes the
// first one, its cause taken when it happened (file_failure.h).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "exchange/file_failure.h"
#include "io/file.h"

namespace exchange {

class ExchangeWriter {
 public:
  // Creates the file, emptying one that exists. 0 or the error number.
  int Create(io::FileSystem& fs, const std::string& path);
  // Adds `text` and CR LF. 0 or the error number.
  int WriteLine(std::string_view text);
  // Writes what is buffered and lets the file go. 0 or the error number.
  int Close();
  const FileFailure& Failure() const { return failure_; }

 private:
  int Flush();
  int Failed(int code, FileStep step);

  io::FileSystem* fs_ = nullptr;
  std::string path_;
  FileFailure failure_;
  std::unique_ptr<io::File> file_;
  std::string buffer_;
  uint64_t offset_ = 0;
  int error_ = 0;
};

class ExchangeReader {
 public:
  // Opens an existing file for reading. 0 or the error number.
  int Open(io::FileSystem& fs, const std::string& path);
  // The next line, or false at the end of the file or on an error (then
  // Error() is not 0).
  bool ReadLine(std::string* line);
  int Error() const { return error_; }
  const FileFailure& Failure() const { return failure_; }
  // How many of the lines not handed out yet start with `first`: the whole
  // file is read for it, as the first ReadLine reads it anyway. Lines are
  // those ReadLine hands out (a cut line stays one line); `first` is an
  // ASCII character, the same byte in either character set.
  size_t CountLinesStartingWith(char first);

 private:
  // Whether an unread byte is there; false at the end or on error.
  bool Fill();
  // Reads the whole file and tells whether it is UTF-8; false on error.
  bool Scan();

  io::FileSystem* fs_ = nullptr;
  std::string path_;
  FileFailure failure_;
  std::unique_ptr<io::File> file_;
  std::string buffer_;
  size_t next_ = 0;
  uint64_t offset_ = 0;
  bool atEnd_ = false;
  int error_ = 0;
  bool scanned_ = false;
  bool utf8_ = false;
  int pendingError_ = 0;  // the read error that ended the file early
};

}  // namespace exchange
