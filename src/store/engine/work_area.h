#pragma once
// The state of one work area (engine internals, shared by the engine's
// source files only).

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "store/engine/engine.h"
#include "store/engine/index_file.h"
#include "store/engine/memo_file.h"
#include "store/engine/schema.h"
#include "store/engine/table_file.h"

namespace store {

struct OpenIndex {
  std::unique_ptr<IndexFile> file;
  std::string name;  // as given, options included: messages name it
  IndexOptions options;
  KeyMaker keyMaker;
  // The key of the current record when it became current; Replace compares
  // the new key with it.
  std::string storedKey;
  // An update of this index failed, or its file was found damaged: its
  // bytes are not to be trusted, its header is never written, and it is
  // rebuilt before its next use (the index journal still names it, so the
  // next start rebuilds it should this run end first).
  bool stale = false;
};

struct WorkArea {
  int number = 0;
  std::unique_ptr<TableFile> table;
  std::unique_ptr<MemoFile> memo;
  std::unique_ptr<Schema> schema;
  void* buffer = nullptr;
  std::string raw;  // the current record as read, deletion mark first
  uint32_t recNo = 0;
  bool bof = false;
  bool eof = false;

  std::array<std::unique_ptr<OpenIndex>, kIndexSlots + 1> slots;  // 1..16
  int order = 1;  // the slot of the controlling index
  // The controlling index's entry of the current record; 0 with nodeKnown
  // means the index is at its end. Found lazily after writes.
  uint32_t node = 0;
  bool nodeKnown = false;

  Condition filter;
  Condition whileCondition;

  OpenIndex* Controlling() { return slots[static_cast<size_t>(order)].get(); }
  const std::string& Name() const { return table->Path(); }
};

}  // namespace store
