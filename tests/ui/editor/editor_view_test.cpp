// The editor views driven through the application: keys and commands sent
// to the program, the mouse through the headless backend's queue, the screen
// read back, and every message asked through a scripted message function.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "io/errors.h"
#include "support/fault_file_system.h"
#include "ui/core/program.h"
#include "ui/editor/editor_window.h"
#include "ui/screen/headless_backend.h"
#include "ui/script.h"

namespace ui {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteFile(const fs::path& p, std::string_view text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

struct Asked {
  int code;
  std::string fileName;
  Point where;
  int error;
  size_t length;
  size_t limit;
};

class EditorRig {
 public:
  EditorRig() {
    auto b = std::make_unique<HeadlessBackend>(Point{80, 25});
    backend = b.get();
    backend->NonBlocking(true);
    app = std::make_unique<Program>(std::move(b));
    app->Initialize();
    services.messageFn = [this](int code, EditorMessageArgs& args) {
      asked.push_back({code, args.fileName, args.where, args.error, args.length, args.limit});
      if (code == kEdSaveAs && !saveAsName.empty()) args.fileName = saveAsName;
      if (code == kEdFind && args.find) {
        args.find->find.Set(findText);
        args.find->SetOptions(findOptions);
      }
      if (code == kEdReplace && args.replace) {
        args.replace->find.Set(findText);
        args.replace->replace.Set(replaceText);
        args.replace->SetOptions(findOptions);
      }
      ui::Command answer = CmdOK;
      if (!answers.empty()) {
        answer = answers.front();
        answers.erase(answers.begin());
      }
      return answer;
    };
    dir = fs::temp_directory_path() /
          ("zymo_editor_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    fs::create_directories(dir);
  }
  ~EditorRig() {
    app.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  EditWindow* Open(std::string fileName, Rect bounds = Rect(0, 0, 80, 23)) {
    auto w = std::make_unique<EditWindow>(bounds, std::move(fileName), 1, services);
    View* v = app->InsertWindow(std::move(w));
    return static_cast<EditWindow*>(v);
  }
  void Send(Event ev) { app->HandleEvent(ev); }
  void SendAndSee(Event& ev) { app->HandleEvent(ev); }
  void Keys(std::initializer_list<const char*> names) {
    for (const char* n : names) {
      auto k = ParseKeyName(n);
      ASSERT_TRUE(k) << n;
      Send(Event::Key(*k));
    }
  }
  void Type(std::string_view text) {
    for (char c : text) {
      KeyEvent k;
      if (c == '\n') {
        k.key = Key::Enter;
      } else {
        k.key = Key::Char;
        k.ch = static_cast<uint8_t>(c);
      }
      Send(Event::Key(k));
    }
  }
  void Cmd(ui::Command c) { Send(Event::CommandEvent(c)); }
  std::string Row(int y) {
    app->Flush();
    return backend->Row(y);
  }
  std::vector<int> Codes() const {
    std::vector<int> c;
    for (const auto& a : asked) c.push_back(a.code);
    return c;
  }

  HeadlessBackend* backend = nullptr;
  std::unique_ptr<Program> app;
  test_support::FaultFileSystem files;
  EditorServices services{files};
  std::vector<Asked> asked;
  std::vector<ui::Command> answers;
  std::string saveAsName, findText, replaceText;
  uint16_t findOptions = 0;
  fs::path dir;
  static inline int counter = 0;
};

// --- Typing, drawing, indicator --------------------------------------------

TEST(EditorViewTest, TypedTextShowsWithTheIndicatorAndModifiedMark) {
  EditorRig rig;
  EditWindow* w = rig.Open("");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetTitle(80), "Untitled");
  rig.Type("Pale ale\n\tOG 1.048");
  EXPECT_EQ(w->GetEditor()->Text(), "Pale ale\r\n\tOG 1.048");
  EXPECT_EQ(rig.Row(2).substr(0, 14), "\xE2\x95\x91Pale ale   ");  // frame, then the text
  EXPECT_EQ(rig.Row(3).substr(3, 17), "        OG 1.048 ");        // the tab expanded
  // Indicator in the bottom frame line: star, then line:column.
  std::string bottom = rig.Row(23);
  EXPECT_NE(bottom.find("*"), std::string::npos);
  EXPECT_NE(bottom.find(" 2:17 "), std::string::npos);
  EXPECT_EQ(w->GetIndicator()->Line(), 1u);
  EXPECT_EQ(w->GetIndicator()->Column(), 16);
  EXPECT_TRUE(w->GetIndicator()->ModifiedMark());
}

// Typed, a line end takes the indentation of the line above; pasted, the
// text stays exactly as it came, and one Undo takes the whole paste back.
TEST(EditorViewTest, PasteIsInsertedAsItCameAndUndoneInOneStep) {
  EditorRig rig;
  EditWindow* w = rig.Open("");
  ASSERT_NE(w, nullptr);
  rig.Type("  Hops:");
  Event paste = Event::Key(KeyEvent{Key::Paste, 0, kNoMod});
  paste.paste = std::make_shared<const std::string>("\r\n  Cascade\r\n\t60 min\r\nDry hop");
  rig.Send(paste);
  EXPECT_EQ(w->GetEditor()->Text(), "  Hops:\r\n  Cascade\r\n\t60 min\r\nDry hop");
  rig.Cmd(CmdUndo);
  EXPECT_EQ(w->GetEditor()->Text(), "  Hops:");
  rig.Type("\nx");
  EXPECT_EQ(w->GetEditor()->Text(), "  Hops:\r\n  x") << "typing still indents";
}

TEST(EditorViewTest, PagingScrollsTheViewAndTheScrollBarMovesTheViewOnly) {
  EditorRig rig;
  EditWindow* w = rig.Open("");
  std::string text;
  for (int i = 1; i <= 100; ++i) text += "line " + std::to_string(i) + "\r\n";
  w->GetEditor()->LoadText(text);
  Editor* e = w->GetEditor();
  rig.Keys({"PgDn"});
  EXPECT_EQ(e->Model().CursorLine(), 20u);  // 21 rows shown: a page is 20 lines
  EXPECT_EQ(e->TopLine(), 20u);
  EXPECT_EQ(rig.Row(2).substr(3, 7), "line 21");
  rig.Keys({"Ctrl+End"});
  EXPECT_EQ(e->Model().CursorLine(), 100u);
  EXPECT_EQ(e->TopLine(), 80u);
  rig.Keys({"Ctrl+Home"});
  EXPECT_EQ(e->TopLine(), 0u);
  // The vertical scroll bar is the one on the right edge.
  ScrollBar* v = nullptr;
  for (View* child : w->Children())
    if (auto* sb = dynamic_cast<ScrollBar*>(child); sb && sb->Vertical()) v = sb;
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->MaxValue(), 101 - 21);
  v->SetValue(50);
  EXPECT_EQ(e->TopLine(), 50u);
  EXPECT_EQ(e->Model().CursorPos(), 0u);
  EXPECT_EQ(rig.Row(2).substr(3, 7), "line 51");
}

// However the cursor got where it is, the window shows as much text as it can
// hold: the top line never goes past the last full window of text.
TEST(EditorViewTest, TheWindowNeverShowsEmptyRowsOverText) {
  std::string pasted;
  for (int i = 1; i <= 60; ++i) pasted += "pasted " + std::to_string(i) + "\r\n";
  struct Case {
    const char* edit;
    std::function<void(EditorRig&, EditWindow*)> play;
    size_t top;
  };
  auto paste = [&](EditorRig& rig) {
    Event ev = Event::Key(KeyEvent{Key::Paste, 0, kNoMod});
    ev.paste = std::make_shared<const std::string>(pasted);
    rig.Send(ev);
  };
  const Case cases[] = {
      {"undo of a paste",
       [&](EditorRig& rig, EditWindow*) {
         paste(rig);
         rig.Cmd(CmdUndo);
       },
       0},
      {"cut of a marked block to the end",
       [&](EditorRig& rig, EditWindow*) {
         paste(rig);
         rig.Keys({"Ctrl+Home", "Down", "Down", "Shift+Ctrl+End", "Shift+Del"});
       },
       0},
      {"paging down to the end",
       [&](EditorRig& rig, EditWindow*) {
         paste(rig);
         rig.Keys({"Ctrl+Home", "PgDn", "PgDn", "PgDn", "Ctrl+PgDn"});
       },
       63 - 21},
      {"a window grown at the end",
       [&](EditorRig& rig, EditWindow* w) {
         w->Locate(Rect(0, 0, 80, 10));
         paste(rig);
         w->Locate(Rect(0, 0, 80, 23));
       },
       63 - 21},
  };
  for (const Case& c : cases) {
    EditorRig rig;
    EditWindow* clipWin = rig.Open("");
    rig.services.clipboard = clipWin->GetEditor();
    clipWin->Close();
    EditWindow* w = rig.Open("");
    rig.Type("first\nsecond\n");
    c.play(rig, w);
    Editor* e = w->GetEditor();
    EXPECT_EQ(e->TopLine(), c.top) << c.edit;
    EXPECT_NE(rig.Row(2).substr(3, 20), std::string(20, ' ')) << c.edit;
  }
}

// The keys the editor's contract names, each played on the same three lines
// from the start of the text; the clipboard gets what Shift+Del cuts.
TEST(EditorViewTest, EachEditingKeyDoesWhatTheContractSays) {
  const std::string text = "ab\r\ncd\r\nef";
  struct Case {
    std::vector<const char*> keys;
    std::string text;
    size_t cursor;
    std::string clipboard;
  };
  const Case cases[] = {
      {{"Ctrl+Y"}, "cd\r\nef", 0, ""},
      {{"Down", "Right", "Ctrl+Y"}, "ab\r\nef", 4, ""},
      {{"Ctrl+PgDn"}, text, text.size(), ""},
      {{"Ctrl+End", "Ctrl+PgUp"}, text, 0, ""},
      {{"End", "Shift+Ctrl+Left"}, text, 0, ""},
      {{"Shift+Right", "Shift+Del"}, "b\r\ncd\r\nef", 0, "a"},
      {{"Del", "Del"}, "\r\ncd\r\nef", 0, ""},
      {{"End", "Backspace"}, "a\r\ncd\r\nef", 1, ""},
      {{"End", "Ctrl+Backspace", "Shift+Backspace"}, text, 2, ""},  // not the editor's
      {{"Ins", "x"}, "xb\r\ncd\r\nef", 1, ""},                      // overwrite
      {{"Ins", "Ins", "x"}, "xab\r\ncd\r\nef", 1, ""},
      {{"Tab"}, "\tab\r\ncd\r\nef", 1, ""},
      {{"Enter"}, "\r\nab\r\ncd\r\nef", 2, ""},
      // Ctrl+Z is Undo: one edit back, then nothing more.
      {{"Down", "Right", "Enter", "Ctrl+Z"}, text, 5, ""},
      {{"x", "y", "Ctrl+Z", "Ctrl+Z"}, text, 0, ""},
      {{"Ctrl+Z"}, text, 0, ""},
      {{"Alt+X", "Ctrl+Q"}, text, 0, ""},  // neither typed nor taken
  };
  for (const Case& c : cases) {
    EditorRig rig;
    EditWindow* clipWin = rig.Open("");
    rig.services.clipboard = clipWin->GetEditor();
    clipWin->Close();
    Editor* e = rig.Open("")->GetEditor();
    e->LoadText(text);
    std::string played;
    for (const char* key : c.keys) {
      rig.Keys({key});
      played += std::string(key) + " ";
    }
    EXPECT_EQ(e->Text(), c.text) << played;
    EXPECT_EQ(e->Model().CursorPos(), c.cursor) << played;
    EXPECT_EQ(clipWin->GetEditor()->Text(), c.clipboard) << played;
  }
}

TEST(EditorViewTest, MouseClickPlacesTheCursorAndDragSelects) {
  EditorRig rig;
  EditWindow* w = rig.Open("");
  Editor* e = w->GetEditor();
  e->LoadText("first line\r\nsecond line\r\n");
  // The cells are the editor's own, wherever the window puts it: from
  // "line" on the first line to after "second " on the next.
  const Point from = e->MakeGlobal({6, 0});
  const Point to = e->MakeGlobal({7, 1});
  ASSERT_EQ(from, (Point{7, 2})) << "the text starts at column 1, row 2";
  rig.backend->QueueMouse(kEvMouseMove, to, kButtonLeft);
  rig.backend->QueueMouse(kEvMouseUp, to, kButtonLeft);
  Event down;
  down.what = kEvMouseDown;
  down.mouse.where = from;
  down.mouse.buttons = kButtonLeft;
  Event sent = down;
  rig.SendAndSee(sent);
  // A click that misses the editor is a fault of the window, not a reason
  // to pass.
  ASSERT_EQ(sent.what, kEvNothing) << "the click was not taken";
  ASSERT_EQ(sent.message.infoPtr, e) << "the click was taken by another view";
  EXPECT_EQ(e->Model().SelectedText(), "line\r\nsecond ");
  EXPECT_EQ(e->Model().CursorLine(), 1u);
  // A click past the end of a line puts the cursor at its end.
  const Point past = e->MakeGlobal({39, 0});
  rig.backend->QueueMouse(kEvMouseUp, past, kButtonLeft);
  down.mouse.where = past;
  rig.Send(down);
  EXPECT_EQ(e->Model().CursorPos(), 10u);
  EXPECT_FALSE(e->Model().HasSelection());
}

// --- Commands and their enabling ---------------------------------------------

TEST(EditorViewTest, ClipboardCommandsFollowTheEditorsState) {
  EditorRig rig;
  EditWindow* clipWin = rig.Open("");
  rig.services.clipboard = clipWin->GetEditor();
  clipWin->GetEditor()->SetUndoEnabled(false);
  EXPECT_EQ(clipWin->GetTitle(80), "Clipboard");
  clipWin->Close();  // hides, does not destroy
  EXPECT_FALSE(clipWin->GetState(kSfVisible));

  EditWindow* w = rig.Open("");
  Editor* e = w->GetEditor();
  rig.Type("hops");
  EXPECT_FALSE(rig.app->CommandEnabled(CmdCut));
  EXPECT_FALSE(rig.app->CommandEnabled(CmdPaste));
  EXPECT_TRUE(rig.app->CommandEnabled(CmdUndo));
  rig.Keys({"Shift+Home"});
  EXPECT_TRUE(rig.app->CommandEnabled(CmdCut));
  EXPECT_TRUE(rig.app->CommandEnabled(CmdCopy));
  EXPECT_TRUE(rig.app->CommandEnabled(CmdClear));
  rig.Cmd(CmdCut);
  EXPECT_EQ(e->Text(), "");
  EXPECT_EQ(clipWin->GetEditor()->Text(), "hops");
  EXPECT_TRUE(rig.app->CommandEnabled(CmdPaste));
  EXPECT_FALSE(rig.app->CommandEnabled(CmdCut));
  rig.Cmd(CmdPaste);
  rig.Keys({"Shift+Ins"});  // the key works as well as the command
  EXPECT_EQ(e->Text(), "hopshops");
  rig.Cmd(CmdUndo);
  EXPECT_EQ(e->Text(), "hops");
  EXPECT_TRUE(rig.app->CommandEnabled(CmdUndo));  // the first paste, the cut, the typing
  EXPECT_TRUE(rig.app->CommandEnabled(CmdRedo));
  rig.Keys({"Ctrl+Shift+Z"});
  EXPECT_EQ(e->Text(), "hopshops");
  EXPECT_FALSE(rig.app->CommandEnabled(CmdRedo));
  rig.Keys({"Ctrl+Z"});
  rig.Keys({"Shift+Left", "Shift+Left", "Ctrl+Del"});
  EXPECT_EQ(e->Text(), "ho");
  EXPECT_EQ(clipWin->GetEditor()->Text(), "hops");  // Clear keeps the clipboard
  // Another window in front: the editor lost the focus and disabled them.
  EditWindow* other = rig.Open("", Rect(5, 5, 40, 15));
  (void)other;
  rig.Keys({"Shift+Home"});
  EXPECT_TRUE(rig.app->CommandEnabled(CmdPaste));  // the new editor's own state
  EXPECT_FALSE(rig.app->CommandEnabled(CmdCut));
  EXPECT_FALSE(rig.app->CommandEnabled(CmdUndo));
}

// A modal view (an open menu, a dialog) that notes what is enabled under it.
class CommandProbe : public View {
 public:
  explicit CommandProbe(Program& program) : View(Rect(0, 0, 1, 1)), program_(program) {}
  Command Execute() override {
    for (Command c : {CmdCut, CmdCopy, CmdPaste, CmdUndo, CmdClear})
      if (program_.CommandEnabled(c)) enabled.push_back(c);
    return CmdCancel;
  }
  std::vector<Command> enabled;

 private:
  Program& program_;
};

TEST(EditorViewTest, EditingCommandsStayEnabledUnderAnOpenMenu) {
  EditorRig rig;
  EditWindow* clipWin = rig.Open("");
  rig.services.clipboard = clipWin->GetEditor();
  clipWin->Close();
  rig.Open("");
  rig.Type("hops");
  rig.Keys({"Shift+Home", "Ctrl+Ins", "Shift+Right"});
  CommandProbe probe(*rig.app);
  rig.app->Group::ExecView(probe);
  EXPECT_EQ(probe.enabled, (std::vector<Command>{CmdCut, CmdCopy, CmdPaste, CmdUndo, CmdClear}));
  // The window behind got its commands back and still owns them.
  EXPECT_TRUE(rig.app->CommandEnabled(CmdCut));
  // Another window selected: they follow the new editor alone.
  rig.Open("", Rect(5, 5, 40, 15));
  EXPECT_FALSE(rig.app->CommandEnabled(CmdCut));
  EXPECT_FALSE(rig.app->CommandEnabled(CmdUndo));
  EXPECT_TRUE(rig.app->CommandEnabled(CmdPaste));
}

// Text past the ceiling, typed or pasted, is refused whole and said with
// its size (a paste used to be reported as a lack of memory).
TEST(EditorViewTest, TextPastTheCeilingIsRefusedWholeAndToldWithItsSize) {
  EditorRig rig;
  auto w = std::make_unique<EditWindow>(Rect(0, 0, 80, 23), "", 1, rig.services, 5);
  EditWindow* win = static_cast<EditWindow*>(rig.app->InsertWindow(std::move(w)));
  rig.Type("123");
  EXPECT_TRUE(rig.asked.empty());
  Event paste = Event::Key(KeyEvent{Key::Paste, 0, kNoMod});
  paste.paste = std::make_shared<const std::string>("abcd");
  rig.Send(paste);
  ASSERT_EQ(rig.Codes(), std::vector<int>{kEdTextTooLarge});
  EXPECT_EQ(rig.asked[0].length, 7u);
  EXPECT_EQ(rig.asked[0].limit, 5u);
  EXPECT_EQ(win->GetEditor()->Text(), "123");
  rig.Type("45");
  rig.Type("6");
  EXPECT_EQ(rig.Codes(), (std::vector<int>{kEdTextTooLarge, kEdTextTooLarge}));
  EXPECT_EQ(rig.asked[1].length, 6u);
  EXPECT_EQ(win->GetEditor()->Text(), "12345");
}

// An editor with its own storage rule, as an in-place memo editor has: the
// hooks are asked in place of the default ones.
class SmallEditor : public Editor {
 public:
  SmallEditor(const Rect& r, EditorServices& s, int* dones)
      : Editor(r, nullptr, nullptr, nullptr, s), dones_(dones) {}
  ~SmallEditor() override { ReleaseBuffer(); }
  void InitBuffer() override { ++inits; }
  void DoneBuffer() override {
    ++*dones_;
    Editor::DoneBuffer();
  }
  bool SetBufSize(size_t newLength) override {
    asked.push_back(newLength);
    return newLength <= 10 && GrowStore((newLength + 3) / 4 * 4);
  }
  int inits = 0;
  std::vector<size_t> asked;

 private:
  int* dones_;
};

TEST(EditorViewTest, DerivedEditorsDecideTheirStorage) {
  EditorRig rig;
  int dones = 0;
  auto w = std::make_unique<Window>(Rect(0, 0, 40, 10), "Notes", 0);
  auto* ed = w->Insert(std::make_unique<SmallEditor>(Rect(1, 1, 39, 9), rig.services, &dones));
  Window* win = static_cast<Window*>(rig.app->InsertWindow(std::move(w)));
  EXPECT_EQ(ed->inits, 0);  // nothing asked before the first text
  rig.Type("0123456789");
  EXPECT_EQ(ed->inits, 1);
  EXPECT_EQ(ed->asked.front(), 1u);
  EXPECT_EQ(ed->asked.back(), 10u);
  EXPECT_TRUE(rig.asked.empty());
  rig.Type("x");
  EXPECT_EQ(rig.Codes(), std::vector<int>{kEdOutOfMemory});
  EXPECT_EQ(ed->Text(), "0123456789");
  EXPECT_FALSE(ed->LoadText("too long for it"));
  EXPECT_EQ(ed->Text(), "");
  rig.app->GetDesktop()->Remove(win).reset();
  EXPECT_EQ(dones, 1);
}

// --- Find and replace through the message function -------------------------------

TEST(EditorViewTest, FindAsksTheDialogThenSearchesAndReportsNotFoundOnce) {
  EditorRig rig;
  EditWindow* w = rig.Open("");
  Editor* e = w->GetEditor();
  e->LoadText("Cascade hops, then more Cascade");
  rig.findText = "cascade";
  rig.Cmd(CmdFind);
  EXPECT_EQ(rig.Codes(), std::vector<int>{kEdFind});
  EXPECT_EQ(e->Model().SelStart(), 0u);
  rig.Cmd(CmdSearchAgain);
  EXPECT_EQ(e->Model().SelStart(), 24u);
  rig.Cmd(CmdSearchAgain);
  EXPECT_EQ(rig.Codes(), (std::vector<int>{kEdFind, kEdSearchFailed}));
  EXPECT_EQ(e->Model().SelStart(), 24u);  // the last match stays selected
  // Cancelling the dialog keeps the previous text and options.
  rig.asked.clear();
  uint16_t optionsBefore = rig.services.options;
  rig.findText = "other";
  rig.findOptions = kEfCaseSensitive;
  rig.answers = {CmdCancel};
  rig.Cmd(CmdFind);
  EXPECT_EQ(rig.Codes(), std::vector<int>{kEdFind});
  EXPECT_EQ(rig.services.findText, "cascade");
  EXPECT_EQ(rig.services.options, optionsBefore);
}

TEST(EditorViewTest, ReplacePromptsWithTheScreenCellOfEachOccurrence) {
  EditorRig rig;
  EditWindow* w = rig.Open("");
  Editor* e = w->GetEditor();
  std::string text(30, '\r');
  text = "ale\r\n";
  for (int i = 0; i < 40; ++i) text += "-\r\n";
  text += "  ale";
  e->LoadText(text);
  rig.findText = "ale";
  rig.replaceText = "lager";
  rig.findOptions = kEfPromptOnReplace | kEfReplaceAll;
  rig.answers = {CmdOK, CmdYes, CmdYes};
  rig.Cmd(CmdReplace);
  ASSERT_EQ(rig.Codes(), (std::vector<int>{kEdReplace, kEdReplacePrompt, kEdReplacePrompt}));
  EXPECT_EQ(rig.asked[1].where, (Point{1, 2}));  // first line, at the window's top
  // The second is scrolled into view first, centred on the 21 rows.
  EXPECT_EQ(rig.asked[2].where, (Point{3, 2 + 10}));
  EXPECT_EQ(e->Text().substr(0, 7), "lager\r\n");
  EXPECT_EQ(e->Text().substr(e->Text().size() - 7), "  lager");
  EXPECT_TRUE(e->Modified());
}

// --- Files --------------------------------------------------------------------

TEST(EditorViewTest, LoadingFiles) {
  EditorRig rig;
  WriteFile(rig.dir / "lf.txt", "Stout\nRoast barley\n");
  EditWindow* w = rig.Open((rig.dir / "lf.txt").string());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetEditor()->Text(), "Stout\r\nRoast barley\r\n");
  EXPECT_FALSE(w->GetEditor()->Modified());
  EXPECT_EQ(w->GetTitle(200), (rig.dir / "lf.txt").string());

  EditWindow* missing = rig.Open((rig.dir / "new.txt").string());
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->GetEditor()->Text(), "");
  EXPECT_TRUE(rig.asked.empty());

