/*
 * Tests the input line's editing model by direct calls, without a screen or events. Text, cursor,
 * selection and first visible position are all held by one object, and each test moves the cursor
 * before it edits or reads. The bool given to the move calls stands for Shift: true extends the
 * selection, false drops it. Scrolling is a separate step, so FirstPos is read after
 * ScrollToCursor.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/input_line.h"

namespace ui {
namespace {

// ---- The editing model -------------------------------------------------

InputLineEdit Filled(std::string_view text, int maxLen = 10) {
  InputLineEdit e(maxLen);
  // SetText leaves the cursor at the end of the text, so tests that need another place move it
  // first.
  e.SetText(text);
  return e;
}

TEST(InputLineEditTest, TypingInsertsAtTheCursorAndStopsAtMaxLength) {
  InputLineEdit e(4);
  for (char c : std::string("abc")) EXPECT_TRUE(e.Type(static_cast<uint8_t>(c)));
  e.Left(false);
  EXPECT_TRUE(e.Type('X'));
  EXPECT_EQ(e.Text(), "abXc");
  EXPECT_EQ(e.CurPos(), 3);
  EXPECT_FALSE(e.Type('Y'));  // full: refused, nothing changes
  EXPECT_EQ(e.Text(), "abXc");
  EXPECT_EQ(e.CurPos(), 3);
}

TEST(InputLineEditTest, OverwriteReplacesUnderTheCursorAndAppendsAtTheEnd) {
  InputLineEdit e = Filled("abcd", 5);
  e.ToggleOverwrite();
  e.Home(false);
  EXPECT_TRUE(e.Type('X'));
  EXPECT_EQ(e.Text(), "Xbcd");
  e.End(false);
  EXPECT_TRUE(e.Type('e'));
  EXPECT_EQ(e.Text(), "Xbcde");
  // At full length overwriting inside still works; appending does not.
  e.Home(false);
  EXPECT_TRUE(e.Type('Y'));
  EXPECT_EQ(e.Text(), "Ybcde");
  e.End(false);
  EXPECT_FALSE(e.Type('f'));
}

TEST(InputLineEditTest, TypingReplacesTheSelectionEvenWhenTheLineIsFull) {
  InputLineEdit e = Filled("abcd", 4);
  e.SelectAll(true);
  // The selection is removed before the length is checked; otherwise the full line would refuse
  // the key.
  EXPECT_TRUE(e.Type('z'));
  EXPECT_EQ(e.Text(), "z");
  EXPECT_FALSE(e.HasSelection());
}

TEST(InputLineEditTest, BackspaceAndDeleteTakeTheSelectionOrOneCharacter) {
  struct Case {
    const char* name;
    int cursor, selFrom, selTo;  // selection by Shift-moves from selFrom to selTo
    bool backspace;
    const char* text;
    int curAfter;
  };
  // A selFrom of -1 means no selection, and only then is the cursor column used.
  const Case cases[] = {
      {"backspace mid", 2, -1, -1, true, "acde", 1},
      {"backspace at start", 0, -1, -1, true, "abcde", 0},
      {"delete mid", 2, -1, -1, false, "abde", 2},
      {"delete at end", 5, -1, -1, false, "abcde", 5},
      {"backspace selection", 0, 1, 4, true, "ae", 1},
      {"delete reversed selection", 0, 4, 1, false, "ae", 1},
  };
  for (const Case& c : cases) {
    InputLineEdit e = Filled("abcde");
    if (c.selFrom >= 0) {
      // The plain move sets the anchor and the Shift move extends from it. Going 1 to 4 or 4 to 1
      // selects the same "bcd", and the cursor ends at 1 either way.
      e.MoveTo(c.selFrom, false);
      e.MoveTo(c.selTo, true);
    } else {
      e.MoveTo(c.cursor, false);
    }
    if (c.backspace) e.Backspace();
    else e.Delete();
    EXPECT_EQ(e.Text(), c.text) << c.name;
    EXPECT_EQ(e.CurPos(), c.curAfter) << c.name;
    EXPECT_FALSE(e.HasSelection()) << c.name;
  }
}

TEST(InputLineEditTest, ShiftMovesGrowAndShrinkFromTheAnchor) {
  InputLineEdit e = Filled("abcdef");
  e.MoveTo(3, false);
  e.Right(true);
  e.Right(true);
  EXPECT_EQ(e.SelStart(), 3);
  EXPECT_EQ(e.SelEnd(), 5);
  e.Left(true);
  e.Left(true);
  e.Left(true);  // crosses the anchor
  EXPECT_EQ(e.SelStart(), 2);
  EXPECT_EQ(e.SelEnd(), 3);
  e.Home(true);
  EXPECT_EQ(e.SelStart(), 0);
  EXPECT_EQ(e.SelEnd(), 3);
  // The anchor is still 3, so the selection flips from 0..3 to 3..6.
  e.End(true);
  EXPECT_EQ(e.SelStart(), 3);
  EXPECT_EQ(e.SelEnd(), 6);
  // The cursor steps back from 6 to 5; it does not jump to the start of the selection.
  e.Left(false);  // a plain move drops the selection
  EXPECT_FALSE(e.HasSelection());
  EXPECT_EQ(e.CurPos(), 5);
}

TEST(InputLineEditTest, ScrollingKeepsTheCursorBetweenTheMarks) {
  // A field 6 cells wide shows 4 characters between its two marks.
  InputLineEdit e = Filled("abcdefghij", 20);
  e.ScrollToCursor(6);
  EXPECT_EQ(e.CurPos(), 10);
  EXPECT_EQ(e.FirstPos(), 6);
  e.Home(false);
  e.ScrollToCursor(6);
  EXPECT_EQ(e.FirstPos(), 0);
  for (int i = 0; i < 5; ++i) e.Right(false);
  // The cursor at 5 is one too far for four visible characters from 0, so the first position
  // becomes 5 - 4 = 1.
  e.ScrollToCursor(6);
  EXPECT_EQ(e.FirstPos(), 1);
  // A cell maps to FirstPos + cell - 1, because the left mark takes cell 0.
  EXPECT_EQ(e.PositionAt(1), 1);   // first text cell
  EXPECT_EQ(e.PositionAt(0), 0);   // the left mark
  EXPECT_EQ(e.PositionAt(99), 10); // past the end: end of text
}

TEST(InputLineEditTest, SetTextCutsToMaxLengthAndRawSettersClamp) {
  InputLineEdit e(3);
  e.SetText("abcdef");
  EXPECT_EQ(e.Text(), "abc");
  EXPECT_EQ(e.CurPos(), 3);
  e.SetCurPos(9);
  EXPECT_EQ(e.CurPos(), 3);
  // Both ends are brought into 0..3 and put in order, so 5 and -2 select the whole text.
  e.SetSelection(5, -2);
  EXPECT_EQ(e.SelStart(), 0);
  EXPECT_EQ(e.SelEnd(), 3);
  InputLineEdit zero(0);
  EXPECT_FALSE(zero.Type('a'));
}

}  // namespace
}  // namespace ui
