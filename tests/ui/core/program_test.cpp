// The application loop: modal dialogs run from a command, help contexts,
// double clicks and mouse auto-repeat, posted events.
#include <gtest/gtest.h>

#include <string>

#include "support/screen_block.h"
#include "ui/sample_app.h"
#include "ui/script.h"

namespace ui::test {
namespace {

// The fields follow the order and sizes of the two TestFields that DialogApp inserts, since the
// dialog's data is copied to and from this struct as a block.
struct Record {
  PString<8> name;
  PString<4> size;
};

// Opens a small dialog on F3 and keeps what came back.
class DialogApp : public SampleApp {
 public:
  using SampleApp::SampleApp;
  void HandleCommand(Event& ev) override {
    if (ev.what == kEvCommand && ev.message.command == CmdOpen) {
      TestDialog d({10, 5, 50, 15}, "Details");
      d.helpCtx = 12;
      d.Insert(std::make_unique<TestField<8>>(Rect(2, 2, 12, 3)));
      d.Insert(std::make_unique<TestField<4>>(Rect(2, 4, 12, 5)));
      d.SelectNext(true);
      result = ExecuteDialog(d, &record);
      ++dialogs;
      ClearEvent(ev);
      return;
    }
    SampleApp::HandleCommand(ev);
  }
  Record record{};
  Command result = 0;
  int dialogs = 0;
};

class ModalTest : public ::testing::Test {
 protected:
  // Each test gets its own application, so the record, result and count start out empty.
  Script s{Make<DialogApp>()};
  DialogApp& app() { return s.As<DialogApp>(); }
};

TEST_F(ModalTest, DialogRunsModallyAndReturnsItsEndingCommand) {
  // Must be set before F3, as the dialog takes its copy of the record when it opens.
  app().record.name = "Old";
  s.Press("F3");
  // The dialog, its name line filled from the record.
  test_support::ExpectScreen(s, 10, 6, R"(
╔═[■]══════════ Details ═══════════════╗
║                                      ║
║ Old                                  ║
║                                      ║
║                                      ║
║                                      ║
║                                      ║
║                                      ║
║                                      ║
╚══════════════════════════════════════╝
)");
  // Typing continues after the loaded text: "Old" plus "ie" gives "Oldie".
  s.Type("ie");
  s.Press("Tab");
  s.Type("5");
  s.Press("Enter");
  EXPECT_EQ(app().result, CmdOK);
  EXPECT_EQ(app().record.name.Str(), "Oldie");
  EXPECT_EQ(app().record.size.Str(), "5");
  EXPECT_EQ(s.Row(6).find("Details"), std::string::npos) << "dialog gone from the screen";
}

TEST_F(ModalTest, EscCancelsAndLeavesTheRecordAlone) {
  s.Press("F3");
  s.Type("xyz");
  s.Press("Esc");
  EXPECT_EQ(app().result, CmdCancel);
  // The typed letters lived in the dialog's field; a cancelled run does not copy them back.
  EXPECT_EQ(app().record.name.Str(), "");
}

TEST_F(ModalTest, CloseIconOfModalDialogCancels) {
  s.Press("F3");
  s.Click(13, 6);  // [■] of the dialog at desktop (10,5)
  EXPECT_EQ(app().result, CmdCancel);
  EXPECT_EQ(app().dialogs, 1);
}

TEST_F(ModalTest, MenuBarAndWindowsAreOutOfReachWhileModal) {
  s.Press("F3");
  s.Press("Alt+X");
  s.Press("Alt+F");
  EXPECT_FALSE(s.Finished());
  EXPECT_EQ(s.Row(2).find("New"), std::string::npos) << "no menu opened";
  s.Press("F1");  // status keys still work: help sees the dialog's context
  ASSERT_EQ(app().helpContexts.size(), 1u);
  EXPECT_EQ(app().helpContexts[0], 12);
  s.Press("Esc");
  // The same key that did nothing before Esc now ends the program, so it was the open dialog that
  // held it back.
  s.Press("Alt+X");
  EXPECT_TRUE(s.Finished());
}

TEST_F(ModalTest, TwoDialogsInARowAndQuitAfterwards) {
  s.Press({"F3", "Enter", "F3", "Esc"});
  EXPECT_EQ(app().dialogs, 2);
  // The first run ended with OK; result keeps the ending command of the latest run.
  EXPECT_EQ(app().result, CmdCancel);
}

TEST_F(ModalTest, EndingTheScriptUnwindsAnOpenDialog) {
  // A script of its own, ended inside the test: what the application held
  // once its loop came back is kept by the runner, which outlives it.
  bool returned = false;
  Command result = 0;
  int dialogs = 0;
  std::string name = "unset";
  {
    Script ending(Make<DialogApp>(), {80, 25}, [&](Program& p) {
      p.Run();
      auto& a = dynamic_cast<DialogApp&>(p);
      returned = true;
      result = a.result;
      dialogs = a.dialogs;
      name = a.record.name.Str();
    });
    ending.Press("F3");
    ending.Type("abc");
    ASSERT_NE(ending.Row(6).find("Details"), std::string::npos) << ending.Screen();
    ASSERT_EQ(ending.Text(12, 8, 3), "abc");
  }
  // Closing the device ends the modal loop as cancelled, then the program.
  EXPECT_TRUE(returned);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(result, CmdCancel);
  EXPECT_EQ(name, "") << "a cancelled dialog leaves the record alone";
}

TEST_F(ModalTest, ResumeAfterChildProcessRedrawsEverything) {
  s.Device().ResetCounters();
  app().Suspend();
  app().Resume();
  // Nothing on the screen has changed, yet 80 * 25 = 2000 cells count as changed, because a child
  // process may have overwritten the terminal.
  EXPECT_EQ(s.Device().LastChangedCells(), 80 * 25);
  EXPECT_NE(s.Row(0).find("File"), std::string::npos);
}

// Logs the mouse events it receives.
class MouseLog : public View {
 public:
  explicit MouseLog(const Rect& r) : View(r) { options |= kOfSelectable | kOfFirstClick; }
  void HandleEvent(Event& ev) override {
    View::HandleEvent(ev);
    if (ev.what == kEvMouseDown) {
      // Read before the loop below, which overwrites ev with the events it fetches. The loop runs
      // until MouseEvent returns false and counts the repeats in between, so downs and repeats
      // gain one entry each per press.
      downs.push_back(ev.mouse.doubleClick);
      int autos = 0;
      while (MouseEvent(ev, kEvMouseAuto)) ++autos;
      repeats.push_back(autos);
      ClearEvent(ev);
    }
  }
  std::vector<bool> downs;
  std::vector<int> repeats;
};

TEST(MouseTest, DoubleClickNeedsSameCellWithinTheInterval) {
  Script s{Make<SampleApp>()};
  auto* log = s.App().GetDesktop()->Insert(std::make_unique<MouseLog>(Rect(0, 0, 20, 5)));
  s.Refresh();
  s.DoubleClick(3, 2);
  s.Click(3, 2);  // Click waits past the interval: a single click
  auto& dev = s.Device();
  dev.QueueMouse(kEvMouseDown, {3, 2}, kButtonLeft);  // pairs with that click
  dev.QueueMouse(kEvMouseUp, {3, 2}, kButtonLeft);
  dev.QueueMouse(kEvMouseDown, {4, 2}, kButtonLeft);  // another cell
  dev.QueueMouse(kEvMouseUp, {4, 2}, kButtonLeft);
  s.Wait(Program::kDoubleClickMs + 1);
  dev.QueueMouse(kEvMouseDown, {4, 2}, kButtonLeft);
  dev.QueueClock(Program::kDoubleClickMs + 1);  // too late
  dev.QueueMouse(kEvMouseUp, {4, 2}, kButtonLeft);
  dev.QueueMouse(kEvMouseDown, {4, 2}, kButtonLeft);
  dev.QueueMouse(kEvMouseUp, {4, 2}, kButtonLeft);
  s.Settle();
  // In order: the double click gives false, true; the single click false; the queued press on its
  // cell true; the one at {4, 2} false. The last two are false because of the waits. The second
  // wait falls while the button is held, so the interval runs from press to press and not from the
  // release.
  EXPECT_EQ(log->downs, (std::vector<bool>{false, true, false, true, false, false, false}));
}

TEST(MouseTest, HeldButtonRepeatsAfterDelay) {
  Script s{Make<SampleApp>()};
  auto* log = s.App().GetDesktop()->Insert(std::make_unique<MouseLog>(Rect(0, 0, 20, 5)));
  s.Refresh();
  // Ends 10 ms before the first repeat is due, so it yields none.
  s.Hold(3, 2, Program::kAutoDelayMs - 10);
  s.Hold(3, 2, Program::kAutoDelayMs + 10 * Program::kAutoRepeatMs);
  ASSERT_EQ(log->repeats.size(), 2u);
  EXPECT_EQ(log->repeats[0], 0);
  // One repeat when the delay runs out, then ten more at the repeat interval.
  EXPECT_EQ(log->repeats[1], 11);
}

TEST(EventTest, PostedEventsArriveInOrderBeforeInput) {
  Script s{Make<SampleApp>()};
  SampleApp& app = s.As<SampleApp>();
  app.PutEvent(Event::CommandEvent(CmdNew));
  app.PutEvent(Event::CommandEvent(CmdOpen));
  s.Refresh();
  s.Press("F3");
  EXPECT_EQ(app.received, (std::vector<Command>{CmdNew, CmdOpen, CmdOpen}));
}

}  // namespace
}  // namespace ui::test
