/*
 * Drives EditorModel directly through its editing calls and checks the text, cursor, selection and
 * line counts that come out. Positions are byte offsets into text whose line ends are mostly CR LF
 * pairs, so many expected numbers count two bytes for a line end. Most tests load a text, place
 * the cursor or a selection, edit, and then compare; moving the cursor in between matters, because
 * it splits typing into separate undo steps. A second model serves as the clipboard, and a
 * subclass records the edits refused for size. The last test applies random edits and compares the
 * model's line bookkeeping with a fresh count.
 */
#include "ui/editor/editor_model.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace ui {
namespace {

// A refused text is reported here but does not stop the test, because the helper returns the model
// and so cannot use an ASSERT.
EditorModel& Load(EditorModel& e, std::string_view text) {
  EXPECT_TRUE(e.SetText(text));
  return e;
}

// Sends each character through the same calls as single key strokes, so overwrite, auto indent and
// the joining of undo steps all apply. A failed ASSERT leaves only this helper; the calling test
// goes on with the text typed so far.
void Type(EditorModel& e, std::string_view text) {
  for (char c : text) {
    if (c == '\n')
      ASSERT_TRUE(e.NewLine());
    else
      ASSERT_TRUE(e.TypeChar(static_cast<uint8_t>(c)));
  }
}

// --- Line ends -------------------------------------------------------------

TEST(EditorModelTest, EnterInsertsCrLfAndTheCursorStepsOverItAsOne) {
  // The offsets after typing are a 0, b 1, CR 2, LF 3, c 4 and d 5. Position 3 lies inside the
  // pair, so the cursor steps between 2 and 4.
  EditorModel e;
  Type(e, "ab\ncd");
  EXPECT_EQ(e.Text(), "ab\r\ncd");
  EXPECT_EQ(e.LineCount(), 2u);
  EXPECT_EQ(e.CursorLine(), 1u);
  e.LineHome(false);
  EXPECT_EQ(e.CursorPos(), 4u);
  e.CharLeft(false);
  EXPECT_EQ(e.CursorPos(), 2u);  // on the CR, never between CR and LF
  e.CharRight(false);
  EXPECT_EQ(e.CursorPos(), 4u);
  e.MoveCursor(3, false);  // inside the pair: goes to the CR
  EXPECT_EQ(e.CursorPos(), 2u);
  e.MoveCursor(4, false);
  ASSERT_TRUE(e.Backspace());  // joins the lines: the whole pair goes
  EXPECT_EQ(e.Text(), "abcd");
  EXPECT_EQ(e.LineCount(), 1u);
  EXPECT_EQ(e.CursorLine(), 0u);
}

TEST(EditorModelTest, LfOnlyTextIsLoadedWithCrLfLineEnds) {
  EditorModel e;
  Load(e, "one\ntwo\r\nthree\n\nend");
  EXPECT_EQ(e.Text(), "one\r\ntwo\r\nthree\r\n\r\nend");
  EXPECT_EQ(e.LineCount(), 5u);
  EXPECT_FALSE(e.Modified());
  // The four line ends before it put the last line at 5 + 5 + 7 + 2 = 19, and the text is 22 bytes
  // long, so the start is three bytes, the length of "end", before the end.
  EXPECT_EQ(e.LineStartOf(4), e.Length() - 3);
  // A lone CR is a line end of its own and stays as it is.
  Load(e, "a\rb");
  EXPECT_EQ(e.Text(), "a\rb");
  EXPECT_EQ(e.LineCount(), 2u);
}

TEST(EditorModelTest, DeleteAtTheLineEndJoinsTheNextLine) {
  EditorModel e;
  Load(e, "ab\r\ncd");
  // The cursor stops on the CR at 2, and the single delete has to take both bytes; taking only the
  // CR would leave a stray LF in the text.
  e.LineEndKey(false);
  ASSERT_TRUE(e.DeleteChar());
  EXPECT_EQ(e.Text(), "abcd");
  e.TextEnd(false);
  EXPECT_FALSE(e.DeleteChar());  // nothing under the cursor at the end
}

// --- Movement ----------------------------------------------------------------

TEST(EditorModelTest, MovementKeys) {
  // The lines start at 0, 21, 25 and 32 and the text ends at 41. The CRs are at 19, 23 and 30,
  // which is where a cursor at the end of those lines stands.
  const std::string text = "alpha beta_2  gamma\r\n\tx\r\nshort\r\nlast line";
  struct Case {
    const char* name;
    size_t start;
    void (*move)(EditorModel&);
    size_t expected;
  };
  // Vertical moves go by screen column and not by offset. From 9, in column 9, one line down meets
  // a tab that fills columns 0 to 7 and an x in column 8, so column 9 is the CR at 23. A move past
  // the first or last line keeps the column too: from 2, fifty lines down gives 32 + 2 = 34.
  const std::vector<Case> cases = {
      {"word right skips the word and the blanks", 0, [](EditorModel& e) { e.WordRight(false); },
       6},
      {"underscore and digits are word characters", 6, [](EditorModel& e) { e.WordRight(false); },
       14},
      {"word right crosses the line end", 14, [](EditorModel& e) { e.WordRight(false); }, 22},
      {"word left from a word start", 14, [](EditorModel& e) { e.WordLeft(false); }, 6},
      {"word left from inside a word", 9, [](EditorModel& e) { e.WordLeft(false); }, 6},
      {"home", 9, [](EditorModel& e) { e.LineHome(false); }, 0},
      {"end stops on the CR", 2, [](EditorModel& e) { e.LineEndKey(false); }, 19},
      {"down keeps the screen column across a tab", 9,
       [](EditorModel& e) { e.LinesDown(1, false); }, 23},
      {"down onto a short line goes to its end", 17, [](EditorModel& e) { e.LinesDown(2, false); },
       30},
      {"down past the last line stays on it", 2, [](EditorModel& e) { e.LinesDown(50, false); },
       34},
      {"up past the first line stays on it", 33, [](EditorModel& e) { e.LinesDown(-50, false); },
       1},
      {"ctrl+end", 3, [](EditorModel& e) { e.TextEnd(false); }, 41},
      {"ctrl+home", 30, [](EditorModel& e) { e.TextHome(false); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorModel e;
    Load(e, text);
    e.MoveCursor(c.start, false);
    c.move(e);
    EXPECT_EQ(e.CursorPos(), c.expected);
  }
}

TEST(EditorModelTest, ColumnsExpandTabs) {
  EditorModel e;
  // Tab stops are 8 columns apart. The first tab fills columns 0 to 7, a and b take 8 and 9, and
  // the second tab runs from 10 to 15, which puts c, at offset 4, in column 16. A column past the
  // end of the line gives the line's end, offset 5.
  Load(e, "\tab\tc");
  EXPECT_EQ(e.ColumnOf(1), 8);
  EXPECT_EQ(e.ColumnOf(4), 16);
  EXPECT_EQ(e.PosAtColumn(0, 5), 0u);  // inside the tab: before it
  EXPECT_EQ(e.PosAtColumn(0, 9), 2u);
  EXPECT_EQ(e.PosAtColumn(0, 99), 5u);
}

TEST(EditorModelTest, ShiftMovementGrowsAndShrinksTheSelectionFromTheAnchor) {
  EditorModel e;
  Load(e, "hello world\r\nnext");
  // The anchor stays at 6 throughout. The word move takes the cursor to 13, past the CR LF, one
  // step left brings it back to the CR at 11, and home takes it to 0, so the anchor turns from the
  // start of the selection into its end.
  e.MoveCursor(6, false);
  e.WordRight(true);
  EXPECT_EQ(e.SelectedText(), "world\r\n");
  e.CharLeft(true);
  EXPECT_EQ(e.SelectedText(), "world");
  e.LineHome(true);  // across the anchor: the selection flips
  EXPECT_EQ(e.SelStart(), 0u);
  EXPECT_EQ(e.SelEnd(), 6u);
  e.CharRight(false);
  EXPECT_FALSE(e.HasSelection());
}

// --- Typing ------------------------------------------------------------------

TEST(EditorModelTest, TypingReplacesTheSelectionAndOverwriteStopsAtTheLineEnd) {
  EditorModel e;
  Load(e, "abcd\r\nxy");
  e.SetSelection(1, 3);
  Type(e, "Z");
  EXPECT_EQ(e.Text(), "aZd\r\nxy");
  // The cursor is at 2, on the d. The 1 replaces the d; the 2 and 3 then meet the CR and are
  // inserted before it, so the line grows from three characters to five.
  e.overwrite = true;
  Type(e, "123");
  EXPECT_EQ(e.Text(), "aZ123\r\nxy");  // the CR LF is not overwritten
  EXPECT_TRUE(e.Modified());
}

TEST(EditorModelTest, AutoIndentCopiesTheLeadingBlanksBeforeTheCursor) {
  EditorModel e;
  Load(e, "  \tmash at 66 C");
  e.TextEnd(false);
  Type(e, "\nrest");
  EXPECT_EQ(e.Text(), "  \tmash at 66 C\r\n  \trest");
  e.MoveCursor(1, false);  // inside the indent: only what is before the cursor
  ASSERT_TRUE(e.NewLine());
  EXPECT_EQ(e.TextRange(0, 4), " \r\n ");
  e.autoIndent = false;
  e.TextEnd(false);
  ASSERT_TRUE(e.NewLine());
  // The line being left is indented by two blanks and a tab. Had they been copied, they would
  // follow the new line end, and the last six bytes could not be "rest" and CR LF.
  EXPECT_EQ(e.TextRange(e.Length() - 6, e.Length()), "rest\r\n");
}

// --- Clipboard ---------------------------------------------------------------

TEST(EditorModelTest, ClipboardRoundTrips) {
  EditorModel e;
  // The clipboard is an ordinary model whose selection is what pastes. Copying into it therefore
  // has to leave the copied text selected there, as the checks on its SelectedText show.
  EditorModel clip;
  clip.SetUndoEnabled(false);
  Load(e, "one two three");
  EXPECT_FALSE(e.CopyTo(clip));  // nothing selected
  e.SetSelection(4, 8);
  ASSERT_TRUE(e.CutTo(clip));
  EXPECT_EQ(e.Text(), "one three");
  EXPECT_EQ(clip.SelectedText(), "two ");
  e.TextEnd(false);
  ASSERT_TRUE(e.PasteFrom(clip));
  // Pasting a second time shows that a paste leaves the clipboard's text and selection as they
  // were.
  ASSERT_TRUE(e.PasteFrom(clip));
  EXPECT_EQ(e.Text(), "one threetwo two ");
  // A second copy replaces what is selected in the clipboard and becomes
  // the text that pastes; the rest of the clipboard stays.
  clip.TextHome(false);
  e.SetSelection(0, 3);
  ASSERT_TRUE(e.CopyTo(clip));
  EXPECT_EQ(clip.Text(), "onetwo ");
  EXPECT_EQ(clip.SelectedText(), "one");
  e.SetSelection(0, 3);
  ASSERT_TRUE(e.PasteFrom(clip));  // replaces the selection
  EXPECT_EQ(e.Text(), "one threetwo two ");
  EditorModel empty;
  EXPECT_FALSE(e.PasteFrom(empty));
}

// --- Undo --------------------------------------------------------------------

TEST(EditorModelTest, UndoTakesBackOneEditAtATimeAndRedoPutsThemBack) {
  struct Case {
    const char* name;
    void (*edit)(EditorModel&, EditorModel&);
    std::string before;  // the text the undo must bring back
  };
  // Each case starts from "abcdef" with nothing to undo, and its last field is the text after a
  // single undo. That is the loaded text where the whole case counts as one edit, and an
  // intermediate text where it makes two.
  const std::vector<Case> cases = {
      {"a run of typing is one edit",
       [](EditorModel& e, EditorModel&) {
         e.MoveCursor(3, false);
         Type(e, "XYZ");
       },
       "abcdef"},
      {"typing then backspacing over it and more",
       [](EditorModel& e, EditorModel&) {
         e.MoveCursor(3, false);
         Type(e, "XY");
         // The four backspaces take Y and X and then c and b of the loaded text, leaving "adef"
         // before the Q is typed. One undo has to restore the loaded letters as well as drop the
         // typed ones.
         for (int i = 0; i < 4; ++i) ASSERT_TRUE(e.Backspace());
         Type(e, "Q");
       },
       "abcdef"},
      {"deleting forward",
       [](EditorModel& e, EditorModel&) {
         e.MoveCursor(1, false);
         ASSERT_TRUE(e.DeleteChar());
         ASSERT_TRUE(e.DeleteChar());
       },
       "abcdef"},
      {"overwriting",
       [](EditorModel& e, EditorModel&) {
         e.overwrite = true;
         e.MoveCursor(2, false);
         // Four of the digits replace c to f and the fifth is added at the end, giving "ab12345".
         // Replacing and appending have to come back together in the one undo.
         Type(e, "12345");
       },
       "abcdef"},
      {"a cut",
       [](EditorModel& e, EditorModel& clip) {
         e.SetSelection(1, 4);
         ASSERT_TRUE(e.CutTo(clip));
       },
       "abcdef"},
      {"first the edit after the cursor moved",
       [](EditorModel& e, EditorModel&) {
         e.MoveCursor(0, false);
         Type(e, "1");
         // Position 7 is the end of "1abcdef". The move there is what keeps the 2 from joining the
         // step of the 1.
         e.MoveCursor(7, false);
         Type(e, "2");
       },
       "1abcdef"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorModel e;
    EditorModel clip;
    Load(e, "abcdef");
    c.edit(e, clip);
    const std::string after = e.Text();
    EXPECT_FALSE(e.CanRedo());
    ASSERT_TRUE(e.CanUndo());
    ASSERT_TRUE(e.Undo());
    EXPECT_EQ(e.Text(), c.before);
    // Undo returns false once nothing is left, so this goes back to the loaded text however many
    // steps the case made. The loop over Redo then has to arrive at exactly the edited text.
    while (e.Undo()) {
    }
    EXPECT_EQ(e.Text(), "abcdef");
    EXPECT_FALSE(e.CanUndo());
    while (e.Redo()) {
    }
    EXPECT_EQ(e.Text(), after);
    EXPECT_FALSE(e.CanRedo());
  }
}

TEST(EditorModelTest, ANewEditEndsTheRedoAndTypingAfterARedoIsAStepOfItsOwn) {
  EditorModel e;
  Load(e, "ale");
  e.TextEnd(false);
  Type(e, "s");
  e.MoveCursor(0, false);
  Type(e, "p");  // "pales"
  ASSERT_TRUE(e.Undo());
  ASSERT_TRUE(e.Redo());
  // The redo leaves the cursor behind the p, so the text becomes "p!ales". If the new character
  // joined the redone step, the next undo would give "ales" instead of "pales".
  Type(e, "!");  // right where the redone edit ended, yet not joined to it
  ASSERT_TRUE(e.Undo());
  EXPECT_EQ(e.Text(), "pales");
  ASSERT_TRUE(e.Undo());
  EXPECT_EQ(e.Text(), "ales");
  // Typing after an undo drops the steps that could still be redone. Those would have been
  // recorded against a text that no longer exists.
  Type(e, "x");
  EXPECT_FALSE(e.CanRedo());
  EXPECT_FALSE(e.Redo());
  EXPECT_EQ(e.Text(), "xales");
}

TEST(EditorModelTest, UndoKeepsItsNewestStepsWithinItsLimits) {
  EditorModel e;
  Load(e, "");
  // Five steps more than are kept: the oldest five are forgotten, so their five x's remain in the
  // text after all the undoing.
  const size_t edits = EditorModel::kUndoSteps + 5;
  for (size_t i = 0; i < edits; ++i) {
    e.MoveCursor(0, false);  // each a step of its own
    Type(e, "x");
  }
  size_t undone = 0;
  while (e.Undo()) ++undone;
  EXPECT_EQ(undone, EditorModel::kUndoSteps);
  EXPECT_EQ(e.Text(), std::string(edits - EditorModel::kUndoSteps, 'x'));

  // A step larger than the byte limit alone is still undone; the older go.
  EditorModel big(4 * EditorModel::kUndoBytes);
  // The model's ceiling is four times the undo limit, so the big insert is not refused for size
  // and only the undo limit comes into play.
  Load(big, "start");
  big.TextEnd(false);
  Type(big, "!");
  big.SetSelection(0, big.Length());
  // Undoing the deletion needs all of the deleted text, ten bytes more than the whole undo limit.
  // The newest step is kept even so, and the steps before it are dropped.
  const std::string huge(EditorModel::kUndoBytes + 10, 'h');
  ASSERT_TRUE(big.InsertText(huge, false));
  big.SetSelection(0, big.Length());
  ASSERT_TRUE(big.DeleteSelection());
  ASSERT_TRUE(big.Undo());
  EXPECT_EQ(big.Text(), huge);
  EXPECT_FALSE(big.Undo());  // "start!" was forgotten to keep the limit
}

TEST(EditorModelTest, InsertingNothingIsNoEdit) {
  EditorModel e;
  Load(e, "abc");
  e.TextEnd(false);
  Type(e, "d");
  e.MoveCursor(1, false);
  EXPECT_TRUE(e.InsertText("", false));
  ASSERT_TRUE(e.Undo());  // still the typing is what undo takes back
  EXPECT_EQ(e.Text(), "abc");
  EditorModel fresh;
  Load(fresh, "abc");
  // Inserting nothing succeeds, yet it must not mark the text as modified or add a step, or an
  // undo would seem to do nothing.
  EXPECT_TRUE(fresh.InsertText("", false));
  EXPECT_FALSE(fresh.Modified());
  EXPECT_FALSE(fresh.CanUndo());
}

TEST(EditorModelTest, UndoSwitchedOffForgetsAndRecordsNothing) {
  EditorModel e;
  Load(e, "text");
  Type(e, "x");
  // Switching undo off discards the step for the x, and the y typed meanwhile is not recorded.
  // Switching it on again starts with an empty history; both letters stay in the text.
  e.SetUndoEnabled(false);
  EXPECT_FALSE(e.CanUndo());
  Type(e, "y");
  EXPECT_FALSE(e.CanUndo());
  e.SetUndoEnabled(true);
  EXPECT_FALSE(e.CanUndo());
  EXPECT_EQ(e.Text(), "xytext");
}

// --- Size ceiling ---------------------------------------------------------------

class CountingModel : public EditorModel {
 public:
  using EditorModel::EditorModel;
  void OutOfRoom(size_t newLength) override {
    ++refusals;
    refused = newLength;
  }
  int refusals = 0;
  size_t refused = 0;
};

TEST(EditorModelTest, EditsPastTheCeilingAreRefusedAndReported) {
  // The ceiling is 8 bytes. The seven loaded digits and the typed 8 fill it exactly, so one more
  // character would make 9 and a line end 10; both are refused and the text stays as it was.
  CountingModel e(8);
  Load(e, "1234567");
  Type(e, "8");
  EXPECT_FALSE(e.TypeChar('9'));
  EXPECT_FALSE(e.NewLine());
  EXPECT_EQ(e.refusals, 2);
  EXPECT_EQ(e.refused, 10u);  // the length the line end would have made
  EXPECT_EQ(e.Text(), "81234567");
  e.overwrite = true;  // same length: still allowed
  EXPECT_TRUE(e.TypeChar('X'));
  EXPECT_FALSE(e.SetText("123456789"));
  EXPECT_EQ(e.refusals, 3);
  // Unlike a refused keystroke, a refused SetText does not keep the old text: the model is left
  // empty.
  EXPECT_EQ(e.Length(), 0u);
  // The LF to CR LF conversion counts: 4 lines of 1 grow to 11 bytes.
  EXPECT_FALSE(e.SetText("a\nb\nc\nd"));
  // The default ceiling has to hold at least 256 KB, 262144 bytes. The text has no line ends, so
  // loading does not make it longer.
  EXPECT_TRUE(CountingModel(kDefaultEditorCeiling).SetText(std::string(256 * 1024, 'x')));
}

// --- Search and replace --------------------------------------------------------

TEST(EditorModelTest, SearchOptions) {
  const std::string text = "Malt, malted MALT; smalt malt";
  struct Case {
    const char* what;
    uint16_t options;
    std::vector<size_t> hits;
  };
  // The hits are at 0 "Malt", 6 in "malted", 13 "MALT", 20 in "smalt" and 25 "malt". Matching case
  // drops 0 and 13; whole words drops 6 and 20, because a letter follows or precedes them; both
  // together leave 25.
  const std::vector<Case> cases = {
      {"malt", 0, {0, 6, 13, 20, 25}},
      {"malt", kEfCaseSensitive, {6, 20, 25}},
      {"malt", kEfWholeWordsOnly, {0, 13, 25}},
      {"malt", kEfCaseSensitive | kEfWholeWordsOnly, {25}},
      {"hops", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " options " + std::to_string(c.options));
    EditorModel e;
    Load(e, text);
    std::vector<size_t> hits;
    // Each search goes on from behind the hit that the last one selected. It does not wrap round
    // at the end of the text, which is what ends this loop.
    while (e.Search(c.what, c.options)) {
      hits.push_back(e.SelStart());
      EXPECT_EQ(e.SelEnd() - e.SelStart(), 4u);
    }
    EXPECT_EQ(hits, c.hits);
  }
}

TEST(EditorModelTest, ReplaceWithPromptAndReplaceAll) {
  struct Case {
    const char* name;
    uint16_t options;
    std::vector<Command> answers;
    std::string result;
    int replaced;
  };
  // Without kEfReplaceAll the request ends after the first occurrence, replaced or not. With it, a
  // no moves on to the next occurrence, while a cancel stops there and keeps what was already
  // replaced.
  const std::vector<Case> cases = {
      {"one replacement without prompt", 0, {}, "ale lager ale lager", 1},
      {"replace all without prompt", kEfReplaceAll, {}, "ale ale ale ale", 3},
      {"prompt: yes", kEfPromptOnReplace, {CmdYes}, "ale lager ale lager", 1},
      {"prompt: no replaces nothing", kEfPromptOnReplace, {CmdNo}, "lager lager ale lager", 0},
      {"replace all, prompt: no, yes, cancel",
       kEfPromptOnReplace | kEfReplaceAll,
       {CmdNo, CmdYes, CmdCancel},
       "lager ale ale lager",
       1},
      {"replace all, prompt: yes to every one",
       kEfPromptOnReplace | kEfReplaceAll,
       {CmdYes, CmdYes, CmdYes},
       "ale ale ale ale",
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorModel e;
    Load(e, "lager lager ale lager");
    size_t asked = 0;
    SearchResult r = e.FindReplace("lager", "ale", c.options, true, [&] {
      EXPECT_EQ(e.SelectedText(), "lager");  // the occurrence is shown selected
      // A prompt beyond the listed answers is cancelled, which keeps the index inside the vector
      // and ends the request.
      return asked < c.answers.size() ? c.answers[asked++] : CmdCancel;
    });
    // Found tells that the text occurs, even where the answers left it alone and the count of
    // replacements is 0.
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.replaced, c.replaced);
    EXPECT_EQ(asked, c.answers.size());
    EXPECT_EQ(e.Text(), c.result);
    // Undo takes back the whole request, however many it replaced (after a
    // Replace all it used to take back the last replacement alone).
    ASSERT_EQ(e.CanUndo(), c.replaced > 0);
    if (c.replaced == 0) continue;
    ASSERT_TRUE(e.Undo());
    EXPECT_EQ(e.Text(), "lager lager ale lager");
    EXPECT_FALSE(e.CanUndo());
  }
  EditorModel e;
  Load(e, "stout");
  // No callback is needed here, as the options do not ask for a prompt.
  SearchResult r = e.FindReplace("ale", "x", kEfReplaceAll, true, nullptr);
  EXPECT_FALSE(r.found);
  // A replacement that contains the searched text does not loop.
  r = e.FindReplace("t", "tt", kEfReplaceAll, true, nullptr);
  EXPECT_EQ(r.replaced, 2);
  EXPECT_EQ(e.Text(), "sttoutt");
}

TEST(EditorModelTest, AReplaceAllIsOneStepToUndo) {
  struct Case {
    const char* name;
    // The lengths differ from the four letters of "Saaz" both ways, so the second replacement
    // happens at a shifted offset. The last text also adds a line end each time, taking the four
    // lines to six, and the undo has to bring the line count back as well.
    const char* with;
  } cases[] = {{"longer", "Cascade hops"}, {"shorter", "C"}, {"over lines", "Cas\r\ncade"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorModel e;
    Load(e, "Saaz\nboil Saaz 60\nSaaz at flameout\nend");
    const std::string loaded = e.Text();
    const size_t lines = e.LineCount();
    // Typed before the Replace all: it stays when the Replace all is undone.
    e.MoveCursor(e.Length(), false);
    Type(e, "!");
    e.MoveCursor(5, false);  // after the first line: its Saaz is kept
    SearchResult r = e.FindReplace("Saaz", c.with, kEfReplaceAll, true, nullptr);
    EXPECT_EQ(r.replaced, 2);
    const std::string replaced = e.Text();
    // The first undo takes back both replacements and leaves the "!", the second takes back the
    // "!". The two redos then put them back in the order they were made.
    ASSERT_TRUE(e.Undo());
    EXPECT_EQ(e.Text(), loaded + "!");
    EXPECT_EQ(e.LineCount(), lines);
    ASSERT_TRUE(e.Undo());
    EXPECT_EQ(e.Text(), loaded);
    EXPECT_FALSE(e.CanUndo());
    ASSERT_TRUE(e.Redo());
    ASSERT_TRUE(e.Redo());
    EXPECT_EQ(e.Text(), replaced);
  }
}

// --- Line bookkeeping under random edits ----------------------------------------

TEST(EditorModelTest, LineNumbersStayRightUnderRandomEdits) {
  for (unsigned seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // A fixed seed lets a failing run be repeated, and the trace names the seed.
    std::mt19937 rng(seed);
    EditorModel e;
    for (int step = 0; step < 300; ++step) {
      switch (rng() % 8) {
        case 0:
          // The results of these calls are ignored on purpose: with nothing to delete, undo or
          // redo a call changes nothing, and the checks below must hold then too.
          e.NewLine();
          break;
        case 1:
          e.Backspace();
          break;
        case 2:
          e.DeleteChar();
          break;
        case 3:
          // Moves by -2 to 2 lines, with or without extending the selection, so later edits also
          // have selections to replace.
          e.LinesDown(static_cast<long>(rng() % 5) - 2, rng() % 2);
          break;
        case 4:
          // The remainder is taken of the length plus one, which allows the end of the text as a
          // target and avoids dividing by zero when the text is empty.
          e.MoveCursor(rng() % (e.Length() + 1), rng() % 2);
          break;
        case 5:
          e.Undo();
          break;
        case 6:
          e.Redo();
          break;
        default:
          e.TypeChar(static_cast<uint8_t>('a' + rng() % 3));
          break;
      }
      // Counts the lines again from the text alone, to compare with the numbers the model keeps up
      // to date edit by edit. Counting the CRs is enough, since the only line ends made here are
      // the CR LF pairs from NewLine.
      std::string t = e.Text();
      size_t lines = 1, curLine = 0;
      for (size_t i = 0; i < t.size(); ++i)
        if (t[i] == '\r') {
          ++lines;
          // Only a CR before the cursor puts it on a later line. A cursor standing on a CR is
          // still at the end of that CR's own line.
          if (i < e.CursorPos()) ++curLine;
        }
      ASSERT_EQ(e.LineCount(), lines);
      ASSERT_EQ(e.CursorLine(), curLine);
      // The cursor must not come to rest between a CR and its LF, not even after an undo or a
      // redo. The two range checks come first, so that both index reads stay inside the text.
      ASSERT_FALSE(e.CursorPos() > 0 && e.CursorPos() < t.size() && t[e.CursorPos()] == '\n' &&
                   t[e.CursorPos() - 1] == '\r');
    }
  }
}

}  // namespace
}  // namespace ui