  // A directory cannot be read: code 1 with its name, and no window.
  EXPECT_EQ(rig.Open(rig.dir.string()), nullptr);
  ASSERT_EQ(rig.Codes(), std::vector<int>{kEdReadError});
  EXPECT_EQ(rig.asked[0].fileName, rig.dir.string());

  // Larger than the editor holds: code 12 with the name and the limit, and
  // no window; also when only the CR LF line ends take it past.
  for (const std::string& big : {std::string(kDefaultEditorCeiling + 1, 'x'),
                                 std::string(kDefaultEditorCeiling / 2 + 1, '\n')}) {
    rig.asked.clear();
    WriteFile(rig.dir / "big.txt", big);
    EXPECT_EQ(rig.Open((rig.dir / "big.txt").string()), nullptr);
    ASSERT_EQ(rig.Codes(), std::vector<int>{kEdFileTooLarge});
    EXPECT_EQ(rig.asked[0].fileName, (rig.dir / "big.txt").string());
    EXPECT_EQ(rig.asked[0].limit, kDefaultEditorCeiling);
  }
}

// Linux text files are UTF-8: one that is valid UTF-8 is read as such, any
// other is a DOS file in CP 437; saving writes UTF-8 where the locale is.
TEST(EditorViewTest, TextFilesAreReadAsUtf8WhenTheyAreAndSavedInTheLocalesSet) {
  struct Case {
    std::string bytes, text;
  } cases[] = {
      {"Bi\xc3\xa8re\n", "Bi\x8Are\r\n"},            // UTF-8
      {"Bi\x8Are\r\n", "Bi\x8Are\r\n"},              // CP 437, not UTF-8
      {"\xe2\x9c\x93 \xe2\x99\xaa\tok", "? ?\tok"},  // no PC code; a glyph is no line end
      {"\xc3\xa8 \xff", "\xc3\xa8 \xff"},            // one stray byte: all CP 437
  };
  for (const Case& c : cases) {
    EditorRig rig;
    WriteFile(rig.dir / "in.txt", c.bytes);
    EditWindow* w = rig.Open((rig.dir / "in.txt").string());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetEditor()->Text(), c.text) << testing::PrintToString(c.bytes);
  }
  EditorRig rig;
  fs::path file = rig.dir / "out.txt";
  EditWindow* w = rig.Open(file.string());
  rig.Type("Bi\x8Are\n\x9C 3");
  rig.Cmd(CmdSaveToFile);
  EXPECT_EQ(ReadFile(file), "Bi\x8Are\r\n\x9C 3");
  rig.services.saveUtf8 = true;
  rig.Type("!");
  rig.Cmd(CmdSaveToFile);
  EXPECT_EQ(ReadFile(file), "Bi\xc3\xa8re\r\n\xc2\xa3 3!");
  EXPECT_FALSE(w->GetEditor()->Modified());
}

