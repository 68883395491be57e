#include "ui/terminal/locale_charset.h"

#include <climits>
#include <cwchar>

#include "ui/core/cp437.h"

namespace ui {
namespace {

// No byte from 0x80 up is a character of the locale on its own, and no
// character is longer than one byte.
bool LocaleIsAsciiOnly() {
  if (MB_CUR_MAX != 1) return false;
  for (int b = 0x80; b <= 0xFF; ++b) {
    const char byte = static_cast<char>(b);
    std::mbstate_t state{};
    wchar_t wc = 0;
    if (std::mbrtowc(&wc, &byte, 1, &state) == 1) return false;
  }
  return true;
}

}  // namespace

CharsetReader LibcCharsetReader() {
  return [](std::string_view in) -> std::optional<CharsetChar> {
    // Every call starts afresh: the decoder hands over whole characters
    // from their first byte, never the middle of a shift sequence.
    std::mbstate_t state{};
    wchar_t wc = 0;
    const size_t n = std::mbrtowc(&wc, in.data(), in.size(), &state);
    if (n == static_cast<size_t>(-2)) return CharsetChar{0, 0};
    if (n == static_cast<size_t>(-1) || n == 0) return std::nullopt;
    return CharsetChar{n, static_cast<char32_t>(wc)};
  };
}

CharsetReader LocaleCharsetReader() {
  if (LocaleUsesUtf8() || LocaleIsAsciiOnly()) return {};
  return LibcCharsetReader();
}

}  // namespace ui
