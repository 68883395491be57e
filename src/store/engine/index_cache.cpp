// The node cache of an open index and the remembered ends of its tree
// (index_file.h says what they promise).

#include "store/engine/errors.h"
#include "store/engine/index_file.h"
#include "store/engine/index_node.h"

namespace store {

void IndexFile::SetCaching(bool on) {
  caching_ = on;
  if (!on) ForgetAll();
}

void IndexFile::ForgetAll() {
  std::vector<uint8_t>().swap(cache_);
  std::vector<bool>().swap(cached_);
  firstNode_ = lastNode_ = 0;
}

const uint8_t* IndexFile::CachedNode(uint32_t number) const {
  if (number >= cached_.size() || !cached_[number]) return nullptr;
  return cache_.data() + static_cast<size_t>(number) * NodeSize();
}

void IndexFile::KeepNode(uint32_t number, const uint8_t* bytes) {
  if (!caching_) return;
  const size_t nodeSize = NodeSize();
  if (number >= cached_.size()) {
    // Grown in steps, so that appending node after node copies little.
    size_t nodes = cached_.size() * 2 > number + 1u ? cached_.size() * 2 : number + 1u;
    if (nodes < nodesInFile_) nodes = nodesInFile_;
    cached_.resize(nodes, false);
    cache_.resize(nodes * nodeSize);
  }
  std::memcpy(cache_.data() + static_cast<size_t>(number) * nodeSize, bytes, nodeSize);
  cached_[number] = true;
}

void IndexFile::ForgetNode(uint32_t number) {
  if (number < cached_.size()) cached_[number] = false;
}

int IndexFile::RememberedEnd(bool last, Node* node, bool* found) {
  *found = false;
  uint32_t& remembered = last ? lastNode_ : firstNode_;
  if (!caching_ || remembered == 0 || count_ == 0) return kOk;
  // A node that no longer holds the header's end entry, or has gained a
  // child on the outer side, is not the end any more: forget it and walk.
  if (ReadNode(remembered, node) != kOk || node->record != (last ? last_ : first_) ||
      (last ? node->right : node->left) != 0) {
    remembered = 0;
    return kOk;
  }
  *found = true;
  return kOk;
}

}  // namespace store
