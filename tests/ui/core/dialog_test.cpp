/*
 * Checks how a dialog exchanges data with a packed record, and how it handles focus, buttons,
 * refusals and closing when run in a scripted sample application. One form of input lines,
 * clusters and buttons serves most tests; the order in which its controls are inserted fixes both
 * the record's layout and the Tab order. Modal tests run the dialog inside the script's callback
 * and read the result after each input: it stays 0 until ExecView returns. Variables the callback
 * writes are declared before the script, so that they outlive it.
 */
#include "ui/core/dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "ui/controls/button.h"
#include "ui/controls/cluster.h"
#include "ui/controls/input_line.h"
#include "ui/controls/label.h"
#include "ui/controls/static_text.h"
#include "ui/core/pstring.h"
#include "ui/dialogs/message_box.h"
#include "ui/sample_app.h"
#include "ui/script.h"

namespace ui {
namespace {

#pragma pack(push, 1)
// The fields must stand in the order in which Form inserts the controls that carry data; a field
// moved here without its control would be filled from another one.
struct FormRecord {
  PString<5> name;
  uint16_t options;
  uint16_t choice;
  PString<3> count;
};
#pragma pack(pop)
// A string field takes one length byte plus its text room: 5 + 1, then two 16-bit values, then 3 +
// 1, 14 bytes in all.
static_assert(sizeof(FormRecord) == 6 + 2 + 2 + 4);

// The dialog owns the controls, and the plain pointers beside it stay good only as long as it
// lives. The label, the static text and the buttons add nothing to the record, so they may stand
// between the data controls.
struct Form {
  std::unique_ptr<Dialog> dialog = std::make_unique<Dialog>(Rect{0, 0, 40, 12}, "Form");
  InputLine* name;
  CheckBoxes* options;
  RadioButtons* choice;
  InputLine* count;
  Button* ok;

  Form() {
    name = dialog->Insert(std::make_unique<InputLine>(Rect{10, 2, 18, 3}, 5));
    dialog->Insert(std::make_unique<Label>(Rect{2, 2, 9, 3}, "~N~ame", name));
    options = dialog->Insert(
        std::make_unique<CheckBoxes>(Rect{2, 4, 20, 6}, std::vector<std::string>{"~A~", "~B~"}));
    choice = dialog->Insert(std::make_unique<RadioButtons>(
        Rect{20, 4, 38, 7}, std::vector<std::string>{"~X~ one", "~Y~ two", "~Z~ three"}));
    dialog->Insert(std::make_unique<StaticText>(Rect{2, 8, 10, 9}, "gallons."));
    count = dialog->Insert(std::make_unique<InputLine>(Rect{10, 8, 15, 9}, 3));
    ok = dialog->Insert(std::make_unique<Button>(Rect{4, 9, 14, 11}, "O~K~", CmdOK, kBfDefault));
    cancel = dialog->Insert(
        std::make_unique<Button>(Rect{15, 9, 25, 11}, "Cancel", CmdCancel, kBfNormal));
    // The sample application starts with this command disabled.
    save = dialog->Insert(
        std::make_unique<Button>(Rect{26, 9, 36, 11}, "~S~ave", test::CmdSave, kBfNormal));
    // Puts the focus on the first selectable control, the name line, where the tests start typing.
    dialog->SelectNext(true);
  }
  Button* cancel;
  Button* save;
};

TEST(DialogDataTest, RecordIsTheControlsDataInInsertionOrder) {
  Form f;
  EXPECT_EQ(f.dialog->DataSize(), sizeof(FormRecord));

  FormRecord in{};
  in.name = "Ale";
  in.options = 0x0002;
  in.choice = 2;
  in.count = "12";
  f.dialog->SetData(&in);
  EXPECT_EQ(f.name->Text(), "Ale");
  EXPECT_EQ(f.options->Value(), 2);
  EXPECT_EQ(f.choice->Value(), 2);
  EXPECT_EQ(f.count->Text(), "12");

  FormRecord out;
  // A filler other than zero exposes bytes that GetData leaves unwritten: they would fail the
  // comparison with the zeroed `in` below.
  std::memset(&out, 0xAA, sizeof out);
  f.dialog->GetData(&out);
  EXPECT_EQ(out.name.Str(), "Ale");
  // Unused room after the text is zeroed, so records compare byte for byte.
  EXPECT_EQ(out.name.text[3], 0);
  EXPECT_EQ(out.options, 0x0002);
  EXPECT_EQ(out.choice, 2);
  EXPECT_EQ(out.count.Str(), "12");
  EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);
}

TEST(DialogDataTest, OverlongLengthByteIsCutToTheLineMaximum) {
  Form f;
  FormRecord in{};
  // Only 5 bytes of text room exist; behind them lie the 8 bytes of the other fields, and then the
  // record ends.
  in.name.len = 200;  // a damaged record must not read past the field
  std::memcpy(in.name.text, "abcde", 5);
  f.dialog->SetData(&in);
  EXPECT_EQ(f.name->Text(), "abcde");
}

// ---- Modal runs ------------------------------------------------------------

// Runs a Form modally in the sample application, at desktop cell (10, 2):
// the dialog's cell (x, y) is screen cell (x + 10, y + 3).
class FormRun {
 public:
  // The form is built before the script starts, so a test can use F() at once, also after the
  // dialog has ended: the form is a member here, not a local of the callback.
  FormRun()
      : script_(test::Make<test::SampleApp>(), {80, 25}, [this](Program& p) {
          // The desktop begins on screen row 1, which is why Screen() adds 3 to the row and not 2.
          form_.dialog->MoveTo(10, 2);
          result_ = p.ExecView(*form_.dialog);
          ended_ = true;
        }) {}
  test::Script& S() { return script_; }
  Form& F() { return form_; }
  bool Ended() const { return ended_; }
  Command Result() const { return result_; }
  static Point Screen(int x, int y) { return {x + 10, y + 3}; }
  void ClickAt(int x, int y) { script_.Click(x + 10, y + 3); }

