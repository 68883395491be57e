// Changing an open index: appends, inserts and removals that keep the tree
// rules (doc/index-format.md). Node writes go to the file at once; the header
// changes stay in memory until Flush.

#include <cstring>

#include "io/errors.h"
#include "store/engine/index_file.h"
#include "store/engine/index_node.h"

namespace store {

namespace {

// Unsigned byte order, first difference decides.
int CompareKeys(const std::string& a, const std::string& b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);
  if (c != 0) return c;
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace

int IndexFile::Descend(const std::string& key, Node* leaf, bool* right) {
  // A key at or past the last entry (before the first) would go right
  // (left) at every step and end at that entry: taken in one step when the
  // end is known. Keys arriving in order, as identifiers do, make the tree a
  // spine that the walk would otherwise follow to its end every time.
  bool known = false;
  int rc = RememberedEnd(true, leaf, &known);
  if (rc == io::kOk && known && CompareKeys(key, leaf->key) >= 0) {
    *right = true;
    return io::kOk;
  }
  if (rc == io::kOk) rc = RememberedEnd(false, leaf, &known);
  if (rc == io::kOk && known && CompareKeys(key, leaf->key) < 0) {
    *right = false;
    return io::kOk;
  }
  if (rc != io::kOk) return rc;
  Node& node = *leaf;
  rc = ReadNode(1, &node);
  if (rc != io::kOk) return rc;
  for (uint32_t steps = 0; steps < nodesInFile_; ++steps) {
    *right = CompareKeys(key, node.key) >= 0;
    uint32_t child = *right ? node.right : node.left;
    if (child == 0) return io::kOk;
    uint32_t parent = node.number;
    if ((rc = ReadChild(child, parent, &node)) != io::kOk) return rc;
  }
  return Corrupt("Cycle in the tree");
}

int IndexFile::KeyLengthError(const std::string& key) {
  return Fail(io::kErrInvalidSize,
              "Incorrect key length returned by user defined key maker.\r\n"
              "Expected Length= " +
                  std::to_string(keyLength_) + "\r\nKey= [" + key + "] " + path_);
}

int IndexFile::Append(const std::string& key, uint32_t record) {
  if (key.size() != static_cast<size_t>(keyLength_)) return KeyLengthError(key);
  ++count_;
  headerChanged_ = true;
  return Insert(key, record);
}

int IndexFile::Insert(const std::string& key, uint32_t record) {
  if (key.size() != static_cast<size_t>(keyLength_)) return KeyLengthError(key);
  if (count_ == 0) return Fail(io::kErrInternal, "Insert into an index without entries: " + path_);
  if (count_ == 1) {
    // The only entry lives in node 1, whatever node 1 held before.
    Node root;
    root.number = 1;
    root.record = record;
    root.key = key;
    int rc = WriteNode(root);
    if (rc != io::kOk) return rc;
    first_ = last_ = record;
    headerChanged_ = true;
    freedNode_ = 0;
    if (caching_) firstNode_ = lastNode_ = 1;
    return io::kOk;
  }
  Node leaf;
  bool right = false;
  int rc = Descend(key, &leaf, &right);
  if (rc != io::kOk) return rc;
  Node fresh;
  fresh.number = freedNode_ != 0 ? freedNode_ : nodesInFile_;
  fresh.record = record;
  fresh.parent = leaf.number;
  fresh.key = key;
  if (fresh.number == 0) return Fail(io::kErrInternal, "Index file has no room: " + path_);
  freedNode_ = 0;
  (right ? leaf.right : leaf.left) = fresh.number;
  rc = WriteNodes(leaf, fresh);
  if (rc != io::kOk) return rc;
  if (right && leaf.record == last_) {
    last_ = record;
    headerChanged_ = true;
    if (caching_) lastNode_ = fresh.number;
  } else if (!right && leaf.record == first_) {
    first_ = record;
    headerChanged_ = true;
    if (caching_) firstNode_ = fresh.number;
  }
  return io::kOk;
}

int IndexFile::SetChild(uint32_t parentNumber, uint32_t oldChild, uint32_t newChild) {
  Node parent;
  int rc = ReadNode(parentNumber, &parent);
  if (rc != io::kOk) return rc;
  if (parent.left == oldChild) {
    parent.left = newChild;
  } else if (parent.right == oldChild) {
    parent.right = newChild;
  } else {
    return Corrupt("Child link of node " + std::to_string(parentNumber) + " broken");
  }
  return WriteNode(parent);
}

// Takes node `number` out of the tree; remembers the number of the node that
// left the file's tree for the next insertion.
int IndexFile::Unlink(uint32_t number) {
  Node node;
  int rc = ReadNode(number, &node);
  if (rc != io::kOk) return rc;
  if (node.left != 0 && node.right != 0) {
    // Two children: the in-order successor's entry moves here and its node
    // (which has no left child) goes instead.
    Node successor;
    if ((rc = ReadChild(node.right, number, &successor)) != io::kOk) return rc;
    if ((rc = Leftmost(&successor)) != io::kOk) return rc;
    const uint32_t successorNumber = successor.number;
    node.record = successor.record;
    node.key = successor.key;
    rc = WriteNode(node);
    if (rc != io::kOk) return rc;
    return Unlink(successorNumber);
  }
  uint32_t child = node.left != 0 ? node.left : node.right;
  if (number == 1) {
    if (child == 0) return io::kOk;  // the placeholder stays in place
    // The root stays node 1: the child's entry and children move up.
    Node moved;
    if ((rc = ReadChild(child, 1u, &moved)) != io::kOk) return rc;
    Node root;
    root.number = 1;
    root.record = moved.record;
    root.key = moved.key;
    root.left = moved.left;
    root.right = moved.right;
    rc = WriteNode(root);
    if (rc != io::kOk) return rc;
    for (uint32_t grandchild : {moved.left, moved.right}) {
      if (grandchild == 0) continue;
      Node g;
      if ((rc = ReadChild(grandchild, child, &g)) != io::kOk) return rc;
      g.parent = 1;
      rc = WriteNode(g);
      if (rc != io::kOk) return rc;
    }
    freedNode_ = child;
    return io::kOk;
  }
  rc = SetChild(node.parent, number, child);
  if (rc != io::kOk) return rc;
  if (child != 0) {
    Node c;
    if ((rc = ReadChild(child, number, &c)) != io::kOk) return rc;
    c.parent = node.parent;
    rc = WriteNode(c);
    if (rc != io::kOk) return rc;
  }
  freedNode_ = number;
  return io::kOk;
}

int IndexFile::Remove(const std::string& key, uint32_t record) {
  // Entries move between nodes as one is unlinked: the ends are found
  // afresh when next needed.
  firstNode_ = lastNode_ = 0;
  uint32_t number = 0;
  int rc = NodeOf(key, record, &number);
  if (rc != io::kOk) return rc;
  if (number == 0) {
    return Fail(io::kErrInternal, "Stored Key " + key + " not found. " + path_ + " [REPLACE]");
  }
  if (count_ == 1) {
    first_ = last_ = 0;
    headerChanged_ = true;
  } else {
    uint32_t oldFirst = first_;
    uint32_t oldLast = last_;
    if (record == oldFirst) {
      // Next() stops at the header's last; the successor of the first entry
      // of a one-entry tree is none anyway.
      uint32_t successor = 0;
      rc = Next(number, &successor);
      if (rc != io::kOk) return rc;
      uint32_t successorRecord = 0;
      if (successor != 0 && (rc = RecordOf(successor, &successorRecord)) != io::kOk) return rc;
      first_ = successorRecord;
      headerChanged_ = true;
    }
    if (record == oldLast) {
      uint32_t predecessor = 0;
      rc = Prev(number, &predecessor);
      if (rc != io::kOk) return rc;
      uint32_t predecessorRecord = 0;
      if (predecessor != 0 && (rc = RecordOf(predecessor, &predecessorRecord)) != io::kOk)
        return rc;
      last_ = predecessorRecord;
      headerChanged_ = true;
    }
  }
  return Unlink(number);
}

int IndexFile::Replace(const std::string& oldKey, const std::string& newKey, uint32_t record) {
  if (oldKey == newKey) return io::kOk;
  // Refused before the old entry goes, so a failed change loses nothing.
  if (newKey.size() != static_cast<size_t>(keyLength_)) return KeyLengthError(newKey);
  int rc = Remove(oldKey, record);
  if (rc != io::kOk) return rc;
  return Insert(newKey, record);
}

}  // namespace store
