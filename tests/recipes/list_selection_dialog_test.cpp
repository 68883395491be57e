/*
 * Plays keys and clicks to a modal pick list and checks its size, its search as one types and the
 * choice it gives back. PickList holds the entries and a scripted program whose body runs the
 * dialog, publishes it through a pointer while it is open, and stores the closing command and
 * selection afterwards. Tests therefore look at the dialog before the closing key and at the
 * result after it.
 */
#include "recipes/list_selection_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../ui/script.h"

namespace recipes {
namespace {

// Numbers follow the order given, not the sorted order, and a repeated text uses up a number
// without being added.
EntryList ListOf(const std::vector<std::string>& texts) {
  EntryList list;
  int32_t number = 1;
  for (const std::string& t : texts) list.Insert({number++, t});
  return list;
}

// Runs one list selection dialog on a bare program, as the pick-list commands
// do; the test plays keys, reads the open dialog, then the result.
class PickList {
 public:
  explicit PickList(const std::vector<std::string>& texts, std::string header = "")
      : list_(ListOf(texts)),
        header_(std::move(header)),
        script_(
            [](std::unique_ptr<ui::Backend> b) -> std::unique_ptr<ui::Program> {
              auto app = std::make_unique<ui::Program>(std::move(b));
              app->Initialize();
              return app;
            },
            {80, 25},
            [this](ui::Program& app) {
              ListSelectionDialog d({5, 5, 0, 18}, "Get Recipe", kSearchLine, list_, header_);
              d.options |= ui::kOfCentered;
              // The dialog is local to this body, so the pointer is good only until ExecView has
              // returned and the selection is read; it is cleared before the dialog goes.
              dialog_ = &d;
              result_ = app.ExecView(d);
              selection_ = d.Selection();
              dialog_ = nullptr;
            }) {}

  ui::test::Script& S() { return script_; }
  ListSelectionDialog& D() { return *dialog_; }
  bool Open() const { return dialog_ != nullptr; }
  int Focused() { return D().ListBox()->Focused(); }
  // The text the result names, "" for none.
  std::string Chosen() const { return selection_.entry ? selection_.entry->text : ""; }

  EntryList list_;
  std::string header_;
  std::optional<ui::Command> result_;
  // Starts with values no dialog gives, so a test that expects nullptr and -1 fails unless the
  // selection was really stored.
  ListSelection selection_{reinterpret_cast<const ListEntry*>(1), 99};
  ListSelectionDialog* dialog_ = nullptr;

