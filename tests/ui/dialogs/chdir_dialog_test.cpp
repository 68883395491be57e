// The change-directory dialog run modally on a headless application over a
// temporary directory tree; the test puts the process's directory back.
#include "ui/dialogs/chdir_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "ui/script.h"

namespace ui {
namespace {

namespace fs = std::filesystem;
using test::Script;

class ChDirRun {
 public:
  ChDirRun() {
    saved = CurrentDirectory(files);
    root = fs::temp_directory_path() / ("zymo_cd_" + std::to_string(getpid()));
    fs::create_directories(root / "beer" / "ales");
    fs::create_directories(root / "beer" / "lagers");
    fs::create_directories(root / "wine");
    root = fs::canonical(root);
    script = std::make_unique<Script>(test::Make<Program>(), Point{80, 25}, [this](Program& app) {
      ChDirDialog d(files, kCdHelpButton, 101, history, (root / "beer").string());
      dialog = &d;
      result = app.ExecView(d);
      dialog = nullptr;
    });
  }
  ~ChDirRun() {
    script.reset();
    if (chdir(saved.c_str()) != 0) ADD_FAILURE() << "could not return to " << saved;
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  std::vector<std::string> Tree() const {
    std::vector<std::string> out;
    for (const auto& e : dialog->Tree()->Entries()) out.push_back(e.path);
    return out;
  }
  void Enter(std::string_view text) {
    script->Type(text);
    script->Press("Enter");
  }
  std::string P(const std::string& sub) const { return (root / sub).string(); }

  std::string saved;
  fs::path root;
  io::PosixFileSystem files;
  HistoryStore history;
  std::unique_ptr<Script> script;
  ChDirDialog* dialog = nullptr;
  std::atomic<int> result{-1};
};

TEST(ChDirDialogTest, ShowsTheTreeWalksItAndRevert) {
  ChDirRun run;
  Script& s = *run.script;
  ASSERT_NE(run.dialog, nullptr);
  std::vector<std::string> tree = run.Tree();
  ASSERT_GE(tree.size(), 4u);
  EXPECT_EQ(tree.front(), "/");
  EXPECT_EQ(std::vector<std::string>(tree.end() - 3, tree.end()),
            (std::vector<std::string>{run.P("beer"), run.P("beer/ales"), run.P("beer/lagers")}));
  EXPECT_EQ(run.dialog->DirLine()->Text(), run.P("beer"));
  // The last child is drawn with the corner, the others with the tee.
  EXPECT_EQ(run.dialog->Tree()->GetText(static_cast<int>(tree.size()) - 2, 80).back(), 's');
  EXPECT_NE(s.Screen().find("\xE2\x94\x9C\xE2\x94\x80"
                            "ales"),
            std::string::npos);
  EXPECT_NE(s.Screen().find("\xE2\x94\x94\xE2\x94\x80"
                            "lagers"),
            std::string::npos);
  // The name line's history button shows whole, clear of the OK button.
  EXPECT_NE(s.Screen().find("\xE2\x96\x90\xE2\x86\x93\xE2\x96\x8C"), std::string::npos);

  s.Press("Alt+T");  // the tree label focuses the tree
  ASSERT_TRUE(run.dialog->Tree()->GetState(kSfFocused));
  s.Press("Down");
  EXPECT_EQ(run.dialog->DirLine()->Text(), run.P("beer/ales"));
  s.Press("Enter");  // shows the tree from there
  EXPECT_EQ(run.dialog->Directory(), run.P("beer/ales"));
  EXPECT_EQ(run.Tree().back(), run.P("beer/ales"));

  s.Press("Alt+N");
  run.script->Type("../../wine");
  s.Press("Alt+C");  // Chg Dir: relative to the directory shown
  EXPECT_EQ(run.dialog->Directory(), run.P("wine"));
  s.Press("Alt+R");  // Revert
  EXPECT_EQ(run.dialog->Directory(), run.P("beer"));
  EXPECT_EQ(run.result, -1);
  EXPECT_EQ(CurrentDirectory(run.files), run.saved);  // nothing changed yet
  s.Press("Esc");
  EXPECT_EQ(run.result, CmdCancel);
  EXPECT_EQ(CurrentDirectory(run.files), run.saved);
}

TEST(ChDirDialogTest, OkChangesTheProcessDirectoryAndRefusesANonDirectory) {
  ChDirRun run;
  Script& s = *run.script;
  run.Enter("no such place");
  EXPECT_NE(s.Screen().find("Invalid directory."), std::string::npos);
  s.Press("Enter");
  EXPECT_EQ(run.result, -1);
  run.Enter("lagers");
  EXPECT_EQ(run.result, CmdOK);
  EXPECT_EQ(CurrentDirectory(run.files), run.P("beer/lagers") + "/");
}

}  // namespace
}  // namespace ui
