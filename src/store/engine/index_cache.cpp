// The node cache of an open index and the remembered ends of its tree
// (index_file.h says what they promise).

#include <algorithm>
#include <cstring>
#include <vector>

#include "io/errors.h"
#include "store/engine/index_file.h"
#include "store/engine/index_node.h"

namespace store {

void IndexFile::SetCaching(bool on) {
  caching_ = on;
  if (!on) ForgetAll();
}

void IndexFile::ForgetAll() {
  std::vector<std::unique_ptr<CachePage>>().swap(cache_);
  firstNode_ = lastNode_ = 0;
}

const uint8_t* IndexFile::CachedNode(uint32_t number) const {
  const size_t page = number / kCachePageNodes;
  const size_t slot = number % kCachePageNodes;
  if (page >= cache_.size() || !cache_[page] || !cache_[page]->kept[slot]) return nullptr;
  return cache_[page]->bytes.data() + slot * NodeSize();
}

void IndexFile::KeepNode(uint32_t number, const uint8_t* bytes) {
  if (!caching_) return;
  const size_t page = number / kCachePageNodes;
  const size_t slot = number % kCachePageNodes;
  if (page >= cache_.size()) cache_.resize(page + 1);
  if (!cache_[page]) cache_[page] = std::make_unique<CachePage>(NodeSize());
  std::memcpy(cache_[page]->bytes.data() + slot * NodeSize(), bytes, NodeSize());
  cache_[page]->kept[slot] = true;
}

int IndexFile::ReadPage(uint32_t number) {
  // A walk meets the nodes of a page one after another, so one read of the
  // whole page costs about what one node's read does.
  const uint32_t first = std::max<uint32_t>(1, number / kCachePageNodes * kCachePageNodes);
  const uint32_t end = std::min<uint32_t>(
      nodesInFile_, number / kCachePageNodes * kCachePageNodes + kCachePageNodes);
  const size_t nodeSize = NodeSize();
  std::vector<uint8_t> bytes(static_cast<size_t>(end - first) * nodeSize);
  size_t got = 0;
  int rc = file_->Read(static_cast<uint64_t>(first) * nodeSize, bytes.data(), bytes.size(), &got);
  if (rc != io::kOk) return Fail(rc, "Error reading index file: " + path_);
  // Only whole nodes are kept, and never over a kept one: the cache is
  // written through, so it already holds what the file does there.
  for (uint32_t n = first; n < end && static_cast<size_t>(n - first + 1) * nodeSize <= got; ++n)
    if (CachedNode(n) == nullptr)
      KeepNode(n, bytes.data() + static_cast<size_t>(n - first) * nodeSize);
  return io::kOk;
}

void IndexFile::ForgetNode(uint32_t number) {
  const size_t page = number / kCachePageNodes;
  if (page < cache_.size() && cache_[page]) cache_[page]->kept[number % kCachePageNodes] = false;
}

int IndexFile::RememberedEnd(bool last, Node* node, bool* found) {
  *found = false;
  uint32_t& remembered = last ? lastNode_ : firstNode_;
  if (!caching_ || remembered == 0 || count_ == 0) return io::kOk;
  // A node that no longer holds the header's end entry, or has gained a
  // child on the outer side, is not the end any more: forget it and walk.
  if (ReadNode(remembered, node) != io::kOk || node->record != (last ? last_ : first_) ||
      (last ? node->right : node->left) != 0) {
    remembered = 0;
    return io::kOk;
  }
  *found = true;
  return io::kOk;
}

}  // namespace store
