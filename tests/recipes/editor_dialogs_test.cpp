#include "recipes/editor_dialogs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <memory>

#include "cookbook_fixture.h"
#include "io/errors.h"
#include "support/scratch_dir.h"

namespace recipes::test {
namespace {

TEST(ReplacePromptBounds, AboveOrBelowTheTextFound) {
  struct Case {
    int foundRow;
    int top;  // first desktop row of the box
  } cases[] = {{1, 14}, {10, 14}, {11, 1}, {22, 1}};
  for (const Case& c : cases) {
    ui::Rect r = ReplacePromptBounds({80, 23}, 1, c.foundRow);
    EXPECT_EQ(r.a.x, 20) << c.foundRow;
    EXPECT_EQ(r.b.x, 60);
    EXPECT_EQ(r.a.y, c.top) << c.foundRow;
    EXPECT_EQ(r.b.y - r.a.y, 7);
  }
  // A taller desktop: the box ends on its third row from the bottom.
  EXPECT_EQ(ReplacePromptBounds({100, 40}, 1, 5).b.y, 38);
  EXPECT_EQ(ReplacePromptBounds({100, 40}, 1, 5).a.x, 30);
}

class EditorDialogsTest : public RecipesTest {
 protected:
  // The screen row showing `text`, or -1.
  int RowOf(const std::string& text) {
    for (int y = 0; y < 25; ++y)
      if (S().Row(y).find(text) != std::string::npos) return y;
    return -1;
  }
};

TEST_F(EditorDialogsTest, FindAbsentTextSaysSoOnce) {
  Start();
  NewRecipe("Pale Ale");
  Command(ui::CmdFind);
  EXPECT_TRUE(OnScreen("Text to find"));
  S().Type("Stout");
  S().Press("Enter");
  EXPECT_TRUE(OnScreen("Search string not found."));
  EXPECT_TRUE(OnScreen("OK"));
  S().Press("Enter");
  EXPECT_FALSE(OnScreen("Search string not found."));
  EXPECT_FALSE(OnScreen("Text to find"));
}

TEST_F(EditorDialogsTest, CancelledFindKeepsTheTextAndOptions) {
  Start();
  NewRecipe("Pale Ale");
  Command(ui::CmdFind);
  S().Type("Ale");
  S().Press({"Tab", "Space"});  // case sensitive
  S().Press("Enter");
  EXPECT_EQ(Book().Editor().findText, "Ale");
  const uint16_t options = Book().Editor().options;
  EXPECT_TRUE(options & ui::kEfCaseSensitive);
  Command(ui::CmdFind);
  S().Type("xyz");
  S().Press({"Tab", "Space"});
  S().Press("Esc");
  EXPECT_EQ(Book().Editor().findText, "Ale");
  EXPECT_EQ(Book().Editor().options, options);
}

TEST_F(EditorDialogsTest, FailedSaveToFileNamesTheErrorNumberAndText) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Start();
  NewRecipe("Pale Ale");
  Command(ui::CmdSaveToFile);
  S().Type("/dev/full");
  S().Press("Enter");
  // The box wraps the message after "(error".
  EXPECT_TRUE(OnScreen("Error writing file /dev/full (error")) << S().Screen();
  // The number a full disk always had, with the cause the system gave.
  EXPECT_TRUE(OnScreen("1004: No space left on device).")) << S().Screen();
}

// Saving into /proc said "error 2: File not found" of a file being made.
TEST_F(EditorDialogsTest, FailedCreateNamesTheCauseTheSystemGave) {
  if (!fs::is_directory("/proc")) GTEST_SKIP() << "no /proc";
  Start();
  NewRecipe("Pale Ale");
  Command(ui::CmdSaveToFile);
  S().Type("/proc/pale.txt");
  S().Press("Enter");
  EXPECT_TRUE(Said("Error creating file /proc/pale.txt (error 2: No such file or directory)."))
      << BoxText();
}

TEST(FileFailureCause, TheSystemsReasonOrWhatTheNumberMeansForTheFile) {
  test_support::ScratchDir scratch;
  const fs::path dir = scratch.Root();
  io::PosixFileSystem files;
  struct Case {
    int err;       // what the system said
    int fallback;  // the number the call gives for an errno of no number of its own
    bool creating;
    std::string path;
    const char* cause;
  } cases[] = {
      {ENOENT, io::kErrAccessDenied, true, (dir / "gone" / "a.txt").string(), "No such directory"},
      {ENOENT, io::kErrAccessDenied, true, (dir / "a.txt").string(), "No such file or directory"},
      {ENOENT, io::kErrAccessDenied, false, (dir / "gone" / "a.txt").string(),
       "No such file or directory"},
      {ENOTDIR, io::kErrAccessDenied, true, (dir / "a.txt" / "b.txt").string(), "Not a directory"},
      // The system's own words stand, also under the numbers 2 and 3.
      {EIO, io::kErrFileNotFound, true, (dir / "gone" / "a.txt").string(), "Input/output error"},
      {ENOSPC, io::kErrDiskWrite, false, (dir / "a.txt").string(), "No space left on device"},
      // A number without them keeps its text, less the full stop.
      {EOVERFLOW, io::kErrDiskWrite, false, (dir / "a.txt").string(),
       "Disk write error (probable cause: not enough space on disk)"},
  };
  for (const Case& c : cases) {
    const int number = io::FromErrno(c.err, c.fallback);
    EXPECT_EQ(FileFailureCause(files, number, c.path, c.creating), c.cause) << c.path;
  }
}

TEST_F(EditorDialogsTest, ReplaceQuestionStaysClearOfTheMatch) {
  Start();
  std::string text = "ale";
  for (int i = 0; i < 14; ++i) text += "\n-";
  text += "\nlast ale";
  NewRecipe(text);
  S().Press("Ctrl+PgUp");  // back to the start of the text
  Command(ui::CmdReplace);
  EXPECT_TRUE(OnScreen("New text"));
  S().Type("ale");
  S().Press("Tab");
  S().Type("lager");
  S().Press({"Tab", "Down", "Down", "Down", "Space"});  // replace all
  S().Press("Enter");
  // The first match stands on screen row 2: the question goes low.
  int row = RowOf("Replace this occurence?");
  EXPECT_GE(row, 15);
  S().Press({"Tab", "Enter"});  // No
  // The second stands on row 16: the question goes high.
  row = RowOf("Replace this occurence?");
  EXPECT_GE(row, 2);
  EXPECT_LE(row, 8);
  S().Press("Enter");  // Yes
  EXPECT_EQ(Focused()->TextEditor().Text().substr(0, 3), "ale");
  EXPECT_NE(Focused()->TextEditor().Text().find("last lager"), std::string::npos);
}

// A paste past the editor's limit was cut short without a word; a file past
// it was "Not enough memory for this operation.".
TEST_F(EditorDialogsTest, TextsPastTheEditorsLimitAreRefusedWithItsSize) {
  const std::string big(350000, 'x');
  {
    std::ofstream out(dir_ / "BIG.TXT", std::ios::binary);
    out << big;
  }
  Start();
  NewRecipe("Pale Ale");
  ui::Event paste = ui::Event::Key(ui::KeyEvent{ui::Key::Paste, 0, ui::kNoMod});
  paste.paste = std::make_shared<const std::string>(big);
  S().Post(paste);
  EXPECT_TRUE(
      Said("The text would grow to 350,008 characters, past the editor's limit of 256 "
           "KiB: nothing was added."))
      << BoxText();
  S().Press("Enter");
  EXPECT_EQ(Focused()->TextEditor().Text(), "Pale Ale");

  OpenByName(EditorKind::kFile, (dir_ / "BIG.TXT").string());
  EXPECT_TRUE(Said("The file is larger than the editor's limit of 256 KiB.")) << BoxText();
  S().Press("Enter");
  EXPECT_EQ(Focused()->TextEditor().Text(), "Pale Ale");  // no window for the file
}

}  // namespace
}  // namespace recipes::test
