#pragma once
// Code page 437, the character set of every text the program stores, and its
// mapping to Unicode for the terminal. Control codes 0x01-0x1F and 0x7F map to
// their PC glyphs (so box drawing, arrows and the like show as on a PC screen).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

char32_t Cp437ToUnicode(uint8_t ch);
// The CP 437 code of a Unicode character; nothing when it has none. Printable
// ASCII maps to itself.
std::optional<uint8_t> UnicodeToCp437(char32_t cp);

// Appends the UTF-8 form of `cp` to `out`.
void AppendUtf8(std::string& out, char32_t cp);
// A CP 437 text as UTF-8 (display, test output).
std::string Cp437ToUtf8(std::string_view text);
// The length of the one UTF-8 character at the front of `text`, 0 when its
// bytes are none (a stray or missing continuation byte, an overlong form, a
// surrogate, past U+10FFFF).
size_t Utf8SequenceLength(std::string_view text);
// Whether the whole of `text` is UTF-8 by those rules (ASCII is).
bool IsValidUtf8(std::string_view text);
// A UTF-8 text as CP 437; characters without a code and bytes that are not
// UTF-8 become '?', and `*replaced` (when given) is set when any did.
std::string Utf8ToCp437(std::string_view text, bool* replaced = nullptr);

}  // namespace ui
