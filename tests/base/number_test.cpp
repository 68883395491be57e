// Numbers read and written without the locale, the decimal mark given: the
// same results as the C library in the "C" locale, with ',' for the point
// where the brewer's country writes one.

#include "base/number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The used column counts characters from the start of the text, leading blanks and sign included,
// so " \t1.5" uses 5. It is 0 when there is no number, and the value is then 0 as well.
TEST(ReadNumber, ReadsWhatStrtodReadsWithTheGivenMark) {
  struct Case {
    const char* text;
    char mark;
    double value;
    size_t used;
    bool outOfRange;
  };
  // An exponent counts only with a digit of its own: "1e+" reads 1 and uses 1 character. Range is
  // judged on the whole number, not on the exponent: "0.000e-999" is a plain zero, "1000e-4000" an
  // underflow. A subnormal such as 4e-320 keeps its value but is flagged, while
  // 2.2250738585072014e-308, the smallest normal double, is not. "0x" without a hex digit reads as
  // the 0 alone.
  const Case cases[] = {
      {"1.048", '.', 1.048, 5, false},
      {"1,048", ',', 1.048, 5, false},
      {"1.048", ',', 1, 1, false},  // a point ends a number in the comma countries
      {"1,048", '.', 1, 1, false},
      {" \t1.5", '.', 1.5, 5, false},  // white space before is read
      {"1.5  ", '.', 1.5, 3, false},   // after, it is not
      {"", '.', 0, 0, false},
      {"   ", '.', 0, 0, false},
      {"abc", '.', 0, 0, false},
      {"-", '.', 0, 0, false},
      {".", '.', 0, 0, false},
      {"--5", '.', 0, 0, false},
      {"+-5", '.', 0, 0, false},
      {"- 5", '.', 0, 0, false},
      {"+2.5", '.', 2.5, 4, false},
      {".5", '.', 0.5, 2, false},
      {"7.", '.', 7, 2, false},
      {"1.0ab", '.', 1, 3, false},
      {"1.0e5", '.', 100000, 5, false},  // five characters of a recipe line
      {"1e", '.', 1, 1, false},
      {"1e+", '.', 1, 1, false},
      {"2E-3x", '.', 0.002, 4, false},
      {"9e999", '.', kInf, 5, true},
      {"-1e999", '.', -kInf, 6, true},
      {"1e-400", '.', 0, 6, true},
      {"0.000e-999", '.', 0, 10, false},
      {"1000e-4000", '.', 0, 10, true},
      {"0.0001e400", '.', kInf, 10, true},
      {"4e-320", '.', 4e-320, 6, true},  // subnormal
      {"2.2250738585072014e-308", '.', 2.2250738585072014e-308, 23, false},
      {"inf", '.', kInf, 3, false},
      {"-Infinity", '.', -kInf, 9, false},
      {"infinit", '.', kInf, 3, false},
      {"0x1p0", '.', 1, 5, false},
      {"0x1,8p1", ',', 3, 7, false},
      {"-0X.8", '.', -0.5, 5, false},
      {"0x", '.', 0, 1, false},
      {"0xg", '.', 0, 1, false},
      {"0x1p99999", '.', kInf, 9, true},
  };
  for (const Case& c : cases) {
    const base::NumberRead read = base::ReadNumber(c.text, c.mark);
    // Compared exactly, without a tolerance: the last bit has to be right, and infinities compare
    // equal to themselves.
    EXPECT_EQ(read.value, c.value) << '"' << c.text << "\" " << c.mark;
    EXPECT_EQ(read.used, c.used) << '"' << c.text << "\" " << c.mark;
    EXPECT_EQ(read.outOfRange, c.outOfRange) << '"' << c.text << "\" " << c.mark;
    if (c.mark == '.') {
      // The C library in the "C" locale (the test's own) is the peer.
      char* end = nullptr;
      // strtod knows only the mark of its locale, so the comma rows rest on the table alone.
      // Whether a subnormal result sets ERANGE is left to the C library, so outOfRange is not
      // compared with the peer.
      const double peer = std::strtod(c.text, &end);
      EXPECT_EQ(read.value, peer) << '"' << c.text << '"';
      EXPECT_EQ(read.used, static_cast<size_t>(end - c.text)) << '"' << c.text << '"';
    }
  }
}

