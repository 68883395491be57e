// Opening, building and ordering the indexes of a work area.

#include "io/errors.h"
#include "store/engine/engine.h"
#include "store/engine/field_codec.h"
#include "store/engine/index_journal.h"
#include "store/engine/work_area.h"

namespace store {
namespace {

// Records read at once while building.
constexpr uint32_t kBuildBatch = 4096;

}  // namespace

// The checks on order, table, key maker and duplicate path come before the slot is touched, so
// failing one of them leaves the old index open. After that the old index is closed first, and a
// later failure leaves the slot empty.
int Engine::Set_Index_To(KeyMaker keyMaker, const std::string& name, int order) {
  ClearError();
  // kErrCorruptIndex also stands for a count mismatch or a bad shape. This flag is set on the
  // unfinished-journal path alone, which lets a caller tell that case apart.
  indexLeftUnsettled_ = false;
  WorkArea* area = Current();
  if (order < 1 || order > kIndexSlots)
    return Fail(io::kErrInvalidParameter, "Index Order parameter out of range [Set_Index_To(<>," +
                                              name + "," + std::to_string(order) + ")]");
  if (!area->table)
    return Fail(io::kErrNoDatabase,
                "Database not open attempting to open index " + name + " [Set_Index_To]");
  if (!keyMaker)
    return Fail(io::kErrInvalidParameter, "No key maker for index " + name + " [Set_Index_To]");
  IndexOptions options = ParseIndexName(name);
  for (int s = 1; s <= kIndexSlots; ++s) {
    const auto& slot = area->slots[static_cast<size_t>(s)];
    // The slot being replaced is exempt: its file is closed below before the path is opened again,
    // so an index can be reopened in its own slot.
    if (slot && s != order && slot->options.path == options.path)
      return Fail(io::kErrFileInUse, "File: " + options.path + " is already in use.");
  }
  auto& slot = area->slots[static_cast<size_t>(order)];
  if (slot) {
    // Settled first, so that opening the same file again finds it clean.
    std::string closeMessage;
    int rc = SettleIndex(*slot, &closeMessage);
    // The close runs even when settling failed, because the first part of the if is evaluated
    // regardless. Its error is taken only when settling gave none, so the first failure is the one
    // reported.
    if (int closed = slot->file->Close(); rc == 0 && closed != 0) {
      rc = closed;
      closeMessage = slot->file->ErrorMessage();
    }
    slot.reset();
    if (order == area->order) area->nodeKnown = false;
    if (rc != 0) return Fail(rc, closeMessage);
  }

  bool unfinished = false;
  int rc = JournalOf(options.path).Pending(options.path, &unfinished);
  if (rc != 0)
    return Fail(
        rc, JournalOf(options.path)
                .FailureMessage("Error reading index journal " + JournalOf(options.path).Path()));
  if (unfinished) {
    indexLeftUnsettled_ = true;
    return Fail(io::kErrCorruptIndex,
                "Index file corrupted. " + options.path + " (Its last update did not finish).");
  }
  std::unique_ptr<IndexFile> file;
  std::string message;
  rc = IndexFile::Open(fs_, options.path, &file, &message);
  if (rc != 0) return Fail(rc, message);
  file->SetCaching(!options.nocache);
  const uint32_t count = area->table->RecordCount();
  // BuildIndex writes one entry per table record, deleted ones included, so the counts must be
  // equal: 120 entries against 121 records is refused.
  if (file->Count() != count)
    return Fail(io::kErrCorruptIndex, "Index file corrupted. \r\nRecord count mismatch between " +
                                          options.path + " and " + area->Name());
  if (file->CheckShape(count) != 0) return Fail(io::kErrCorruptIndex, file->ErrorMessage());
  // The key maker takes no arguments and works from the record buffer, so this is the key of
  // whatever record is current. After TransformKey its length must equal the file's fixed key
  // length.
  std::string text = keyMaker();
  std::string key = TransformKey(options, text);
  if (static_cast<int>(key.size()) != file->KeyLength())
    return Fail(io::kErrInvalidSize,
                "Incorrect key length returned by user defined key maker.\r\nExpected Length= " +
                    std::to_string(file->KeyLength()) + "\r\nKey= [" + text + "] " + name +
                    " [Set_Index_To]");

  auto index = std::make_unique<OpenIndex>();
  index->file = std::move(file);
  index->name = name;
  index->options = options;
  index->keyMaker = std::move(keyMaker);
  index->storedKey = key;
  slot = std::move(index);
  // An index opened in a slot that does not control the order leaves the position alone. Opening
  // the controlling one on a table with records goes on to TopOrBottom and so moves the current
  // record.
  if (order != area->order) return 0;
  area->nodeKnown = false;
  if (count == 0) {
    area->node = 0;
    area->nodeKnown = true;
    return 0;
  }
  return TopOrBottom(*area, true);
}

int Engine::Index_On(const KeyMaker& keyMaker, const std::string& name) {
  return Index_On(keyMaker, name, {});
}

int Engine::Index_On(const KeyMaker& keyMaker, const std::string& name,
                     const std::vector<std::string>& keyFields) {
  ClearError();
  WorkArea* area = Current();
  if (!area->table)
    return Fail(io::kErrNoDatabase,
                "Database not open attempting to index to " + name + ". [Index_On/MakeIndex]");
  if (!keyMaker)
    return Fail(io::kErrInvalidParameter, "No key maker for index " + name + " [Index_On]");
  std::vector<bool> convert;
  if (!keyFields.empty()) {
    const std::vector<FieldDescriptor>& fields = area->table->Fields();
    // One flag per table field, in table order: with fields NAME, CITY, ZIP and keyFields {ZIP}
    // the mask becomes {false, false, true}. An empty keyFields leaves the mask empty, and
    // BuildIndex then gets a null pointer.
    convert.assign(fields.size(), false);
    for (const std::string& wanted : keyFields) {
      size_t i = 0;
      while (i < fields.size() && fields[i].name != wanted) ++i;
      if (i == fields.size()) {
        std::string message = "Field: ";
        message.append(wanted).append(" not in ").append(area->Name());
        message.append(" for index ").append(name).append(" [Index_On]");
        return Fail(io::kErrInvalidParameter, message);
      }
      convert[i] = true;
    }
  }
  const std::string path = ParseIndexName(name).path;
  int reuse = 0;
  for (int s = 1; s <= kIndexSlots; ++s) {
    const auto& slot = area->slots[static_cast<size_t>(s)];
    if (slot && slot->options.path == path) reuse = s;
  }
  if (reuse != 0) {
    OpenIndex& open = *area->slots[static_cast<size_t>(reuse)];
    // The open slot takes the new key maker, name and options before the build starts. If Create
    // then fails, the slot is marked stale and its later Rebuild works from these new definitions.
    open.keyMaker = keyMaker;
    open.name = name;
    open.options = ParseIndexName(name);
  }
  return BuildIndex(*area, keyMaker, name, reuse, convert.empty() ? nullptr : &convert);
}

int Engine::Rebuild(WorkArea& area, int slot) {
  OpenIndex& index = *area.slots[static_cast<size_t>(slot)];
  // The key maker and name are passed as references into the slot itself. They stay valid because
  // BuildIndex swaps the file inside the OpenIndex and does not replace the OpenIndex.
  return BuildIndex(area, index.keyMaker, index.name, slot);
}

int Engine::BuildIndex(WorkArea& area, const KeyMaker& keyMaker, const std::string& name,
                       int reuseSlot, const std::vector<bool>* convert) {
  const IndexOptions options = ParseIndexName(name);
  TableFile& table = *area.table;
  const uint32_t count = table.RecordCount();
  const uint32_t remembered = area.recNo;
  const bool wasEof = area.eof;
  const bool wasBof = area.bof;
  // The build reads every record into the caller's buffer; the current
  // record goes back into it whatever happens, before a failure is reported
  // (a fatal handler may close the table).
  auto restore = [&]() -> int {
    int rc = 0;
    if (!wasEof && remembered >= 1 && remembered <= table.RecordCount())
      rc = Load(area, remembered);
    else
      ClearBuffer(area);
    area.recNo = remembered;
    area.eof = wasEof;
    area.bof = wasBof;
    area.nodeKnown = false;
    RefreshKeys(area);
    return rc;
  };

  // The expected length comes from the buffer as it stands before any record is read. This gives
  // an empty table a key length too, although the loop below does not run for it.
  std::string firstText = keyMaker();
  const int keyLength = static_cast<int>(TransformKey(options, firstText).size());
  std::vector<IndexEntry> entries;
  // A damaged header may claim billions of records: the reads will say so.
  entries.reserve(count < (1u << 20) ? count : (1u << 20));
  std::string batch;
  for (uint32_t first = 1; first <= count; first += kBuildBatch) {
    // With 10000 records the batches start at 1, 4097 and 8193 and read 4096, 4096 and 1808
    // records.
    uint32_t n = count - first + 1 < kBuildBatch ? count - first + 1 : kBuildBatch;
    int rc = table.ReadRecords(first, n, &batch);
    if (rc != 0) {
      // Copied before restore(), which loads through the same table and could replace its error
      // text.
      std::string failure = table.ErrorMessage();
      restore();
      return Fail(rc, std::move(failure));
    }
    const size_t length = static_cast<size_t>(table.RecordLength());
    for (uint32_t k = 0; k < n; ++k) {
      Decode(area, std::string_view(batch.data() + k * length, length), convert);
      std::string text = keyMaker();
      std::string key = TransformKey(options, text);
      if (static_cast<int>(key.size()) != keyLength) {
        restore();
        std::string message =
            "Incorrect key length returned by user defined key maker.\r\nExpected Length= ";
        message.append(std::to_string(keyLength)).append("\r\nKey= [").append(text);
        message.append("] ").append(name).append(" [Index_On]");
        return Fail(io::kErrInvalidSize, message);
      }
      // Entries are gathered in record order with record numbers from 1: k = 0 in the second batch
      // is record 4097. Nothing is filtered or merged, so deleted records and equal keys each keep
      // an entry.
      entries.push_back(IndexEntry{std::move(key), first + k});
    }
    if (buildProgress_) buildProgress_(first + n - 1, count);
  }

  std::unique_ptr<IndexFile> file;
  std::string message;
  int rc = IndexFile::Create(fs_, options.path, keyLength, entries, &file, &message);
  if (rc != 0) {
    // The old file still carries the name; an open one stays in its slot,
    // stale, and is built again before its next use.
    if (reuseSlot != 0) area.slots[static_cast<size_t>(reuseSlot)]->stale = true;
    restore();
    return Fail(rc, message);
  }
  // Whatever the journal said of this file, the new one is whole.
  JournalOf(options.path).End({options.path});
  if (reuseSlot != 0) {
    // The old file is dropped without writing its header: the new file has
    // replaced it.
    OpenIndex& open = *area.slots[static_cast<size_t>(reuseSlot)];
    open.file->Drop();
    file->SetCaching(!options.nocache);
    open.file = std::move(file);
    open.stale = false;
  } else {
    // With no slot to reuse, the finished file is just closed; Set_Index_To has to open it before
    // it can order anything.
    rc = file->Close();
    if (rc != 0) {
      std::string failure = file->ErrorMessage();
      restore();
      return Fail(rc, std::move(failure));
    }
  }
  return restore();
}

int Engine::SET_ORDER_TO(int order) {
  ClearError();
  WorkArea* area = Current();
  if (!area->table) return NoTable("SET_ORDER_TO");
  const std::string call = "[SET_ORDER_TO(" + std::to_string(order) + ")]";
  if (order < 1 || order > kIndexSlots)
    return Fail(io::kErrInvalidParameter,
                "Invalid Index Order Specified: SET_ORDER_TO. (DBF=" + area->Name() + ") " + call);
  if (!area->slots[static_cast<size_t>(order)])
    return Fail(io::kErrIndexNotOpen,
                "No primary index active. (DBF=" + area->Name() + ") " + call);
  if (order == area->order) return 0;
  area->order = order;
  // The current record's entry in the new order is looked up when a step
  // needs it (LocateCurrent): GoTop, GoBottom, FIND and GO, which usually
  // follow, do not, and on a tree grown as a spine the lookup is a walk.
  area->nodeKnown = false;
  // Stale indexes in all slots are rebuilt here, not just the chosen one. The rebuild keeps the
  // current record, so changing the order does not move the position.
  return RepairIndexes(*area);
}

}  // namespace store
