/*
 * Feeds keys one at a time into a bare InputLineEdit, without a dialog, and checks the text,
 * cursor, selection and scroll position that picture matching leaves. TypeKeys does the typing and
 * counts the keys that were turned away; the last test instead matches a whole text at once, as a
 * finished line is checked.
 */
#include "input/picture_typing.h"

#include <gtest/gtest.h>

#include <string>

namespace input {
namespace {

// Brackets hold optional parts, a comma parts alternatives and a star repeats: a 1 or a blank,
// then a point, then digits, each of which may be missing.
constexpr const char* kGravity = "[{1, }][.]*{#}";
constexpr const char* kDate = "##/##/####,N/A";
constexpr const char* kName = "*50@";
constexpr const char* kTwoDigits = "[{#, }][#]";

struct Typed {
  std::string text;
  int cursor = 0;
  int refused = 0;
  int full = 0;
};

// The edit keeps its text, cursor and mode between calls, while the counts start again at zero.
// The default width is a ten-character date plus two columns.
Typed TypeKeys(ui::InputLineEdit& edit, std::string_view keys, std::string_view picture,
               int width = 12) {
  Typed out;
  for (char c : keys) {
    const TypingOutcome o = TypePictureKey(edit, static_cast<uint8_t>(c), picture, width);
    if (o == TypingOutcome::kRefused) ++out.refused;
    if (o == TypingOutcome::kLineFull) ++out.full;
  }
  out.text = edit.Text();
  out.cursor = edit.CurPos();
  return out;
}

TEST(TypePictureKey, KeySequencesIntoAnEmptyLine) {
  struct Case {
    const char* picture;
    int maxLength;
    const char* keys;
    const char* text;
    int cursor;
    int refused;
    int full;
  };
  // In 0.998 the 0 is no leading 1, so it already counts among the digits, and the point after it
  // is refused. In a date the slash comes with the second digit, so a slash typed after 12 is one
  // too many. A key that finds the line at its maximum length counts as full, not as refused: the
  // ninth digit of 123120261 meets ten characters.
  const Case cases[] = {
      {kGravity, 5, "1.050", "1.050", 5, 0, 0},
      {kGravity, 5, " ", "1", 1, 0, 0},
      {kGravity, 5, "1 ", "1.", 2, 0, 0},
      {kGravity, 5, "1050", "1050", 4, 0, 0},
      {kGravity, 5, "0.998", "0998", 4, 1, 0},
      {kGravity, 5, "1.0505", "1.050", 5, 0, 1},
      {kGravity, 5, "x", "", 0, 1, 0},
      {kDate, 10, "12", "12/", 3, 0, 0},
      {kDate, 10, "1231", "12/31/", 6, 0, 0},
      {kDate, 10, "12312026", "12/31/2026", 10, 0, 0},
      {kDate, 10, "123120261", "12/31/2026", 10, 0, 1},
      {kDate, 10, "12/", "12/", 3, 1, 0},
      {kDate, 10, "N", "N/A", 3, 0, 0},
      {kDate, 10, "n", "", 0, 1, 0},
      {kDate, 10, " ", "", 0, 1, 0},
      {kTwoDigits, 2, " 1", " 1", 2, 0, 0},
      {kTwoDigits, 2, "1 ", "1", 1, 1, 0},
      {kName, 50, " Pale Ale", " Pale Ale", 9, 0, 0},
      {kName, 50, "  ", "  ", 2, 0, 0},
  };
  for (const Case& c : cases) {
    ui::InputLineEdit edit(c.maxLength);
    const Typed t = TypeKeys(edit, c.keys, c.picture);
    const std::string where = std::string(c.picture) + " keys '" + c.keys + "'";
    EXPECT_EQ(t.text, c.text) << where;
    EXPECT_EQ(t.cursor, c.cursor) << where;
    EXPECT_EQ(t.refused, c.refused) << where;
    EXPECT_EQ(t.full, c.full) << where;
  }
}

TEST(TypePictureKey, InsertingInTheMiddleMovesTheCursorToTheEnd) {
  ui::InputLineEdit edit(5);
  TypeKeys(edit, "1.05", kGravity);
  edit.MoveTo(2, false);
  // The 1 goes in behind the point, and the whole of 1.105 is matched again, which takes the
  // cursor from 2 to the end.
  const Typed t = TypeKeys(edit, "1", kGravity);
  EXPECT_EQ(t.text, "1.105");
  EXPECT_EQ(t.cursor, 5);
}

TEST(TypePictureKey, OverwriteReplacesTheCharacterAfterTheCursor) {
  ui::InputLineEdit edit(10);
  TypeKeys(edit, "12312026", kDate);
  edit.SetOverwrite(true);
  // Position 3 is in front of the 3 of 31, so the 0 makes the day 01.
  edit.MoveTo(3, false);
  const Typed t = TypeKeys(edit, "0", kDate);
  EXPECT_EQ(t.text, "12/01/2026");
  EXPECT_EQ(t.cursor, 10);
  // On a full line overwrite still has room: the dropped character makes it.
  edit.MoveTo(9, false);
  EXPECT_EQ(TypeKeys(edit, "7", kDate).text, "12/01/2027");
}

TEST(TypePictureKey, SelectionIsReplaced) {
  ui::InputLineEdit edit(10);
  TypeKeys(edit, "12312026", kDate);
  edit.SelectAll(true);
  const Typed t = TypeKeys(edit, "0", kDate);
  EXPECT_EQ(t.text, "0");
  EXPECT_EQ(t.cursor, 1);
  EXPECT_FALSE(edit.HasSelection());
}

TEST(TypePictureKey, RefusedKeyKeepsTheTextAndClearsTheSelection) {
  ui::InputLineEdit edit(10);
  TypeKeys(edit, "12/", kDate);
  // A fitting key would replace the selected 12; the x fits nowhere, so the 12 has to survive.
  edit.SetSelection(0, 2);
  const Typed t = TypeKeys(edit, "x", kDate);
  EXPECT_EQ(t.refused, 1);
  EXPECT_EQ(t.text, "12/");
  EXPECT_FALSE(edit.HasSelection());
}

TEST(TypePictureKey, FirstVisiblePositionFollowsTheCursor) {
  ui::InputLineEdit edit(50);
  TypeKeys(edit, "Imperial Russian Stout", kName, 10);
  // The name has 22 characters and two of the ten columns hold no text, so positions 14 to 21 show
  // and the cursor stands right behind them.
  EXPECT_EQ(edit.FirstPos(), 22 - 10 + 2);
  edit.MoveTo(0, false);
  // MoveTo is given no width, so the view is brought to the cursor by a call of its own.
  edit.ScrollToCursor(10);
  EXPECT_EQ(edit.FirstPos(), 0);
}

TEST(CheckPictureText, CompletesOrReportsWhereMatchingStopped) {
  struct Case {
    const char* picture;
    int maxLength;
    const char* text;
    MatchResult result;
    const char* after;
    int cursor;
  };
  const Case cases[] = {
      {kDate, 10, "12/31/2026", MatchResult::kComplete, "12/31/2026", 10},
      {kDate, 10, "12/31/20", MatchResult::kAcceptable, "12/31/20", 8},
      {kDate, 10, "", MatchResult::kAcceptable, "", 0},
      {kDate, 10, "N", MatchResult::kComplete, "N/A", 3},
      {kTwoDigits, 2, "", MatchResult::kComplete, "", 0},
      {"&&&", 3, "ipa", MatchResult::kComplete, "IPA", 3},
      {kGravity, 5, "1.0x", MatchResult::kRejected, "1.0x", 3},
  };
  for (const Case& c : cases) {
    ui::InputLineEdit edit(c.maxLength);
    // SetText goes past the picture, which is how a text like 1.0x gets into the line.
    edit.SetText(c.text);
    const PictureMatch m = CheckPictureText(edit, c.picture);
    EXPECT_EQ(m.result, c.result) << c.text;
    EXPECT_EQ(edit.Text(), c.after) << c.text;
    // The cursor shows where to go on: 12/31/20 matches to its end at 8, while 1.0x stops at 3,
    // before the x.
    EXPECT_EQ(edit.CurPos(), c.cursor) << c.text;
  }
}

}  // namespace
}  // namespace input
