// Feeds raw bytes to the history file reader as ZYMOHST.DAT: it must load
// without error whatever the bytes, keep the store within its budget, and a
// save of what it loaded must read back as part of the same lists, in order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/history_file.h"
#include "support/memory_file_system.h"

namespace {

std::vector<std::string> List(const ui::HistoryStore& store, uint8_t id) {
  std::vector<std::string> entries;
  store.ForEachOldestFirst(id, [&](std::string_view e) { entries.emplace_back(e); });
  return entries;
}

// Whether `part` is `whole` with some entries left out.
bool IsSubsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
  size_t at = 0;
  for (const auto& e : whole)
    if (at < part.size() && part[at] == e) ++at;
  return at == part.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  test_support::MemoryFileSystem fs;
  fs.Bytes("ZYMOHST.DAT") = std::string(reinterpret_cast<const char*>(data), size);
  ui::HistoryStore store;
  if (shell::LoadHistory(fs, "ZYMOHST.DAT", store) != 0) std::abort();
  if (store.BytesUsed() > ui::HistoryStore::kCapacity) std::abort();
  for (uint8_t id = 1; id <= 3; ++id)
    for (const auto& e : List(store, id))
      if (e.empty() || e.size() > ui::HistoryStore::kMaxEntryLength) std::abort();

  if (shell::SaveHistory(fs, "ZYMOHST.DAT", store) != 0) std::abort();
  ui::HistoryStore again;
  if (shell::LoadHistory(fs, "ZYMOHST.DAT", again) != 0) std::abort();
  for (uint8_t id = 1; id <= 3; ++id)
    if (!IsSubsequence(List(again, id), List(store, id))) std::abort();
  return 0;
}
