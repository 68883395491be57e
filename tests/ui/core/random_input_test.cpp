// Random keys and mouse actions against an application that opens windows
// and dialogs: whatever the user does, the framework must neither crash nor
// lose track of its views (run under the sanitizers to catch stale views).
#include <gtest/gtest.h>

#include <random>

#include "ui/sample_app.h"
#include "ui/script.h"

namespace ui::test {
namespace {

class BusyApp : public SampleApp {
 public:
  using SampleApp::SampleApp;
  void HandleCommand(Event& ev) override {
    if (ev.what == kEvCommand && ev.message.command == CmdNew) {
      int n = ++opened % 10;
      auto w = std::make_unique<TestWindow>(Rect(n, n, 40 + n, 12 + n), "Random", n);
      w->StandardScrollBar(kSbVertical | kSbHandleKeyboard)->SetParams(0, 0, 30, 5, 1);
      w->Insert(std::make_unique<TestField<8>>(Rect(2, 2, 12, 3)));
      InsertWindow(std::move(w));
      ClearEvent(ev);
      return;
    }
    if (ev.what == kEvCommand && ev.message.command == CmdOpen && dialogDepth < 2) {
      ++dialogDepth;
      TestDialog d({10, 4, 50, 14}, "Dialog");
      d.Insert(std::make_unique<TestField<8>>(Rect(2, 2, 12, 3)));
      d.Insert(std::make_unique<TestField<4>>(Rect(2, 4, 12, 5)));
      ExecView(d);
      --dialogDepth;
      ClearEvent(ev);
      return;
    }
    SampleApp::HandleCommand(ev);
  }
  // Quitting would end the walk early.
  bool Valid(Command c) override { return c != CmdQuit && SampleApp::Valid(c); }
  int opened = 0;
  int dialogDepth = 0;
};

TEST(RandomInputTest, ManyActionsLeaveAConsistentTree) {
  const char* keys[] = {"Alt+N",  "Alt+N",     "F3",          "F10",       "Alt+F",    "Alt+W",
                        "Esc",    "Enter",     "Up",          "Down",      "Left",     "Right",
                        "Tab",    "Shift+Tab", "F5",          "F6",        "Shift+F6", "Ctrl+F5",
                        "Alt+F3", "Alt+1",     "Alt+2",       "PgDn",      "Home",     "a",
                        "t",      "c",         "Shift+Right", "Shift+Down"};
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Script s{[](std::unique_ptr<Backend> b) -> std::unique_ptr<Program> {
      return std::make_unique<BusyApp>(std::move(b));
    }};
    std::mt19937 rng(seed);
    for (int i = 0; i < 400; ++i) {
      int kind = static_cast<int>(rng() % 10);
      Point p{static_cast<int>(rng() % 80), static_cast<int>(rng() % 25)};
      if (kind < 6) {
        s.Press(keys[rng() % std::size(keys)]);
      } else if (kind < 8) {
        s.Click(p.x, p.y);
      } else if (kind == 8) {
        s.Drag(p, {static_cast<int>(rng() % 80), static_cast<int>(rng() % 25)});
      } else {
        s.Hold(p.x, p.y, static_cast<int>(rng() % 700));
      }
    }
    // Every child knows its owner, and the current view is a visible child.
    Desktop& desk = *s.App().GetDesktop();
    for (View* v : desk.Children()) EXPECT_EQ(v->Owner(), &desk);
    if (View* c = desk.Current()) {
      EXPECT_GE(desk.IndexOf(c), 0);
      EXPECT_TRUE(c->GetState(kSfSelected));
    }
    EXPECT_FALSE(s.Finished());
    EXPECT_GT(s.As<BusyApp>().opened, 0);
  }
}

}  // namespace
}  // namespace ui::test
