#pragma once
// Tools > Scale Recipe...: a modal dialog for a new batch size (gallons or
// litres) and, optionally, a new brewhouse efficiency. On OK a new, unsaved
// recipe window opens with the focused recipe's text scaled: every amount
// the reader read is multiplied (mashed grain by the size and the old over
// the new efficiency, everything else by the size), each in its own units
// and form; lines not read stay as they are. Its details propose the same
// name, category, method, gravities and ageing, with the new batch size.
//
// The recipe window scaled is only read: nothing is stored until the
// brewer saves the new window, through the details dialog as always.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "brewing/recipe_figures.h"
#include "brewing/recipe_text.h"
#include "recipes/cookbook.h"
#include "recipes/recipe_details_dialog.h"
#include "recipes/recipe_window.h"
#include "tools/recipe_figures_window.h"
#include "ui/core/dialog.h"
#include "ui/core/pstring.h"

namespace tools {

inline constexpr uint16_t kScaleRecipeHelp = 71;

// The dialog's data record, in the order of its controls. The size line's
// 7 characters put the radio buttons' 16-bit value on an even byte, so the
// record has no padding for the controls to miss.
struct ScaleFields {
  ui::PString<7> Size;
  uint16_t Unit = 0;          // 0 gallons, 1 litres
  ui::PString<5> Efficiency;  // percent; empty = keep the recipe's
};
static_assert(offsetof(ScaleFields, Unit) == 8 && sizeof(ScaleFields) == 8 + 2 + 6);

inline constexpr uint16_t kGallons = 0;
inline constexpr uint16_t kLitres = 1;

// What the brewer asked for, once the dialog's texts are read.
struct ScaleChoice {
  double litres = 0;
  std::optional<double> efficiency;  // a fraction; none = the recipe's
};

// Reads the dialog's texts (`mark` or a point as the decimal mark). Empty
// `problem` and the choice, or the problem in words for the brewer: a size
// that is not more than 0 (or beyond 10,000 litres), an efficiency outside
// 1 to 100 %.
ScaleChoice ReadScaleFields(const ScaleFields& fields, char mark, std::string* problem);

// The new window's text and details for `choice`: `figures` are those of
// `read`, the reader's result for `input`.
struct ScaledRecipe {
  std::vector<std::string> lines;
  recipes::RecipeDetails details{};
  double sizeFactor = 1;
  double grainFactor = 1;
};
ScaledRecipe ScaleRecipe(const RecipeInput& input, const recipes::RecipeDetails& details,
                         const brewing::RecipeText& read, const brewing::RecipeFigures& figures,
                         const ScaleChoice& choice, char mark);

// Builds the dialog (not run), "Now: ..." saying the size and efficiency
// the recipe has. OK is refused, with an error box and the line focused,
// while ReadScaleFields finds a problem.
std::unique_ptr<ui::Dialog> ScaleRecipeDialog(const brewing::RecipeFigures& figures, char mark);

// The command: the dialog for `window`, then the new window. Cancel does
// nothing.
void RunScaleRecipe(recipes::Cookbook& cookbook, const recipes::RecipeWindow& window);

}  // namespace tools
