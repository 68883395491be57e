// Windows on the desktop: frame, move, resize, zoom, tile, cascade, selection
// and closing, driven by keys and mouse.
#include <gtest/gtest.h>

#include "support/screen_block.h"
#include "ui/sample_app.h"
#include "ui/script.h"

namespace ui::test {
namespace {

class WindowTest : public ::testing::Test {
 protected:
  // The application's screen is 80 by 25. With the menu line above and the status line below, the
  // desktop has 23 rows, and desktop row y is screen row y + 1.
  Script s{Make<SampleApp>()};
  SampleApp& app() { return s.As<SampleApp>(); }
  Desktop& desk() { return *app().GetDesktop(); }
  // Inserting from the test thread is safe: the application waits for input.
  TestWindow* Open(Rect r, std::string title, int number) {
    // The desktop owns the window from here on. The returned pointer is borrowed and dangles as
    // soon as the window is closed.
    auto* w = desk().Insert(std::make_unique<TestWindow>(r, std::move(title), number, &destroyed));
    s.Refresh();
    return w;
  }
  // Each TestWindow from Open gets this counter's address, so a test can tell a destroyed window
  // from one that refused to close.
  int destroyed = 0;
};

TEST_F(WindowTest, FrameShowsTitleNumberAndIcons) {
  Open({5, 3, 35, 13}, "Notes", 3);
  // Desktop row 3 is screen row 4.
  test_support::ExpectScreen(s, 5, 4, R"(
╔═[■]══════ Notes ═════3═[↑]═╗
║                            ║
║                            ║
║                            ║
║                            ║
║                            ║
║                            ║
║                            ║
║                            ║
╚═══════════════════════════─┘
)");
}

TEST_F(WindowTest, PassiveWindowHasSingleFrameWithoutIcons) {
  Open({5, 3, 35, 13}, "Back", 1);
  Open({40, 3, 70, 13}, "Front", 2);
  test_support::ExpectScreen(s, 5, 4, R"(
┌─────────── Back ─────────1─┐▒▒▒▒▒╔═[■]══════ Front ═════2═[↑]═╗
│                            │▒▒▒▒▒║                            ║
│                            │▒▒▒▒▒║                            ║
│                            │▒▒▒▒▒║                            ║
│                            │▒▒▒▒▒║                            ║
│                            │▒▒▒▒▒║                            ║
│                            │▒▒▒▒▒║                            ║
│                            │▒▒▒▒▒║                            ║
│                            │▒▒▒▒▒║                            ║
└────────────────────────────┘▒▒▒▒▒╚═══════════════════════════─┘
)");
}

TEST_F(WindowTest, DragTitleMovesWindow) {
  auto* w = Open({5, 3, 35, 13}, "W", 1);
  // The press lands on the title line and the mouse travels 5 right and 2 down, so the origin goes
  // from (5, 3) to (10, 5) and the size stays 30 by 10.
  s.Drag({20, 4}, {25, 6});
  EXPECT_EQ(w->GetBounds(), Rect(10, 5, 40, 15));
  EXPECT_EQ(s.Text(10, 6, 3), "╔═[");
  EXPECT_EQ(s.Char(5, 4), 0xB1) << "background shows where the window was";
}

TEST_F(WindowTest, DragCornerResizesWithinLimits) {
  auto* w = Open({5, 3, 35, 13}, "W", 1);
  s.Drag({34, 13}, {39, 15});  // bottom right corner
  EXPECT_EQ(w->GetBounds(), Rect(5, 3, 40, 15));
  // The corner now sits at screen (39, 15). Following the mouse to (6, 4) would leave a window 2
  // wide and 1 high, so the minimum size has to stop it.
  s.Drag({39, 15}, {6, 4});  // far past the minimum size
  EXPECT_EQ(w->Size(), kMinWinSize);
}

TEST_F(WindowTest, KeyboardSizeMoveAcceptsWithEnterAndRestoresWithEsc) {
  auto* w = Open({5, 3, 35, 13}, "W", 1);
  // Plain arrows move and shifted arrows resize: two Right and one Down give origin (7, 4), then
  // one more column and row give the far corner (38, 15).
  s.Press({"Ctrl+F5", "Right", "Right", "Down", "Shift+Right", "Shift+Down", "Enter"});
  EXPECT_EQ(w->GetBounds(), Rect(7, 4, 38, 15));
  s.Press({"Ctrl+F5", "Left", "Shift+Up", "Esc"});
  EXPECT_EQ(w->GetBounds(), Rect(7, 4, 38, 15));
  // Six steps up from row 4 would end at -2, so the move has to stop at row 0.
  s.Press({"Ctrl+F5", "Up", "Up", "Up", "Up", "Up", "Up", "Enter"});
  EXPECT_EQ(w->Origin().y, 0) << "the top line stays inside the desktop";
}

TEST_F(WindowTest, ZoomTogglesBetweenDesktopAndPreviousBounds) {
  auto* w = Open({5, 3, 35, 13}, "W", 1);
  s.Press("F5");
  EXPECT_EQ(w->GetBounds(), Rect(0, 0, 80, 23));
  EXPECT_EQ(s.Text(75, 1, 3), "[↕]");
  s.Press("F5");
  EXPECT_EQ(w->GetBounds(), Rect(5, 3, 35, 13));
  // Column 5 + 30 - 4 is 31. On the zoomed window the same rule gives 76, the middle of the three
  // cells read above.
  s.Click(31, 4);  // zoom icon at width-4
  EXPECT_EQ(w->GetBounds(), Rect(0, 0, 80, 23));
  s.DoubleClick(40, 1);  // double click on the title line zooms back
  EXPECT_EQ(w->GetBounds(), Rect(5, 3, 35, 13));
}

TEST_F(WindowTest, CloseIconDestroysWindowUnlessItRefuses) {
  auto* w = Open({5, 3, 35, 13}, "W", 1);
  w->allowClose = false;
  // The frame begins at column 5 with two line cells and a bracket, which puts the close mark at
  // column 8.
  s.Click(8, 4);
  EXPECT_EQ(destroyed, 0);
  w->allowClose = true;
  // This click destroys the window, so w must not be used after it.
  s.Click(8, 4);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(s.Char(8, 4), 0xB1);
  s.Press("Alt+F3");  // no window: CmdClose is disabled and nothing happens
  EXPECT_EQ(destroyed, 1);
}

TEST_F(WindowTest, WindowCommandsFollowSelection) {
  EXPECT_FALSE(app().CommandEnabled(CmdClose));
  auto* w = Open({5, 3, 35, 13}, "W", 1);
  EXPECT_TRUE(app().CommandEnabled(CmdClose));
  EXPECT_TRUE(app().CommandEnabled(CmdZoom));
  s.Press("Alt+F3");
  EXPECT_FALSE(app().CommandEnabled(CmdClose));
  EXPECT_FALSE(app().CommandEnabled(CmdNext));
  (void)w;
}

TEST_F(WindowTest, NextPreviousAndAltNumberSelect) {
  auto* a = Open({0, 0, 30, 10}, "A", 1);
  auto* b = Open({10, 5, 40, 15}, "B", 2);
  auto* c = Open({20, 8, 50, 18}, "C", 3);
  EXPECT_EQ(desk().Current(), c);
  // F6 takes the rearmost window and brings it to the front. From back to front the order goes
  // from A, B, C to B, C, A, and the next F6 therefore picks B.
  s.Press("F6");
  EXPECT_EQ(desk().Current(), a);
  EXPECT_EQ(desk().Last(), a) << "selected window comes to the front";
  s.Press("F6");
  EXPECT_EQ(desk().Current(), b);
  // With the order C, A, B, going backwards selects the window just behind the front one, which is
  // A.
  s.Press("Shift+F6");
  EXPECT_EQ(desk().Current(), a);
  s.Press("Alt+3");
  EXPECT_EQ(desk().Current(), c);
  s.Click(1, 2);  // a visible part of A
  EXPECT_EQ(desk().Current(), a);
}

TEST_F(WindowTest, FrontWindowIsNotOverdrawnByBackWindow) {
  auto* back = Open({0, 0, 30, 10}, "Back", 1);
  Open({10, 2, 40, 12}, "Front", 2);
  std::string before = s.Screen();
  back->SetTitle("Changed");
  s.Refresh();
  std::string after = s.Screen();
  EXPECT_EQ(s.Text(10, 3, 30), "╔═[■]══════ Front ═════2═[↑]═╗");
  // The two screens must differ, otherwise the front window would look intact merely because the
  // new title was never drawn.
  EXPECT_NE(before, after);
  EXPECT_NE(s.Row(1).find("Changed"), std::string::npos);
}

TEST_F(WindowTest, TitleUpdateBroadcastRedrawsTheTitle) {
  class Named : public Window {
   public:
    Named() : Window({5, 3, 35, 13}, "", 1) {}
    std::string GetTitle(int) const override { return name; }
    std::string name = "Untitled";
  };
  auto* w = desk().Insert(std::make_unique<Named>());
  s.Refresh();
  EXPECT_NE(s.Row(4).find("Untitled"), std::string::npos);
  w->name = "Stout";
  // Changing name alone tells the window nothing. The broadcast goes to the desktop, which passes
  // it on, and the window then asks GetTitle again.
  Message(&desk(), kEvBroadcast, CmdUpdateTitle);
  s.Refresh();
  EXPECT_NE(s.Row(4).find("Stout"), std::string::npos);
}

TEST_F(WindowTest, CentredOptionsPlaceTheViewOnInsertion) {
  // A 31 x 3 framed, centred window that cannot be selected (a message window).
  auto w = std::make_unique<Window>(Rect(0, 0, 31, 3), "", 0);
  // Plain assignment drops the options the constructor had set, kOfSelectable among them, and this
  // is what keeps the window from being selected.
  w->options = kOfFramed | kOfCentered;
  EXPECT_EQ(w->options & kOfCentered, 768);
  auto* open = Open({0, 0, 30, 10}, "Under", 1);
  auto* m = desk().Insert(std::move(w));
  s.Refresh();
  // (80 - 31) / 2 is 24 after rounding down and (23 - 3) / 2 is 10, so the Rect's own origin of
  // (0, 0) is replaced.
  EXPECT_EQ(m->GetBounds(), Rect(24, 10, 55, 13));
  EXPECT_EQ(desk().Current(), open) << "a window without kOfSelectable is not selected";
}

TEST_F(WindowTest, TileDividesDesktopIntoGrid) {
  struct Case {
    int windows;
    std::vector<Rect> expected;  // front window first
  };
  // The grid fills column by column, and spare windows go to the last column. Edges are rounded
  // down: three columns split 80 at 26 and 53, and three rows split 23 at 7 and 15.
  const Case cases[] = {
      {1, {{0, 0, 80, 23}}},
      {2, {{0, 0, 40, 23}, {40, 0, 80, 23}}},
      {3, {{0, 0, 26, 23}, {26, 0, 53, 23}, {53, 0, 80, 23}}},
      {4, {{0, 0, 40, 11}, {0, 11, 40, 23}, {40, 0, 80, 11}, {40, 11, 80, 23}}},
      {5, {{0, 0, 40, 11}, {0, 11, 40, 23}, {40, 0, 80, 7}, {40, 7, 80, 15}, {40, 15, 80, 23}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.windows);
    while (desk().Children().size() > 1) desk().Delete(desk().Last());
    std::vector<TestWindow*> ws;
    for (int i = 0; i < c.windows; ++i) ws.push_back(Open({i, i, 30 + i, 10 + i}, "T", i + 1));
    s.Press("Alt+W");
    s.Press("t");
    // The last window opened is in front, so the expected list is matched against ws from its end.
    for (int i = 0; i < c.windows; ++i)
      EXPECT_EQ(ws[static_cast<size_t>(c.windows - 1 - i)]->GetBounds(),
                c.expected[static_cast<size_t>(i)]);
  }
}

TEST_F(WindowTest, CascadeOffsetsEachWindowByOneCell) {
  auto* a = Open({10, 10, 30, 20}, "A", 1);
  auto* b = Open({20, 5, 50, 15}, "B", 2);
  auto* c = Open({0, 0, 20, 8}, "C", 3);
  // The rearmost window gets the whole desktop and each one in front starts a cell further right
  // and down. All share the corner (80, 23), whatever size they had before.
  s.Press({"Alt+W", "a"});
  EXPECT_EQ(a->GetBounds(), Rect(0, 0, 80, 23));
  EXPECT_EQ(b->GetBounds(), Rect(1, 1, 80, 23));
  EXPECT_EQ(c->GetBounds(), Rect(2, 2, 80, 23));
  EXPECT_EQ(desk().Current(), c);
}

TEST_F(WindowTest, QuitAsksEveryWindow) {
  auto* w = Open({5, 3, 35, 13}, "W", 1);
  Open({10, 5, 40, 15}, "V", 2);
  // The refusing window is not the selected one, so quitting has to ask beyond the front window.
  w->allowClose = false;
  s.Press("Alt+X");
  EXPECT_FALSE(s.Finished());
  w->allowClose = true;
  s.Press("Alt+X");
  EXPECT_TRUE(s.Finished());
}

TEST_F(WindowTest, DesktopFollowsScreenResize) {
  auto* w = Open({0, 0, 80, 23}, "W", 1);
  s.Resize({100, 30});
  EXPECT_EQ(desk().Size(), (Point{100, 28}));
  EXPECT_EQ(app().GetStatusLine()->Origin().y, 29);
  // The window filled the desktop, so its far corner follows the growth of 20 columns and 5 rows
  // while its origin stays put.
  EXPECT_EQ(w->GetBounds(), Rect(0, 0, 100, 28));
  EXPECT_NE(s.Row(29).find("F1 Help"), std::string::npos);
}

// --- Scroll bars ---------------------------------------------------------------

class ScrollBarTest : public WindowTest {
 protected:
  void SetUp() override {
    w = Open({10, 2, 40, 14}, "S", 1);
    bar = w->StandardScrollBar(kSbVertical | kSbHandleKeyboard);
    // The values are the position, the lowest and highest position, the page step and the arrow
    // step. The clicks below rely on 5 per page and 1 per arrow.
    bar->SetParams(0, 0, 20, 5, 1);
    s.Refresh();
    // The bar is at window column 29, rows 1..10: screen x 39, y 4..13.
  }
  TestWindow* w = nullptr;
  ScrollBar* bar = nullptr;
};

TEST_F(ScrollBarTest, ArrowsPagesAndKeys) {
  EXPECT_EQ(s.Char(39, 4), 0x1E);
  EXPECT_EQ(s.Char(39, 5), 0xFE) << "thumb at the top";
  s.Click(39, 13);  // down arrow
  EXPECT_EQ(bar->Value(), 1);
  s.Click(39, 10);  // page area below the thumb
  EXPECT_EQ(bar->Value(), 6);
  s.Press("PgDn");
  EXPECT_EQ(bar->Value(), 11);
  s.Press("Ctrl+PgDn");
  EXPECT_EQ(bar->Value(), 20);
  EXPECT_EQ(s.Char(39, 12), 0xFE) << "thumb at the bottom";
  s.Click(39, 4);
  EXPECT_EQ(bar->Value(), 19);
}

TEST_F(ScrollBarTest, WheelOverTheWindowOrItsBarScrolls) {
  s.Wheel(20, 8, 1);  // over the inside: the window hands it to its bar
  EXPECT_EQ(bar->Value(), 3);
  s.Wheel(39, 8, 2);  // over the bar itself
  EXPECT_EQ(bar->Value(), 9);
  // One wheel notch counts as three arrow steps, so -5 asks for 9 - 15 = -6, which is held at the
  // minimum of 0.
  s.Wheel(11, 3, -5);  // on the frame, past the top
  EXPECT_EQ(bar->Value(), 0);
  s.Wheel(60, 20, 1);  // over the desktop: nobody scrolls
  EXPECT_EQ(bar->Value(), 0);
}

TEST_F(ScrollBarTest, HoldingArrowRepeats) {
  s.Hold(39, 13, 300);  // shorter than the first repeat delay
  EXPECT_EQ(bar->Value(), 1);
  // The value is 1 beforehand and the press itself adds 1. The 250 ms after the delay hold five
  // repeats, or six if one already falls at the end of the delay.
  s.Hold(39, 13, 400 + 5 * 50);  // delay, then a step every 50 ms
  EXPECT_GE(bar->Value(), 1 + 1 + 5);
  EXPECT_LE(bar->Value(), 1 + 1 + 6);
}

TEST_F(ScrollBarTest, ThumbDrag) {
  s.Drag({39, 5}, {39, 12});
  EXPECT_EQ(bar->Value(), 20);
  // The thumb can stand on rows 5 to 12, seven steps for a range of 20. Row 8 is three steps down,
  // and 20 * 3 / 7 = 8.57 rounds to 9.
  s.Drag({39, 12}, {39, 8});
  EXPECT_EQ(bar->Value(), 9);
}

}  // namespace
}  // namespace ui::test
