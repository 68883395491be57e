// F1 over every dialog and window a brewer can reach opens that view's own
// topic of the installed help file. The hop worksheet, the label dialog, the
// Save file as dialog and the history lists used to show the general topic.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "ui/dialogs/help_file.h"

namespace shell::test {
namespace {

// The first line of topic `number`: the heading the help window shows.
std::string Heading(uint16_t number) {
  std::ifstream in(ZYMO_HELP_FILE, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const ui::HelpFile help = ui::HelpFile::FromText(text.str());
  const ui::HelpTopic* topic = help.Topic(number);
  return topic && !topic->lines.empty() ? topic->lines[0] : std::string();
}

class HelpContextsTest : public AppTest {
 protected:
  struct Case {
    const char* name;
    std::vector<std::string_view> open;  // keys that bring the view in front
    uint16_t topic;
    std::vector<std::string_view> close;  // keys that take it away again
  };

  void Walk(const std::vector<Case>& cases) {
    const std::string general = Heading(0);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      for (std::string_view key : c.open) S().Press(key);
      const std::string heading = Heading(c.topic);
      ASSERT_FALSE(heading.empty()) << "no topic " << c.topic;
      S().Press("F1");
      const std::string screen = S().Screen();
      EXPECT_NE(screen.find("\u2550 Help \u2550"), std::string::npos) << screen;
      EXPECT_NE(screen.find(heading), std::string::npos) << screen;
      if (c.topic != 0) {
        EXPECT_EQ(screen.find(general), std::string::npos) << screen;
      }
      S().Press("Esc");
      EXPECT_EQ(S().Screen().find("\u2550 Help \u2550"), std::string::npos);
      for (std::string_view key : c.close) S().Press(key);
    }
  }
};

TEST_F(HelpContextsTest, EveryDialogAndWindowOpensItsOwnTopic) {
  InstallHelpFile();
  OpenTables();
  AddRecipe(1, "Pale Ale");
  AddLog(1, 1, "05/10/1992");
  CloseTables();
  StartPastAbout();
  const std::vector<std::string_view> tools = {"Alt+F", "Right", "Right", "Right", "Right"};
  auto then = [](std::vector<std::string_view> keys, std::string_view last) {
    keys.push_back(last);
    return keys;
  };
  Walk({
      // From the empty desktop.
      {"recipe selection", {"F3"}, 10, {"Esc"}},
      {"sort order", {"Alt+O", "s"}, 35, {"Esc"}},
      {"open file", {"Alt+F", "o"}, 14, {"Esc"}},
      {"change directory", {"Alt+F", "c"}, 56, {"Esc"}},
      {"export to ZEX", {"Alt+O", "x"}, 37, {"Esc"}},
      {"import ZEX", {"Alt+O", "i"}, 38, {"Esc"}},
      {"export to BeerXML", {"Alt+O", "e"}, 60, {"Esc"}},
      {"import BeerXML", {"Alt+O", "b"}, 61, {"Esc"}},
      {"export to BeerJSON", {"Alt+O", "t"}, 62, {"Esc"}},
      {"import BeerJSON", {"Alt+O", "j"}, 63, {"Esc"}},
      {"back up book", {"Alt+O", "u"}, 65, {"Esc"}},
      {"calculator", then(tools, "c"), 2, {"Alt+F3"}},
      {"calendar", then(tools, "l"), 3, {"Alt+F3"}},
      // In the window of the stored recipe.
      {"recipe window", {"F3", "Enter"}, 57, {}},
      {"recipe details", {"F2"}, 12, {"Esc"}},
      {"print choice", {"Alt+P"}, 18, {"Esc"}},
      {"find", {"Alt+S", "f"}, 31, {"Esc"}},
      {"replace", {"Alt+S", "r"}, 32, {"Esc"}},
      {"save file as", {"Alt+F", "f"}, 15, {"Esc"}},
      {"recipe figures", {"F4"}, 70, {"Esc"}},
      {"scale recipe", {"Shift+F4"}, 71, {"Esc"}},
      // Its history list: the help of the dialog it belongs to.
      {"find's history list", {"Alt+S", "f", "Down"}, 31, {"Esc", "Esc"}},
      // In the log window of its brew.
      {"log selection", {"Alt+L"}, 10, {}},
      {"log window", {"Down", "Enter"}, 17, {}},  // the stored brew, past "New Entry"
      {"beer labels", then(tools, "p"), 40, {"Esc"}},
      {"hop IBU worksheet", then(tools, "h"), 49, {"Esc"}},
  });
  EXPECT_EQ(fatal_, 0);
}

}  // namespace
}  // namespace shell::test
