// Walking and changing an index made of outside bytes: a full walk forward
// and back, FIND, then an append and a key change, which write through the
// links the file supplied.

#include <cstddef>
#include <cstdint>
#include <string>

#include "io/errors.h"
#include "store/engine/index_file.h"
#include "support/memory_file_system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  test_support::MemoryFileSystem fs;
  fs.Bytes("W.IND").assign(data, data + size);
  std::unique_ptr<store::IndexFile> index;
  std::string message;
  if (store::IndexFile::Open(fs, "W.IND", &index, &message) != io::kOk) return 0;
  const uint32_t limit = index->NodesInFile() + 1;
  uint32_t node = 0;
  std::string key;
  std::string lastKey;
  uint32_t lastRecord = 0;
  if (index->First(&node) == io::kOk) {
    for (uint32_t steps = 0; node != 0 && steps < limit; ++steps) {
      if (index->KeyOf(node, &key) != io::kOk) break;
      if (index->RecordOf(node, &lastRecord) != io::kOk) break;
      lastKey = key;
      if (index->Next(node, &node) != io::kOk) break;
    }
  }
  if (index->Last(&node) == io::kOk) {
    for (uint32_t steps = 0; node != 0 && steps < limit; ++steps) {
      if (index->Prev(node, &node) != io::kOk) break;
    }
  }
  if (!lastKey.empty()) {
    index->Find(lastKey.substr(0, 1 + lastKey.size() / 2), &node);
    if (index->Replace(lastKey, std::string(lastKey.size(), 'Z'), lastRecord) == io::kOk) {
      index->Append(std::string(lastKey.size(), 'A'), index->Count() + 1);
    }
  }
  index->Close();
  return 0;
}
