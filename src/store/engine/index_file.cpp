// Opening, reading and walking an open index file.
//
// Every node read is checked: its number lies inside the file, its own
// number and key length byte agree, and the link just followed agrees with
// the link back (child -> parent, parent -> child). Together with loops
// bounded by the number of nodes in the file this keeps a damaged or hostile
// file from sending a walk round a cycle or outside the file.

#include "store/engine/index_file.h"

#include <vector>

#include "io/errors.h"
#include "store/engine/index_node.h"

namespace store {

using namespace index_layout;

IndexFile::IndexFile(std::unique_ptr<io::File> file, std::string path, int keyLength)
    : file_(std::move(file)), path_(std::move(path)), keyLength_(keyLength) {}

IndexFile::~IndexFile() = default;

int IndexFile::Open(io::FileSystem& fs, const std::string& path, std::unique_ptr<IndexFile>* index,
                    std::string* message) {
  index->reset();
  auto fail = [message](int number, std::string text) {
    if (message != nullptr) *message = std::move(text);
    return number;
  };
  std::unique_ptr<io::File> file;
  int rc = fs.Open(path, io::OpenMode::kReadWrite, &file);
  if (rc != io::kOk) return fail(rc, "Unable to open index: " + path);
  uint8_t fixed[kHeaderFixed];
  size_t got = 0;
  rc = file->Read(0, fixed, sizeof fixed, &got);
  if (rc != io::kOk) return fail(rc, "Error reading index file: " + path);
  int keyLength = got == sizeof fixed ? fixed[kHeaderKeyLength] : 0;
  uint64_t size = 0;
  rc = file->Size(&size);
  if (rc != io::kOk) return fail(rc, "Error reading index file: " + path);
  const uint64_t nodeSize = static_cast<uint64_t>(keyLength) + kNodeOverhead;
  // Every index holds at least the header and node 1 (the placeholder of an
  // empty index), so a shorter file cannot say what its node size is.
  if (keyLength < kMinKeyLength || keyLength > kMaxKeyLength || size < 2 * nodeSize) {
    return fail(io::kErrCorruptIndex, "Index file corrupted. " + path + " (Invalid node size).");
  }
  if (fixed[0] != kSignature0 || fixed[1] != kSignature1) {
    return fail(io::kErrIndexVersion, "Index file version mismatch: " + path);
  }
  uint64_t nodes = size / nodeSize;
  if (nodes > 0xFFFFFFFFull) {
    return fail(io::kErrCorruptIndex, "Index file corrupted. " + path + " (Invalid node size).");
  }
  std::unique_ptr<IndexFile> opened(new IndexFile(std::move(file), path, keyLength));
  opened->first_ = Get32(fixed + kFirst);
  opened->last_ = Get32(fixed + kLast);
  opened->count_ = Get32(fixed + kCount);
  opened->nodesInFile_ = static_cast<uint32_t>(nodes);
  opened->partialNode_ = size % nodeSize != 0;
  *index = std::move(opened);
  return io::kOk;
}

int IndexFile::Fail(int number, std::string message) {
  message_ = std::move(message);
  return number;
}

int IndexFile::Corrupt(const std::string& what) {
  return Fail(io::kErrCorruptIndex, "Index file corrupted. " + path_ + " (" + what + ").");
}

int IndexFile::ReadNode(uint32_t number, Node* node) {
  if (file_ == nullptr) return Fail(io::kErrIndexNotOpen, "Index not open: " + path_);
  // Node 0 is the header: a link that asks for it is a broken tree.
  if (number == 0) return Fail(io::kErrInternal, "Invalid Node Number (0) in index " + path_);
  if (number >= nodesInFile_) {
    return Corrupt("Invalid node number " + std::to_string(number));
  }
  const size_t nodeSize = NodeSize();
  uint8_t buffer[kMaxKeyLength + kNodeOverhead];
  const uint8_t* bytes = CachedNode(number);
  if (bytes == nullptr && caching_) {
    if (int rc = ReadPage(number); rc != io::kOk) return rc;
    bytes = CachedNode(number);
  }
  if (bytes == nullptr) {
    size_t got = 0;
    int rc = file_->Read(static_cast<uint64_t>(number) * nodeSize, buffer, nodeSize, &got);
    if (rc != io::kOk) return Fail(rc, "Error reading index file: " + path_);
    if (got != nodeSize) return Corrupt("Node " + std::to_string(number) + " cut short");
    // Kept as read, checked below on every use: a cached node fails as the
    // file's would.
    KeepNode(number, buffer);
    bytes = buffer;
  }
  if (Get32(bytes + kOwnNumber) != number || bytes[kKeyLengthByte] != keyLength_) {
    return Corrupt("Node " + std::to_string(number) + " does not fit");
  }
  node->number = number;
  node->record = Get32(bytes + kRecord);
  node->right = Get32(bytes + kRight);
  node->left = Get32(bytes + kLeft);
  node->parent = Get32(bytes + kParent);
  if (node->left != 0 && node->left == node->right) {
    return Corrupt("Node " + std::to_string(number) + " has one child twice");
  }
  node->key.assign(reinterpret_cast<const char*>(bytes + kKey), keyLength_);
  return io::kOk;
}

int IndexFile::WriteNode(const Node& node) {
  if (file_ == nullptr) return Fail(io::kErrIndexNotOpen, "Index not open: " + path_);
  uint8_t buffer[kMaxKeyLength + kNodeOverhead];
  EncodeNode(buffer, keyLength_, node.number, node.record, node.right, node.left, node.parent,
             node.key);
  int rc = file_->Write(static_cast<uint64_t>(node.number) * NodeSize(), buffer, NodeSize());
  if (rc != io::kOk) {
    // What the file now holds there is unknown: the next read asks it.
    ForgetNode(node.number);
    return Fail(rc, "Error writing index file: " + path_);
  }
  if (node.number >= nodesInFile_) nodesInFile_ = node.number + 1;
  KeepNode(node.number, buffer);
  return io::kOk;
}

int IndexFile::WriteNodes(const Node& first, const Node& second) {
  if (second.number != first.number + 1) {
    int rc = WriteNode(first);
    return rc != io::kOk ? rc : WriteNode(second);
  }
  // Neighbours in the file, as a leaf and the node added after it are when
  // keys arrive in order: one write for both.
  if (file_ == nullptr) return Fail(io::kErrIndexNotOpen, "Index not open: " + path_);
  const size_t size = static_cast<size_t>(NodeSize());
  uint8_t buffer[2 * (kMaxKeyLength + kNodeOverhead)];
  EncodeNode(buffer, keyLength_, first.number, first.record, first.right, first.left, first.parent,
             first.key);
  EncodeNode(buffer + size, keyLength_, second.number, second.record, second.right, second.left,
             second.parent, second.key);
  int rc = file_->Write(static_cast<uint64_t>(first.number) * size, buffer, 2 * size);
  if (rc != io::kOk) {
    ForgetNode(first.number);
    ForgetNode(second.number);
    return Fail(rc, "Error writing index file: " + path_);
  }
  if (second.number >= nodesInFile_) nodesInFile_ = second.number + 1;
  KeepNode(first.number, buffer);
  KeepNode(second.number, buffer + size);
  return io::kOk;
}

int IndexFile::ReadChild(uint32_t child, uint32_t parent, Node* node) {
  int rc = ReadNode(child, node);
  if (rc != io::kOk) return rc;
  if (node->parent != parent)
    return Corrupt("Parent link of node " + std::to_string(child) + " broken");
  return io::kOk;
}

// Moves *node down its left links to the last one.
int IndexFile::Leftmost(Node* node) {
  for (uint32_t steps = 0; steps < nodesInFile_; ++steps) {
    if (node->left == 0) return io::kOk;
    uint32_t parent = node->number;
    int rc = ReadChild(node->left, parent, node);
    if (rc != io::kOk) return rc;
  }
  return Corrupt("Cycle in the tree");
}

// Moves *node down its right links to the last one.
int IndexFile::Rightmost(Node* node) {
  for (uint32_t steps = 0; steps < nodesInFile_; ++steps) {
    if (node->right == 0) return io::kOk;
    uint32_t parent = node->number;
    int rc = ReadChild(node->right, parent, node);
    if (rc != io::kOk) return rc;
  }
  return Corrupt("Cycle in the tree");
}

int IndexFile::First(uint32_t* result) {
  return End(false, result);
}

int IndexFile::Last(uint32_t* result) {
  return End(true, result);
}

int IndexFile::End(bool last, uint32_t* result) {
  *result = 0;
  if (count_ == 0) return io::kOk;
  Node node;
  bool remembered = false;
  int rc = RememberedEnd(last, &node, &remembered);
  if (rc == io::kOk && !remembered) {
    rc = ReadNode(1, &node);
    if (rc == io::kOk) rc = last ? Rightmost(&node) : Leftmost(&node);
    if (rc == io::kOk && caching_) (last ? lastNode_ : firstNode_) = node.number;
  }
  if (rc == io::kOk) *result = node.number;
  return rc;
}

// In-order neighbours follow the child links themselves (which child one
// climbs out of) rather than comparing keys: the same answer on every sound
// tree, and a walk that still ends on a tree whose keys are out of order.
int IndexFile::Next(uint32_t number, uint32_t* next) {
  return Neighbour(number, true, next);
}

int IndexFile::Prev(uint32_t number, uint32_t* prev) {
  return Neighbour(number, false, prev);
}

// The node after (forward) or before `number` in key order: the outermost
// node of the subtree on that side, else the first ancestor reached from the
// other side.
int IndexFile::Neighbour(uint32_t number, bool forward, uint32_t* out) {
  *out = 0;
  if (count_ == 0) return io::kOk;
  Node node;
  int rc = ReadNode(number, &node);
  if (rc != io::kOk) return rc;
  if (forward && node.record == last_) return io::kOk;
  uint32_t ahead = forward ? node.right : node.left;
  if (ahead != 0) {
    Node child;
    if ((rc = ReadChild(ahead, node.number, &child)) != io::kOk) return rc;
    if ((rc = forward ? Leftmost(&child) : Rightmost(&child)) != io::kOk) return rc;
    *out = child.number;
    return io::kOk;
  }
  for (uint32_t steps = 0; steps < nodesInFile_; ++steps) {
    if (node.number == 1) return io::kOk;
    uint32_t from = node.number;
    rc = ReadNode(node.parent, &node);
    if (rc != io::kOk) return rc;
    if ((forward ? node.left : node.right) == from) {
      *out = node.number;
      return io::kOk;
    }
    if ((forward ? node.right : node.left) != from)
      return Corrupt("Child link of node " + std::to_string(node.number) + " broken");
  }
  return Corrupt("Cycle in the tree");
}

int IndexFile::RecordOf(uint32_t number, uint32_t* record) {
  Node node;
  int rc = ReadNode(number, &node);
  if (rc != io::kOk) return rc;
  *record = node.record;
  return io::kOk;
}

int IndexFile::EntryOf(uint32_t number, uint32_t* record, std::string* key) {
  Node node;
  int rc = ReadNode(number, &node);
  if (rc != io::kOk) return rc;
  *record = node.record;
  *key = std::move(node.key);
  return io::kOk;
}

int IndexFile::KeyOf(uint32_t number, std::string* key) {
  Node node;
  int rc = ReadNode(number, &node);
  if (rc != io::kOk) return rc;
  *key = std::move(node.key);
  return io::kOk;
}

int IndexFile::Matches(uint32_t number, const std::string& searchKey, bool* matches) {
  Node node;
  int rc = ReadNode(number, &node);
  if (rc != io::kOk) return rc;
  std::string cut = searchKey.substr(0, keyLength_);
  *matches = node.key.compare(0, cut.size(), cut) == 0;
  return io::kOk;
}

int IndexFile::Find(const std::string& searchKey, uint32_t* result) {
  *result = 0;
  if (searchKey.empty() || count_ == 0) return io::kOk;
  const std::string key = searchKey.substr(0, keyLength_);
  Node node;
  // A key past either end matches nothing: every step of the descent would
  // go the same way. Known ends only; a search never walks to find them.
  bool known = false;
  int rc = RememberedEnd(true, &node, &known);
  if (rc == io::kOk && known && std::memcmp(key.data(), node.key.data(), key.size()) > 0)
    return io::kOk;
  if (rc == io::kOk) rc = RememberedEnd(false, &node, &known);
  if (rc == io::kOk && known && std::memcmp(key.data(), node.key.data(), key.size()) < 0)
    return io::kOk;
  if (rc == io::kOk) rc = ReadNode(1, &node);
  if (rc != io::kOk) return rc;
  // The first matching entry in key order, found in one descent: a match
  // (or a greater key) sends the search left, where earlier matches would
  // be, and is remembered. The same entry as stopping at the first match and
  // stepping back over the matches before it, without the extra reads.
  uint32_t match = 0;
  for (uint32_t steps = 0;; ++steps) {
    if (steps >= nodesInFile_) return Corrupt("Cycle in the tree");
    int c = std::memcmp(key.data(), node.key.data(), key.size());
    if (c == 0) match = node.number;
    uint32_t child = c > 0 ? node.right : node.left;
    if (child == 0) break;
    uint32_t parent = node.number;
    if ((rc = ReadChild(child, parent, &node)) != io::kOk) return rc;
  }
  *result = match;
  return io::kOk;
}

int IndexFile::NodeOf(const std::string& key, uint32_t record, uint32_t* result) {
  *result = 0;
  uint32_t node = 0;
  int rc = Find(key, &node);
  if (rc != io::kOk) return rc;
  for (uint32_t steps = 0; node != 0 && steps < nodesInFile_; ++steps) {
    Node entry;
    rc = ReadNode(node, &entry);
    if (rc != io::kOk) return rc;
    if (entry.key.compare(0, key.size(), key) != 0) return io::kOk;
    if (entry.record == record) {
      *result = node;
      return io::kOk;
    }
    rc = Next(node, &node);
    if (rc != io::kOk) return rc;
  }
  return io::kOk;
}

int IndexFile::Flush() {
  if (file_ == nullptr || !headerChanged_) return io::kOk;
  uint8_t header[kMaxKeyLength + kNodeOverhead];
  EncodeHeader(header, keyLength_, first_, last_, count_);
  int rc = file_->Write(0, header, NodeSize());
  if (rc != io::kOk) return Fail(rc, "Error writing index file: " + path_);
  headerChanged_ = false;
  return io::kOk;
}

int IndexFile::Commit() {
  int rc = Flush();
  if (rc == io::kOk && file_ != nullptr) rc = file_->Sync();
  if (rc != io::kOk) return Fail(rc, "Error writing index file: " + path_);
  return io::kOk;
}

int IndexFile::Close() {
  int rc = Flush();
  file_.reset();
  ForgetAll();
  return rc;
}

void IndexFile::Drop() {
  file_.reset();
  ForgetAll();
}

int IndexFile::CheckRecord(uint32_t record, uint32_t tableCount) {
  if (record >= 1 && record <= tableCount) return io::kOk;
  return Corrupt("Record number " + std::to_string(record) + " out of range");
}

int IndexFile::CheckShape(uint32_t tableCount) {
  // A finished update leaves one node per entry: inserts take the node a
  // removal freed before a new one, and every removal is followed by one.
  const uint64_t expected = count_ == 0 ? 2 : static_cast<uint64_t>(count_) + 1;
  if (partialNode_ || nodesInFile_ != expected)
    return Corrupt("File size does not match " + std::to_string(count_) + " entries");
  auto inRange = [tableCount](uint32_t record) { return record >= 1 && record <= tableCount; };
  if (count_ == 0 ? (first_ != 0 || last_ != 0) : (!inRange(first_) || !inRange(last_)))
    return Corrupt("First or last entry out of range");
  Node root;
  int rc = ReadNode(1, &root);
  if (rc != io::kOk) return rc == io::kErrInternal ? Corrupt("Root unreadable") : rc;
  if (root.parent != 0 || root.left >= nodesInFile_ || root.right >= nodesInFile_ ||
      (count_ > 0 && !inRange(root.record)))
    return Corrupt("Root out of range");
  return io::kOk;
}

}  // namespace store