// Save to File wrote every file back with CR LF, a Linux file's LF too.
TEST(EditorViewTest, SavingKeepsTheLineEndsTheFileHad) {
  struct Case {
    const char* what;
    std::string before, after;
    bool utf8 = false;
  } cases[] = {
      {"LF", "Stout\nRoast barley\n", "Dry Stout\nX\nRoast barley\n"},
      {"CR LF", "Stout\r\nRoast barley\r\n", "Dry Stout\r\nX\r\nRoast barley\r\n"},
      {"mostly LF", "Stout\r\nRoast barley\nOats\n", "Dry Stout\nX\nRoast barley\nOats\n"},
      {"mostly CR LF", "Stout\r\nRoast barley\r\nOats\n",
       "Dry Stout\r\nX\r\nRoast barley\r\nOats\r\n"},
      {"no line end", "Stout", "X\r\nDry Stout"},
      {"LF in UTF-8", "Bi\xc3\xa8re\n", "Dry Bi\xc3\xa8re\nX\n", true},
      // A CR alone is no line end in the editor either: it stays as it was.
      {"LF with a stray CR", "Stout\nOats\rx\n", "Dry Stout\nX\nOats\rx\n"},
  };
  for (const Case& c : cases) {
    EditorRig rig;
    rig.services.saveUtf8 = c.utf8;
    const fs::path file = rig.dir / "in.txt";
    WriteFile(file, c.before);
    EditWindow* w = rig.Open(file.string());
    ASSERT_NE(w, nullptr) << c.what;
    rig.Type("Dry ");
    rig.Keys({"Down"});
    rig.Keys({"Home"});
    rig.Type("X\n");
    rig.Cmd(CmdSaveToFile);
    EXPECT_EQ(ReadFile(file), c.after) << c.what;
  }
  // A text that came from no file is written with the editor's own line ends.
  EditorRig rig;
  rig.saveAsName = (rig.dir / "new.txt").string();
  EditWindow* w = rig.Open("");
  w->GetEditor()->LoadText("Stout\nOats\n");
  rig.Cmd(CmdSaveToFile);
  EXPECT_EQ(ReadFile(rig.dir / "new.txt"), "Stout\r\nOats\r\n");
}

