/*
 * Tests text wrapping as a plain function, and labels, check boxes, radio buttons and static text
 * inside a running dialog. DialogRun starts a sample application whose script runs the dialog; the
 * test then sends keys and clicks through S() and reads back screen cells, colours and control
 * state. LabelledLines and ClusterForm fill the dialog and keep plain pointers to the controls,
 * which the dialog owns. They are declared before the run because its thread writes to them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/controls/button.h"
#include "ui/controls/cluster.h"
#include "ui/controls/input_line.h"
#include "ui/controls/label.h"
#include "ui/controls/static_text.h"
#include "ui/core/dialog.h"
#include "ui/sample_app.h"
#include "ui/script.h"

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
  // A leading \x03 centres a paragraph by half the slack, rounded down: at width 6, "ab" gets 2
  // blanks and "cdef" gets 1. The marker stands in a literal of its own where the text begins with
  // a hex digit, as "\x03ab" would read a and b as part of the escape.
  const Case cases[] = {
      {"fits", "gallons.", 8, {"gallons."}},
      {"breaks at the last blank that fits", "one two three", 8, {"one two", "three"}},
      {"break blanks dropped", "abc    def", 5, {"abc", "def"}},
      {"indentation kept", "  ab cd", 5, {"  ab", "cd"}},
      {"long word split", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"line breaks", "a\nb\r\nc\rd", 5, {"a", "b", "c", "d"}},
      {"empty paragraph", "a\n\nb", 5, {"a", "", "b"}},
      {"centred rows",
       "\x03"
       "ab cdef",
       6,
       {"  ab", " cdef"}},
      {"centring per paragraph", "left\n\x03mid", 7, {"left", "  mid"}},
      {"odd slack rounds down",
       "\x03"
       "ab",
       5,
       {" ab"}},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapText(c.text, c.width), c.rows) << c.name;
}

TEST(WrapTextTest, BlankRunsAroundAWordPutItOnARowOfItsOwn) {
  // The picture line's validation message relies on this: the picture stands
  // alone on the middle row.
  std::string text =
      "\x03"
      "Error in Formatted Input Line" +
      std::string(22, ' ') + "##/##/19##,N/A" + std::string(22, ' ') +
      "(Using Paradox Picture Format)";
  // The picture's 14 characters and one run of 22 blanks make 36 columns, over the width of 34, so
  // no neighbour fits beside it. The runs are dropped at the breaks and the slack of 20 gives 10
  // blanks in front.
  Rows rows = WrapText(text, 34);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "  Error in Formatted Input Line");
  EXPECT_EQ(rows[1], std::string(10, ' ') + "##/##/19##,N/A");
  EXPECT_EQ(rows[2], "  (Using Paradox Picture Format)");
}

// ---- Controls in a running dialog -----------------------------------------

// Runs a dialog at the desktop's top left corner (dialog cell (x, y) is screen
// cell (x, y + 1)) filled by `build` on the application's thread.
class DialogRun {
 public:
  // build is captured by copy, as the application's thread may call it after the constructor has
  // returned. SelectNext gives a control the focus before ExecView, which returns when the dialog
  // ends, so Ended() stays false until then.
  explicit DialogRun(std::function<void(Dialog&)> build, Rect bounds = {0, 0, 50, 12})
      : dialog_(std::make_unique<Dialog>(bounds, "Test")),
        script_(test::Make<test::SampleApp>(), {80, 25}, [this, build](Program& p) {
          build(*dialog_);
          dialog_->SelectNext(true);
          result_ = p.ExecView(*dialog_);
          ended_ = true;
        }) {}
  test::Script& S() { return script_; }
  Dialog& D() { return *dialog_; }
  bool Ended() const { return ended_; }
  Command Result() const { return result_; }
  void ClickAt(int x, int y) { script_.Click(x, y + 1); }
  std::string Text(int x, int y, int width) const { return script_.Text(x, y + 1, width); }
  uint8_t Attr(int x, int y) const { return script_.Attr(x, y + 1); }

 private:
  std::unique_ptr<Dialog> dialog_;
  Command result_ = 0;
  bool ended_ = false;
  test::Script script_;  // last: its thread uses the members above
};

struct LabelledLines {
  InputLine* first = nullptr;
  InputLine* second = nullptr;
  Label* secondLabel = nullptr;
  // A line goes in before its label, since the label takes the pointer that Insert returns.
  void Build(Dialog& d) {
    first = d.Insert(std::make_unique<InputLine>(Rect{12, 2, 30, 3}, 10));
    d.Insert(std::make_unique<Label>(Rect{1, 2, 11, 3}, "~F~irst", first));
    second = d.Insert(std::make_unique<InputLine>(Rect{12, 4, 30, 5}, 10));
    secondLabel = d.Insert(std::make_unique<Label>(Rect{1, 4, 11, 5}, "~S~econd", second));
  }
};

TEST(LabelTest, ClickOrAltLetterFocusesTheLinkedControlAndHighlightsTheLabel) {
  LabelledLines l;
  DialogRun run([&](Dialog& d) { l.Build(d); });
  ASSERT_EQ(run.D().Current(), l.first);
  // The tildes take no cell: after one leading blank the hot letter S is at x 2 and the plain e at
  // x 3.
  EXPECT_EQ(run.Text(1, 4, 8), " Second ");
  EXPECT_EQ(run.Attr(3, 4), 0x70);  // normal text
  EXPECT_EQ(run.Attr(2, 4), 0x7E);  // hot letter
  EXPECT_EQ(run.Attr(3, 2), 0x7F);  // the focused line's label is highlighted

  run.ClickAt(5, 4);
  EXPECT_EQ(run.D().Current(), l.second);
  EXPECT_TRUE(l.secondLabel->Highlighted());
  EXPECT_EQ(run.Attr(3, 4), 0x7F);
  EXPECT_EQ(run.Attr(3, 2), 0x70);

  run.S().Press("Alt+F");
  EXPECT_EQ(run.D().Current(), l.first);
  EXPECT_FALSE(l.secondLabel->Highlighted());
  // The plain letter is text for the input line, not a hot key.
  run.S().Type("s");
  EXPECT_EQ(run.D().Current(), l.first);
  EXPECT_EQ(l.first->Text(), "s");
}

struct ClusterForm {
  CheckBoxes* boxes = nullptr;
  RadioButtons* radios = nullptr;
  Button* ok = nullptr;
  void Build(Dialog& d) {
    boxes = d.Insert(std::make_unique<CheckBoxes>(
        Rect{2, 2, 40, 4},
        std::vector<std::string>{"~C~ase sensitive", "~W~hole words", "~P~rompt"}));
    radios = d.Insert(std::make_unique<RadioButtons>(
        Rect{2, 5, 40, 7}, std::vector<std::string>{"~A~le", "~L~ager", "~S~tout"}));
    ok = d.Insert(std::make_unique<Button>(Rect{2, 8, 12, 10}, "O~K~", CmdOK, kBfDefault));
  }
};

TEST(ClusterTest, CheckBoxesDrawInColumnsAndToggleByKeyMouseAndHotLetter) {
  ClusterForm f;
  DialogRun run([&](Dialog& d) { f.Build(d); });
  // Two rows: the third item starts a second column after the longest first-column item.
  EXPECT_EQ(run.Text(2, 2, 38), " [ ] Case sensitive  [ ] Prompt       ");
  EXPECT_EQ(run.Text(2, 3, 20), " [ ] Whole words    ");

  // Value holds one bit per box, the first box in bit 0, so the three boxes ticked in turn give 1,
  // 3 and 7.
  run.S().Press("Space");
  EXPECT_EQ(f.boxes->Value(), 0x0001);
  EXPECT_EQ(run.Text(2, 2, 5), " [X] ");
  run.S().Press({"Down", "Space"});
  EXPECT_EQ(f.boxes->Value(), 0x0003);
  run.S().Press({"Right", "Space"});  // no item to the right: the next one
  EXPECT_EQ(f.boxes->Value(), 0x0007);
  run.ClickAt(25, 2);  // on "Prompt": toggles it back
  EXPECT_EQ(f.boxes->Value(), 0x0003);
  EXPECT_EQ(f.boxes->Focused(), 2);

  run.S().Press("Tab");  // to the radio buttons
  // Alt+C toggles the first box from another control, 3 to 2, and takes the focus there.
  run.S().Press("Alt+C");
  EXPECT_EQ(f.boxes->Value(), 0x0002);
  EXPECT_EQ(run.D().Current(), f.boxes);
  run.S().Press("Tab");
  run.S().Press("Tab");  // the button: plain hot letters work now
  ASSERT_EQ(run.D().Current(), f.ok);
  run.S().Press("w");
  EXPECT_EQ(f.boxes->Value(), 0x0000);
  EXPECT_FALSE(run.Ended());
}

TEST(ClusterTest, RadioButtonsFollowTheFocusAndCarryTheIndex) {
  ClusterForm f;
  DialogRun run([&](Dialog& d) {
    f.Build(d);
    // One 16-bit word per cluster in order of insertion: 5 ticks the first and third boxes, 2 is
    // the index of Stout. The button takes no word.
    uint16_t data[2] = {0x0005, 2};
    d.SetData(data);
  });
  EXPECT_EQ(f.boxes->Value(), 0x0005);
  EXPECT_EQ(f.radios->Value(), 2);
  EXPECT_EQ(f.radios->Focused(), 2);
  EXPECT_EQ(run.Text(2, 5, 21), " ( ) Ale    (\u2022) Stout");
  EXPECT_EQ(run.Text(2, 6, 11), " ( ) Lager ");

  run.S().Press("Tab");
  // Up moves the choice along with the focus, 2 to 1 to 0, and then round to 2.
  run.S().Press("Up");
  EXPECT_EQ(f.radios->Value(), 1);
  run.S().Press("Up");
  run.S().Press("Up");  // wraps to the last
  EXPECT_EQ(f.radios->Value(), 2);
  run.ClickAt(6, 6);  // "Lager"
  EXPECT_EQ(f.radios->Value(), 1);
  run.S().Press("Alt+A");
  EXPECT_EQ(f.radios->Value(), 0);

  uint16_t out[2] = {0, 0};
  run.D().GetData(out);
  EXPECT_EQ(out[0], 0x0005);
  EXPECT_EQ(out[1], 0);
}

TEST(StaticTextTest, DrawsWrappedAndCentredRowsInTheDialog) {
  DialogRun run([](Dialog& d) {
    d.Insert(std::make_unique<StaticText>(Rect{2, 2, 12, 4}, "\x03one two three four five"));
  });
  // "one two" leaves 3 cells free in 10, so 1 blank goes in front.
  EXPECT_EQ(run.Text(2, 2, 10), " one two  ");
  EXPECT_EQ(run.Text(2, 3, 10), "three four");
  EXPECT_EQ(run.Attr(2, 2), 0x70);
  EXPECT_EQ(run.Text(2, 4, 10), std::string(10, ' '));  // "five" does not fit
}

}  // namespace
}  // namespace ui
