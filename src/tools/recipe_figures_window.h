#pragma once
// Tools > Recipe Figures: a read-only window over the focused recipe
// window's text and fields. It lists every line read with how it was read
// (amounts in both units, colour, yield, alpha, time, use) and its share of
// the gravity, bitterness and colour, then the figures in US and metric
// units, what was assumed, and why each line that looks like an ingredient
// was not read.
//
// The window is modal and holds a copy of what it shows, worked out when it
// opens: the recipe window and the tables are never touched. Arrows,
// PgUp/PgDn and Home/End scroll it; Esc, Enter or the close icon end it.

#include <memory>
#include <string>
#include <vector>

#include "brewing/recipe_figures.h"
#include "brewing/recipe_text.h"
#include "recipes/cookbook.h"
#include "recipes/recipe_window.h"
#include "ui/core/window.h"

namespace tools {

inline constexpr uint16_t kRecipeFiguresHelp = 70;

// What a recipe window holds, in the brewing layer's terms.
struct RecipeInput {
  std::vector<std::string> lines;  // the editor's text, one element a line
  brewing::RecipeFields fields;    // from its details; 0 where not set
  std::string name;                // its details' name, trimmed; may be empty
};

// The editor text's lines: split at each carriage return, a line feed right
// after one dropped (the editor writes CR LF when a line is typed).
std::vector<std::string> EditorLines(const std::string& text);

// The text and the OG, FG and gallons of the details of `window` (numbers
// as typed there, with `mark` or a point for the decimal mark).
RecipeInput InputOf(const recipes::RecipeWindow& window, char mark);

// The lines the window shows (CP 437, at most kFiguresWidth characters
// each), numbers written with `mark`.
inline constexpr int kFiguresWidth = 76;
std::vector<std::string> FiguresReport(const RecipeInput& input, const brewing::RecipeText& read,
                                       const brewing::RecipeFigures& figures, char mark);

class RecipeFiguresWindow : public ui::Window {
 public:
  // Fits the 80 x 23 desktop of the smallest screen; centred when inserted.
  static constexpr int kWidth = kFiguresWidth + 2;
  static constexpr int kHeight = 21;

  RecipeFiguresWindow(std::string title, std::vector<std::string> lines);

  const std::vector<std::string>& Lines() const { return lines_; }
  void HandleEvent(ui::Event& ev) override;

 private:
  std::vector<std::string> lines_;
};

// Tools > Recipe Figures for `window`: reads its text, works out the
// figures and runs the window modally on the desktop.
void ShowRecipeFigures(recipes::Cookbook& cookbook, const recipes::RecipeWindow& window);

}  // namespace tools
