#include "input/picture.h"

#include <gtest/gtest.h>

#include <string>

namespace input {
namespace {

constexpr MatchResult kNo = MatchResult::kRejected;
constexpr MatchResult kMore = MatchResult::kAcceptable;
constexpr MatchResult kFull = MatchResult::kComplete;

constexpr const char* kGravity = "[{1, }][.]*{#}";
constexpr const char* kGallons = "[{#, }][#,.][#,.][#,]";
constexpr const char* kTwoDigits = "[{#, }][#]";
constexpr const char* kOunces = "[{#, }][{#,.}][{#,.}]*{#}";
constexpr const char* kName = "*50@";
constexpr const char* kDate = "##/##/####,N/A";

struct MatchCase {
  const char* picture;
  size_t maxLength;
  std::string text;
  MatchResult result;
  size_t consumed;
  std::string after;  // the text as the matcher leaves it
};

void RunCases(const MatchCase* begin, const MatchCase* end) {
  for (const MatchCase* c = begin; c != end; ++c) {
    std::string text = c->text;
    const PictureMatch m = MatchPicture(text, c->picture, c->maxLength);
    const std::string where = std::string("picture \"") + c->picture + "\", text '" + c->text + "'";
    EXPECT_EQ(m.result, c->result) << where;
    EXPECT_EQ(m.consumed, c->consumed) << where;
    EXPECT_EQ(text, c->after) << where;
    EXPECT_LE(text.size(), std::max(c->maxLength, c->text.size())) << where;
  }
}

TEST(MatchPicture, PicturesOfTheSystem) {
  const std::string kUeberBock = std::string(1, '\x81') + "ber Bock";  // CP 437 u-umlaut
  const MatchCase cases[] = {
      // Gravities and hop IBUs.
      {kGravity, 5, "1.050", kFull, 5, "1.050"},
      {kGravity, 5, "1050", kFull, 4, "1050"},
      {kGravity, 5, "1", kFull, 1, "1"},
      {kGravity, 5, " ", kFull, 1, "1"},
      {kGravity, 5, "1 ", kFull, 2, "1."},
      {kGravity, 5, ".5", kFull, 2, ".5"},
      {kGravity, 5, "", kFull, 0, ""},
      {kGravity, 5, "0.", kNo, 1, "0."},
      {kGravity, 5, "0.998", kNo, 1, "0.998"},
      {kGravity, 5, "1.0.5", kNo, 3, "1.0.5"},
      {kGravity, 5, "x", kNo, 0, "x"},
      {kGravity, 4, "35", kFull, 2, "35"},
      // Batch size in gallons.
      {kGallons, 4, "5", kFull, 1, "5"},
      {kGallons, 4, "10.5", kFull, 4, "10.5"},
      {kGallons, 4, " 5.5", kFull, 4, " 5.5"},
      {kGallons, 4, "5.0", kFull, 3, "5.0"},
      {kGallons, 4, "", kFull, 0, ""},
      {kGallons, 4, "5a", kNo, 1, "5a"},
      // Weeks, labels, boil time.
      {kTwoDigits, 2, " 1", kFull, 2, " 1"},
      {kTwoDigits, 2, "12", kFull, 2, "12"},
      {kTwoDigits, 2, "1", kFull, 1, "1"},
      {kTwoDigits, 2, "1 ", kNo, 1, "1 "},
      {kTwoDigits, 2, "", kFull, 0, ""},
      {kTwoDigits, 2, "123", kNo, 2, "123"},
      // Hop quantity and AAU.
      {kOunces, 4, "0.75", kFull, 4, "0.75"},
      {kOunces, 4, ".5", kFull, 2, ".5"},
      {kOunces, 4, "12.5", kFull, 4, "12.5"},
      {kOunces, 4, "1.2.", kNo, 3, "1.2."},
      // Recipe name: anything, blanks included, each prefix complete.
      {kName, 50, "Pale Ale", kFull, 8, "Pale Ale"},
      {kName, 50, "a", kFull, 1, "a"},
      {kName, 50, "  Stout", kFull, 7, "  Stout"},
      {kName, 50, " ", kFull, 1, " "},
      {kName, 50, kUeberBock, kFull, 9, kUeberBock},
      {kName, 50, std::string(50, 'x'), kFull, 50, std::string(50, 'x')},
      {kName, 50, std::string(51, 'x'), kNo, 50, std::string(51, 'x')},
      // Dates with the four-digit year typed.
      {kDate, 10, "", kMore, 0, ""},
      {kDate, 10, "1", kMore, 1, "1"},
      {kDate, 10, "12", kMore, 3, "12/"},
      {kDate, 10, "12/3", kMore, 4, "12/3"},
      {kDate, 10, "12/31", kMore, 6, "12/31/"},
      {kDate, 10, "12/31/202", kMore, 9, "12/31/202"},
      {kDate, 10, "12/31/2026", kFull, 10, "12/31/2026"},
      {kDate, 10, "12//", kNo, 3, "12//"},
      {kDate, 10, "12 ", kMore, 3, "12/"},
      {kDate, 10, "12/ ", kNo, 3, "12//"},
      {kDate, 10, "1231", kNo, 2, "1231"},
      {kDate, 10, "N", kFull, 3, "N/A"},
      {kDate, 10, "N/A", kFull, 3, "N/A"},
      {kDate, 10, "n", kNo, 0, "n"},
      {kDate, 10, "12/31/20261", kNo, 10, "12/31/20261"},
  };
  RunCases(std::begin(cases), std::end(cases));
}

TEST(MatchPicture, NotationTable) {
  const MatchCase cases[] = {
      // Classes and upper-casing; only A-Z and a-z are letters.
      {"&&", 9, "ab", kFull, 2, "AB"},
      {"!!", 9, "a1", kFull, 2, "A1"},
      {"??", 9, "aB", kFull, 2, "aB"},
      {"&", 9, "1", kNo, 0, "1"},
      {"?", 9, "\x81", kNo, 0, "\x81"},
      {"!", 9, "\x81", kFull, 1, "\x81"},
      {"@", 9, "\xff", kFull, 1, "\xff"},
      {"Ab", 9, "ab", kNo, 0, "ab"},
      {"", 9, "", kFull, 0, ""},
      {"", 9, "a", kNo, 0, "a"},
      // Escapes: ";" makes the next character a literal, special or not.
      {";#;*", 9, "#", kFull, 2, "#*"},
      {";#;*", 9, "", kMore, 0, ""},
      {";#", 9, "1", kNo, 0, "1"},
      {";-#", 9, " ", kMore, 1, "-"},
      {"#;,#", 9, "1", kMore, 2, "1,"},
      {"#;,#", 9, "1,2", kFull, 3, "1,2"},
      {";[x]", 9, "[", kMore, 2, "[x"},
      {";[x;]", 9, "[", kFull, 3, "[x]"},
      // An alternative is only looked for while nothing matched at this level,
      // and never past an escaped character.
      {"a,b,c", 9, "b", kFull, 1, "b"},
      {"a,b,c", 9, "d", kNo, 0, "d"},
      {"ab,ac", 9, "ac", kNo, 1, "ac"},
      {"ab,cd", 9, "a", kFull, 2, "ab"},
      {";ab,c", 9, "c", kNo, 0, "c"},
      {"{ab,cd}e", 9, "cd", kMore, 2, "cd"},
      {"{ab,cd}e", 9, "cde", kFull, 3, "cde"},
      // Space fill: the next fixed character, skipping classes and groups.
      {"#-#", 9, "1 ", kMore, 2, "1-"},
      {"[#]x", 9, " ", kFull, 1, "x"},
      {"##", 9, " ", kNo, 0, " "},
      // Literal fill: not right after a group.
      {"[#]ab", 9, "1", kMore, 1, "1"},
      {"#ab", 9, "1", kFull, 3, "1ab"},
      // Groups, nested.
      {"{a{b}c}", 9, "abc", kFull, 3, "abc"},
      {"{a{b}c}", 9, "ab", kMore, 2, "ab"},
      {"{a[b]c}", 9, "ac", kFull, 2, "ac"},
      {"{a[b]c}", 9, "abc", kFull, 3, "abc"},
      {"[a[b]]c", 9, "c", kFull, 1, "c"},
      {"[a[b]]c", 9, "abc", kFull, 3, "abc"},
      {"{[a]}b", 9, "b", kFull, 1, "b"},
      {"{[a]}b", 9, "ab", kFull, 2, "ab"},
      // Repetitions: uncounted (zero or more), counted (an upper limit).
      {"*#", 9, "123456", kFull, 6, "123456"},
      {"*#", 9, "12a", kNo, 2, "12a"},
      {"*3#", 9, "12", kFull, 2, "12"},
      {"*3#", 9, "123", kFull, 3, "123"},
      {"*3#", 9, "1234", kNo, 3, "1234"},
      {"*300#", 9, "12345", kFull, 5, "12345"},
      {"*0#", 9, "1", kNo, 0, "1"},
      {"*{ab}", 9, "abab", kFull, 4, "abab"},
      {"*{ab}", 9, "aba", kFull, 4, "abab"},
      {"*{a#}", 9, "a1a", kMore, 3, "a1a"},
      {"*&", 9, "abc", kFull, 3, "ABC"},
      {"*;#", 9, "###", kFull, 3, "###"},
      {"*;#", 9, "#1", kNo, 1, "#1"},
      {"*#x", 9, "1", kMore, 1, "1"},
      {"*#x", 9, "12x", kFull, 3, "12x"},
      {"a*;x", 9, "a", kFull, 1, "a"},
      {"*[#]", 9, "12", kFull, 2, "12"},
      // Missing closers and items: the group runs to the end of the picture.
      {"[ab", 9, "a", kFull, 1, "a"},
      {"*", 9, "", kFull, 0, ""},
      {"*", 9, "a", kNo, 0, "a"},
      {"x;", 9, "x", kMore, 1, "x"},
  };
  RunCases(std::begin(cases), std::end(cases));
}

TEST(MatchPicture, LiteralFillNeverPassesTheMaximumLength) {
  const MatchCase cases[] = {
      {"#abc", 9, "1", kFull, 4, "1abc"},     {"#abc", 3, "1", kMore, 3, "1ab"},
      {"#abc", 1, "1", kMore, 1, "1"},        {kDate, 2, "12", kMore, 2, "12"},
      {kDate, 5, "12/31", kMore, 5, "12/31"}, {"N;/A", 2, "N", kMore, 2, "N/"},
  };
  RunCases(std::begin(cases), std::end(cases));
}

// A group that took no character but still matched used to let the first
// character of the text through unchecked.
TEST(MatchPicture, EmptyGroupAtTheStartStillChecksTheFirstCharacter) {
  const MatchCase cases[] = {
      {"{[a]}b", 9, "x", kNo, 0, "x"},
      {"{[a]}b", 9, "a", kMore, 1, "a"},
      {"{[#]}-", 9, "x", kNo, 0, "x"},
  };
  RunCases(std::begin(cases), std::end(cases));
}

// A counted repetition failing on the first character used to leave the text
// position before the text, so the next alternative read before it.
TEST(MatchPicture, FailedCountedRepetitionAtTheStartStaysInTheText) {
  const MatchCase cases[] = {
      {"*3#", 9, "a", kNo, 0, "a"},
      {"*3#,N", 9, "N", kFull, 1, "N"},
      {"*3{#},N/A", 9, "N", kFull, 3, "N/A"},
  };
  RunCases(std::begin(cases), std::end(cases));
}

TEST(MatchPicture, PathologicalNestingEnds) {
  // Each level scans the whole rest of the text per pass, so the plain
  // algorithm's work grows as a power of the text length.
  std::string picture = "#";
  while (picture.size() + 8 <= kMaxPictureLength) picture = "*{[" + picture + "z]#}";
  std::string text(200, '1');
  const PictureMatch m = MatchPicture(text, picture, 255);
  EXPECT_LE(m.consumed, text.size());
  EXPECT_LE(text.size(), 255u);

  // Nesting as deep as a picture of the longest length allows still matches.
  const size_t half = (kMaxPictureLength - 1) / 2;
  std::string one = "1";
  EXPECT_EQ(MatchPicture(one, std::string(half, '[') + "#" + std::string(half, ']'), 10).result,
            MatchResult::kComplete);
  // Far deeper nesting, from a caller that does not cut its picture, is refused.
  EXPECT_EQ(MatchPicture(one, std::string(5000, '{') + "#" + std::string(5000, '}'), 10).result,
            MatchResult::kRejected);
}

TEST(GroupLength, ClosersMatchTheirOwnKind) {
  struct LengthCase {
    const char* s;
    size_t length;
  };
  const LengthCase cases[] = {
      {"[a]", 3}, {"{a}", 3}, {"[a}b]", 5}, {"{a]b}", 5}, {"[a[b]c]d", 7}, {"{a[b}c]}", 8},
      {"[ab", 3}, {"[", 1},   {"[[a]", 4},  {"{;}}", 3},  {"{{}}x", 4},    {"", 0},
  };
  for (const LengthCase& c : cases) EXPECT_EQ(GroupLength(c.s), c.length) << c.s;
}

TEST(RestRequired, OptionalPartsDemandNothing) {
  struct RestCase {
    const char* picture;
    size_t k;
    bool required;
  };
  const RestCase cases[] = {
      {kGravity, 1, false}, {kTwoDigits, 1, false}, {kGallons, 1, false}, {kOunces, 1, false},
      {kDate, 1, true},     {kDate, 11, false},     {kDate, 15, false},   {kName, 1, false},
      {"*3#x", 1, true},    {"*;#", 1, false},      {"*;#x", 1, true},    {"{[a]}", 1, true},
      {"[a]b", 1, true},    {"", 1, false},         {"[a],b", 1, false},
  };
  for (const RestCase& c : cases) EXPECT_EQ(RestRequired(c.picture, c.k), c.required) << c.picture;
}

}  // namespace
}  // namespace input
