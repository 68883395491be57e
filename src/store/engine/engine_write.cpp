// Writing records: Append, Replace, DeleteRec and Pack, with the memo file
// and the indexes kept in step.

#include "store/engine/engine.h"
#include "store/engine/errors.h"
#include "store/engine/field_codec.h"
#include "store/engine/work_area.h"

namespace store {
namespace {

constexpr uint32_t kPackBatch = 4096;

}  // namespace

int Engine::Append() {
  ClearError();
  WorkArea* area = Current();
  if (!area->table) return NoTable("Append");
  // Every key first: a key maker that fails must not leave a record that
  // its indexes do not hold.
  std::array<std::string, kIndexSlots + 1> keys;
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
  if (int rc = area->table->AppendRecord(raw.data())) {
    EndIndexUpdate(*area, changed);
    return Fail(rc, area->table->ErrorMessage());
  }
  area->raw = std::move(raw);
  area->recNo = area->table->RecordCount();
  area->bof = false;
  area->eof = false;
  area->nodeKnown = false;
  int failedSlot = 0;
  int rc = 0;
  for (int s : changed) {
    OpenIndex& index = *area->slots[static_cast<size_t>(s)];
    if ((rc = index.file->Append(keys[static_cast<size_t>(s)], area->recNo)) != 0) {
      failedSlot = s;
      break;
    }
    index.storedKey = keys[static_cast<size_t>(s)];
  }
  if (rc == 0) rc = CommitIndexes(*area, changed, &failedSlot);
  if (rc == 0) {
    EndIndexUpdate(*area, changed);
    for (int s = 1; s <= kIndexSlots; ++s)
      if (area->slots[static_cast<size_t>(s)])
        area->slots[static_cast<size_t>(s)]->storedKey = keys[static_cast<size_t>(s)];
    return 0;
  }
  std::string message = area->slots[static_cast<size_t>(failedSlot)]->file->ErrorMessage();
  return IndexUpdateFailed(*area, changed, rc, std::move(message), [&] {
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
    return Fail(kErrBeyondRange, "Invalid record number = " + std::to_string(area->recNo) + " (" +
                                     area->Name() + ")  [PutDbfRecord]");
  std::array<std::string, kIndexSlots + 1> keys;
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
  if (int rc = area->table->WriteRecord(area->recNo, raw.data())) {
    EndIndexUpdate(*area, changed);
    return Fail(rc, area->table->ErrorMessage());
  }
  const std::string oldRaw = std::move(area->raw);
  area->raw = std::move(raw);
  int failedSlot = 0;
  int rc = 0;
  for (int s : changed) {
    OpenIndex& index = *area->slots[static_cast<size_t>(s)];
    const std::string& key = keys[static_cast<size_t>(s)];
    if ((rc = index.file->Replace(index.storedKey, key, area->recNo)) != 0) {
      failedSlot = s;
      break;
    }
    index.storedKey = key;
    if (s == area->order) area->nodeKnown = false;
  }
  if (rc == 0) rc = CommitIndexes(*area, changed, &failedSlot);
  if (rc == 0) {
    EndIndexUpdate(*area, changed);
    for (int s = 1; s <= kIndexSlots; ++s)
      if (area->slots[static_cast<size_t>(s)])
        area->slots[static_cast<size_t>(s)]->storedKey = keys[static_cast<size_t>(s)];
    return 0;
  }
  std::string message = area->slots[static_cast<size_t>(failedSlot)]->file->ErrorMessage();
  return IndexUpdateFailed(*area, changed, rc, std::move(message), [&] {
    int back = area->table->WriteRecord(area->recNo, oldRaw.data());
    if (back == 0) area->raw = oldRaw;
    return back;
  });
}

int Engine::DeleteRec() {
  ClearError();
  WorkArea* area = Current();
  if (!area->table) return NoTable("DeleteRec");
  if (area->eof || area->recNo < 1 || area->recNo > area->table->RecordCount())
    return Fail(kErrBeyondRange, "Invalid record number = " + std::to_string(area->recNo) + " (" +
                                     area->Name() + ")  [DeleteRec]");
  if (int rc = area->table->WriteDeletionMark(area->recNo, '*'))
    return Fail(rc, area->table->ErrorMessage());
  area->raw[0] = '*';
  *area->schema->DeletedFlag(area->buffer) = true;
  return 0;
}

int Engine::Pack() {
  ClearError();
  WorkArea* area = Current();
  if (!area->table) return NoTable("Pack");
  TableFile& table = *area->table;
  const uint32_t count = table.RecordCount();
  if (count == 0) return 0;
  const std::string failure = "Error packing " + area->Name();
  const size_t length = static_cast<size_t>(table.RecordLength());

  // Kept records move down over the gaps in one pass; commits wait for the end.
  table.SuspendCommits(true);
  uint32_t gap = 0;  // 0 = no deleted record seen yet
  uint32_t kept = 0;
  std::string batch;
  for (uint32_t first = 1; first <= count; first += kPackBatch) {
    uint32_t n = count - first + 1 < kPackBatch ? count - first + 1 : kPackBatch;
    if (int rc = table.ReadRecords(first, n, &batch)) {
      table.SuspendCommits(false);
      return Fail(rc, failure);
    }
    for (uint32_t k = 0; k < n; ++k) {
      const char* record = batch.data() + k * length;
      if (record[0] == '*') {
        if (gap == 0) gap = first + k;
        continue;
      }
      ++kept;
      if (gap == 0) continue;
      if (int rc = table.WriteRecord(gap, record)) {
        table.SuspendCommits(false);
        return Fail(rc, failure);
      }
      ++gap;
    }
  }
  table.SuspendCommits(false);
  if (int rc = table.Cut(kept)) return Fail(rc, failure);

  if (area->memo) {
    if (int rc = PackMemo(*area)) return rc;
  }

  area->nodeKnown = false;
  if (kept > 0) {
    if (int rc = Load(*area, 1)) return rc;
    area->recNo = 1;
    area->bof = false;
    area->eof = false;
  } else {
    ToEnd(*area);
    area->bof = true;
  }
  for (int s = 1; s <= kIndexSlots; ++s)
    if (area->slots[static_cast<size_t>(s)])
      if (int rc = Rebuild(*area, s)) return rc;
  RefreshKeys(*area);
  return 0;
}

int Engine::PackMemo(WorkArea& area) {
  TableFile& table = *area.table;
  MemoFile& memo = *area.memo;
  std::vector<size_t> memoFields;
  for (size_t i = 0; i < table.Fields().size(); ++i)
    if (table.Fields()[i].type == 'M') memoFields.push_back(i);
  if (memoFields.empty()) return 0;

  int rc = memo.BeginPack();
  if (rc == kErrNoSpaceToPackMemo) return Fail(rc, area.Name() + " [PackMemoFile]");
  if (rc != 0) {
    memo.AbandonPack();
    return Fail(rc, "Unable to create temporary file for PackMemoFile");
  }
  const std::string failure = "Error packing " + area.Name();
  const uint32_t count = table.RecordCount();
  const size_t length = static_cast<size_t>(table.RecordLength());
  // The old field texts, so that a pack that fails before the packed file
  // takes over leaves every field pointing into the old memo file again.
  struct Rewritten {
    uint32_t record;
    size_t field;
    std::string oldText;
  };
  std::vector<Rewritten> rewritten;
  auto giveUp = [&](int number) {
    memo.AbandonPack();
    for (const Rewritten& r : rewritten) table.WriteField(r.record, r.field, r.oldText);
    table.Cut(count);
    return Fail(number, failure);
  };
  std::string batch;
  for (uint32_t first = 1; first <= count; first += kPackBatch) {
    uint32_t n = count - first + 1 < kPackBatch ? count - first + 1 : kPackBatch;
    if ((rc = table.ReadRecords(first, n, &batch)) != 0) return giveUp(rc);
    for (uint32_t k = 0; k < n; ++k) {
      for (size_t i : memoFields) {
        const FieldDescriptor& field = table.Fields()[i];
        std::string_view text(batch.data() + k * length + static_cast<size_t>(table.FieldOffset(i)),
                              static_cast<size_t>(field.width));
        int64_t block = 0;
        if (!ParseStoredInteger(text, &block) || block <= 0 || block > UINT32_MAX) continue;
        uint32_t newBlock = 0;
        if ((rc = memo.PackText(static_cast<uint32_t>(block), &newBlock)) != 0) return giveUp(rc);
        rewritten.push_back(Rewritten{first + k, i, std::string(text)});
        if ((rc = table.WriteField(first + k, i, StoredInteger(newBlock, field.width))) != 0)
          return giveUp(rc);
      }
    }
  }
  // The new block numbers are in the table before the packed memo file
  // takes the old one's name: commit them first.
  if ((rc = table.Cut(count)) != 0) return giveUp(rc);
  bool replaced = false;
  if ((rc = memo.FinishPack(&replaced)) != 0) {
    if (!replaced) return giveUp(rc);
    return Fail(rc, MemoFileName(area.Name()) + " [USE or PACK]");
  }
  return 0;
}

}  // namespace store
