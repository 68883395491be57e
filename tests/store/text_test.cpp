/*
 * Checks the text helpers that build keys and turn numbers into text and back, by comparing
 * results with fixed values. The cases lean on the edges: blank input, text wider than its field,
 * other decimal points and rounding at the half.
 */
#include "store/text.h"

#include <gtest/gtest.h>

namespace store {
namespace {

TEST(TextHelpers, TrimPadCenter) {
  EXPECT_EQ(TrimRight("Pale Ale  \0\0"), "Pale Ale");
  // The length is given so that the NUL stays inside the string; blanks and NULs at the end are
  // both dropped.
  EXPECT_EQ(TrimRight(std::string("ab \0 ", 5)), "ab");
  EXPECT_EQ(TrimRight("   "), "");
  EXPECT_EQ(PadRight("ab", 5), "ab   ");
  EXPECT_EQ(PadRight("abcdef", 5), "abcdef");
  // Only the left side is filled: (10 - 3) / 2 gives 3 blanks.
  EXPECT_EQ(CenterText("abc", 10), "   abc");
  EXPECT_EQ(CenterText("abc", 4), "abc");
  EXPECT_EQ(CenterText("abcdef", 3), "abcdef");
}

TEST(TextHelpers, DateKeyIsYearMonthDay) {
  EXPECT_EQ(DateKey("12/31/1992"), "19921231");
  EXPECT_EQ(DateKey("  /  /    "), "        ");
  EXPECT_EQ(DateKey(""), "        ");
}

TEST(TextHelpers, NumberToText) {
  // A value that rounds to zero loses its minus sign, and one too wide for its field is written
  // whole, not cut.
  struct Case {
    double value;
    int width, decimals;
    char point;
    const char* text;
  } cases[] = {
      {1.012, 5, 3, '.', "1.012"}, {5, 4, 1, '.', " 5.0"},       {0, 6, 2, '.', "  0.00"},
      {2.5, 6, 2, ',', "  2,50"},  {-0.001, 5, 2, '.', " 0.00"}, {12345.6, 4, 1, '.', "12345.6"},
      {-1.5, 5, 1, '.', " -1.5"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NumberToText(c.value, c.width, c.decimals, c.point), c.text) << c.value;
  EXPECT_EQ(IntegerToText(7, 5), "    7");
  EXPECT_EQ(IntegerToText(-3, 2), "-3");
}

TEST(TextHelpers, TextToNumber) {
  // Reading stops at the first character that cannot belong to the number, and text without digits
  // gives 0.
  struct Case {
    const char* text;
    char point;
    double value;
  } cases[] = {
      {"", '.', 0},        {"   ", '.', 0},           {"1.012", '.', 1.012}, {"  +5", '.', 5},
      {"-2.5", '.', -2.5}, {"$1,234.5", '.', 1234.5}, {"3.", '.', 3},        {"4.5 gal", '.', 4.5},
      {"1,5", ',', 1.5},   {"12abc", '.', 12},        {".5", '.', 0.5},      {"-", '.', 0},
  };
  for (const auto& c : cases) {
    char thousands = c.point == ',' ? '.' : ',';
    EXPECT_DOUBLE_EQ(TextToNumber(c.text, c.point, thousands), c.value) << c.text;
  }
  // Read back exactly, not merely nearly: the exchange relies on it.
  EXPECT_EQ(TextToNumber("1.012"), 1.012);
  // The fraction is cut off towards zero, not rounded.
  EXPECT_EQ(TextToInteger("7.9"), 7);
  EXPECT_EQ(TextToInteger("-7.9"), -7);
}

TEST(TextHelpers, RoundingAndAlcohol) {
  EXPECT_EQ(RoundHalfAway(2.5), 3);
  EXPECT_EQ(RoundHalfAway(-2.5), -3);
  EXPECT_EQ(RoundHalfAway(2.49), 2);
  EXPECT_DOUBLE_EQ(AlcoholByVolume(1.050, 1.010), 5.2);
  EXPECT_DOUBLE_EQ(AlcoholByVolume(1.040, 1.040), 0.0);
}

}  // namespace
}  // namespace store
