/*
 * Tests the input line at two levels. InputLineEdit is driven directly for text, cursor, selection
 * and scroll position, with no screen. The view tests run a dialog with two lines through LineRun,
 * send keys and mouse events, and check both the edit state and the cells shown. The last test
 * uses an InputLine outside a dialog to check its data format. The field gives one cell at either
 * end to a scroll mark, so the scroll positions expected here count two cells less than the width.
 */
#include "ui/controls/input_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ui/controls/button.h"
#include "ui/core/dialog.h"
#include "ui/core/pstring.h"
#include "ui/sample_app.h"
#include "ui/script.h"

namespace ui {
namespace {

// ---- The editing model -------------------------------------------------

InputLineEdit Filled(std::string_view text, int maxLen = 10) {
  // SetText leaves the cursor behind the last character, so tests that need another place move it
  // first.
  InputLineEdit e(maxLen);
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
  // The selection goes before the length is checked: the full line of 4 is emptied and z fits.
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
    // selFrom of -1 means no selection and cursor is used; otherwise cursor is ignored. Selecting
    // from 4 to 1 covers the same characters as 1 to 4, so both leave "ae" with the cursor at 1.
    if (c.selFrom >= 0) {
      e.MoveTo(c.selFrom, false);
      e.MoveTo(c.selTo, true);
    } else {
      e.MoveTo(c.cursor, false);
    }
    if (c.backspace)
      e.Backspace();
    else
      e.Delete();
    EXPECT_EQ(e.Text(), c.text) << c.name;
    EXPECT_EQ(e.CurPos(), c.curAfter) << c.name;
    EXPECT_FALSE(e.HasSelection()) << c.name;
  }
}

TEST(InputLineEditTest, ShiftMovesGrowAndShrinkFromTheAnchor) {
  InputLineEdit e = Filled("abcdef");
  // Position 3 becomes the anchor and stays put through the Shift moves. SelStart and SelEnd are
  // given in ascending order, whichever side of the anchor the cursor is on.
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
  e.End(true);
  EXPECT_EQ(e.SelStart(), 3);
  EXPECT_EQ(e.SelEnd(), 6);
  // Steps from the cursor at 6 to 5, not to the start of the selection.
  e.Left(false);  // a plain move drops the selection
  EXPECT_FALSE(e.HasSelection());
  EXPECT_EQ(e.CurPos(), 5);
}

TEST(InputLineEditTest, ScrollingKeepsTheCursorBetweenTheMarks) {
  // A field 6 cells wide shows 4 characters between its two marks.
  InputLineEdit e = Filled("abcdefghij", 20);
  // The cursor behind the tenth character may stand on the right mark's cell, so FirstPos is 10 -
  // 4 = 6. Later the cursor at 5 gives 5 - 4 = 1.
  e.ScrollToCursor(6);
  EXPECT_EQ(e.CurPos(), 10);
  EXPECT_EQ(e.FirstPos(), 6);
  e.Home(false);
  e.ScrollToCursor(6);
  EXPECT_EQ(e.FirstPos(), 0);
  for (int i = 0; i < 5; ++i) e.Right(false);
  e.ScrollToCursor(6);
  EXPECT_EQ(e.FirstPos(), 1);
  EXPECT_EQ(e.PositionAt(1), 1);    // first text cell
  EXPECT_EQ(e.PositionAt(0), 0);    // the left mark
  EXPECT_EQ(e.PositionAt(99), 10);  // past the end: end of text
}

TEST(InputLineEditTest, SetTextCutsToMaxLengthAndRawSettersClamp) {
  InputLineEdit e(3);
  e.SetText("abcdef");
  EXPECT_EQ(e.Text(), "abc");
  EXPECT_EQ(e.CurPos(), 3);
  e.SetCurPos(9);
  EXPECT_EQ(e.CurPos(), 3);
  // Ends out of range and out of order: 5 is cut to 3, -2 to 0, and the two are swapped.
  e.SetSelection(5, -2);
  EXPECT_EQ(e.SelStart(), 0);
  EXPECT_EQ(e.SelEnd(), 3);
  InputLineEdit zero(0);
  EXPECT_FALSE(zero.Type('a'));
  // The length byte of the line's data bounds its maximum.
  EXPECT_EQ(InputLineEdit(300).MaxLen(), 255);
}

// ---- The view in a running dialog ------------------------------------------

// A dialog at the desktop's top left with two input lines: `line` (screen row
// 3, columns 2..9, 8 cells, so 6 characters show between the marks) and
// `other` below it.
class LineRun {
 public:
  // The dialog lives in the callback, so line_ and other_ point to live controls while ExecView
  // runs. The initial text is set before the focus arrives, which then selects it.
  explicit LineRun(int maxLen = 20, std::string initial = {})
      : script_(test::Make<test::SampleApp>(), {80, 25}, [this, maxLen, initial](Program& p) {
          Dialog d(Rect{0, 0, 30, 8}, "Line");
          line_ = d.Insert(std::make_unique<InputLine>(Rect{2, 2, 10, 3}, maxLen));
          other_ = d.Insert(std::make_unique<InputLine>(Rect{2, 4, 10, 5}, 5));
          line_->SetText(initial);
          d.SelectNext(true);
          p.ExecView(d);
        }) {}
  test::Script& S() { return script_; }
  InputLine& L() { return *line_; }
  InputLine& Other() { return *other_; }
  // The 8 cells of the line as shown.
  std::string Shown() const { return script_.Text(2, 3, 8); }

