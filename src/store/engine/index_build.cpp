// Building an index from all entries at once (Index_On and the rebuild after
// Pack): one sort, a balanced tree laid out in memory in the order of the
// build recursion, and the whole file written in large blocks.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "io/errors.h"
#include "store/engine/durable_file.h"
#include "store/engine/index_file.h"
#include "store/engine/index_node.h"

namespace store {

using namespace index_layout;

namespace {

struct SortItem {
  uint64_t prefix;  // the first 8 key bytes, the first one highest
  uint32_t entry;
};

struct BuildRange {
  size_t lo;  // positions in the sorted list, from 1
  size_t hi;
  uint32_t node;
  uint32_t parent;
};

// The entries in key order, as the tree build reads them.
struct SortedEntries {
  size_t keyLength = 0;
  std::string keys;               // side by side, in key order
  std::vector<uint32_t> records;  // records[p] holds keys' p-th key
  // runStart[p]: the first position of the run of equal keys holding p
  // (positions from 1), so that moving a middle to the start of its run is
  // one step, not a scan (a table of equal keys would otherwise build in
  // quadratic time).
  std::vector<size_t> runStart;
};

// 0, or the number and text of what makes the entries no index of this key
// length.
int CheckEntries(const std::string& path, int keyLength, const std::vector<IndexEntry>& entries,
                 std::string* text) {
  if (keyLength < kMinKeyLength || keyLength > kMaxKeyLength) {
    *text = "Invalid key length " + std::to_string(keyLength) + " for index file: " + path;
    return io::kErrInvalidSize;
  }
  for (const IndexEntry& entry : entries) {
    if (entry.key.size() != static_cast<size_t>(keyLength)) {
      *text =
          "Incorrect key length returned by user defined key maker.\r\n"
          "Expected Length= " +
          std::to_string(keyLength) + "\r\nKey= [" + entry.key + "] " + path + " [Index_On]";
      return io::kErrInvalidSize;
    }
  }
  if (entries.size() >= 0xFFFFFFFFull) {
    *text = "Insufficient memory to open index: " + path;
    return io::kErrNoMemory;
  }
  return io::kOk;
}

// At least one entry, every key `length` long.
SortedEntries SortEntries(const std::vector<IndexEntry>& entries, size_t length) {
  // The sort is most of a build. Each item carries the first bytes of its
  // key after the part that every key shares (blanks before a small
  // number, a common word) as a number that orders as the bytes do, so
  // most comparisons read no key; the keys lie side by side in one block.
  const size_t count = entries.size();
  std::string keys(count * length, '\0');
  for (size_t i = 0; i < count; ++i) std::memcpy(&keys[i * length], entries[i].key.data(), length);
  size_t shared = length;
  for (size_t i = 1; i < count && shared > 0; ++i)
    while (shared > 0 && std::memcmp(keys.data(), &keys[i * length], shared) != 0) --shared;
  const size_t head = std::min(length - shared, sizeof(uint64_t));
  std::vector<SortItem> items(count);
  for (size_t i = 0; i < count; ++i) {
    const char* key = &keys[i * length + shared];
    uint64_t prefix = 0;
    for (size_t k = 0; k < sizeof(uint64_t); ++k)
      prefix = prefix << 8 | (k < head ? static_cast<uint8_t>(key[k]) : 0u);
    items[i] = SortItem{prefix, static_cast<uint32_t>(i)};
  }
  const size_t rest = shared + head;  // where the bytes after the prefix start
  // -1, 0 or 1 as memcmp orders the whole keys of two items.
  auto compare = [&keys, length, rest](const SortItem& a, const SortItem& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
    if (rest == length) return 0;
    return std::memcmp(&keys[a.entry * length + rest], &keys[b.entry * length + rest],
                       length - rest);
  };
  // Stable: equal keys keep record order, so the tree lists them that way.
  std::stable_sort(items.begin(), items.end(),
                   [&compare](const SortItem& a, const SortItem& b) { return compare(a, b) < 0; });
  SortedEntries sorted;
  sorted.keyLength = length;
  sorted.runStart.resize(count + 1);
  sorted.runStart[1] = 1;
  for (size_t p = 2; p <= count; ++p) {
    bool same = compare(items[p - 2], items[p - 1]) == 0;
    sorted.runStart[p] = same ? sorted.runStart[p - 1] : p;
  }
  // The keys and records in key order, so that the build reads them from
  // near each other.
  sorted.keys.assign(count * length, '\0');
  sorted.records.resize(count);
  for (size_t p = 0; p < count; ++p) {
    std::memcpy(&sorted.keys[p * length], &keys[items[p].entry * length], length);
    sorted.records[p] = entries[items[p].entry].record;
  }
  return sorted;
}

// Nodes 1 and up of `image` as the balanced tree over the sorted entries.
void LayOutTree(const SortedEntries& sorted, int keyLength, std::vector<uint8_t>* image) {
  const size_t nodeSize = static_cast<size_t>(keyLength) + kNodeOverhead;
  const size_t length = sorted.keyLength;
  // The build recursion, with an explicit stack so that long runs of equal
  // keys (each taking one more level) cannot exhaust the machine stack.
  // Left before right keeps the node numbering of the recursion.
  uint32_t counter = 1;
  std::vector<BuildRange> stack;
  stack.push_back({1, sorted.records.size(), 1, 0});
  while (!stack.empty()) {
    BuildRange range = stack.back();
    stack.pop_back();
    if (range.lo > range.hi) continue;
    size_t m = (range.lo + range.hi) / 2;
    m = std::max(range.lo, sorted.runStart[m]);
    uint32_t left = m - 1 < range.lo ? 0 : ++counter;
    uint32_t right = m + 1 > range.hi ? 0 : ++counter;
    uint8_t* node = &(*image)[range.node * nodeSize];
    EncodeNode(node, keyLength, range.node, sorted.records[m - 1], right, left, range.parent,
               std::string());
    std::memcpy(node + kKey, &sorted.keys[(m - 1) * length], length);
    if (right != 0) stack.push_back({m + 1, range.hi, right, range.node});
    if (left != 0) stack.push_back({range.lo, m - 1, left, range.node});
  }
}

}  // namespace

int IndexFile::Create(io::FileSystem& fs, const std::string& path, int keyLength,
                      const std::vector<IndexEntry>& entries, std::unique_ptr<IndexFile>* index,
                      std::string* message) {
  index->reset();
  auto fail = [message](int number, std::string text) {
    if (message != nullptr) *message = std::move(text);
    return number;
  };
  std::string problem;
  if (int rc = CheckEntries(path, keyLength, entries, &problem)) return fail(rc, problem);
  const size_t nodeSize = static_cast<size_t>(keyLength) + kNodeOverhead;
  const size_t count = entries.size();
  const size_t nodes = count == 0 ? 2 : count + 1;  // node 0 and the placeholder or one per entry
  std::vector<uint8_t> image(nodes * nodeSize);
  uint32_t first = 0;
  uint32_t last = 0;
  if (count == 0) {
    EncodeNode(&image[nodeSize], keyLength, 1, 0, 0, 0, 0, std::string());
  } else {
    const SortedEntries sorted = SortEntries(entries, static_cast<size_t>(keyLength));
    LayOutTree(sorted, keyLength, &image);
    first = sorted.records.front();
    last = sorted.records.back();
  }
  EncodeHeader(image.data(), keyLength, first, last, static_cast<uint32_t>(count));

  // The new file takes the name whole or not at all: a kill during the write
  // leaves the old index (or none) under the name, never a cut-off one. An
  // index the brewer keeps elsewhere through a link is replaced where it
  // lies, so the link goes on naming the current index.
  int rc = WriteWholeFile(fs, LinkedFile(fs, path), image.data(), image.size());
  if (rc != io::kOk) return fail(rc, "Error writing index file: " + path);
  std::unique_ptr<io::File> file;
  rc = fs.Open(path, io::OpenMode::kReadWrite, &file);
  if (rc != io::kOk) return fail(rc, "Error opening index file: " + path);
  std::unique_ptr<IndexFile> built(new IndexFile(std::move(file), path, keyLength));
  built->first_ = first;
  built->last_ = last;
  built->count_ = static_cast<uint32_t>(count);
  built->nodesInFile_ = static_cast<uint32_t>(nodes);
  *index = std::move(built);
  return io::kOk;
}

}  // namespace store
