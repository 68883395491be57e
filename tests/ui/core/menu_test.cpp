// Menus and the status line, driven like a user would.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/screen_block.h"
#include "ui/sample_app.h"
#include "ui/script.h"

namespace ui::test {
namespace {

bool Received(const SampleApp& app, Command c) {
  return std::find(app.received.begin(), app.received.end(), c) != app.received.end();
}

class MenuTest : public ::testing::Test {
 protected:
  Script s{Make<SampleApp>()};
  SampleApp& app() { return s.As<SampleApp>(); }
  // Attribute byte of app palette entry n.
  uint8_t AppColor(int n) {
    return StandardAppPalette(ScreenKind::Color)[static_cast<size_t>(n - 1)];
  }
};

TEST_F(MenuTest, BarShowsTitlesAndStatusLineItems) {
  EXPECT_EQ(s.Text(0, 0, 18), "  File  Windows   ");
  EXPECT_EQ(s.Text(0, 24, 41), " F1 Help  F2 Save  F3 Open  Alt-F3 Close ");
  // Hot letters in the shortcut colour, F2 Save dimmed (its command is disabled).
  EXPECT_EQ(s.Attr(2, 0), AppColor(4));
  EXPECT_EQ(s.Attr(3, 0), AppColor(2));
  EXPECT_EQ(s.Attr(13, 24), AppColor(3));
  EXPECT_EQ(s.Attr(2, 24), AppColor(4));
}

TEST_F(MenuTest, AltLetterOpensMenuAndHotLetterChooses) {
  s.Press("Alt+F");
  test_support::ExpectScreen(s, 1, 1, R"(
┌──────────────────┐
│ New        Alt-N │
│ Open...       F3 │
│ Save          F2 │
├──────────────────┤
│ Exit       Alt-X │
└──────────────────┘
)");
  s.Press("n");
  EXPECT_TRUE(Received(app(), CmdNew));
  EXPECT_EQ(s.Row(2).find("New"), std::string::npos) << "menu closes after a choice";
}

TEST_F(MenuTest, DisabledItemIsDimmedAndCannotBeChosen) {
  s.Press("Alt+F");
  // "Save" is the third item: row 4 of the screen (box top at row 1).
  int x = static_cast<int>(s.Row(4).find("Save"));
  ASSERT_GE(x, 0) << s.Screen();
  EXPECT_EQ(s.Attr(x + 1, 4), AppColor(3)) << "disabled item drawn dimmed";
  s.Press("s");      // hot letter of the disabled item: highlighted, not chosen
  s.Press("Enter");  // Enter on it does nothing either
  EXPECT_FALSE(Received(app(), CmdSave));
  EXPECT_NE(s.Row(4).find("Save"), std::string::npos) << "menu stays open";
  s.Click(x, 4);
  EXPECT_FALSE(Received(app(), CmdSave));
  s.Press("Esc");
  s.Press("Esc");
  s.Press("F2");  // its shortcut does nothing either
  EXPECT_FALSE(Received(app(), CmdSave));
  app().EnableCommand(CmdSave);
  s.Refresh();  // the idle step redraws with the new command set
  s.Press("F2");
  EXPECT_TRUE(Received(app(), CmdSave));
  EXPECT_EQ(s.Attr(13, 24), AppColor(2)) << "status item no longer dimmed";
}

TEST_F(MenuTest, ShortcutWorksWithMenuClosed) {
  s.Press("Alt+N");
  EXPECT_TRUE(Received(app(), CmdNew));
}

TEST_F(MenuTest, ShortcutWorksWhileTheMenuIsOpen) {
  s.Press({"F10", "Alt+N"});  // Alt+N is no title's hot letter: the item's shortcut
  EXPECT_TRUE(Received(app(), CmdNew));
  s.Press({"Alt+W", "F3"});
  EXPECT_TRUE(Received(app(), CmdOpen));
  EXPECT_EQ(s.Screen().find("Cascade"), std::string::npos) << "the menu closed";
}

TEST_F(MenuTest, F10ArrowsAndEnter) {
  s.Press({"F10", "Right", "Enter"});  // Windows menu opens
  EXPECT_NE(s.Screen().find("Cascade"), std::string::npos);
  s.Press({"Left"});  // back to File, opened at once
  EXPECT_NE(s.Screen().find("Open..."), std::string::npos);
  s.Press({"Down", "Enter"});  // Open...
  EXPECT_TRUE(Received(app(), CmdOpen));
}

TEST_F(MenuTest, StatusKeyF10OpensAndClosesTheMenu) {
  s.Press("F10");  // the status line turns it into CmdMenu
  s.Press("Enter");
  EXPECT_NE(s.Screen().find("Exit"), std::string::npos);
  s.Press("F10");
  EXPECT_EQ(s.Screen().find("Exit"), std::string::npos);
  s.Press("n");
  EXPECT_FALSE(Received(app(), CmdNew)) << "the whole menu closed";
  s.Click(45, 24);  // "F10 Menu" clicked
  s.Press("Enter");
  EXPECT_NE(s.Screen().find("Exit"), std::string::npos);
}

TEST_F(MenuTest, EscClosesBoxThenBar) {
  s.Press("Alt+F");
  s.Press("Esc");
  EXPECT_EQ(s.Screen().find("Exit"), std::string::npos);
  s.Press("Esc");
  s.Press("n");  // a plain letter no longer reaches the menu
  EXPECT_FALSE(Received(app(), CmdNew));
}

TEST_F(MenuTest, MouseOpensMenuAndChoosesItem) {
  s.Click(3, 0);
  int y = -1;
  for (int r = 1; r < 10; ++r)
    if (s.Row(r).find("Open...") != std::string::npos) y = r;
  ASSERT_GT(y, 0) << s.Screen();
  s.Click(4, y);
  EXPECT_TRUE(Received(app(), CmdOpen));
}

TEST_F(MenuTest, DragFromTitleToItemChoosesOnRelease) {
  s.Drag({3, 0}, {4, 3});  // File title down to "Open..."
  EXPECT_TRUE(Received(app(), CmdOpen));
}

TEST_F(MenuTest, DragThroughTheBoxReleasedOutsideClosesTheMenu) {
  s.Drag({3, 0}, {40, 12});  // File title, across the box, out onto the desktop
  EXPECT_EQ(s.Screen().find("Exit"), std::string::npos) << s.Screen();
  s.Press("n");  // the bar is closed too: a plain letter reaches nobody
  EXPECT_TRUE(app().received.empty());
  s.Drag({3, 0}, {4, 3});  // and the next drag works as before
  EXPECT_TRUE(Received(app(), CmdOpen));
}

TEST_F(MenuTest, HelpKeySeesHighlightedItemContext) {
  s.Press("Alt+F");
  s.Press("Down");  // Open... (help context 8)
  s.Press("F1");
  ASSERT_EQ(app().helpContexts.size(), 1u);
  EXPECT_EQ(app().helpContexts[0], 8);
  EXPECT_NE(s.Screen().find("Open..."), std::string::npos) << "menu still open";
}

TEST_F(MenuTest, StatusLineKeyClickAndHiddenItem) {
  s.Press("F3");
  EXPECT_TRUE(Received(app(), CmdOpen));
  app().received.clear();
  s.Click(13, 24);  // "F2 Save": disabled, nothing happens
  EXPECT_TRUE(app().received.empty());
  s.Click(22, 24);  // "F3 Open"
  EXPECT_TRUE(Received(app(), CmdOpen));
  app().received.clear();
  app().GetDesktop()->Insert(std::make_unique<TestWindow>(Rect(5, 3, 40, 15), "W", 1));
  s.Press("Ctrl+F5");  // hidden item: keyboard move starts
  s.Press({"Right", "Enter"});
  EXPECT_EQ(app().GetDesktop()->Current()->Origin(), (Point{6, 3}));
}

TEST_F(MenuTest, StatusItemReleasedElsewhereWithoutMotionDoesNothing) {
  // Terminals may report the release at a new cell with no motion before it.
  s.Device().QueueMouse(kEvMouseDown, {22, 24}, kButtonLeft);  // "F3 Open"
  s.Device().QueueMouse(kEvMouseUp, {40, 10}, kButtonLeft);
  s.Settle();
  EXPECT_FALSE(Received(app(), CmdOpen));
  s.Device().QueueMouse(kEvMouseDown, {2, 24}, kButtonLeft);  // "F1 Help" ...
  s.Device().QueueMouse(kEvMouseUp, {22, 24}, kButtonLeft);   // ... released on "F3 Open"
  s.Settle();
  EXPECT_TRUE(Received(app(), CmdOpen));
}

}  // namespace
}  // namespace ui::test