 private:
  InputLine* line_ = nullptr;
  InputLine* other_ = nullptr;
  // Last member, so it is destroyed before the pointers its callback writes.
  test::Script script_;
};

TEST(InputLineViewTest, TypingShowsTextAndCursorAndStopsAtMaxLength) {
  LineRun run(4);
  run.S().Type("abcde");
  EXPECT_EQ(run.L().Text(), "abcd");
  EXPECT_EQ(run.Shown(), " abcd   ");
  // Text starts at column 3, right of the left mark's cell, and four characters put the cursor at
  // 7.
  EXPECT_EQ(run.S().CursorPos(), (Point{7, 3}));
  EXPECT_EQ(run.S().Cursor(), CursorShape::Underline);
  EXPECT_EQ(run.S().Attr(3, 3), 0x1F);
}

TEST(InputLineViewTest, FocusSelectsAllSoTypingReplaces) {
  LineRun run(20, "Pale");
  EXPECT_EQ(run.L().Edit().SelStart(), 0);
  EXPECT_EQ(run.L().Edit().SelEnd(), 4);
  EXPECT_EQ(run.S().Attr(3, 3), 0x2F);  // selected text colour
  run.S().Press("Tab");
  EXPECT_FALSE(run.L().Edit().HasSelection());  // losing the focus drops it
  run.S().Press("Shift+Tab");
  // Coming back selected the whole text again, so Stout replaces Pale instead of joining it.
  run.S().Type("Stout");
  EXPECT_EQ(run.L().Text(), "Stout");
}

TEST(InputLineViewTest, EditingKeys) {
  struct Case {
    const char* name;
    std::vector<const char*> keys;
    const char* typed;
    const char* text;
    int cursor;
  };
  const Case cases[] = {
      {"arrows then insert", {"End", "Left", "Left"}, "X", "abcXde", 4},
      {"home then backspace does nothing", {"Home", "Backspace"}, "", "abcde", 0},
      {"backspace", {"End", "Backspace"}, "", "abcd", 4},
      {"delete under cursor", {"Home", "Del"}, "", "bcde", 0},
      {"overwrite", {"Home", "Ins"}, "XY", "XYcde", 2},
      {"shift select then type", {"Home", "Shift+Right", "Shift+Right"}, "Z", "Zcde", 1},
      {"shift+home selects to start", {"End", "Left", "Shift+Home", "Del"}, "", "e", 0},
      {"shift+end selects to end", {"Home", "Right", "Shift+End", "Backspace"}, "", "a", 1},
  };
  // The line starts with its text selected, so the key lists begin with Home or End to drop the
  // selection; otherwise the first edit would replace the whole text. In the shift+home case the
  // cursor goes to 4, the selection covers 0 to 4, and Del leaves "e".
  for (const Case& c : cases) {
    LineRun run(20, "abcde");
    for (const char* k : c.keys) run.S().Press(k);
    run.S().Type(c.typed);
    EXPECT_EQ(run.L().Text(), c.text) << c.name;
    EXPECT_EQ(run.L().Edit().CurPos(), c.cursor) << c.name;
  }
}

TEST(InputLineViewTest, InsToggleShowsABlockCursor) {
  LineRun run;
  run.S().Press("Ins");
  EXPECT_TRUE(run.L().Edit().Overwrite());
  EXPECT_EQ(run.S().Cursor(), CursorShape::Block);
  run.S().Press("Ins");
  EXPECT_EQ(run.S().Cursor(), CursorShape::Underline);
}

TEST(InputLineViewTest, LongTextScrollsWithMarksAtTheEnds) {
  LineRun run(20);
  run.S().Type("abcdefghij");
  // Cursor at the end, on the cell of the right mark (no more text there).
  EXPECT_EQ(run.Shown(), "\u25C4efghij ");
  // Six characters show, so FirstPos is 10 - 6 = 4 and the cursor is at column 3 + 10 - 4 = 9.
  EXPECT_EQ(run.S().CursorPos(), (Point{9, 3}));
  run.S().Press("Home");
  EXPECT_EQ(run.Shown(), " abcdef\u25BA");
  for (int i = 0; i < 7; ++i) run.S().Press("Right");  // one past the last shown
  EXPECT_EQ(run.L().Edit().FirstPos(), 1);
  EXPECT_EQ(run.Shown(), "\u25C4bcdefg\u25BA");
  EXPECT_EQ(run.S().Attr(2, 3), 0x1A);  // marks in their own colour
}

TEST(InputLineViewTest, MouseClickPlacesDragSelectsDoubleClickSelectsAll) {
  LineRun run(20, "abcdef");
  run.S().Click(6, 3);  // on 'd' (the text starts right of the left mark)
  EXPECT_EQ(run.L().Edit().CurPos(), 3);
  EXPECT_FALSE(run.L().Edit().HasSelection());
  // Columns 4 to 7 are positions 1 to 4, which selects "bcd".
  run.S().Drag({4, 3}, {7, 3});
  EXPECT_EQ(run.L().Edit().SelStart(), 1);
  EXPECT_EQ(run.L().Edit().SelEnd(), 4);
  run.S().DoubleClick(4, 3);
  EXPECT_EQ(run.L().Edit().SelStart(), 0);
  EXPECT_EQ(run.L().Edit().SelEnd(), 6);
  // A click into the other line moves the focus there.
  run.S().Click(4, 5);
  EXPECT_TRUE(run.Other().GetState(kSfFocused));
}

TEST(InputLineViewTest, HoldingTheLeftMarkScrollsBack) {
  LineRun run(20);
  run.S().Type("abcdefghij");
  // Without this scroll of 4 there would be nothing to scroll back.
  ASSERT_EQ(run.L().Edit().FirstPos(), 4);
  run.S().Hold(2, 3, 1000);
  EXPECT_EQ(run.L().Edit().FirstPos(), 0);
  EXPECT_EQ(run.Shown(), " abcdef\u25BA");
}

TEST(InputLineViewTest, DataIsALengthByteAndMaxLengthBytes) {
  InputLine line(Rect{0, 0, 10, 1}, 5);
  EXPECT_EQ(line.DataSize(), 6u);
  PString<5> in;
  in.Set("abc");
  line.SetData(&in);
  EXPECT_EQ(line.Text(), "abc");
  PString<5> out;
  // Filled beforehand, so the zero found behind abc must come from GetData.
  out.Set("zzzzz");
  line.GetData(&out);
  EXPECT_EQ(out.Str(), "abc");
  EXPECT_EQ(out.text[3], 0);
}

}  // namespace
}  // namespace ui
