// Writing records: Append, Replace and DeleteRec, with the indexes kept in
// step (Pack is engine_pack.cpp).

#include "io/errors.h"
#include "store/engine/engine.h"
#include "store/engine/field_codec.h"
#include "store/engine/index_journal.h"
#include "store/engine/work_area.h"

namespace store {
int Engine::Append() {
  ClearError();
  WorkArea* area = Current();
  if (!area->table) return NoTable("Append");
  // Every key first: a key maker that fails must not leave a record that
  // its indexes do not hold.
  SlotKeys keys;
  std::vector<int> changed;  // the indexes this append writes to
  for (int s = 1; s <= kIndexSlots; ++s) {
    const auto& slot = area->slots[static_cast<size_t>(s)];
    if (!slot) continue;
    if (int rc = MakeKey(*area, s, &keys[static_cast<size_t>(s)], "[REPLACE/APPEND]")) return rc;
    // A stale index is rebuilt whole before its next use: no node of it
    // is written meanwhile.
    if (!slot->stale) changed.push_back(s);
  }
  std::string raw;
  // A number the field cannot hold is refused before anything is written.
  if (int rc = Encode(*area, &raw)) return rc;
  if (int rc = BeginIndexUpdate(*area, changed)) return rc;
  const uint32_t oldCount = area->table->RecordCount();
  // Named in the journal from here until the indexes are settled: a record
  // that never made it leaves them named, which costs at most a rebuild.
  if (int rc = area->table->AppendRecord(raw.data())) return Fail(rc, area->table->ErrorMessage());
  area->raw = std::move(raw);
  area->recNo = area->table->RecordCount();
  area->bof = false;
  area->eof = false;
  area->nodeKnown = false;
  return CommitKeys(
      *area, keys, changed,
      [&](int, OpenIndex& index, const std::string& key) {
        return index.file->Append(key, area->recNo);
      },
      [&] {
        // The record goes again, so that saving it once more stores it once.
        int cut = area->table->Cut(oldCount);
        if (cut == 0) {
          area->recNo = oldCount + 1;
          area->eof = true;
          area->raw.assign(area->raw.size(), ' ');
        }
        return cut;
      });
}

int Engine::Replace() {
  ClearError();
  WorkArea* area = Current();
  if (!area->table) return NoTable("Replace");
  if (area->eof || area->recNo < 1 || area->recNo > area->table->RecordCount())
    return Fail(io::kErrBeyondRange, "Invalid record number = " + std::to_string(area->recNo) +
                                         " (" + area->Name() + ")  [PutDbfRecord]");
  SlotKeys keys;
  std::vector<int> changed;  // the indexes whose key for the record changes
  for (int s = 1; s <= kIndexSlots; ++s) {
    const auto& slot = area->slots[static_cast<size_t>(s)];
    if (!slot) continue;
    if (int rc = MakeKey(*area, s, &keys[static_cast<size_t>(s)], "[REPLACE]")) return rc;
    if (!slot->stale && keys[static_cast<size_t>(s)] != slot->storedKey) changed.push_back(s);
  }
  std::string raw;
  // A number the field cannot hold is refused before anything is written.
  if (int rc = Encode(*area, &raw)) return rc;
  if (int rc = BeginIndexUpdate(*area, changed)) return rc;
  // The record is rewritten in place: its new image goes to the journal
  // first, so that a write torn by a power cut is made whole at the next
  // start.
  IndexJournal& journal = JournalOf(area->Name());
  const uint64_t offset = static_cast<uint64_t>(area->table->HeaderLength()) +
                          static_cast<uint64_t>(area->recNo - 1) * area->table->RecordLength();
  if (int rc = journal.Redo(area->Name(), offset, raw))
    return Fail(rc, journal.FailureMessage("Error writing index journal " + journal.Path()));
  if (int rc = area->table->WriteRecord(area->recNo, raw.data())) {
    std::string message = area->table->ErrorMessage();
    // A write that failed part-way may have left some of the new bytes.
    area->table->WriteRecord(area->recNo, area->raw.data());
    journal.Done(area->Name(), offset);
    return Fail(rc, std::move(message));
  }
  journal.Done(area->Name(), offset);
  const std::string oldRaw = std::move(area->raw);
  area->raw = std::move(raw);
  return CommitKeys(
      *area, keys, changed,
      [&](int slot, OpenIndex& index, const std::string& key) {
        int rc = index.file->Replace(index.storedKey, key, area->recNo);
        if (rc == 0 && slot == area->order) area->nodeKnown = false;
        return rc;
      },
      [&] {
        int back = area->table->WriteRecord(area->recNo, oldRaw.data());
        if (back == 0) area->raw = oldRaw;
        return back;
      });
}

int Engine::CommitKeys(WorkArea& area, const SlotKeys& keys, const std::vector<int>& changed,
                       const KeyWrite& write, const std::function<int()>& rollBack) {
  for (int s : changed) {
    OpenIndex& index = *area.slots[static_cast<size_t>(s)];
    const std::string& key = keys[static_cast<size_t>(s)];
    if (int rc = write(s, index, key)) {
      std::string message = index.file->ErrorMessage();
      return IndexUpdateFailed(area, changed, rc, std::move(message), rollBack);
    }
    index.storedKey = key;
  }
  // The headers wait in memory until the index is settled: the journal
  // names it, so nothing on its disk is trusted before then.
  for (int s = 1; s <= kIndexSlots; ++s)
    if (area.slots[static_cast<size_t>(s)])
      area.slots[static_cast<size_t>(s)]->storedKey = keys[static_cast<size_t>(s)];
  return 0;
}

int Engine::DeleteRec() {
  ClearError();
  WorkArea* area = Current();
  if (!area->table) return NoTable("DeleteRec");
  if (area->eof || area->recNo < 1 || area->recNo > area->table->RecordCount())
    return Fail(io::kErrBeyondRange, "Invalid record number = " + std::to_string(area->recNo) +
                                         " (" + area->Name() + ")  [DeleteRec]");
  if (int rc = area->table->WriteDeletionMark(area->recNo, '*'))
    return Fail(rc, area->table->ErrorMessage());
  area->raw[0] = '*';
  *area->schema->DeletedFlag(area->buffer) = true;
  return 0;
}

}  // namespace store
