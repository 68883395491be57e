// Work that must not be thrown away when the program or a window closes.

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "recipes/recipe_window.h"
#include "ui/core/desktop.h"

namespace shell::test {
namespace {

// Alt+X, Yes to "Save?", then Esc in the details dialog ended the program
// and the edits with it.
TEST_F(AppTest, ACancelledSaveKeepsTheWindowAndTheProgram) {
  StartPastAbout();
  for (const char* closing : {"Alt+X", "Alt+F3"}) {
    S().Press("Alt+N");
    S().Type("Dunkel");
    S().Press(closing);
    ASSERT_NE(S().Screen().find("Save untitled file?"), std::string::npos) << closing;
    S().Press("Enter");  // Yes
    ASSERT_NE(S().Screen().find("ZYMO Recipe Details"), std::string::npos) << closing;
    S().Press("Esc");
    EXPECT_FALSE(S().Finished()) << closing;
    auto* w = dynamic_cast<recipes::RecipeWindow*>(App().GetDesktop()->Current());
    ASSERT_NE(w, nullptr) << closing;
    EXPECT_EQ(w->TextEditor().Text(), "Dunkel") << closing;
    S().Press("Alt+F3");
    S().Press({"Tab", "Enter"});  // No
  }
  Quit();
  EXPECT_EQ(fatal_, 0);
}

}  // namespace
}  // namespace shell::test
