// After a refused save or a worksheet figure that cannot be kept, the focus
// is on the field at fault, the cursor on the line at fault: the notes and
// the Hop IBUs field used to leave it where it was.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "log/log_entry_window.h"
#include "log_test_app.h"

namespace logbook::test {
namespace {

using recipes::CmdHopWorksheet;
using recipes::CmdSave;

TEST_F(LogScriptTest, TheFieldAtFaultHasTheFocus) {
  struct Case {
    const char* name;
    double gallons;
    std::function<void()> act;  // ends with the error box shown
    std::function<ui::View*(LogEntryWindow&)> field;
    long notesLine;  // where the notes' cursor stands; -1: not looked at
  };
  auto notes = [](LogEntryWindow& w) -> ui::View* { return w.Notes(); };
  auto ibus = [](LogEntryWindow& w) -> ui::View* { return w.IbuLine(); };
  auto worksheetRow = [this](const char* qty, const char* aau) {
    Command(CmdHopWorksheet);
    S().Type(qty);
    S().Press({"Tab", "Tab"});
    S().Type(aau);
    S().Press("Tab");
    S().Type("60");
    S().Press("Enter");
  };
  const Case cases[] = {
      {"a long notes line past the memo's stored lines", 5,
       [this] {
         // 1023 lines, the last stored in two pieces.
         Window()->Notes()->InsertText(std::string(1022, '\r') + std::string(300, 'x'), false);
         Command(CmdSave);
       },
       notes, 1022},
      {"notes of too many lines", 5,
       [this] {
         Window()->Notes()->InsertText(std::string(1023, '\r'), false);
         Command(CmdSave);
       },
       notes, 1023},
      {"a worksheet figure above 999 IBUs", 1, [&] { worksheetRow("9", "9.9"); }, ibus, -1},
      {"a batch size of 0 gallons", 0, [&] { worksheetRow("1", "5.5"); }, ibus, -1},
  };
  Start();
  int32_t id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++id;
    AddRecipe(id, "Ale " + std::to_string(id), c.gallons);
    Command(kCmdRecipeLog, id);
    ASSERT_NE(Window(), nullptr);
    c.act();
    ASSERT_FALSE(BoxText().empty());
    S().Press("Enter");
    LogEntryWindow& w = *Window();
    EXPECT_EQ(w.Current(), c.field(w));
    EXPECT_TRUE(c.field(w)->GetState(ui::kSfFocused));
    if (c.notesLine >= 0) {
      EXPECT_EQ(w.Notes()->Model().CursorLine(), static_cast<size_t>(c.notesLine));
    }
    Window()->Notes()->SetModified(false);
    Command(ui::CmdClose);
    if (!BoxText().empty()) S().Press("n");  // "Save Log Entry?" No
    ASSERT_TRUE(App().LogWindows().empty());
  }
}

}  // namespace
}  // namespace logbook::test
