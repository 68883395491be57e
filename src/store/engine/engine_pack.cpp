// Pack: the packed table and memo file are written whole under scratch
// names, switched in together through a marker (pack_switch.h), and the
// indexes rebuilt from the result. No record or memo number of the old
// files is ever rewritten, so whatever stops a pack, the next start sees
// the whole old data or the whole packed data of the table and its memo file.

#include "io/errors.h"
#include "store/engine/durable_file.h"
#include "store/engine/engine.h"
#include "store/engine/field_codec.h"
#include "store/engine/index_journal.h"
#include "store/engine/pack_switch.h"
#include "store/engine/work_area.h"

namespace store {
namespace {

constexpr uint32_t kPackBatch = 4096;
// Packed records go out in writes of about this size.
constexpr size_t kPackWrite = size_t{1} << 20;

}  // namespace

int Engine::Pack() {
  bool stopped = false;
  return Pack(nullptr, &stopped);
}

int Engine::Pack(const PackProgress& progress, bool* stopped) {
  ClearError();
  *stopped = false;
  WorkArea* area = Current();
  if (!area->table) return NoTable("Pack");
  if (area->table->RecordCount() == 0) return 0;
  // The packed files take the names of the old ones: a link the brewer made
  // there would become a copy in this directory, and the file it points to
  // would keep the old data. Refused before anything is written.
  std::vector<std::string> files{area->Name()};
  if (area->memo) files.push_back(MemoFileName(area->Name()));
  for (const std::string& file : files)
    if (fs_.IsLink(file))
      return Fail(io::RefusedLink(), BaseNameOf(file) +
                                         " is a symbolic link; Pack would replace it with a copy. "
                                         "Pack the file where it lies, or replace the link with "
                                         "the file.");
  uint32_t kept = 0;
  if (int rc = WritePacked(*area, &kept, progress, stopped)) return rc;
  if (*stopped) return 0;
  if (int rc = SwitchPacked(*area)) return rc;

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
  // The journal names every index until its rebuild is whole: one that a
  // failure leaves old is rebuilt at its next use or the next start.
  for (int s = 1; s <= kIndexSlots; ++s)
    if (area->slots[static_cast<size_t>(s)]) area->slots[static_cast<size_t>(s)]->stale = true;
  for (int s = 1; s <= kIndexSlots; ++s)
    if (area->slots[static_cast<size_t>(s)])
      if (int rc = Rebuild(*area, s)) return rc;
  RefreshKeys(*area);
  return 0;
}

// The kept records, with their memo texts copied and renumbered, into the
// scratch files; both committed. The old files are only read.
int Engine::WritePacked(WorkArea& area, uint32_t* kept, const PackProgress& progress,
                        bool* stopped) {
  TableFile& table = *area.table;
  const std::string failure = "Error packing " + area.Name();
  const std::vector<FileSwitch> switches = PackSwitches(area.Name(), area.memo != nullptr);
  std::vector<size_t> memoFields;
  for (size_t i = 0; i < table.Fields().size(); ++i)
    if (table.Fields()[i].type == 'M') memoFields.push_back(i);
  MemoFile* memo = memoFields.empty() ? nullptr : area.memo.get();
  // A table whose header names no memo file (as other tools may write one
  // with memo fields) has no texts to copy: its memo numbers stay as they
  // stand.
  if (memo == nullptr) memoFields.clear();
  if (memo != nullptr) {
    int rc = memo->BeginPack();
    if (rc == io::kErrNoSpaceToPackMemo) return Fail(rc, area.Name() + " [PackMemoFile]");
    if (rc != 0) {
      memo->AbandonPack();
      return Fail(rc, "Unable to create temporary file for PackMemoFile");
    }
  }
  const std::string scratch = switches.back().from;
  std::unique_ptr<io::File> out;
  auto dropScratch = [&] {
    if (memo != nullptr) memo->AbandonPack();
    out.reset();
    // The pack's failure is what the caller hears; a scratch file that
    // stays is the program's own name, overwritten by the next pack.
    if (fs_.Exists(scratch)) (void)fs_.Remove(scratch);
  };
  auto giveUp = [&](int number) {
    dropScratch();
    return Fail(number, failure);
  };
  int rc = fs_.Open(scratch, io::OpenMode::kCreate, &out);
  if (rc != 0) return giveUp(rc);

  const uint32_t count = table.RecordCount();
  const size_t length = static_cast<size_t>(table.RecordLength());
  std::string header;
  if ((rc = table.PackedHeader(0, &header)) != 0) return giveUp(rc);
  uint64_t offset = header.size();
  std::string pending;
  pending.reserve(kPackWrite + length);
  std::string batch;
  *kept = 0;
  for (uint32_t first = 1; first <= count; first += kPackBatch) {
    uint32_t n = count - first + 1 < kPackBatch ? count - first + 1 : kPackBatch;
    if ((rc = table.ReadRecords(first, n, &batch)) != 0) return giveUp(rc);
    for (uint32_t k = 0; k < n; ++k) {
      // Stopped here, nothing of the old files was written: they stay.
      if (progress && !progress(first + k - 1, count)) {
        dropScratch();
        *stopped = true;
        return 0;
      }
      const std::string_view record = std::string_view(batch).substr(k * length, length);
      if (record[0] == '*') continue;
      // The kept record goes straight into the write buffer, its memo
      // numbers renumbered there.
      const size_t placed = pending.size();
      pending += record;
      for (size_t i : memoFields) {
        const FieldDescriptor& field = table.Fields()[i];
        const size_t at = static_cast<size_t>(table.FieldOffset(i));
        int64_t block = 0;
        if (!ParseStoredInteger(record.substr(at, field.width), &block) || block <= 0 ||
            block > UINT32_MAX)
          continue;
        uint32_t newBlock = 0;
        if ((rc = memo->PackText(static_cast<uint32_t>(block), &newBlock)) != 0) return giveUp(rc);
        pending.replace(placed + at, field.width, StoredInteger(newBlock, field.width));
      }
      ++*kept;
      if (pending.size() >= kPackWrite) {
        if ((rc = out->Write(offset, pending.data(), pending.size())) != 0) return giveUp(rc);
        offset += pending.size();
        pending.clear();
      }
    }
  }
  pending += static_cast<char>(kEndOfFile);
  if ((rc = out->Write(offset, pending.data(), pending.size())) != 0) return giveUp(rc);
  if ((rc = table.PackedHeader(*kept, &header)) != 0) return giveUp(rc);
  if ((rc = out->Write(0, header.data(), header.size())) != 0) return giveUp(rc);
  if ((rc = out->Sync()) != 0) return giveUp(rc);
  out.reset();
  if (memo != nullptr && (rc = memo->EndPack()) != 0) return giveUp(rc);
  return 0;
}

// The committed scratch files take the names of the old ones and are opened
// in their place.
int Engine::SwitchPacked(WorkArea& area) {
  const std::string path = area.Name();
  const bool memo = area.memo != nullptr;
  const std::vector<FileSwitch> switches = PackSwitches(path, memo);
  const std::string marker = PackMarkerName(path);
  const std::string failure = "Error packing " + path;
  std::vector<int> slots;
  for (int s = 1; s <= kIndexSlots; ++s)
    if (area.slots[static_cast<size_t>(s)]) slots.push_back(s);
  auto removeScratch = [&] {
    for (const FileSwitch& s : switches)
      // As in dropScratch: the failure that brought us here is reported.
      if (fs_.Exists(s.from)) (void)fs_.Remove(s.from);
  };
  // Before the switch, so that a start after it rebuilds every index.
  if (int rc = BeginIndexUpdate(area, slots)) {
    removeScratch();
    return rc;
  }
  // No image of a record of the old table may be written again once the
  // packed one has its name: their end marks are committed first.
  if (int rc = JournalOf(path).Commit()) {
    removeScratch();
    return Fail(rc, failure);
  }
  if (int rc = WriteSwitchMarker(fs_, marker, switches)) {
    // A marker that did reach the disk whole finds its scratch files gone
    // (nothing to rename) or present (the packed data): both are whole.
    removeScratch();
    // A marker left behind names scratch files that are gone or whole.
    if (fs_.Exists(marker)) (void)fs_.Remove(marker);
    return Fail(rc, failure);
  }
  // Past this point the old files are given up: the table is reopened from
  // whatever the names hold, or the area is closed.
  area.table.reset();
  if (area.memo) area.memo->Close();
  area.memo.reset();
  int rc = FinishSwitch(fs_, marker, switches);
  if (rc != 0) {
    SwitchOutcome outcome;
    if (RecoverSwitch(fs_, path, &outcome) == 0) rc = 0;
  }
  std::unique_ptr<TableFile> table;
  std::unique_ptr<MemoFile> memoFile;
  // A read that fails once is tried again before the table is given up.
  for (int attempt = 0; rc == 0 && attempt < 2; ++attempt) {
    std::string message;
    FieldDescriptor badField;
    rc = TableFile::Open(fs_, path, *clock_, &table, &message, &badField);
    if (rc == 0 && memo) rc = MemoFile::Open(fs_, MemoFileName(path), &memoFile);
    if (rc == 0) break;
    if (attempt == 0) rc = 0;
  }
  if (rc != 0) {
    // Nothing here can be trusted any more: the next start finishes the
    // switch from the marker and rebuilds the indexes.
    for (int s : slots) area.slots[static_cast<size_t>(s)]->stale = true;
    int ignored = 0;
    std::string ignoredMessage;
    CloseArea(&area, &ignored, &ignoredMessage);
    return Fail(rc, failure);
  }
  area.table = std::move(table);
  area.memo = std::move(memoFile);
  return 0;
}

int Engine::RecoverPack(const std::string& tablePath) {
  SwitchOutcome outcome = SwitchOutcome::kNone;
  int rc = RecoverSwitch(fs_, tablePath, &outcome);
  if (outcome == SwitchOutcome::kFinished && rc == 0)
    AddNote("An interrupted pack of " + BaseNameOf(tablePath) + " was finished.");
  if (outcome == SwitchOutcome::kUndone && rc == 0)
    AddNote("An interrupted pack of " + BaseNameOf(tablePath) + " was undone.");
  return rc;
}

}  // namespace store