 private:
  Form form_;
  Command result_ = 0;
  bool ended_ = false;
  test::Script script_;  // last: its thread uses the members above
};

TEST(DialogTest, TabVisitsSelectableControlsInInsertionOrderAndWraps) {
  FormRun run;
  Form& f = run.F();
  // Labels and static text are skipped, and so is the button of a disabled command.
  View* order[] = {f.name, f.options, f.choice, f.count, f.ok, f.cancel, f.name};
  EXPECT_EQ(f.dialog->Current(), f.name);
  // Starts at 1 because order[0] is where the focus is already; the name line again at the end
  // proves the wrap.
  for (size_t i = 1; i < std::size(order); ++i) {
    run.S().Press("Tab");
    EXPECT_EQ(f.dialog->Current(), order[i]) << "after Tab " << i;
  }
  // Backwards from the first control the focus wraps to Cancel, passing over the disabled Save.
  run.S().Press("Shift+Tab");
  EXPECT_EQ(f.dialog->Current(), f.cancel);
  EXPECT_FALSE(run.Ended());
}

TEST(DialogTest, EscAndTheCloseIconCancel) {
  {
    FormRun run;
    run.S().Type("abc");
    run.S().Press("Esc");
    EXPECT_TRUE(run.Ended());
    EXPECT_EQ(run.Result(), CmdCancel);
  }
  {
    FormRun run;
    run.ClickAt(3, 0);  // "[\xFE]" at the left of the top frame line
    EXPECT_TRUE(run.Ended());
    EXPECT_EQ(run.Result(), CmdCancel);
  }
}

TEST(DialogTest, EnterPressesTheDefaultButtonOrTheFocusedOne) {
  {
    FormRun run;
    run.S().Type("Ale");
    run.S().Press("Enter");  // in the input line: the default button (OK) answers
    EXPECT_EQ(run.Result(), CmdOK);
    EXPECT_EQ(run.F().name->Text(), "Ale");
  }
  {
    FormRun run;
    // Five Tabs from the name line: options, choice, count, OK, Cancel.
    for (int i = 0; i < 5; ++i) run.S().Press("Tab");  // to Cancel
    ASSERT_EQ(run.F().dialog->Current(), run.F().cancel);
    // The focused button takes the default role from OK, and with it the Enter key. Once the focus
    // is back on OK, Cancel must lose the role, or two buttons would claim Enter.
    EXPECT_TRUE(run.F().cancel->IsDefault());
    EXPECT_FALSE(run.F().ok->IsDefault());
    run.S().Press("Shift+Tab");  // back to OK, which takes the role again
    EXPECT_TRUE(run.F().ok->IsDefault());
    EXPECT_FALSE(run.F().cancel->IsDefault());
    run.S().Press("Tab");
    run.S().Press("Enter");
    EXPECT_EQ(run.Result(), CmdCancel);
  }
}

TEST(DialogTest, ButtonsByMouseHotKeyAndSpace) {
  struct Case {
    const char* name;
    std::function<void(FormRun&)> act;
    Command result;
  };
  // Cancel covers columns 15 to 24, so the click at 24 hits its last column, where the shadow is
  // drawn, and still counts. The plain K is pressed with the focus on Cancel, yet OK answers: a
  // hot letter reaches buttons other than the focused one.
  const Case cases[] = {
      {"click on OK", [](FormRun& r) { r.ClickAt(8, 9); }, CmdOK},
      {"click on Cancel's shadow side", [](FormRun& r) { r.ClickAt(24, 9); }, CmdCancel},
      {"Alt+K from the input line", [](FormRun& r) { r.S().Press("Alt+K"); }, CmdOK},
      {"plain K while a button has the focus",
       [](FormRun& r) {
         for (int i = 0; i < 5; ++i) r.S().Press("Tab");
         r.S().Press("k");
       },
       CmdOK},
      {"Space on the focused Cancel",
       [](FormRun& r) {
         for (int i = 0; i < 5; ++i) r.S().Press("Tab");
         r.S().Press("Space");
       },
       CmdCancel},
  };
  for (const Case& c : cases) {
    // A new run for each case, since the one before has ended its dialog.
    FormRun run;
    c.act(run);
    EXPECT_TRUE(run.Ended()) << c.name;
    EXPECT_EQ(run.Result(), c.result) << c.name;
  }
}

TEST(DialogTest, PlainHotLetterInAnInputLineIsTyped) {
  FormRun run;
  run.S().Type("k");
  EXPECT_FALSE(run.Ended());
  EXPECT_EQ(run.F().name->Text(), "k");
}

// A paste that no view takes as a whole is typed: its first line only, so
// that no pasted line end presses the default button.
TEST(DialogTest, PasteIntoAnInputLineTypesItsFirstLine) {
  FormRun run;
  Event paste = Event::Key(KeyEvent{Key::Paste, 0, kNoMod});
  paste.paste = std::make_shared<const std::string>("IPA\tx\r\nnext line");
  // The tab is dropped and the text stops at the line end. The line holds 5 characters, so had the
  // second line been typed as well, "IPAxn" would show.
  run.S().Post(paste);
  EXPECT_FALSE(run.Ended());
  EXPECT_EQ(run.F().name->Text(), "IPAx");
}

TEST(DialogTest, PressDraggedOffTheButtonDoesNothing) {
  FormRun run;
  // OK covers rows 9 and 10, so the release on row 7 is outside it: no command is sent and the
  // button comes up again.
  run.S().Drag(FormRun::Screen(8, 9), FormRun::Screen(8, 7));
  EXPECT_FALSE(run.Ended());
  EXPECT_FALSE(run.F().ok->IsDown());
}

TEST(DialogTest, ButtonOfADisabledCommandIsDimmedAndInert) {
  FormRun run;
  Point p = FormRun::Screen(26, 9);
  // Dimmed: the disabled button colour, not the normal one.
  EXPECT_EQ(run.S().Attr(p.x + 3, p.y), 0x78);
  EXPECT_EQ(run.S().Attr(FormRun::Screen(15, 9).x + 1, p.y), 0x20);
  // Neither the mouse nor the hot key may press it, and neither may move the focus to it.
  run.S().Click(p.x + 3, p.y);
  run.S().Press("Alt+S");
  EXPECT_FALSE(run.Ended());
  EXPECT_NE(run.F().dialog->Current(), run.F().save);
}

TEST(DialogTest, ButtonFaceShadowAndTitle) {
  FormRun run;
  Point p = FormRun::Screen(4, 9);
  // The tildes only mark the hot letter and are not drawn: O is at column 3, K at 4, and the
  // shadow takes column 9.
  EXPECT_EQ(run.S().Text(p.x, p.y, 10), "   OK    \u2584");
  EXPECT_EQ(run.S().Text(p.x, p.y + 1, 10),
            " \u2580\u2580\u2580\u2580\u2580\u2580\u2580\u2580\u2580");
  // The default button's colours, its hot letter in the shortcut colour.
  EXPECT_EQ(run.S().Attr(p.x + 3, p.y), 0x2B);
  EXPECT_EQ(run.S().Attr(p.x + 4, p.y), 0x2E);
  EXPECT_EQ(run.S().Attr(p.x + 9, p.y), 0x70);
}

// A line that refuses to let the dialog end while it is empty.
class RequiredLine : public InputLine {
 public:
  // `asked` counts the questions; it outlives the dialog.
  RequiredLine(const Rect& r, int maxLen, int& asked) : InputLine(r, maxLen), asked_(asked) {}
  bool Valid(Command c) override {
    // Counted before the answer, so refusals count too.
    ++asked_;
    return c == CmdCancel || !Text().empty();
  }

