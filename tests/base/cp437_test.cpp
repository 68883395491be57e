// The PC character set and the one UTF-8 decoder every layer reads through:
// a cut-off character must stay apart from a broken one, or typed text split
// across two reads from the terminal would turn into '?'.

#include "base/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kind = base::Utf8Char::Kind;

TEST(DecodeUtf8, TellsCharactersBrokenBytesAndCutOffSequences) {
  struct Case {
    std::string text;
    Kind kind;
    size_t length;
    char32_t cp;
  };
  const Case cases[] = {
      {"A", Kind::kChar, 1, U'A'},
      {"\xC3\xA9x", Kind::kChar, 2, U'\u00E9'},
      {"\xE2\x94\x80", Kind::kChar, 3, U'\u2500'},
      {"\xF0\x9F\x8D\xBA", Kind::kChar, 4, U'\U0001F37A'},
      {"\xC3", Kind::kIncomplete, 1, 0},
      {"\xE2\x94", Kind::kIncomplete, 2, 0},
      {"\x80", Kind::kBroken, 1, 0},              // a stray continuation byte
      {"\xC0\xAF", Kind::kBroken, 1, 0},          // overlong
      {"\xE0\x80\x80", Kind::kBroken, 1, 0},      // overlong, caught at the second byte
      {"\xED\xA0\x80", Kind::kBroken, 1, 0},      // a surrogate
      {"\xF4\x90\x80\x80", Kind::kBroken, 1, 0},  // past U+10FFFF
      {"\xE2\x94x", Kind::kBroken, 2, 0},         // the broken bytes stop before 'x'
  };
  for (const Case& c : cases) {
    const base::Utf8Char got = base::DecodeUtf8(c.text);
    EXPECT_EQ(got.kind, c.kind) << c.text;
    EXPECT_EQ(got.length, c.length) << c.text;
    if (c.kind == Kind::kChar) {
      EXPECT_EQ(got.cp, c.cp) << c.text;
    }
    EXPECT_EQ(base::Utf8SequenceLength(c.text), c.kind == Kind::kChar ? c.length : 0) << c.text;
  }
}

TEST(Cp437, EveryCodeComesBackFromItsCharacter) {
  for (int code = 1; code < 256; ++code) {
    const std::string one(1, static_cast<char>(code));
    EXPECT_EQ(base::Utf8ToCp437(base::Cp437ToUtf8(one)), one) << code;
  }
  // A typed blank is a blank, not the NUL that shares its character.
  EXPECT_EQ(base::UnicodeToCp437(U' '), ' ');
  EXPECT_FALSE(base::UnicodeToCp437(U'\u20AC'));
}

TEST(Cp437, TextOfLinesKeepsLineEndsAndMarksWhatItCannotHold) {
  bool replaced = false;
  EXPECT_EQ(base::Utf8TextToCp437("a\r\n\u266A\u20AC\xFF", &replaced), "a\r\n???");
  EXPECT_TRUE(replaced);
  EXPECT_EQ(base::Cp437TextToUtf8("\xC4\t\r\n"), "\u2500\t\r\n");
}

}  // namespace
