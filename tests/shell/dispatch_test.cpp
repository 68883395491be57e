// The application's own commands as a brewer reaches them: by menu, by
// shortcut and by mouse, on a book without recipes.

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "recipes/commands.h"

namespace shell::test {
namespace {

bool Shows(ui::test::Script& s, const std::string& text) {
  return s.Screen().find(text) != std::string::npos;
}

// The screen column where `text` starts on row `y` (rows are UTF-8), or -1.
int ColumnOf(ui::test::Script& s, int y, const std::string& text) {
  std::string row = s.Row(y);
  size_t at = row.find(text);
  if (at == std::string::npos) return -1;
  int column = 0;
  for (size_t i = 0; i < at; ++i)
    if ((static_cast<unsigned char>(row[i]) & 0xC0) != 0x80) ++column;
  return column;
}

TEST_F(AppTest, WithoutRecipesGetRecipeOpensANewWindowAndDeleteStillAsks) {
  StartPastAbout();
  S().Press("F3");
  EXPECT_FALSE(Shows(S(), "Recipe Selection"));
  EXPECT_TRUE(Shows(S(), " Untitled "));
  EXPECT_TRUE(App().CommandEnabled(recipes::CmdSave));
  S().Press("Alt+F3");
  EXPECT_FALSE(Shows(S(), " Untitled "));

  // The pick list, narrowed to its empty list: the title shows cut short.
  S().Press({"Alt+F", "d"});
  EXPECT_TRUE(Shows(S(), " Recipe ")) << S().Screen();
  EXPECT_TRUE(Shows(S(), "Cancel"));
  S().Press("Esc");
  EXPECT_FALSE(Shows(S(), " Recipe "));
  // Open Log with only the blank log entry shows nothing.
  std::string before = S().Screen();
  S().Press("Alt+L");
  EXPECT_EQ(S().Screen(), before);
  EXPECT_EQ(fatal_, 0);
}

TEST_F(AppTest, ShowClipboardBringsBackTheClipboardAfterItIsClosed) {
  StartPastAbout();
  for (int round = 0; round < 2; ++round) {
    S().Press({"Alt+E", "s"});
    EXPECT_TRUE(Shows(S(), " Clipboard ")) << round;
    S().Press("Alt+F3");
    EXPECT_FALSE(Shows(S(), " Clipboard ")) << round;
  }
  // The clipboard is no recipe window: Save stays dimmed beside it.
  S().Press({"Alt+E", "s"});
  EXPECT_FALSE(App().CommandEnabled(recipes::CmdSave));
}

TEST_F(AppTest, CtrlZUndoesInARecipeWindowAndTheEditMenuShowsIt) {
  StartPastAbout();
  S().Press({"Alt+E"});
  EXPECT_TRUE(Shows(S(), "Ctrl-Z")) << S().Screen();
  S().Press("Esc");
  S().Press("F3");
  ASSERT_TRUE(Shows(S(), " Untitled "));
  S().Type("Cascade");
  EXPECT_TRUE(Shows(S(), "Cascade"));
  S().Press("Ctrl+Z");
  EXPECT_FALSE(Shows(S(), "Cascade"));
  EXPECT_FALSE(App().CommandEnabled(ui::CmdUndo));
}

TEST_F(AppTest, GetTemplateFromTheFileMenuShowsTheTemplateList) {
  StartPastAbout();
  S().Press({"Alt+F", "t"});
  EXPECT_TRUE(Shows(S(), " Recipe ")) << S().Screen();
  S().Press("Esc");
  EXPECT_FALSE(Shows(S(), " Recipe "));
}

TEST_F(AppTest, MenuTitlesAndItemsAnswerTheMouse) {
  StartPastAbout();
  // "Tools" on the bar, then its first item, "Calculator".
  int tools = ColumnOf(S(), 0, "Tools");
  ASSERT_GT(tools, 0);
  S().Click(tools, 0);
  int row = -1;
  for (int y = 1; y < 24 && row < 0; ++y)
    if (ColumnOf(S(), y, "Calculator") >= 0) row = y;
  ASSERT_GT(row, 0);
  S().Click(ColumnOf(S(), row, "Calculator"), row);
  EXPECT_TRUE(Shows(S(), " Calculator "));
  EXPECT_FALSE(Shows(S(), "Hop IBU worksheet"));
}

}  // namespace
}  // namespace shell::test
