#pragma once
// The index journal: one small file, INDEX.JNL, beside the index files of a
// directory, naming the indexes whose update may not have finished. The
// index bytes keep their format; the journal alone tells a finished index
// from one a kill, a power cut, an I/O error or a halt left half-updated.
//
// Protocol (the Engine follows it for every index change):
//   1. Begin(names) appends "B name..." and commits it (the directory too,
//      when the journal is new) before the first node of an index is
//      written since it was opened or last ended; an index still named
//      needs no new line, so a run of updates pays this commit once;
//   2. the nodes and the header are written, without a commit of their own:
//      the index stays named (dirty) while the run goes on;
//   3. at a quiet point (closing the index, a rebuild) the index file is
//      committed, and only then End(names) appends "E name..." without a
//      commit: an end mark lost to a power cut costs one needless rebuild,
//      nothing else. When nothing is pending any more the file is emptied
//      instead.
// An update that fails never reaches End: its index stays named until it is
// rebuilt. At the next open an index named by a "B" line without a later
// "E" line may be behind its table (a kill, a power cut, an I/O error or a
// halt came while it was dirty) and must be rebuilt, never trusted. Lines
// that do not read as either (a line torn by a power cut during Begin,
// before any node of its update was written) are ignored.
//
// The journal also carries the new image of a record that is rewritten in
// place (Replace): Redo appends "R file offset hex" and commits it before
// the record is written; Done appends "D file offset" once the record is
// committed (not committed itself: a lost "D" only rewrites the same bytes
// again). At the next USE of the table ApplyRedo writes every image that
// has no "D", in order, commits the table and then the "D" lines, so that
// a record torn by a power cut (a write across a sector boundary) is whole
// again, the new image of the interrupted save.
//
// A journal that has grown long (the images of many Replaces while indexes
// stay named) is written again whole, as one "B" line of what is pending,
// once no image is waiting.
//
// Close() (at CloseDatabases) removes the file when nothing is pending and
// leaves it, committed, when something is. Every call returns 0 or an engine
// error number.
//
// The journal is the program's own file, never reached through a symbolic
// link: a link at its name, dangling or not, fails the first call with 5
// ("Is a symbolic link"), and neither the link nor its target is touched.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "io/file.h"

namespace store {

inline constexpr const char* kIndexJournalName = "INDEX.JNL";

class IndexJournal {
 public:
  // The journal of `directory` (as DirectoryOf gives it); nothing is read
  // until the first call.
  IndexJournal(io::FileSystem& fs, std::string directory);
  ~IndexJournal();
  IndexJournal(const IndexJournal&) = delete;
  IndexJournal& operator=(const IndexJournal&) = delete;

  const std::string& Path() const { return path_; }
  // The message for a failed call: `usual`, or, when a symbolic link stands
  // at the journal's name (refused: the journal is never written through
  // one), what the brewer must do about it.
  std::string FailureMessage(const std::string& usual);

  // True when the index file `indexPath` is pending: named by an update
  // that did not finish, in the last run or in this one. A journal that
  // cannot be read is the read error.
  int Pending(const std::string& indexPath, bool* pending);
  int Begin(const std::vector<std::string>& indexPaths);
  int End(const std::vector<std::string>& indexPaths);
  int Redo(const std::string& filePath, uint64_t offset, const std::string& bytes);
  int Done(const std::string& filePath, uint64_t offset);
  int ApplyRedo(const std::string& filePath);
  // Commits what was appended without a commit (the "D" and "E" lines).
  int Commit();
  int Close();

 private:
  struct Image {
    std::string file;
    uint64_t offset;
    std::string bytes;
  };
  int Load();
  int Append(char kind, const std::vector<std::string>& names, bool commit);
  int Compact();
  bool Idle() const { return pending_.empty() && redo_.empty(); }

  io::FileSystem& fs_;
  std::string directory_;
  std::string path_;
  bool loaded_ = false;
  std::set<std::string> pending_;  // file names, without the directory
  std::vector<Image> redo_;        // images without their "D", in order
  std::unique_ptr<io::File> file_;
  uint64_t size_ = 0;
};

}  // namespace store
