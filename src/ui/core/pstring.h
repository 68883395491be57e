#pragma once
// PString<N>: a length-prefixed text of at most N CP 437 characters, the field
// type of dialog data records. It is one length byte followed by N bytes, with
// no padding, so a struct of PString members has exactly the layout the dialog
// reads and writes through GetData/SetData:
//
//   struct LogFields { PString<10> started; PString<5> gravity; ... };
//
// PString is a trivial aggregate (zero it with `{}`, copy it with memcpy);
// Set() and assignment from text keep the room after the text zeroed so
// records compare byte for byte. Characters past `len` are never read.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace ui {

template <size_t N>
struct PString {
  static_assert(N >= 1 && N <= 255, "a length byte holds at most 255");
  static constexpr size_t kCapacity = N;

  uint8_t len;
  char text[N];

  PString& operator=(std::string_view s) {
    Set(s);
    return *this;
  }

  // Stores `s`, cut to N characters.
  void Set(std::string_view s) {
    len = static_cast<uint8_t>(std::min(s.size(), N));
    std::memcpy(text, s.data(), len);
    std::memset(text + len, 0, N - len);
  }
  std::string Str() const { return std::string(text, std::min<size_t>(len, N)); }
  std::string_view View() const { return std::string_view(text, std::min<size_t>(len, N)); }
  bool Empty() const { return len == 0; }
};

static_assert(sizeof(PString<1>) == 2);
static_assert(sizeof(PString<10>) == 11);
static_assert(sizeof(PString<255>) == 256);
static_assert(alignof(PString<10>) == 1, "records of PStrings must stay unpadded");
static_assert(std::is_trivial_v<PString<10>>, "records are zeroed and copied as bytes");

// Copies the length byte and text of a raw record field (as produced by
// PString<maxLen>) into a string, and back. Views that hold their data in other
// forms (input lines) use these on the raw bytes of GetData/SetData.
inline std::string ReadPString(const void* field, size_t maxLen) {
  const auto* p = static_cast<const uint8_t*>(field);
  size_t n = std::min<size_t>(p[0], maxLen);
  return std::string(reinterpret_cast<const char*>(p + 1), n);
}
inline void WritePString(void* field, size_t maxLen, std::string_view s) {
  auto* p = static_cast<uint8_t*>(field);
  size_t n = std::min(s.size(), maxLen);
  p[0] = static_cast<uint8_t>(n);
  std::memcpy(p + 1, s.data(), n);
  std::memset(p + 1 + n, 0, maxLen - n);
}

}  // namespace ui