 private:
  // A reference, because the line is destroyed with its dialog while the test still reads the
  // count.
  int& asked_;
};

TEST(DialogTest, RefusingControlKeepsTheDialogOpenButCancelStillEnds) {
  int asked = 0;
  Command result = 0;
  test::Script s(test::Make<test::SampleApp>(), {80, 25}, [&](Program& p) {
    Dialog d(Rect{0, 0, 30, 8}, "Need");
    d.Insert(std::make_unique<RequiredLine>(Rect{2, 2, 20, 3}, 10, asked));
    d.Insert(std::make_unique<Button>(Rect{2, 5, 12, 7}, "O~K~", CmdOK, kBfDefault));
    d.SelectNext(true);
    result = p.ExecView(d);
  });
  s.Press("Enter");
  // Still 0: ExecView has not returned, and the one attempt asked the line just once.
  EXPECT_EQ(result, 0);
  EXPECT_EQ(asked, 1);
  s.Type("x");
  s.Press("Enter");
  EXPECT_EQ(result, CmdOK);
  EXPECT_EQ(asked, 2);
}

TEST(DialogTest, EscCancelsWithoutAskingTheControls) {
  int asked = 0;
  Command result = 0;
  test::Script s(test::Make<test::SampleApp>(), {80, 25}, [&](Program& p) {
    Dialog d(Rect{0, 0, 30, 8}, "Need");
    // This line would let CmdCancel pass anyway, so the count of 0 is what shows that it was not
    // asked.
    d.Insert(std::make_unique<RequiredLine>(Rect{2, 2, 20, 3}, 10, asked));
    result = p.ExecView(d);
  });
  s.Press("Esc");
  EXPECT_EQ(result, CmdCancel);
  EXPECT_EQ(asked, 0);
}

// A required line that says why it refuses, from inside the running dialog.
class NamedLine : public InputLine {
 public:
  using InputLine::InputLine;
  // Answering has side effects here. The focus moves first, so that the dialog is on this line
  // when the box closes, and the text is selected afterwards. CmdValid passes at once, so a check
  // with that command opens no box.
  bool Valid(Command c) override {
    if (c == CmdCancel || c == CmdValid || !Text().empty()) return true;
    Focus();
    MessageBox(*this, "Recipe Name is required.", kMfError | kMfOKButton);
    SelectAll(true);
    return false;
  }
};

TEST(DialogTest, MessageBoxFromAControlRunsOverTheDialogAndReturnsToIt) {
  Command result = 0;
  InputLine* name = nullptr;
  Dialog* dialog = nullptr;
  test::Script s(test::Make<test::SampleApp>(), {80, 25}, [&](Program& p) {
    Dialog d(Rect{0, 0, 40, 10}, "Details");
    dialog = &d;
    name = d.Insert(std::make_unique<NamedLine>(Rect{2, 2, 30, 3}, 20));
    d.Insert(std::make_unique<InputLine>(Rect{2, 4, 30, 5}, 20));
    d.Insert(std::make_unique<Button>(Rect{2, 6, 12, 8}, "O~K~", CmdOK, kBfDefault));
    d.SelectNext(true);
    // Starting away from the name line gives the later check of Current() its meaning: the refusal
    // itself must have moved the focus.
    d.SelectNext(true);  // start on the second line
    result = p.ExecView(d);
  });
  s.Press("Enter");
  EXPECT_NE(s.Screen().find("Recipe Name is required."), std::string::npos);
  s.Press("Enter");  // the box's OK
  EXPECT_EQ(s.Screen().find("Recipe Name is required."), std::string::npos);
  // The second Enter went to the box alone; had it reached the dialog as well, OK would have been
  // tried again and the message would be back.
  EXPECT_EQ(result, 0);
  EXPECT_EQ(dialog->Current(), name);
  s.Type("Pale Ale");
  s.Press("Enter");
  EXPECT_EQ(result, CmdOK);
}

TEST(DialogTest, ModelessDialogPostsButtonCommandsToTheApplicationAndEscClosesIt) {
  Dialog* dialog = nullptr;
  test::Script s(test::Make<test::SampleApp>(), {80, 25}, [&](Program& p) {
    auto d = std::make_unique<Dialog>(Rect{0, 0, 30, 8}, "Tools");
    d->Insert(std::make_unique<Button>(Rect{2, 2, 12, 4}, "~N~ew", test::CmdNew, kBfNormal));
    // Taken before the move below, which leaves `d` empty.
    dialog = d.get();
    p.InsertWindow(std::move(d));
    // Run() instead of ExecView: the window is one of the desktop's, and its button's command ends
    // up with the application.
    p.Run();
  });
  s.Click(5, 3);
  EXPECT_EQ(s.As<test::SampleApp>().received, (std::vector<Command>{test::CmdNew}));
  EXPECT_NE(s.Row(1).find("Tools"), std::string::npos);
  s.Press("Esc");
  EXPECT_EQ(s.Row(1).find("Tools"), std::string::npos);
  // The window is closed by now, so the pointer serves just as a value to look up; -1 means the
  // desktop no longer holds it.
  EXPECT_EQ(s.App().GetDesktop()->IndexOf(dialog), -1);
}

}  // namespace
}  // namespace ui
