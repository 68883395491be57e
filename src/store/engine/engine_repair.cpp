// The index journal around every index change, and the repair of indexes
// that are stale (an update failed) or damaged (a walk met a broken tree).

#include "io/errors.h"
#include "store/engine/durable_file.h"
#include "store/engine/engine.h"
#include "store/engine/index_journal.h"
#include "store/engine/work_area.h"

namespace store {

std::vector<std::string> Engine::TakeNotes() {
  std::vector<std::string> notes = std::move(notes_);
  notes_.clear();
  return notes;
}

// What a damaged index file answers: the rebuild from the table mends it.
bool Engine::IndexDamage(int number) {
  return number == io::kErrCorruptIndex || number == io::kErrInternal ||
         number == io::kErrBeyondRange;
}

IndexJournal& Engine::JournalOf(const std::string& indexPath) {
  const std::string directory = DirectoryOf(indexPath);
  std::unique_ptr<IndexJournal>& journal = journals_[directory];
  if (!journal) journal = std::make_unique<IndexJournal>(fs_, directory);
  return *journal;
}

std::vector<std::string> Engine::IndexPaths(WorkArea& area, const std::vector<int>& slots) {
  std::vector<std::string> paths;
  paths.reserve(slots.size());
  for (int s : slots) paths.push_back(area.slots[static_cast<size_t>(s)]->options.path);
  return paths;
}

int Engine::BeginIndexUpdate(WorkArea& area, const std::vector<int>& slots) {
  std::map<IndexJournal*, std::vector<std::string>> byJournal;
  for (const std::string& path : IndexPaths(area, slots))
    byJournal[&JournalOf(path)].push_back(path);
  for (auto& [journal, paths] : byJournal)
    if (int rc = journal->Begin(paths))
      return Fail(rc, journal->FailureMessage("Error writing index journal " + journal->Path()));
  return 0;
}

int Engine::SettleIndex(OpenIndex& index, std::string* message) {
  if (index.stale) return 0;
  const std::string& path = index.options.path;
  IndexJournal& journal = JournalOf(path);
  bool dirty = false;
  int rc = journal.Pending(path, &dirty);
  if (rc == 0 && !dirty) return 0;
  // Committed before its end mark: a failure leaves the index named, and
  // the next start rebuilds it.
  if (rc == 0 && (rc = index.file->Commit()) != 0) {
    *message = index.file->ErrorMessage();
    return rc;
  }
  if (rc == 0) rc = journal.End({path});
  if (rc != 0) *message = journal.FailureMessage("Error writing index journal " + journal.Path());
  return rc;
}

int Engine::IndexUpdateFailed(WorkArea& area, const std::vector<int>& slots, int number,
                              std::string message, const std::function<int()>& rollBack) {
  // Marked before anything can halt: the halt's CloseDatabases must not
  // write the header of a half-updated index.
  for (int s : slots) area.slots[static_cast<size_t>(s)]->stale = true;
  area.nodeKnown = false;
  if (IndexDamage(number)) {
    // The record is in the table; an index rebuilt from it holds it too.
    return RepairIndexes(area);
  }
  rollBack();
  return Fail(number, std::move(message));
}

int Engine::RepairIndexes(WorkArea& area) {
  for (int s = 1; s <= kIndexSlots; ++s) {
    OpenIndex* index = area.slots[static_cast<size_t>(s)].get();
    if (index == nullptr || !index->stale) continue;
    const std::string name = BaseNameOf(index->options.path);
    if (int rc = Rebuild(area, s)) return rc;
    AddNote("Index " + name + " was damaged and has been rebuilt.");
  }
  return 0;
}

int Engine::WithIndexRepair(WorkArea& area, const std::function<int()>& operation) {
  if (int rc = RepairIndexes(area)) return rc;
  const uint32_t recNo = area.recNo;
  const bool eof = area.eof;
  const bool bof = area.bof;
  repairArmed_ = true;
  indexSuspect_ = false;
  int rc = operation();
  repairArmed_ = false;
  if (rc == 0 || !indexSuspect_) return rc;
  indexSuspect_ = false;
  OpenIndex* index = area.Controlling();
  if (index == nullptr) return Fail(error_, std::string(message_));
  index->stale = true;
  // Back where the operation started, which the rebuild keeps current.
  area.recNo = recNo;
  area.eof = eof;
  area.bof = bof;
  if (int repair = RepairIndexes(area)) return repair;
  return operation();
}

}  // namespace store
