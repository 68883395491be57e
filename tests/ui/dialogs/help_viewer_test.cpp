// The help window run modally on a headless application: topics shown,
// cross references followed with Tab/Enter and the mouse, going back, a
// missing topic and a damaged file explained, Esc ending the loop.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "ui/dialogs/help_window.h"
#include "ui/script.h"

namespace ui {
namespace {

using test::Script;

// An application whose colour table carries the help window's 8 entries.
class HelpApp : public Program {
 public:
  explicit HelpApp(std::unique_ptr<Backend> b) : Program(std::move(b)) {
    Palette standard = StandardAppPalette(ScreenKind::Color);
    table_.assign(standard.begin(), standard.end());
    auto help = HelpColors(ScreenKind::Color);
    table_.insert(table_.end(), help.begin(), help.end());
    Initialize();
  }
  Palette AppPalette() const override { return table_; }

 private:
  std::vector<uint8_t> table_;
};

constexpr std::string_view kHelp =
    ".help 1\n"
    ".topic 0\n"
    "General help.\n"
    "See {Saving:11} or {Nothing:99}.\n"
    ".topic 11\n"
    "Saving a recipe\n"
    "Back to {the start:0}.\n"
    ".topic 20\n"
    "Long topic\n"
    "line 2\nline 3\nline 4\nline 5\nline 6\nline 7\nline 8\nline 9\nline 10\n"
    "line 11\nline 12\nline 13\nline 14\nline 15\nline 16\nline 17\nline 18\nline 19\n"
    "line 20\nline 21\nline 22\nline 23 with {a link:0}\n";

// Inside the centred 68 x 20 window: the viewer's first cell on screen.
constexpr int kLeft = 7;
constexpr int kTop = 3;

struct HelpRun {
  explicit HelpRun(std::string_view text, uint16_t context)
      : file(std::make_unique<HelpFile>(HelpFile::FromText(text))) {
    script = std::make_unique<Script>(
        [](std::unique_ptr<Backend> b) { return std::make_unique<HelpApp>(std::move(b)); },
        Point{80, 25},
        [this, context](Program& app) {
          HelpWindow w(std::move(file), context);
          viewer = w.Viewer();
          result = app.ExecView(w);
          viewer = nullptr;
        });
  }
  std::string Line(int row, int width = 40) const { return script->Text(kLeft, kTop + row, width); }
  std::unique_ptr<HelpFile> file;
  std::unique_ptr<Script> script;
  HelpViewer* viewer = nullptr;
  std::atomic<int> result{-1};
};

TEST(HelpViewerTest, FollowsCrossReferencesWithTabEnterAndGoesBack) {
  HelpRun run(kHelp, 0);
  Script& s = *run.script;
  EXPECT_EQ(run.Line(0, 13), "General help.");
  EXPECT_NE(s.Row(kTop - 1).find(" Help "), std::string::npos);  // the title in the frame
  ASSERT_NE(run.viewer, nullptr);
  EXPECT_EQ(run.viewer->SelectedRef(), 0);
  // The selected reference stands out from the other one and the text.
  uint8_t saving = s.Attr(kLeft + 4, kTop + 1);
  uint8_t nothing = s.Attr(kLeft + 14, kTop + 1);
  uint8_t text = s.Attr(kLeft, kTop + 1);
  EXPECT_NE(saving, nothing);
  EXPECT_NE(nothing, text);

  s.Press("Enter");
  EXPECT_EQ(run.Line(0, 15), "Saving a recipe");
  EXPECT_EQ(run.viewer->TopicNumber(), 11);
  s.Press("Backspace");
  EXPECT_EQ(run.Line(0, 13), "General help.");
  s.Press({"Tab", "Enter"});  // the second reference leads nowhere
  EXPECT_FALSE(run.viewer->HasTopic());
  EXPECT_EQ(run.Line(1, 33), "  There is no help for this item ");
  EXPECT_EQ(run.Line(2, 12), "  (topic 99)");
  s.Press("Backspace");
  s.Press({"Shift+Tab", "Shift+Tab"});  // wraps both ways
  EXPECT_EQ(run.viewer->SelectedRef(), 0);
  s.Press("Esc");
  EXPECT_TRUE(s.Finished());
  EXPECT_EQ(run.result, CmdClose);
}

TEST(HelpViewerTest, AClickOnAReferenceFollowsIt) {
  HelpRun run(kHelp, 0);
  Script& s = *run.script;
  s.Click(kLeft + 2, kTop + 1);  // plain text: nothing happens
  EXPECT_EQ(run.viewer->TopicNumber(), 0);
  s.Click(kLeft + 6, kTop + 1);
  EXPECT_EQ(run.viewer->TopicNumber(), 11);
  s.Click(kLeft + 9, kTop + 1);  // "the start"
  EXPECT_EQ(run.viewer->TopicNumber(), 0);
  s.Press("Esc");
}

TEST(HelpViewerTest, LongTopicsScrollAndTabBringsAReferenceIntoView) {
  HelpRun run(kHelp, 20);
  Script& s = *run.script;
  EXPECT_EQ(run.Line(0, 10), "Long topic");
  s.Press("PgDn");
  EXPECT_EQ(run.viewer->Delta().y, 5);  // 23 lines, 18 shown: the last page
  EXPECT_EQ(run.Line(17, 7), "line 23");
  s.Press("Home");
  s.Press("Tab");  // the only reference is at the bottom
  EXPECT_EQ(run.viewer->Delta().y, 5);
  s.Press("Esc");
}

TEST(HelpViewerTest, ADamagedHelpFileIsExplainedNotShown) {
  HelpRun run(".help 1\n.topic 0\nSee {broken\n", 0);
  Script& s = *run.script;
  EXPECT_EQ(run.Line(1, 31), "  The help file cannot be used:");
  EXPECT_EQ(run.Line(2, 40), "  line 3: unterminated cross reference. ");
  s.Press({"Tab", "Enter", "PgDn", "Backspace"});  // nothing to follow, no crash
  EXPECT_FALSE(s.Finished());
  s.Press("Esc");
  EXPECT_TRUE(s.Finished());
}

}  // namespace
}  // namespace ui