TEST(EditorViewTest, SavingRenamesTheOldFileToBak) {
  EditorRig rig;
  fs::path file = rig.dir / "recipe.txt";
  WriteFile(file, "old text\r\n");
  WriteFile(rig.dir / "recipe.BAK", "older backup");
  EditWindow* w = rig.Open(file.string());
  rig.Type("new ");
  rig.Cmd(CmdSaveToFile);
  EXPECT_TRUE(rig.asked.empty());
  EXPECT_EQ(ReadFile(file), "new old text\r\n");
  EXPECT_EQ(ReadFile(rig.dir / "recipe.BAK"), "old text\r\n");
  EXPECT_FALSE(w->GetEditor()->Modified());

  EXPECT_EQ(FileEditor::BackupName("a/b.c/NOTES"), "a/b.c/NOTES.BAK");
  EXPECT_EQ(FileEditor::BackupName("x.y.TXT"), "x.y.BAK");
}

TEST(EditorViewTest, SavingUntitledAsksForANameAndReportsFailures) {
  EditorRig rig;
  EditWindow* w = rig.Open("");
  FileEditor* e = w->GetEditor();
  rig.Type("ale");
  // Cancelled: nothing written, still modified.
  rig.answers = {CmdCancel};
  rig.Cmd(CmdSaveToFile);
  EXPECT_EQ(rig.Codes(), std::vector<int>{kEdSaveAs});
  EXPECT_TRUE(e->Modified());
  // A name in a directory that does not exist: creating fails (code 3).
  rig.asked.clear();
  rig.saveAsName = (rig.dir / "no" / "such.txt").string();
  rig.Cmd(CmdSaveToFile);
  EXPECT_EQ(rig.Codes(), (std::vector<int>{kEdSaveAs, kEdCreateError}));
  EXPECT_EQ(rig.asked[1].fileName, rig.saveAsName);
  EXPECT_TRUE(e->Modified());
  // The name that failed is not the window's: it is still untitled (the
  // failed name used to stay as its title) and the next save asks again.
  EXPECT_EQ(w->GetTitle(200), "Untitled");
  EXPECT_EQ(e->FileName(), "");
  rig.asked.clear();
  fs::create_directories(rig.dir / "no");
  rig.Cmd(CmdSaveToFile);
  EXPECT_EQ(rig.Codes(), std::vector<int>{kEdSaveAs});
  EXPECT_EQ(ReadFile(rig.saveAsName), "ale");
  EXPECT_EQ(w->GetTitle(200), rig.saveAsName);
  // Writing fails on a full device.
  rig.asked.clear();
  if (fs::exists("/dev/full")) {
    e->SetFileName("/dev/full");
    rig.Type("!");
    rig.Cmd(CmdSaveToFile);
    EXPECT_EQ(rig.Codes(), std::vector<int>{kEdWriteError});
    EXPECT_TRUE(e->Modified());
  }
}

