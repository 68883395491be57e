/*
 * Turns a failed file call into a record and, later, into a sentence. The cause is looked up at
 * once and kept as text, so FileFailureText needs no file system.
 */
#include "exchange/file_failure.h"

#include "recipes/editor_dialogs.h"

namespace exchange {
namespace {

const char* Doing(FileStep step) {
  switch (step) {
    case FileStep::kCreating:
      return "creating";
    case FileStep::kOpening:
      return "opening";
    case FileStep::kReading:
      return "reading";
    case FileStep::kWriting:
      return "writing";
    case FileStep::kReplacing:
      return "replacing";
  }
  // Sits after the switch instead of in a default case, so a compiler can still warn about a
  // FileStep without a word.
  return "using";
}

}  // namespace

FileFailure NoteFileFailure(io::FileSystem& fs, int code, FileStep step, const std::string& path) {
  return {code, recipes::FileFailureCause(fs, code, path, step == FileStep::kCreating), step, path};
}

std::string FileFailureText(const FileFailure& failure) {
  return "Error # " + std::to_string(failure.code) + " (" + failure.cause + ") " +
         Doing(failure.step) + " " + failure.path + ".";
}

}  // namespace exchange
