#pragma once
// A failed operation on a file the brewer named for an exchange (a ZEX or
// BeerXML file), kept to be told once the operation has given up: the error
// number, the cause in the brewer's words, what was being done and the whole
// path. The system gives its reason for a failure only until the next failed
// file call (io/errors.h), and giving up makes more of them (a temporary
// file removed, a file let go): the cause is taken when the failure happens.

#include <string>

#include "io/file.h"

namespace exchange {

enum class FileStep { kCreating, kOpening, kReading, kWriting, kReplacing };

struct FileFailure {
  int code = 0;  // the error number (io/errors.h); 0 while nothing failed
  std::string cause;
  FileStep step = FileStep::kOpening;
  std::string path;
};

// The failure `code` that a call on `path` has just returned, with its
// cause (recipes::FileFailureCause); `fs` is asked whether the directory is
// there when creating failed for want of it.
FileFailure NoteFileFailure(io::FileSystem& fs, int code, FileStep step, const std::string& path);

// "Error # 2 (No such directory) creating /home/brewer/gone/book.ZEX."
std::string FileFailureText(const FileFailure& failure);

}  // namespace exchange
