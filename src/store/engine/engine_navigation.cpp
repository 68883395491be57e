// Navigation: GoTop, GoBottom, SKIP, GO and FIND, in record order or in the
// key order of the controlling index.

#include "io/errors.h"
#include "store/engine/engine.h"
#include "store/engine/work_area.h"

namespace store {
namespace {

std::string TrimmedRight(const std::string& text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  return text.substr(0, end);
}

}  // namespace

// A walk of the controlling index failed: a broken tree that asked for node
// 0 is named by work area and order, as the index cannot know them.
int Engine::IndexFailure(WorkArea& area, int number) {
  // WithIndexRepair reads this flag after the operation. For a damage number it rebuilds the index
  // and runs the operation once more; other failures go straight back to the caller.
  indexSuspect_ = IndexDamage(number);
  const std::string& message = area.Controlling()->file->ErrorMessage();
  if (number == io::kErrInternal && message.rfind("Invalid Node Number (0)", 0) == 0)
    return Fail(number, "Invalid Node Number (0) in DBF Area " + std::to_string(area.number) +
                            ", Order " + std::to_string(area.order));
  return Fail(number, message);
}

// Supplies area.node to Step when GO or a change of order has left it unknown. The entry is sought
// by stored key and record number together, since several records may share a key.
int Engine::LocateCurrent(WorkArea& area) {
  if (area.nodeKnown) return 0;
  OpenIndex* index = area.Controlling();
  if (index == nullptr) return 0;
  if (area.eof) {
    area.node = 0;
    area.nodeKnown = true;
    return 0;
  }
  uint32_t node = 0;
  int rc = index->file->NodeOf(index->storedKey, area.recNo, &node);
  if (rc != 0) return IndexFailure(area, rc);
  if (node == 0) {
    // Set here because this failure does not pass through IndexFailure. A current record that the
    // tree lacks means index and table disagree, which a rebuild from the table can mend.
    indexSuspect_ = true;
    return Fail(io::kErrBeyondRange, "Key: \"" + TrimmedRight(index->storedKey) +
                                         "\" not in index: " + index->name + ". [GO]");
  }
  area.node = node;
  area.nodeKnown = true;
  return 0;
}

int Engine::TopOrBottom(WorkArea& area, bool top) {
  area.bof = false;
  area.eof = false;
  const uint32_t count = area.table->RecordCount();
  OpenIndex* index = area.Controlling();
  uint32_t record = 0;
  uint32_t node = 0;
  bool visible = false;
  if (count > 0 && index == nullptr) {
    // The range test ends the unsigned loop both ways: going up it stops at count + 1, and going
    // down from 1 the counter becomes 0 and fails r >= 1.
    for (uint32_t r = top ? 1 : count; r >= 1 && r <= count; r = top ? r + 1 : r - 1) {
      if (int rc = Load(area, r)) return rc;
      if (!Skipped(area)) {
        record = r;
        visible = true;
        break;
      }
    }
  } else if (count > 0) {
    IndexFile& file = *index->file;
    int rc = top ? file.First(&node) : file.Last(&node);
    while (rc == 0 && node != 0) {
      rc = file.RecordOf(node, &record);
      if (rc == 0) rc = file.CheckRecord(record, count);
      if (rc != 0) break;
      if (int loadRc = Load(area, record)) return loadRc;
      if (!Skipped(area)) {
        visible = true;
        break;
      }
      rc = top ? file.Next(node, &node) : file.Prev(node, &node);
    }
    if (rc != 0) return IndexFailure(area, rc);
  }
  if (!visible) {
    // Nothing the settings let through: at the end, and at the beginning.
    ToEnd(area);
    area.bof = true;
    return 0;
  }
  area.recNo = record;
  area.node = node;
  area.nodeKnown = index != nullptr;
  RefreshKeys(area);
  return 0;
}

int Engine::GoTop() {
  ClearError();
  WorkArea* area = Current();
  if (!area->table) return NoTable("GoTop");
  return WithIndexRepair(*area, [&] { return TopOrBottom(*area, true); });
}

int Engine::GoBottom() {
  ClearError();
  WorkArea* area = Current();
  if (!area->table) return NoTable("GoBottom");
  return WithIndexRepair(*area, [&] { return TopOrBottom(*area, false); });
}

// One step to the next (previous) record the settings let through. *ran is
// set when there is none, or, going forward, when the while-condition
// refuses the record reached; the current position is then unchanged.
int Engine::Step(WorkArea& area, bool forward, bool* ran) {
  *ran = false;
  const uint32_t count = area.table->RecordCount();
  OpenIndex* index = area.Controlling();
  if (index == nullptr) {
    uint32_t r = area.recNo;
    while (true) {
      if (forward ? r >= count : r <= 1) {
        *ran = true;
        return 0;
      }
      r = forward ? r + 1 : r - 1;
      if (int rc = Load(area, r)) return rc;
      if (Skipped(area)) continue;
      // Asked after the filter, so hidden records do not reach the while-condition. Backward steps
      // do not ask it.
      if (forward && area.whileCondition && !area.whileCondition()) {
        *ran = true;
        return 0;
      }
      area.recNo = r;
      return 0;
    }
  }
  if (int rc = LocateCurrent(area)) return rc;
  IndexFile& file = *index->file;
  uint32_t node = area.node;
  bool fromEnd = area.eof;
  while (true) {
    uint32_t next = 0;
    int rc = 0;
    if (fromEnd && !forward)
      rc = file.Last(&next);
    else if (node != 0)
      rc = forward ? file.Next(node, &next) : file.Prev(node, &next);
    // Last serves the first pass alone: if the last record is hidden, later passes walk back from
    // it with Prev.
    fromEnd = false;
    if (rc != 0) return IndexFailure(area, rc);
    if (next == 0) {
      *ran = true;
      return 0;
    }
    uint32_t record = 0;
    rc = file.RecordOf(next, &record);
    if (rc == 0) rc = file.CheckRecord(record, count);
    if (rc != 0) return IndexFailure(area, rc);
    if (int loadRc = Load(area, record)) return loadRc;
    node = next;
    if (Skipped(area)) continue;
    if (forward && area.whileCondition && !area.whileCondition()) {
      *ran = true;
      return 0;
    }
    // The position is written only for an accepted record. The walk itself moves a local node, so
    // a refusal leaves recNo where it was, although the buffer may by then hold another record.
    area.recNo = record;
    area.node = node;
    area.nodeKnown = true;
    return 0;
  }
}

int Engine::SKIP(int count) {
  ClearError();
  WorkArea* area = Current();
  if (!area->table) return NoTable("SKIP");
  return WithIndexRepair(*area, [&] { return SkipIn(area, count); });
}

int Engine::SkipIn(WorkArea* area, int count) {
  const uint32_t records = area->table->RecordCount();
  if (records == 0 || (count > 0 && area->eof))
    return Fail(io::kErrBeyondRange, "Invalid record number = " + std::to_string(records + 1) +
                                         " (" + area->Name() + ")  [GetDbfRecord]");
  if (count == 0) {
    if (area->eof) return 0;
    if (int rc = Load(*area, area->recNo)) return rc;
    RefreshKeys(*area);
    return 0;
  }
  const bool forward = count > 0;
  area->bof = false;
  // Running off the edge part way is not an error. In record order with nothing hidden, SKIP 5
  // from record 8 of 10 reaches 9 and 10; the third step sets ran, and the area goes to the end
  // with result 0.
  for (long i = 0; i < (forward ? static_cast<long>(count) : -static_cast<long>(count)); ++i) {
    bool ran = false;
    if (int rc = Step(*area, forward, &ran)) return rc;
    if (!ran) {
      // In index order Step starts from the last entry whenever eof is set going backward. Without
      // this reset, SKIP -2 from the end would land on the last record twice.
      area->eof = false;
      continue;
    }
    if (forward || area->eof) {
      bool wasEof = area->eof;
      ToEnd(*area);
      area->bof = !forward || wasEof;
      return 0;
    }
    // Off the first entry: the first record stays current.
    area->bof = true;
    // Step may have loaded hidden records on its way to the edge, so the current one is read back
    // into the buffer.
    if (int rc = Load(*area, area->recNo)) return rc;
    RefreshKeys(*area);
    return 0;
  }
  RefreshKeys(*area);
  return 0;
}

int Engine::GO(uint32_t record) {
  ClearError();
  WorkArea* area = Current();
  if (!area->table) return NoTable("GO");
  // Neither the index nor the filter is consulted, so GO reaches hidden records too. The load
  // comes first: if it fails, the position is not set to the requested record.
  if (int rc = Load(*area, record)) return rc;
  area->recNo = record;
  area->bof = false;
  area->eof = false;
  area->nodeKnown = false;
  RefreshKeys(*area);
  return 0;
}

int Engine::FIND(const std::string& key) {
  ClearError();
  found_ = false;
  WorkArea* area = Current();
  if (!area->table) return NoTable("FIND");
  return WithIndexRepair(*area, [&] { return FindIn(area, key); });
}

int Engine::FindIn(WorkArea* area, const std::string& key) {
  found_ = false;
  OpenIndex* index = area->Controlling();
  if (index == nullptr)
    return Fail(io::kErrIndexNotOpen, "Index not open. while searching for \"" + key + "\" in " +
                                          area->Name() + " [FIND]");
  // An empty key or table counts as not found with result 0 and leaves the position alone, whereas
  // a search without a visible match moves to the end.
  if (key.empty() || area->table->RecordCount() == 0) return 0;
  IndexFile& file = *index->file;
  const std::string search = TransformKey(index->options, key);
  uint32_t node = 0;
  int rc = file.Find(search, &node);
  while (rc == 0 && node != 0) {
    uint32_t record = 0;
    rc = file.RecordOf(node, &record);
    if (rc == 0) rc = file.CheckRecord(record, area->table->RecordCount());
    if (rc != 0) break;
    if (int loadRc = Load(*area, record)) return loadRc;
    // A hidden match is passed over, and the walk goes on while the following entries still match.
    // If records 4 and 9 share the key and 4 is hidden, 9 is found.
    if (!Skipped(*area)) {
      found_ = true;
      area->recNo = record;
      area->node = node;
      area->nodeKnown = true;
      area->bof = false;
      area->eof = false;
      RefreshKeys(*area);
      return 0;
    }
    uint32_t next = 0;
    rc = file.Next(node, &next);
    if (rc != 0 || next == 0) break;
    bool matches = false;
    rc = file.Matches(next, search, &matches);
    if (rc != 0 || !matches) break;
    node = next;
  }
  if (rc != 0) return IndexFailure(*area, rc);
  area->bof = false;
  // No visible match is a normal outcome: the result is 0, and found_ stays false to tell it from
  // a hit.
  ToEnd(*area);
  return 0;
}

}  // namespace store