 private:
  // Declared last because its body captures this: the members above must be built before the body
  // starts and must outlive the script on destruction.
  ui::test::Script script_;
};

const std::vector<std::string> kNames{"Amber Ale", "Bock",  "Pale Ale", "Pilsner",
                                      "Porter",    "Stout", "pale mild"};

TEST(ListSelectionDialog, WidthRuleForShortTexts) {
  PickList p({"Ale", "Bock"});
  EXPECT_EQ(p.D().Width(), 4);
  // 16 by the width rule, widened to 20 for the whole title "Get Recipe".
  EXPECT_EQ(p.D().Size().x, 20);
  EXPECT_EQ(p.D().Size().y, 13);
  // One cell wider than the longest text, Bock.
  EXPECT_EQ(p.D().ListBox()->Size().x, 5);
  EXPECT_EQ(p.D().ListBox()->Size().y, 6);
  EXPECT_TRUE(p.D().ListBox()->GetState(ui::kSfFocused));
}

TEST(ListSelectionDialog, WidthOfTenStaysTen) {
  // 15 and 16 by the width rule; the title "Get Recipe" needs 20.
  PickList p({"0123456789"});
  EXPECT_EQ(p.D().Size().x, 20);
  PickList q({"012345678"});
  EXPECT_EQ(q.D().Size().x, 20);
  // Eighteen characters need more than the title does, so the width rule itself shows: 18 + 5 =
  // 23, the same step that makes 15 of 10.
  PickList wide({std::string(18, 'x')});
  EXPECT_EQ(wide.D().Size().x, 23);
}

TEST(ListSelectionDialog, HeaderLabelAndSearchLineDrawn) {
  PickList p(kNames, "Name");
  const ui::Point o = p.D().Origin();
  // The desktop starts on screen row 1.
  EXPECT_EQ(p.S().Text(o.x + 2, o.y + 1 + 2, 4), "Name");
  EXPECT_EQ(p.S().Text(o.x + 2, o.y + 1 + 3, 9), "Amber Ale");
  p.S().Type("Po");
  EXPECT_EQ(p.S().Text(o.x + 1, o.y + 1 + 1, 9), "Po       ");
}

TEST(ListSelectionDialog, SearchIsByteOrderAndCaseSensitive) {
  // The focus goes to where the typed text would be inserted, whether or not an entry starts with
  // it. Pz sorts after Porter and before Stout, so it gives 5; a small p sorts after the capitals
  // and gives 6.
  struct Case {
    const char* typed;
    int focused;
  } cases[] = {{"Pa", 2}, {"Pi", 3}, {"P", 2}, {"p", 6}, {"S", 5}, {"Pz", 5}, {"B", 1}};
  for (const Case& c : cases) {
    PickList p(kNames);
    p.S().Type(c.typed);
    EXPECT_EQ(p.Focused(), c.focused) << c.typed;
    EXPECT_EQ(p.D().SearchText(), c.typed);
  }
}

TEST(ListSelectionDialog, SpaceGoesToTheSearchNotTheList) {
  PickList p(kNames);
  p.S().Type("Pale");
  p.S().Press("Space");
  // Still open, so Space did not choose the focused entry. With the blank added the text is still
  // the start of Pale Ale, which keeps the focus at 2.
  EXPECT_TRUE(p.Open());
  EXPECT_EQ(p.D().SearchText(), "Pale ");
  EXPECT_EQ(p.Focused(), 2);
}

TEST(ListSelectionDialog, SearchTextLimitedToWidthAndBackspaceShortens) {
  PickList p({"Ale", "Bock"});
  p.S().Type("Bockbier");
  // The limit is the longest text, four characters here, so "bier" is dropped.
  EXPECT_EQ(p.D().SearchText(), "Bock");
  p.S().Press("Backspace");
  EXPECT_EQ(p.D().SearchText(), "Boc");
  EXPECT_EQ(p.Focused(), 1);
  // Four presses for three characters: the last one meets an empty search text and must do no
  // harm.
  p.S().Press({"Backspace", "Backspace", "Backspace", "Backspace"});
  EXPECT_EQ(p.D().SearchText(), "");
  EXPECT_EQ(p.Focused(), 0);
}

TEST(ListSelectionDialog, PastTheLastEntryOkPicksTheLast) {
  PickList p(kNames);
  // This sorts after "pale mild", so the search position is 7, one past the last index. Ok has to
  // bring it back to 6.
  p.S().Type("z");
  EXPECT_TRUE(p.D().ListBox()->PastEnd());
  p.S().Press("Enter");
  EXPECT_FALSE(p.Open());
  EXPECT_EQ(p.result_, ui::CmdOK);
  EXPECT_EQ(p.Chosen(), "pale mild");
  EXPECT_EQ(p.selection_.index, 6);
}

TEST(ListSelectionDialog, EnterChoosesTheFocusedEntry) {
  PickList p(kNames);
  p.S().Press({"Down", "Down", "Enter"});
  EXPECT_EQ(p.result_, ui::CmdOK);
  EXPECT_EQ(p.Chosen(), "Pale Ale");
  EXPECT_EQ(p.selection_.index, 2);
}

TEST(ListSelectionDialog, CancelAndEscGiveNone) {
  for (const char* key : {"Esc", "Tab"}) {
    PickList p(kNames);
    // Moves off the first entry, so that cancelling is seen to discard a focus the user had set.
    p.S().Press("Down");
    p.S().Press(key);
    // One Tab leads from the list to Ok and the second to Cancel, where Enter presses the button
    // that has the focus.
    if (std::string(key) == "Tab") p.S().Press({"Tab", "Enter"});  // on Cancel
    EXPECT_EQ(p.result_, ui::CmdCancel) << key;
    EXPECT_EQ(p.selection_.entry, nullptr);
    EXPECT_EQ(p.selection_.index, -1);
  }
}

TEST(ListSelectionDialog, OkOnAnEmptyListGivesNone) {
  PickList p({});
  EXPECT_EQ(p.D().Size().x, 20);  // the whole title
  p.S().Type("x");
  p.S().Press({"Tab", "Enter"});  // the Ok button
  // An empty list still closes with CmdOK, so a caller must check the entry as well as the
  // command.
  EXPECT_EQ(p.result_, ui::CmdOK);
  EXPECT_EQ(p.selection_.entry, nullptr);
  EXPECT_EQ(p.selection_.index, -1);
}

// An empty list under the category header: the label ran over the right
// frame cell of its row.
TEST(ListSelectionDialog, TheHeaderStaysInsideTheFrame) {
  const std::string header = "Category         Name";
  for (const std::vector<std::string>& texts :
       {std::vector<std::string>{}, std::vector<std::string>{"Ale"}}) {
    PickList p(texts, header);
    const ui::Point o = p.D().Origin();
    const int right = o.x + p.D().Size().x - 1;
    // The header is 21 characters long, which makes the dialog 24 wide. The other three columns
    // are the left frame, the blank before the header and the right frame.
    EXPECT_EQ(p.D().Size().x, static_cast<int>(header.size()) + 3);
    // The desktop starts on screen row 1; the header is on the dialog's row 2.
    EXPECT_EQ(p.S().Text(o.x + 2, o.y + 1 + 2, static_cast<int>(header.size())), header);
    // Rows 1 to 3 are the search line, the header and the first list row; the frame must be whole
    // beside each.
    for (int row = 1; row < 4; ++row)
      EXPECT_EQ(p.S().Text(right, o.y + 1 + row, 1), "\u2551") << "row " << row;
  }
}

TEST(ListSelectionDialog, DoubleClickChoosesTheEntry) {
  PickList p(kNames);
  const ui::Rect r = p.D().ListBox()->GetScreenBounds();
  // The box's top row shows entry 0, so three rows down is index 3, Pilsner.
  p.S().DoubleClick(r.a.x + 2, r.a.y + 3);
  EXPECT_EQ(p.result_, ui::CmdOK);
  EXPECT_EQ(p.Chosen(), "Pilsner");
}

}  // namespace
}  // namespace recipes