// Every step of a save goes through the services' file system: a failure
// at any of them is asked with its error number, the text stays modified
// and the old version stays in the backup.
TEST(EditorViewTest, FailedFileOperationsAreAskedWithTheirErrorNumbers) {
  using test_support::Op;
  struct Case {
    Op step;
    int error;
    int code;
  };
  const Case cases[] = {
      {Op::kOpen, io::kErrAccessDenied, kEdCreateError},
      {Op::kWrite, io::kErrDiskFull, kEdWriteError},
      {Op::kSync, io::kErrDiskWrite, kEdWriteError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.step));
    EditorRig rig;
    fs::path file = rig.dir / "recipe.txt";
    WriteFile(file, "old text\r\n");
    EditWindow* w = rig.Open(file.string());
    rig.Type("new ");
    rig.files.Fail(c.step, 1, c.error);
    rig.Cmd(CmdSaveToFile);
    ASSERT_EQ(rig.Codes(), std::vector<int>{c.code});
    EXPECT_EQ(rig.asked[0].error, c.error);
    EXPECT_EQ(rig.asked[0].fileName, file.string());
    EXPECT_TRUE(w->GetEditor()->Modified());
    EXPECT_EQ(ReadFile(rig.dir / "recipe.BAK"), "old text\r\n");
  }

  EditorRig rig;
  WriteFile(rig.dir / "a.txt", "ale");
  rig.files.Fail(Op::kOpen, 1, io::kErrAccessDenied);
  EXPECT_EQ(rig.Open((rig.dir / "a.txt").string()), nullptr);
  ASSERT_EQ(rig.Codes(), std::vector<int>{kEdReadError});
  EXPECT_EQ(rig.asked[0].error, io::kErrAccessDenied);
}

