/*
 * Drives a list in a modal dialog with scripted keys, wheel and mouse, and checks the focused
 * item, the top item and the scroll bar's value. The dialog is a local variable of the callback
 * that the script runs, so the pointers the tests read the list through hold only while it is
 * open. Choices reach the dialog as a broadcast, which it notes down.
 */
#include "ui/controls/list_viewer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/core/dialog.h"
#include "ui/core/scroll_bar.h"
#include "ui/sample_app.h"
#include "ui/script.h"

namespace ui {
namespace {

class NumberList : public ListViewer {
 public:
  NumberList(const Rect& r, ScrollBar* bar, int count) : ListViewer(r, bar) { SetRange(count); }
  std::string GetText(int item, int maxLen) const override {
    // Two digits keep the texts of items 0 to 99 at seven characters, a fixed width for the screen
    // checks.
    std::string s = "Item " + std::string(item < 10 ? "0" : "") + std::to_string(item);
    return s.substr(0, static_cast<size_t>(maxLen));
  }
};

// Remembers which items its list chose.
class PickDialog : public Dialog {
 public:
  using Dialog::Dialog;
  void HandleEvent(Event& ev) override {
    // The cast below is unchecked: it relies on the sender being a list, whose focused item is
    // then the chosen one.
    Dialog::HandleEvent(ev);
    if (ev.what == kEvBroadcast && ev.message.command == CmdListItemSelected)
      picked.push_back(static_cast<ListViewer*>(ev.message.infoPtr)->Focused());
  }
  std::vector<int> picked;
};

// A list of `count` items on screen rows 3..8 (6 rows), columns 2..21, with
// its scroll bar in column 22.
class ListRun {
 public:
  explicit ListRun(int count)
      : script_(test::Make<test::SampleApp>(), {80, 25}, [this, count](Program& p) {
          PickDialog d(Rect{0, 0, 40, 12}, "Pick");
          dialog_ = &d;
          bar_ = d.Insert(std::make_unique<ScrollBar>(Rect{22, 2, 23, 8}));
          list_ = d.Insert(std::make_unique<NumberList>(Rect{2, 2, 22, 8}, bar_, count));
          d.SelectNext(true);
          p.ExecView(d);
          // The dialog dies with this callback, so its picks are copied out and the pointer
          // cleared; Picked() then answers from the copy.
          picked_ = d.picked;
          dialog_ = nullptr;
        }) {}
  test::Script& S() { return script_; }
  ListViewer& L() { return *list_; }
  ScrollBar& Bar() { return *bar_; }
  std::vector<int> Picked() const { return dialog_ ? dialog_->picked : picked_; }

