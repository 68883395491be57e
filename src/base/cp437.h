#pragma once
// Code page 437, the character set of every text the program stores, and its
// mapping to Unicode for the terminal. Control codes 0x01-0x1F and 0x7F map to
// their PC glyphs (so box drawing, arrows and the like show as on a PC screen).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

char32_t Cp437ToUnicode(uint8_t ch);
// The CP 437 code of a Unicode character; nothing when it has none. Printable
// ASCII maps to itself.
std::optional<uint8_t> UnicodeToCp437(char32_t cp);

// Appends the UTF-8 form of `cp` to `out`.
void AppendUtf8(std::string& out, char32_t cp);
// A CP 437 text as UTF-8 (display, test output).
std::string Cp437ToUtf8(std::string_view text);
// The one UTF-8 character at the front of `text`. A read from the terminal may
// end inside a character, so a cut-off sequence is told apart from a broken
// one: `length` is the bytes taken by the character, the broken bytes before
// the first one that cannot continue it (at least 1), or all of `text`.
struct Utf8Char {
  enum class Kind { kChar, kBroken, kIncomplete };
  Kind kind = Kind::kBroken;
  size_t length = 0;
  char32_t cp = 0;
};
Utf8Char DecodeUtf8(std::string_view text);
// The length of the one UTF-8 character at the front of `text`, 0 when its
// bytes are none (a stray or missing continuation byte, an overlong form, a
// surrogate, past U+10FFFF).
size_t Utf8SequenceLength(std::string_view text);
// Whether the whole of `text` is UTF-8 by those rules (ASCII is).
bool IsValidUtf8(std::string_view text);
// A UTF-8 text as CP 437; characters without a code and bytes that are not
// UTF-8 become '?', and `*replaced` (when given) is set when any did.
std::string Utf8ToCp437(std::string_view text, bool* replaced = nullptr);

// The same for a text of lines (a file, a paste): ASCII control codes stay
// what they are, and a character whose PC code is a control code (U+266A is
// 0x0D) becomes '?' too, so that only real line ends end lines.
std::string Utf8TextToCp437(std::string_view text, bool* replaced = nullptr);
// A CP 437 text of lines as UTF-8: control codes (CR, LF, tab) stay as they
// are, every other code becomes its character.
std::string Cp437TextToUtf8(std::string_view text);

// Whether the locale's character set (LC_CTYPE) is UTF-8.
bool LocaleUsesUtf8();

}  // namespace base
