#pragma once
// Byte layout of index nodes, shared by the index file and its build.
// Node k occupies bytes k * N .. k * N + N - 1 of the file, N = L + 21.

#include <bitset>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "store/engine/index_file.h"

namespace store {

struct IndexFile::Node {
  uint32_t number = 0;
  uint32_t record = 0;
  uint32_t right = 0;  // keys >= this key
  uint32_t left = 0;   // keys < this key
  uint32_t parent = 0;
  std::string key;
};

// A page of the node cache (index_cache.cpp), made when a node of its
// kCachePageNodes is first kept: memory follows the nodes used, not the size
// a file claims to have.
struct IndexFile::CachePage {
  explicit CachePage(size_t nodeSize) : bytes(nodeSize * kCachePageNodes) {}
  std::vector<uint8_t> bytes;
  std::bitset<kCachePageNodes> kept;
};

namespace index_layout {

// Node fields.
constexpr int kRecord = 0;
constexpr int kOwnNumber = 4;
constexpr int kRight = 8;
constexpr int kLeft = 12;
constexpr int kParent = 16;
constexpr int kKeyLengthByte = 20;
constexpr int kKey = 21;
static_assert(kKey == kNodeOverhead, "the key follows the 21 bytes of links");

// Header (node 0) fields.
constexpr uint8_t kSignature0 = 0x31;  // "1"
constexpr uint8_t kSignature1 = 0x54;  // "T"
constexpr int kFirst = 2;
constexpr int kLast = 6;
constexpr int kHeaderKeyLength = 10;
constexpr int kCount = 13;
constexpr int kHeaderFixed = 21;  // what Open reads before the node size is known

inline uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

inline void Put32(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
  p[2] = static_cast<uint8_t>(value >> 16);
  p[3] = static_cast<uint8_t>(value >> 24);
}

// `out` holds keyLength + 21 bytes; the key is padded with NULs when short.
inline void EncodeNode(uint8_t* out, int keyLength, uint32_t number, uint32_t record,
                       uint32_t right, uint32_t left, uint32_t parent, const std::string& key) {
  Put32(out + kRecord, record);
  Put32(out + kOwnNumber, number);
  Put32(out + kRight, right);
  Put32(out + kLeft, left);
  Put32(out + kParent, parent);
  out[kKeyLengthByte] = static_cast<uint8_t>(keyLength);
  size_t copied = key.size() < static_cast<size_t>(keyLength) ? key.size() : keyLength;
  std::memcpy(out + kKey, key.data(), copied);
  std::memset(out + kKey + copied, 0, keyLength - copied);
}

// `out` holds keyLength + 21 bytes, all written (reserved bytes zero).
inline void EncodeHeader(uint8_t* out, int keyLength, uint32_t first, uint32_t last,
                         uint32_t count) {
  std::memset(out, 0, keyLength + kNodeOverhead);
  out[0] = kSignature0;
  out[1] = kSignature1;
  Put32(out + kFirst, first);
  Put32(out + kLast, last);
  out[kHeaderKeyLength] = static_cast<uint8_t>(keyLength);
  Put32(out + kCount, count);
}

}  // namespace index_layout
}  // namespace store
