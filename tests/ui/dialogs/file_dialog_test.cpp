// The file dialog run modally on a headless application over a temporary
// directory tree: navigating, filtering, typing names, choosing from the list.
#include "ui/dialogs/file_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ui/script.h"

namespace ui {
namespace {

namespace fs = std::filesystem;
using test::Script;

// Each instance builds its own small directory tree on disk and deletes it when it goes out of
// scope. Tests build their expected strings from root or from Dir(), which adds the closing slash
// that the dialog's Directory() has.
class TempTree {
 public:
  TempTree() {
    // The process id keeps test processes running side by side apart, and the counter keeps trees
    // within one process apart.
    root = fs::temp_directory_path() /
           ("zymo_fd_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    fs::create_directories(root / "sub" / "deeper");
    fs::create_directories(root / "Beers");
    // The names mix upper and lower case on purpose, since the wildcards in the tests are matched
    // without regard to case. The 12 bytes of Ale.ZEX are looked for later in the information
    // pane. The dot file fits *.ZEX but is absent from the expected lists, so showing it would
    // fail the tests.
    Touch("Ale.ZEX", 12);
    Touch("stout.zex", 3);
    Touch("notes.txt", 5);
    Touch(".hidden.zex", 1);
    // Needs the sub directory created above: opening an output stream creates a file but no
    // directories.
    Touch("sub/inner.zex", 7);
  }
  ~TempTree() {
    // With an error code, remove_all reports failure there instead of throwing, which in a
    // destructor would end the process.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  void Touch(const std::string& name, size_t bytes) {
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before a dialog can list it.
    std::ofstream(root / name) << std::string(bytes, 'x');
  }
  std::string Dir(const std::string& sub = "") const {
    // With an empty sub, joining already leaves a slash at the end, while "sub" gives none. The
    // check on the last character makes both forms end in exactly one.
    std::string d = (root / sub).lexically_normal().string();
    if (d.back() != '/') d += '/';
    return d;
  }
  fs::path root;
  static inline int counter = 0;
};

struct DialogRun {
  // `shared`: the application's history store, kept between dialogs.
  DialogRun(std::string wildcard, std::string startDir, HistoryStore* shared = nullptr) {
    // The lambda goes on running after this constructor returns. Capturing store by reference
    // binds to the HistoryStore itself, not to this local name, and the two strings are captured
    // by value.
    HistoryStore& store = shared ? *shared : history;
    script = std::make_unique<Script>(
        test::Make<Program>(), Point{80, 25}, [this, wildcard, startDir, &store](Program& app) {
          FileDialog d(files, wildcard, "Open file", "~N~ame", kFdOpenButton | kFdHelpButton, 100,
                       store, startDir);
          // The pointer is set before the modal loop starts, so a test can look into the open
          // dialog, and cleared before d is destroyed. The file name has to be copied out in
          // between, while d still exists.
          dialog = &d;
          result = app.ExecView(d);
          fileName = d.FileName();
          dialog = nullptr;
        });
  }
  // Usable only while the dialog is open, because the pointer is null afterwards. The rows keep
  // their order on screen, so comparisons also check the sorting.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    const FileList* list = dialog->List();
    for (int i = 0; i < list->Range(); ++i) out.push_back(list->GetText(i, 80));
    return out;
  }
  // The tests count on typed text replacing what the name line holds: "sub" entered over "*.ZEX"
  // must open sub.
  void Enter(std::string_view text) {
    script->Type(text);
    script->Press("Enter");
  }
  io::PosixFileSystem files;
  HistoryStore history;
  std::unique_ptr<Script> script;
  FileDialog* dialog = nullptr;
  // Stays -1 until ExecView returns, so a test that finds -1 knows the dialog is still open.
  std::atomic<int> result{-1};
  std::string fileName;
};

// The list on screen: the dialog (50 x 19) is centred on the desktop.
constexpr int kListLeft = 15 + 3;
// Centring gives (80 - 50) / 2 = 15 columns and (23 - 19) / 2 = 2 rows, the desktop starting at
// screen row 1. With 3 columns and 6 rows inside the dialog, the list's first cell is column 18,
// row 9.
constexpr int kListTop = 1 + 2 + 6;

// The expected lists show the order: matching files first, then the directories, which the
// wildcard does not filter, and "../" last.
TEST(FileDialogTest, NavigatesDirectoriesAndFiltersByWildcardIgnoringCase) {
  TempTree tree;
  DialogRun run("*.ZEX", tree.Dir());
  Script& s = *run.script;
  ASSERT_NE(run.dialog, nullptr);
  EXPECT_EQ(run.Shown(),
            (std::vector<std::string>{"Ale.ZEX", "stout.zex", "Beers/", "sub/", "../"}));
  EXPECT_EQ(s.Text(kListLeft, kListTop, 8), " Ale.ZEX");
  EXPECT_EQ(run.dialog->NameLine()->Text(), "*.ZEX");
  // The information pane: where we are, and the focused entry.
  std::string pane = s.Row(3 + 16) + s.Row(3 + 17);
  // The dialog's top is screen row 3, so the pane is its rows 16 and 17, joined to be searched as
  // one string.
  EXPECT_NE(pane.find(tree.Dir() + "*.ZEX"), std::string::npos);
  EXPECT_NE(pane.find("Ale.ZEX"), std::string::npos);
  EXPECT_NE(pane.find("       12 "), std::string::npos);

  // Naming an existing directory moves there and keeps the dialog open, with the wildcard back in
  // the name line.
  run.Enter("sub");
  EXPECT_EQ(run.dialog->Directory(), tree.Dir("sub"));
  EXPECT_EQ(run.Shown(), (std::vector<std::string>{"inner.zex", "deeper/", "../"}));
  EXPECT_EQ(run.dialog->NameLine()->Text(), "*.ZEX");
  run.Enter("..");
  EXPECT_EQ(run.dialog->Directory(), tree.Dir());
  // A wildcard alone replaces the filter and leaves the directory as it is.
  run.Enter("*.TXT");
  EXPECT_EQ(run.dialog->Wildcard(), "*.TXT");
  EXPECT_EQ(run.Shown(), (std::vector<std::string>{"notes.txt", "Beers/", "sub/", "../"}));
  run.Enter("sub/*.z?x");  // a wildcard with a directory: both change
  EXPECT_EQ(run.dialog->Directory(), tree.Dir("sub"));
  EXPECT_EQ(run.Shown(), (std::vector<std::string>{"inner.zex", "deeper/", "../"}));
  EXPECT_EQ(run.result, -1);  // still open
  s.Press("Esc");
  EXPECT_EQ(run.result, CmdCancel);
}

// The names need not exist: brew is in no directory of the tree, yet it is accepted and returned
// as a full path with the dot segments resolved.
TEST(FileDialogTest, TypedNamesGiveFullPaths) {
  struct Case {
    const char* name;
    const char* wildcard;
    std::string typed;
    std::string expected;  // relative to the tree
  };
  TempTree tree;
  const std::vector<Case> cases = {
      {"name without extension gets the wildcard's", "*.ZEX", "brew", "brew.ZEX"},
      {"a name with its own extension keeps it", "*.ZEX", "brew.txt", "brew.txt"},
      {"*.* adds nothing", "*.*", "brew", "brew"},
      {"an existing file in a subdirectory", "*.ZEX", "sub/inner.zex", "sub/inner.zex"},
      {"dot segments are resolved", "*.ZEX", "sub/../Ale.ZEX", "Ale.ZEX"},
      {"an absolute path", "*.ZEX", (tree.root / "sub" / "new").string(), "sub/new.ZEX"},
  };
  // An accepted name ends the modal loop, so each case opens a dialog of its own over the one
  // tree.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogRun run(c.wildcard, tree.Dir());
    run.Enter(c.typed);
    EXPECT_EQ(run.result, CmdOK);
    EXPECT_EQ(run.fileName, (tree.root / c.expected).lexically_normal().string());
  }
}

TEST(FileDialogTest, WalkingAndChoosingInTheList) {
  TempTree tree;
  DialogRun run("*.ZEX", tree.Dir());
  Script& s = *run.script;
  // The focus starts on Ale.ZEX, so the three Downs reach stout.zex, Beers/ and sub/ in turn. The
  // name line follows, showing a directory with the wildcard appended.
  s.Press("Alt+F");  // the "Files" label focuses the list
  s.Press("Down");
  EXPECT_EQ(run.dialog->NameLine()->Text(), "stout.zex");
  s.Press("Down");
  EXPECT_EQ(run.dialog->NameLine()->Text(), "Beers/*.ZEX");
  s.Press("Down");
  s.Press("Enter");  // into sub/
  EXPECT_EQ(run.dialog->Directory(), tree.Dir("sub"));
  s.Press("End");  // "../"
  s.Press("Enter");
  EXPECT_EQ(run.dialog->Directory(), tree.Dir());
  // Row 10 is the second entry, which holds only if the list is back at its top after the return
  // from sub.
  s.DoubleClick(kListLeft + 2, kListTop + 1);  // stout.zex
  EXPECT_EQ(run.result, CmdOK);
  EXPECT_EQ(run.fileName, (tree.root / "stout.zex").string());
}

TEST(FileDialogTest, TheNextDialogOfAKindStartsWhereTheLastChoseItsFile) {
  TempTree tree;
  // Declared outside the blocks so that it outlives the dialogs that share it.
  HistoryStore history;
  {
    DialogRun run("*.ZEX", tree.Dir(), &history);
    run.Enter("sub/inner.zex");
    ASSERT_EQ(run.result, CmdOK);
  }
  // An entry is the wildcard, a tab and the directory. The wildcard tells the kinds apart, so the
  // *.xml dialog below does not pick up this place.
  EXPECT_EQ(history.Entry(kFileDialogPlaces, 0), "*.ZEX\t" + tree.Dir("sub"));
  {
    DialogRun run("*.ZEX", "", &history);
    EXPECT_EQ(run.dialog->Directory(), tree.Dir("sub"));
    run.script->Press("Esc");
  }
  {
    // Another kind starts where it always did; so does one whose directory went.
    DialogRun other("*.xml", "", &history);
    EXPECT_EQ(other.dialog->Directory(), fs::current_path().string() + "/");
    other.script->Press("Esc");
  }
  // The history entry remains although its directory is gone, so the dialog has to check a
  // remembered place before starting there.
  fs::remove_all(tree.root / "sub");
  DialogRun gone("*.ZEX", "", &history);
  EXPECT_EQ(gone.dialog->Directory(), fs::current_path().string() + "/");
  gone.script->Press("Esc");
}

TEST(FileDialogTest, ANameInAMissingDirectoryIsRefused) {
  TempTree tree;
  DialogRun run("*.ZEX", tree.Dir());
  Script& s = *run.script;
  run.Enter("nosuch/brew");
  EXPECT_NE(s.Screen().find("Invalid directory."), std::string::npos);
  // The Enter must reach the message alone: a result still at -1 shows that the file dialog under
  // it did not take the key as well.
  s.Press("Enter");  // closes the message
  EXPECT_EQ(s.Screen().find("Invalid directory."), std::string::npos);
  EXPECT_EQ(run.result, -1);
  run.Enter("brew");
  EXPECT_EQ(run.result, CmdOK);
  EXPECT_EQ(run.fileName, (tree.root / "brew.ZEX").string());
}

TEST(DirListingTest, WildcardsAndPaths) {
  io::PosixFileSystem files;
  struct Match {
    const char* pattern;
    const char* name;
    bool match;
  };
  // "*.*" also matches a name without a dot, "?" needs exactly one character, and an empty pattern
  // matches nothing here. In "*x*x" against "xax" the first star has to match the empty string.
  for (const Match& m : std::vector<Match>{{"*.ZEX", "ale.zex", true},
                                           {"*.ZEX", "ale.zexx", false},
                                           {"*.*", "README", true},
                                           {"*", "x.y", true},
                                           {"a?e*", "ALE.ZEX", true},
                                           {"a?e", "ae", false},
                                           {"*x*x", "xax", true},
                                           {"", "a", false}}) {
    EXPECT_EQ(WildcardMatch(m.pattern, m.name), m.match) << m.pattern << " " << m.name;
  }
  // ".." takes y off /x/y, then "." and the empty segment are dropped, as is the closing slash.
  // Further ".." at the root stay at the root.
  EXPECT_EQ(AbsolutePath("../b/./c//d/", "/x/y"), "/x/b/c/d");
  EXPECT_EQ(AbsolutePath("../../..", "/x"), "/");
  // The dot in dir.v2 belongs to a directory and does not count as an extension. An extension that
  // itself holds a wildcard character, as in *.Z?X, is not added.
  EXPECT_EQ(WithDefaultExtension("dir.v2/brew", "*.ZEX"), "dir.v2/brew.ZEX");
  EXPECT_EQ(WithDefaultExtension("brew", "*.Z?X"), "brew");
  // Starts as true so that the false below must come from the call. The second call then finds it
  // false and has to set it to true.
  bool ok = true;
  EXPECT_TRUE(ListDirectory(files, "/no/such/dir", "*.*", &ok).empty());
  EXPECT_FALSE(ok);
  std::vector<DirEntry> root = ListDirectory(files, "/", "*.*", &ok);
  EXPECT_TRUE(ok);
  for (const DirEntry& e : root) EXPECT_NE(e.name, "..");  // the root has no parent
}

}  // namespace
}  // namespace ui
