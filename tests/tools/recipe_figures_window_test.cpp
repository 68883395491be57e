// Tools > Recipe Figures over a recipe typed into a recipe window: the
// window's lines, its fit on the smallest screen, its scrolling, and the
// command's state with and without a recipe window in front.

#include "tools/recipe_figures_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "recipes/commands.h"
#include "tools/tools_fixture.h"

namespace tools {
namespace {

class RecipeFiguresTest : public test::ToolsTest {
 protected:
  const RecipeFiguresWindow* Shown() {
    return dynamic_cast<const RecipeFiguresWindow*>(S().App().ModalView());
  }
  // The line of the window that starts (after blanks) with `start`.
  std::string LineStarting(const std::string& start) {
    for (const std::string& line : Shown()->Lines()) {
      const size_t at = line.find_first_not_of(' ');
      if (at != std::string::npos && line.compare(at, start.size(), start) == 0) return line;
    }
    return "(no line starts with " + start + ")";
  }
};

// 9 lb at 37 ppg in 5 gal at 75 %: OG 1.050 (1.04995), the published hop
// case at its gravity, and Morey's colour of 15.2 MCU.
const std::vector<std::string> kPaleAle = {
    "Pale Ale",
    "Batch size 5 gal",
    "Efficiency: 75 %",
    "Fermentables:",
    "8 lb Pale Malt, 2 SRM, 37 ppg",
    "1 lb Crystal 60, 60 SRM, 37 ppg",
    "Hops:",
    "1 oz Cascade, 5.5 % alpha, 60 min",
    "1 oz Cascade, 60 min",
    "Yeast:",
    "US-05 (Fermentis), 80 %",
    "Notes:",
    "Bottled 2 weeks later",
};

TEST_F(RecipeFiguresTest, ShowsEachLineReadAndTheFiguresOfATypedRecipe) {
  OpenTables();
  CloseTables();
  Start();
  TypeRecipe(kPaleAle);
  Command(recipes::CmdRecipeFigures);
  ASSERT_NE(Shown(), nullptr);

  // Each line read with its share.
  EXPECT_EQ(LineStarting("5   Pale Malt"), "5   Pale Malt");
  EXPECT_EQ(LineStarting("3.63 kg"),
            "    3.63 kg (8.00 lb), 2.0 \xF8L, 80 % (37.0 ppg) at 75 %: 44.4 points, 3.2 MCU");
  EXPECT_EQ(LineStarting("28 g"),
            "    28 g (1.00 oz), 5.5 % alpha, 60 min boil: U 0.231, 19.0 IBU (Rager 25.4)");
  EXPECT_EQ(LineStarting("attenuation"), "    attenuation 80 %");

  // The figures.
  const std::vector<std::pair<std::string, std::string>> figures = {
      {"Batch", "Batch             5.00 gal (18.9 L), from the text's Batch line"},
      {"OG (estimated)", "OG (estimated)    1.050 (12.4 \xF8P)"},
      {"FG (estimated)", "FG (estimated)    1.010 (2.6 \xF8P) at 80 % attenuation"},
      {"IBU (Tinseth)", "IBU (Tinseth)     19.0   IBU (Rager) 25.4"},
      {"worked out at", "worked out at the estimated OG 1.050 in 5.00 gal"},
      {"Colour (Morey)", "Colour (Morey)    9.6 SRM = 19.0 EBC (15.2 MCU)"},
      {"ABV (estimated)", "ABV (estimated)   5.24 % by (OG-FG)x131.25, 5.33 % by Hall"},
      {"(the one for", "(the one for strong beers), apparent attenuation 80.0 %"},
      {"BU:GU", "BU:GU             0.38"},
      {"Lines read", "Lines read: 4 of 5"},
  };
  for (const auto& [start, line] : figures) {
    const std::string shown = LineStarting(start);
    EXPECT_EQ(shown.substr(shown.find_first_not_of(' ')), line) << start;
  }
  EXPECT_EQ(LineStarting("ABV (recipe)"), "(no line starts with ABV (recipe))");
  // Why the hop without alpha was not read, under its own text.
  EXPECT_EQ(LineStarting("9   1 oz Cascade, 60 min"), "9   1 oz Cascade, 60 min");
  EXPECT_EQ(LineStarting("a hop without alpha"), "      a hop without alpha");
  EXPECT_EQ(LineStarting("60 min boil"), "  60 min boil: no Boil line");

  for (const std::string& line : Shown()->Lines()) {
    EXPECT_LE(line.size(), static_cast<size_t>(kFiguresWidth)) << line;
  }
  // The window fits the 80 x 25 screen, between the menu bar and status line.
  const ui::Rect bounds = Shown()->GetBounds();
  EXPECT_GE(bounds.a.x, 0);
  EXPECT_LE(bounds.b.x, 80);
  EXPECT_GE(bounds.a.y, 0);
  EXPECT_LE(bounds.b.y, 23);
  EXPECT_TRUE(OnScreen("Recipe Figures"));
  EXPECT_TRUE(OnScreen("Each line read: how"));

  // The end of a report longer than the window scrolls into view.
  ASSERT_GT(Shown()->Lines().size(), static_cast<size_t>(RecipeFiguresWindow::kHeight - 2));
  EXPECT_FALSE(OnScreen("60 min boil: no Boil line"));
  S().Press("End");
  EXPECT_TRUE(OnScreen("60 min boil: no Boil line"));
  EXPECT_FALSE(OnScreen("Each line read: how"));
  S().Press("Home");
  EXPECT_TRUE(OnScreen("Each line read: how"));

  S().Press("Esc");
  EXPECT_EQ(Shown(), nullptr);
  // The recipe window is as it was: nothing was stored or changed.
  EXPECT_TRUE(OnScreen("Bottled 2 weeks later"));
}

TEST_F(RecipeFiguresTest, IsForARecipeWindowOnly) {
  OpenTables();
  CloseTables();
  Start();
  EXPECT_FALSE(App().CommandEnabled(recipes::CmdRecipeFigures));
  EXPECT_FALSE(App().CommandEnabled(recipes::CmdScaleRecipe));
  Command(recipes::CmdNewRecipe);
  EXPECT_TRUE(App().CommandEnabled(recipes::CmdRecipeFigures));
  EXPECT_TRUE(App().CommandEnabled(recipes::CmdScaleRecipe));
  Command(ui::CmdClose);  // empty: closed without a question
  ASSERT_EQ(App().GetDesktop()->Current(), nullptr);
  EXPECT_FALSE(App().CommandEnabled(recipes::CmdRecipeFigures));
  EXPECT_FALSE(App().CommandEnabled(recipes::CmdScaleRecipe));
}

// A hop stand's line is longer than the window: it is broken where its parts
// meet, never cut, so its share is always there to read.
TEST(FiguresReport, BreaksALongLineInsteadOfCuttingIt) {
  RecipeInput input;
  input.lines = {"Batch: 5 gal", "Hops:", "1/2 oz Magnum, 14 % AA, 60 min",
                 "1 oz Citra, 12 %, hop stand 20 min at 80 \xF8"
                 "C"};
  const brewing::RecipeText read = brewing::ReadRecipeText(input.lines, '.');
  const std::vector<std::string> lines =
      FiguresReport(input, read, brewing::WorkOutFigures(read, {1.055, 0, 0}), '.');
  const std::vector<std::string> expected = {
      "3   Magnum",
      "    14 g (0.50 oz), 14.0 % alpha, 60 min boil:",
      "      U 0.221, 23.1 IBU (Rager 31.5)",
      "4   Citra",
      "    28 g (1.00 oz), 12.0 % alpha,",
      "      20 min hop stand at 80 \xF8"
      "C (= 4.5 min of boil):",
      "      U 0.040, 7.2 IBU (Rager 9.9)",
  };
  ASSERT_GE(lines.size(), 2 + expected.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.begin() + 2 + expected.size()),
            expected);
}

// Where the country writes a decimal comma, the window writes its numbers so;
// a misc's mass is given in both units like every other amount.
TEST(FiguresReport, WritesTheCountrysDecimalMarkAndBothUnits) {
  RecipeInput input;
  input.lines = {"Batch: 20 L", "4,5 kg Pilsner, 3 EBC", "5 g Irish Moss, 15 min, Boil"};
  const brewing::RecipeText read = brewing::ReadRecipeText(input.lines, ',');
  const std::vector<std::string> lines =
      FiguresReport(input, read, brewing::WorkOutFigures(read, {}), ',');
  auto has = [&lines](const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  };
  EXPECT_TRUE(
      has("    4,50 kg (9,92 lb), 1,5 \xF8L, 81 % (37,3 ppg) at 75 %: 52,5 points, "
          "2,9 MCU"));
  EXPECT_TRUE(has("    5,00 g (0,18 oz), 15 min, Boil"));
  EXPECT_TRUE(has("  Batch             5,28 gal (20,0 L), from the text's Batch line"));

  // Without a Batch line or a batch size in the details, the size is assumed.
  input.lines = {"1 oz Cascade, 5.5 % alpha, 60 min"};
  const brewing::RecipeText hops = brewing::ReadRecipeText(input.lines, ',');
  const std::vector<std::string> assumed =
      FiguresReport(input, hops, brewing::WorkOutFigures(hops, {}), ',');
  EXPECT_NE(
      std::find(assumed.begin(), assumed.end(), "  Batch             5,00 gal (18,9 L), assumed"),
      assumed.end());
  EXPECT_NE(std::find(assumed.begin(), assumed.end(), "  Colour (Morey)    none (no malts)"),
            assumed.end());
}

TEST(EditorLines, SplitsAtEachLineEndTheEditorWrites) {
  EXPECT_EQ(EditorLines(""), std::vector<std::string>{""});
  EXPECT_EQ(EditorLines("a\r\nb\rc\r\n"), (std::vector<std::string>{"a", "b", "c", ""}));
  EXPECT_EQ(EditorLines("a\n\rb"), (std::vector<std::string>{"a\n", "b"}));
}

}  // namespace
}  // namespace tools
