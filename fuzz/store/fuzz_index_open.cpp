// Opening an index from outside bytes: the header checks, then the first and
// last entries and FIND of a key taken from the input.

#include <cstddef>
#include <cstdint>
#include <string>

#include "io/errors.h"
#include "store/engine/index_file.h"
#include "support/memory_file_system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  test_support::MemoryFileSystem fs;
  fs.Bytes("F.IND").assign(data, data + size);
  std::unique_ptr<store::IndexFile> index;
  std::string message;
  if (store::IndexFile::Open(fs, "F.IND", &index, &message) != io::kOk) return 0;
  uint32_t node = 0;
  uint32_t record = 0;
  if (index->First(&node) == io::kOk && node != 0) index->RecordOf(node, &record);
  index->Last(&node);
  std::string key(reinterpret_cast<const char*>(data), size < 8 ? size : 8);
  index->Find(key, &node);
  index->Close();
  return 0;
}