// EXPECT_EQ cannot see these results: -0 equals 0, and a NaN equals nothing, not even itself.
// Hence signbit and isnan. An underflow keeps its sign too, so "-1e-999" is a negative zero.
TEST(ReadNumber, KeepsTheSignOfZeroAndNotANumber) {
  EXPECT_TRUE(std::signbit(base::ReadNumber("-0", '.').value));
  EXPECT_TRUE(std::signbit(base::ReadNumber("-1e-999", '.').value));
  EXPECT_TRUE(std::isnan(base::ReadNumber("nan", '.').value));
  const base::NumberRead negative = base::ReadNumber("-nan(12ab)", '.');
  EXPECT_TRUE(std::isnan(negative.value) && std::signbit(negative.value));
  // The bracketed part belongs to the number only when it is closed: "-nan(12ab)" uses all 10
  // characters, "nan(" just the first 3.
  EXPECT_EQ(negative.used, 10u);
  EXPECT_EQ(base::ReadNumber("nan(", '.').used, 3u);
}

// White space before the number is accepted, white space after it is not, so a caller that allows
// trailing blanks has to trim them first.
TEST(ParseNumber, TakesOnlyAWholeTextAndLeavesTheValueOtherwise) {
  struct Case {
    const char* text;
    char mark;
    bool whole;
  };
  const Case cases[] = {{"1.048", '.', true},   {"1,048", ',', true},  {" 1.048", '.', true},
                        {"1.048 ", '.', false}, {"1.048", ',', false}, {"", '.', false},
                        {"  ", '.', false},     {"x1", '.', false},    {"1x", '.', false}};
  for (const Case& c : cases) {
    // No row reads as -7, so finding it afterwards shows that a refused text left the output
    // alone. The accepted rows all spell 1.048; a row with another number would need a column for
    // its value.
    double value = -7;
    EXPECT_EQ(base::ParseNumber(c.text, c.mark, &value), c.whole) << '"' << c.text << '"';
    EXPECT_EQ(value, c.whole ? 1.048 : -7) << '"' << c.text << '"';
  }
}

TEST(FormatNumber, WritesWhatPrintfWritesWithTheGivenMark) {
  struct Case {
    std::string written;
    const char* expected;
  };
  // FixedNumber counts decimals, and a negative count falls back to printf's six. GeneralNumber
  // counts significant digits as %g does, with 0 taken as 1: 123456 then has an exponent of 5, too
  // large for one digit, and becomes "1e+05". 1.005 gives "1.00" because the stored double lies
  // just below 1.005.
  const Case cases[] = {
      {base::FixedNumber(1.048, 3, ','), "1,048"},
      {base::FixedNumber(1.048, 3, '.'), "1.048"},
      {base::FixedNumber(2.5, 0, '.'), "2"},  // the exact binary value, halves to even
      {base::FixedNumber(1.005, 2, '.'), "1.00"},
      {base::FixedNumber(-0.0001, 2, '.'), "-0.00"},
      {base::FixedNumber(1e20, 1, ','), "100000000000000000000,0"},
      {base::FixedNumber(1.5, -1, '.'), "1.500000"},
      {base::FixedNumber(-kInf, 2, '.'), "-inf"},
      {base::GeneralNumber(1.048, 17, '.'), "1.048"},
      {base::GeneralNumber(0.1, 17, '.'), "0.10000000000000001"},
      {base::GeneralNumber(0.1, 17, ','), "0,10000000000000001"},
      {base::GeneralNumber(1e-5, 17, '.'), "1.0000000000000001e-05"},
      {base::GeneralNumber(1e21, 17, '.'), "1e+21"},
      {base::GeneralNumber(-0.0, 17, '.'), "-0"},
      {base::GeneralNumber(123456, 0, '.'), "1e+05"},
      {base::GeneralNumber(std::nan(""), 17, '.'), "nan"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.written, c.expected);
  // The largest double has 309 digits before the point; the mark and two decimals make 312. A
  // result this long must not be cut short.
  EXPECT_EQ(base::FixedNumber(1.7976931348623157e308, 2, '.').size(), 309u + 3u);
}

TEST(FormatNumber, SeventeenDigitsReadBackAsTheSameDouble) {
  // Seventeen significant digits are enough to tell any two doubles apart. The subnormals 5e-324
  // and 1e-310 must also pass ParseNumber, although ReadNumber flags a value such as 4e-320 as out
  // of range.
  const double values[] = {1.048, -0.0, 5e-324, 1.7976931348623157e308, 1.0 / 3, -kInf, 1e-310};
  for (char mark : {'.', ','}) {
    for (double v : values) {
      double back = 0;
      ASSERT_TRUE(base::ParseNumber(base::GeneralNumber(v, 17, mark), mark, &back)) << v;
      EXPECT_EQ(back, v) << v;
      // -0.0 and 0.0 compare equal, so a lost sign would pass the check above.
      EXPECT_EQ(std::signbit(back), std::signbit(v)) << v;
    }
  }
}

}  // namespace