 private:
  PickDialog* dialog_ = nullptr;
  ListViewer* list_ = nullptr;
  ScrollBar* bar_ = nullptr;
  std::vector<int> picked_;
  // Last, so that it is built after the members the callback writes and destroyed before them.
  test::Script script_;
};

TEST(ListViewerTest, KeysMoveTheFocusAndScroll) {
  struct Case {
    std::vector<const char*> keys;
    int focused;
    int top;
  };
  // Six rows show, so seven Downs put the top at 7 - 5 = 2, and the last page starts at 20 - 6 =
  // 14. PgDn, PgDn, PgUp takes focus and top to 6, 12 and back to 6.
  const Case cases[] = {
      {{"Up"}, 0, 0},
      {{"Down", "Down", "Down"}, 3, 0},
      {{"Down", "Down", "Down", "Down", "Down", "Down", "Down"}, 7, 2},
      {{"Down", "PgDn"}, 7, 6},  // the focused row keeps its place on the screen
      {{"PgDn", "PgDn", "PgUp"}, 6, 6},
      {{"PgDn", "PgUp"}, 0, 0},
      // Home and End reach the first and last entry, off screen or not.
      {{"End"}, 19, 14},
      {{"PgDn", "End", "Home"}, 0, 0},
      {{"Down", "Down", "Home"}, 0, 0},
      {{"Ctrl+PgDn"}, 19, 14},
      {{"Ctrl+PgDn", "Ctrl+PgUp"}, 0, 0},
      {{"Ctrl+PgDn", "Down", "PgDn"}, 19, 14},
  };
  for (const Case& c : cases) {
    ListRun run(20);
    std::string name;
    for (const char* k : c.keys) {
      run.S().Press(k);
      name += std::string(k) + " ";
    }
    EXPECT_EQ(run.L().Focused(), c.focused) << name;
    EXPECT_EQ(run.L().TopItem(), c.top) << name;
    EXPECT_EQ(run.Bar().Value(), c.focused) << name;
  }
}

TEST(ListViewerTest, DrawsItemsWithTheFocusedOneHighlighted) {
  ListRun run(20);
  run.S().Press("Down");
  EXPECT_EQ(run.S().Text(2, 3, 9), " Item 00 ");
  EXPECT_EQ(run.S().Text(2, 4, 9), " Item 01 ");
  EXPECT_EQ(run.S().Attr(3, 3), 0x30);
  EXPECT_EQ(run.S().Attr(3, 4), 0x2F);
  run.S().Press("Ctrl+PgDn");
  EXPECT_EQ(run.S().Text(2, 8, 9), " Item 19 ");
}

TEST(ListViewerTest, WheelMovesTheFocusThreeItemsANotch) {
  ListRun run(20);
  // Three notches reach item 9, with the top at 9 - 5 = 4. Ten more stop at the last item, and
  // seven back (19 - 21) stop at 0.
  run.S().Wheel(5, 5, 3);
  EXPECT_EQ(run.L().Focused(), 9);
  EXPECT_EQ(run.L().TopItem(), 4);
  EXPECT_EQ(run.Bar().Value(), 9);
  run.S().Wheel(5, 5, 10);
  EXPECT_EQ(run.L().Focused(), 19);
  run.S().Wheel(22, 4, -7);  // over its scroll bar
  EXPECT_EQ(run.L().Focused(), 0);
  EXPECT_TRUE(run.Picked().empty()) << "the wheel never chooses";
}

TEST(ListViewerTest, ClickFocusesDoubleClickAndEnterChoose) {
  ListRun run(20);
  // Item 0 is on row 3, so row 5 is item 2 and row 7 is item 4.
  run.S().Click(5, 5);
  EXPECT_EQ(run.L().Focused(), 2);
  EXPECT_TRUE(run.Picked().empty());
  run.S().DoubleClick(5, 7);
  EXPECT_EQ(run.Picked(), (std::vector<int>{4}));
  run.S().Press("Up");
  run.S().Press("Enter");
  EXPECT_EQ(run.Picked(), (std::vector<int>{4, 3}));
}

TEST(ListViewerTest, DraggingPastTheBottomScrolls) {
  ListRun run(20);
  // Row 10 is two below the list. How far it scrolls is left open, but the focused item must be on
  // the bottom row.
  run.S().Drag({5, 3}, {5, 10});
  EXPECT_GT(run.L().Focused(), 5);
  EXPECT_EQ(run.L().TopItem(), run.L().Focused() - 5);
}

TEST(ListViewerTest, ScrollBarMovesTheFocus) {
  ListRun run(20);
  run.S().Click(22, 8);  // the bar's down arrow
  EXPECT_EQ(run.L().Focused(), 1);
  run.S().Click(22, 7);  // page area below the thumb
  EXPECT_GT(run.L().Focused(), 1);
  EXPECT_EQ(run.Bar().Value(), run.L().Focused());
}

TEST(ListViewerTest, EmptyListShowsItAndChoosesNothing) {
  ListRun run(0);
  EXPECT_EQ(run.S().Text(2, 3, 8), " <empty>");
  run.S().Press("Enter");
  run.S().DoubleClick(5, 3);
  run.S().Press("Down");
  EXPECT_TRUE(run.Picked().empty());
  // Focused() is 0 here too, so it does not prove that an item exists.
  EXPECT_EQ(run.L().Focused(), 0);
}

}  // namespace
}  // namespace ui