TEST(EditorViewTest, ClosingModifiedTextAsks) {
  struct Case {
    const char* name;
    bool named;
    ui::Command answer;
    bool closes;
    bool saved;
  };
  const std::vector<Case> cases = {
      {"named, yes saves", true, CmdYes, true, true},
      {"named, no forgets", true, CmdNo, true, false},
      {"named, cancel stays", true, CmdCancel, false, false},
      {"untitled, no forgets", false, CmdNo, true, false},
      {"untitled, cancel stays", false, CmdCancel, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRig rig;
    fs::path file = rig.dir / "a.txt";
    EditWindow* w = rig.Open(c.named ? file.string() : "");
    rig.Type("x");
    rig.answers = {c.answer};
    EXPECT_EQ(w->Valid(CmdClose), c.closes);
    ASSERT_EQ(rig.Codes().size(), 1u);
    EXPECT_EQ(rig.Codes()[0], c.named ? kEdSaveModify : kEdSaveUntitled);
    if (c.named) {
      EXPECT_EQ(rig.asked[0].fileName, file.string());
    }
    EXPECT_EQ(fs::exists(file), c.saved);
    EXPECT_EQ(w->GetEditor()->Modified(), !c.closes);
    rig.asked.clear();
    EXPECT_TRUE(w->Valid(CmdValid));
  }
  // A window that asks for itself switches the editor's question off.
  EditorRig rig;
  EditWindow* w = rig.Open("");
  rig.Type("x");
  w->GetEditor()->confirmClose = false;
  EXPECT_TRUE(w->Valid(CmdClose));
  EXPECT_TRUE(rig.asked.empty());
}

// The same editor through the application's own event loop: typed text,
// a mouse drag, and a button held below the editor scrolling it.
TEST(EditorViewTest, ThroughTheEventLoop) {
  io::PosixFileSystem files;
  EditorServices services{files};
  EditWindow* window = nullptr;
  test::Script s(test::Make<Program>(), Point{80, 25}, [&](Program& app) {
    window = static_cast<EditWindow*>(
        app.InsertWindow(std::make_unique<EditWindow>(Rect(0, 0, 80, 12), "", 1, services)));
    app.Run();
  });
  s.Refresh();
  ASSERT_NE(window, nullptr);
  Editor* e = window->GetEditor();
  s.Type("Brew day");
  s.Press("Enter");
  s.Type("mash, boil, chill\r");  // a CR typed as a character is a line end too
  EXPECT_EQ(e->Text(), "Brew day\r\nmash, boil, chill\r\n");
  EXPECT_EQ(s.Text(1, 2, 8), "Brew day");
  s.Drag({1, 3}, {5, 3});  // "mash"
  EXPECT_EQ(e->Model().SelectedText(), "mash");
  for (int i = 0; i < 30; ++i) s.Press("Enter");
  s.Press("Ctrl+Home");
  EXPECT_EQ(e->TopLine(), 0u);
  // Pressed in the text, then held below it: the view scrolls line by line.
  s.Wait(1000);
  HeadlessBackend& d = s.Device();
  d.QueueMouse(kEvMouseDown, {3, 11}, kButtonLeft);
  d.QueueMouse(kEvMouseMove, {3, 13}, kButtonLeft);
  for (int t = 0; t < 1000; t += 10) d.QueueClock(10);
  d.QueueMouse(kEvMouseUp, {3, 13}, kButtonLeft);
  s.Settle();
  EXPECT_GT(e->TopLine(), 3u);
  EXPECT_TRUE(e->Model().HasSelection());
}

// --- Word wrap ------------------------------------------------------------

// A window 24 wide: 22 columns of text inside the frame, 21 rows.
TEST(EditorViewTest, WrappedLinesFillRowsAndKeysGoByRows) {
  EditorRig rig;
  rig.services.wordWrap = true;  // editors made from now on wrap
  EditWindow* w = rig.Open("", Rect(0, 0, 24, 23));
  Editor* e = w->GetEditor();
  ASSERT_TRUE(e->WordWrap());
  e->LoadText("Mash the grain at 152 F for an hour, then sparge slowly.\r\nBoil 60 min");
  // The text's rows from screen row 2, inside the frame.
  auto text = [&](int row) { return rig.Row(2 + row).substr(3, 22); };
  EXPECT_EQ(text(0), "Mash the grain at 152 ");
  EXPECT_EQ(text(1), "F for an hour, then   ");
  EXPECT_EQ(text(2), "sparge slowly.        ");
  EXPECT_EQ(text(3), "Boil 60 min           ");
  EXPECT_EQ(e->Text().find("\r\n"), 56u) << "the text keeps its own line ends";

  // Down goes a row at a time, keeping the column; End stays with the line.
  rig.Keys({"Right", "Right", "Down"});
  EXPECT_EQ(e->Model().CursorPos(), 24u);  // "F f|or": row 2, column 2
  EXPECT_EQ(e->Model().CursorLine(), 0u);
  rig.Keys({"Down", "Down"});
  EXPECT_EQ(e->Model().CursorLine(), 1u);
  EXPECT_EQ(e->Model().CursorColumn(), 2);
  rig.Keys({"Up", "End"});
  EXPECT_EQ(e->Model().CursorPos(), 56u);

  // A click lands on the row it hits.
  Event click;
  click.what = kEvMouseDown;
  click.mouse.buttons = kButtonLeft;
  click.mouse.where = e->MakeGlobal({4, 2});
  rig.backend->QueueMouse(kEvMouseUp, click.mouse.where, kButtonLeft);
  rig.Send(click);
  EXPECT_EQ(e->Model().CursorPos(), 46u);  // "spar|ge": row 3, column 4

  // The setting switched off reaches every editor through the broadcast.
  rig.services.wordWrap = false;
  Message(rig.app->GetDesktop(), kEvBroadcast, CmdWordWrap);
  EXPECT_FALSE(e->WordWrap());
  EXPECT_EQ(text(0), "or an hour, then sparg") << "scrolled sideways to the cursor again";
}

TEST(EditorViewTest, WrappedTextScrollsByRowsAndKeepsTheCursorInView) {
  EditorRig rig;
  EditWindow* w = rig.Open("", Rect(0, 0, 24, 8));  // 22 columns, 6 rows
  Editor* e = w->GetEditor();
  e->SetWordWrap(true);
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "row " + std::to_string(i) + " ";
  e->LoadText(text);  // one line of 30 words: 9 rows at 22 columns
  rig.Keys({"Ctrl+End"});
  Point cell = e->CellOf(e->Model().CursorPos());
  Point local = e->MakeLocal(cell);
  EXPECT_EQ(local.y, 5) << "the last row at the bottom, no empty rows below it";
  EXPECT_NE(rig.Row(7).find("row 30"), std::string::npos);
  rig.Keys({"PgUp"});
  EXPECT_EQ(e->TopLine(), 0u);
  rig.Keys({"Ctrl+Home"});
  EXPECT_EQ(rig.Row(2).substr(3, 22), "row 1 row 2 row 3 row ");
  // Typing at the end of a long paragraph stays on screen.
  rig.Keys({"Ctrl+End"});
  rig.Type(" and one more word");
  local = e->MakeLocal(e->CellOf(e->Model().CursorPos()));
  EXPECT_GE(local.y, 0);
  EXPECT_LT(local.y, 6);
  // Off again, the line scrolls sideways as before.
  e->SetWordWrap(false);
  EXPECT_GT(e->LeftColumn(), 0);
}

}  // namespace
}  // namespace ui
