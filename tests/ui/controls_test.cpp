/*
 * Checks how WrapText splits a text into rows of a given width, comparing the returned rows one by
 * one with the expected ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/static_text.h"

namespace ui {
namespace {

using Rows = std::vector<std::string>;

TEST(WrapTextTest, WrapsAtBlanksCentresMarkedParagraphsAndSplitsLongWords) {
  struct Case {
    const char* name;
    const char* text;
    int width;
    Rows rows;
  };
  // A leading \x03 centres a paragraph by indenting each row by half its slack: in width 6, "ab"
  // gets (6 - 2) / 2 = 2 blanks and "cdef" gets 1. The literal is split after \x03 where a hex
  // digit follows, as "ab" would otherwise become part of the escape.
  const Case cases[] = {
      {"fits", "gallons.", 8, {"gallons."}},
      {"breaks at the last blank that fits", "one two three", 8, {"one two", "three"}},
      {"break blanks dropped", "abc    def", 5, {"abc", "def"}},
      {"indentation kept", "  ab cd", 5, {"  ab", "cd"}},
      {"long word split", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"line breaks", "a\nb\r\nc\rd", 5, {"a", "b", "c", "d"}},
      {"empty paragraph", "a\n\nb", 5, {"a", "", "b"}},
      {"centred rows", "\x03" "ab cdef", 6, {"  ab", " cdef"}},
      {"centring per paragraph", "left\n\x03mid", 7, {"left", "  mid"}},
      {"odd slack rounds down", "\x03" "ab", 5, {" ab"}},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapText(c.text, c.width), c.rows) << c.name;
}

TEST(WrapTextTest, BlankRunsAroundAWordPutItOnARowOfItsOwn) {
  // The picture line's validation message relies on this: the picture stands
  // alone on the middle row.
  std::string text = "\x03" "Error in Formatted Input Line" + std::string(22, ' ') + "##/##/19##,N/A" +
                     std::string(22, ' ') + "(Using Paradox Picture Format)";
  // The picture has 14 characters, and 14 + 22 blanks already exceed 34, so neither neighbour fits
  // beside it. Its indent is (34 - 14) / 2 = 10.
  Rows rows = WrapText(text, 34);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "  Error in Formatted Input Line");
  EXPECT_EQ(rows[1], std::string(10, ' ') + "##/##/19##,N/A");
  EXPECT_EQ(rows[2], "  (Using Paradox Picture Format)");
}

}  // namespace
}  // namespace ui
