/*
 * Makes the renames that end a pack repeatable after an interruption, with a small text marker as
 * the record of what remains to be done. PackSwitches pairs scratch names with final names,
 * WriteSwitchMarker commits those pairs to disk, and FinishSwitch carries them out. RecoverSwitch
 * judges from the disk alone: it parses the marker and either runs the same FinishSwitch or
 * deletes the scratch files. No state is kept between calls, so the order of directory commits
 * carries the guarantee.
 */
#include "store/engine/pack_switch.h"

#include <memory>

#include "io/errors.h"
#include "store/engine/durable_file.h"
#include "store/engine/memo_file.h"
#include "store/engine/table_file.h"

namespace store {
namespace {

constexpr char kMarkerStart[] = "PACK\n";
constexpr char kMarkerEnd[] = "END\n";

// Only base names are stored; ParseMarker puts them back beside the marker.
std::string MarkerText(const std::vector<FileSwitch>& switches) {
  std::string text = kMarkerStart;
  for (const FileSwitch& s : switches) text += BaseNameOf(s.from) + "\t" + BaseNameOf(s.to) + "\n";
  return text + kMarkerEnd;
}

// The switches a whole marker lists; false for a torn or foreign one.
bool ParseMarker(const std::string& text, const std::string& marker,
                 std::vector<FileSwitch>* switches) {
  const std::string start = kMarkerStart;
  const std::string end = kMarkerEnd;
  // The size test comes first so that the subtraction cannot wrap. The shortest text that passes
  // is 9 bytes, 5 of start and 4 of end; it lists nothing and is refused by the final return.
  if (text.size() < start.size() + end.size() || text.compare(0, start.size(), start) != 0 ||
      text.compare(text.size() - end.size(), end.size(), end) != 0)
    return false;
  size_t pos = start.size();
  const size_t stop = text.size() - end.size();
  while (pos < stop) {
    size_t eol = text.find('\n', pos);
    // An entry without its own line feed finds the one inside the end mark, past `stop`, and is
    // refused.
    if (eol == std::string::npos || eol > stop) return false;
    const std::string line = text.substr(pos, eol - pos);
    size_t tab = line.find('\t');
    if (tab == std::string::npos || tab == 0 || tab + 1 == line.size() ||
        line.find('/') != std::string::npos)
      return false;
    // Entries parsed before a bad line stay in the vector, so its content counts only when the
    // result is true.
    switches->push_back(
        {Beside(marker, line.substr(0, tab)), Beside(marker, line.substr(tab + 1))});
    pos = eol + 1;
  }
  return !switches->empty();
}

int RemoveIfThere(io::FileSystem& fs, const std::string& path) {
  return fs.Exists(path) ? fs.Remove(path) : io::kOk;
}

}  // namespace

std::string PackMarkerName(const std::string& tablePath) {
  return tablePath + ".pack";
}

std::vector<FileSwitch> PackSwitches(const std::string& tablePath, bool memo) {
  std::vector<FileSwitch> switches;
  if (memo) {
    const std::string memoPath = MemoFileName(tablePath);
    switches.push_back({MemoPackFileName(memoPath), memoPath});
  }
  switches.push_back({ScratchFileName(tablePath), tablePath});
  return switches;
}

int WriteSwitchMarker(io::FileSystem& fs, const std::string& marker,
                      const std::vector<FileSwitch>& switches) {
  const std::string text = MarkerText(switches);
  // The scratch files' names are committed before the marker can exist: a
  // marker that a power cut kept without one of them would read as its
  // rename done already, and switch in one file of the pair alone.
  if (int rc = fs.SyncDir(DirectoryOf(marker))) return rc;
  std::unique_ptr<io::File> file;
  int rc = fs.Open(marker, io::OpenMode::kCreate, &file);
  if (rc == io::kOk) rc = file->Write(0, text.data(), text.size());
  if (rc == io::kOk) rc = file->Sync();
  file.reset();
  if (rc == io::kOk) rc = fs.SyncDir(DirectoryOf(marker));
  return rc;
}

int FinishSwitch(io::FileSystem& fs, const std::string& marker,
                 const std::vector<FileSwitch>& switches) {
  for (const FileSwitch& s : switches)
    if (fs.Exists(s.from))
      if (int rc = fs.Rename(s.from, s.to)) return rc;
  const std::string directory = DirectoryOf(marker);
  // Were the marker's removal to reach the disk before the renames, the next RecoverSwitch would
  // find no marker and delete scratch files still waiting for their names.
  if (int rc = fs.SyncDir(directory)) return rc;
  if (int rc = fs.Remove(marker)) return rc;
  return fs.SyncDir(directory);
}

int RecoverSwitch(io::FileSystem& fs, const std::string& tablePath, SwitchOutcome* outcome) {
  *outcome = SwitchOutcome::kNone;
  const std::string marker = PackMarkerName(tablePath);
  // Asks for the memo pair whether or not the table has a memo; RemoveIfThere passes over a
  // missing file.
  const std::vector<FileSwitch> scratch = PackSwitches(tablePath, true);
  if (!fs.Exists(marker)) {
    for (const FileSwitch& s : scratch)
      if (int rc = RemoveIfThere(fs, s.from)) return rc;
    return io::kOk;
  }
  std::unique_ptr<io::File> file;
  int rc = fs.Open(marker, io::OpenMode::kReadOnly, &file);
  if (rc != io::kOk) return rc;
  std::string text;
  // A marker lists two short names: anything longer is not whole.
  if ((rc = io::ReadUpTo(*file, 4096, &text)) != io::kOk) return rc;
  file.reset();
  std::vector<FileSwitch> switches;
  if (ParseMarker(text, marker, &switches)) {
    *outcome = SwitchOutcome::kFinished;
    // The outcome is set before the work, so kFinished holds only together with a return of 0.
    return FinishSwitch(fs, marker, switches);
  }
  *outcome = SwitchOutcome::kUndone;
  // The marker goes last: if a removal fails, the next call finds it still torn and undoes again.
  for (const FileSwitch& s : scratch)
    if ((rc = RemoveIfThere(fs, s.from)) != io::kOk) return rc;
  if ((rc = fs.Remove(marker)) != io::kOk) return rc;
  return fs.SyncDir(DirectoryOf(marker));
}

}  // namespace store
