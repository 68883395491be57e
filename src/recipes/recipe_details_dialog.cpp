#include "recipes/recipe_details_dialog.h"

#include "store/text.h"
#include "ui/controls/button.h"
#include "ui/controls/history.h"
#include "ui/controls/input_line.h"
#include "ui/controls/label.h"
#include "ui/dialogs/message_box.h"
#include "ui/controls/static_text.h"

namespace recipes {

namespace {

constexpr const char* kGravityPicture = "[{1, }][.]*{#}";

std::string NumberOrEmpty(double value, int width, int decimals, char point) {
  return value == 0 ? std::string() : store::NumberToText(value, width, decimals, point);
}

}  // namespace

bool RecipeNameLine::Valid(ui::Command command) {
  if (command == ui::CmdCancel || command == ui::kCmValid)
    return input::PictureInputLine::Valid(command);
  if (store::TrimRight(Text()).empty()) {
    Select();
    ui::MessageBox(*this, "Recipe Name is required.", ui::kMfError | ui::kMfOKButton);
    SelectAll(true);
    return false;
  }
  return input::PictureInputLine::Valid(command);
}

std::unique_ptr<ui::Dialog> MakeRecipeDetailsDialog(ui::HistoryStore& history) {
  auto d = std::make_unique<ui::Dialog>(ui::Rect{0, 5, 78, 17}, "ZYMO Recipe Details");
  auto* name = d->Insert(std::make_unique<RecipeNameLine>(ui::Rect{2, 3, 54, 4}, 50, "*50@"));
  d->Insert(std::make_unique<ui::Label>(ui::Rect{1, 2, 13, 3}, "Recipe Name", name));

  auto* category = d->Insert(std::make_unique<ui::InputLine>(ui::Rect{56, 3, 73, 4}, 15));
  d->Insert(
      std::make_unique<ui::History>(ui::Rect{73, 3, 76, 4}, category, kCategoryHistory, history));
  d->Insert(std::make_unique<ui::Label>(ui::Rect{55, 2, 64, 3}, "Category", category));

  auto* method = d->Insert(std::make_unique<ui::InputLine>(ui::Rect{2, 5, 19, 6}, 15));
  d->Insert(std::make_unique<ui::History>(ui::Rect{19, 5, 22, 6}, method, kMethodHistory, history));
  d->Insert(std::make_unique<ui::Label>(ui::Rect{1, 4, 15, 5}, "Recipe Method", method));

  auto* sg = d->Insert(
      std::make_unique<input::PictureInputLine>(ui::Rect{41, 5, 48, 6}, 5, kGravityPicture));
  d->Insert(std::make_unique<ui::Label>(ui::Rect{23, 5, 40, 6}, "Starting Gravity", sg));
  auto* fg = d->Insert(
      std::make_unique<input::PictureInputLine>(ui::Rect{69, 5, 76, 6}, 5, kGravityPicture));
  d->Insert(std::make_unique<ui::Label>(ui::Rect{50, 5, 68, 6}, "Finishing Gravity", fg));

  auto* batch = d->Insert(std::make_unique<input::PictureInputLine>(ui::Rect{15, 7, 21, 8}, 4,
                                                                    "[{#, }][#,.][#,.][#,]"));
  d->Insert(std::make_unique<ui::Label>(ui::Rect{1, 7, 14, 8}, "Recipe makes", batch));
  auto* age =
      d->Insert(std::make_unique<input::PictureInputLine>(ui::Rect{45, 7, 49, 8}, 2, "[{#, }][#]"));
  d->Insert(std::make_unique<ui::Label>(ui::Rect{31, 7, 44, 8}, "Age Beer for", age));

  d->Insert(std::make_unique<ui::Button>(ui::Rect{54, 9, 64, 11}, "OK", ui::CmdOK, ui::kBfDefault));
  d->Insert(std::make_unique<ui::Button>(ui::Rect{66, 9, 76, 11}, "Cancel", ui::CmdCancel,
                                         ui::kBfNormal));
  d->Insert(std::make_unique<ui::StaticText>(ui::Rect{22, 7, 30, 8}, "gallons."));
  d->Insert(std::make_unique<ui::StaticText>(ui::Rect{50, 7, 56, 8}, "weeks."));
  name->Select();
  return d;
}

void FillDetails(const store::RecipeRecord& recipe, const store::Engine& engine,
                 RecipeDetails& details) {
  const char point = engine.DecimalMark();
  details.Name = store::PadRight(recipe.NAM_RCP, 50);
  details.Category = store::PadRight(recipe.CAT_RCP, 15);
  details.Method = store::PadRight(recipe.TXT_METHOD, 15);
  details.StartGravity = NumberOrEmpty(recipe.AVG_SG, 5, 3, point);
  details.FinishGravity = NumberOrEmpty(recipe.AVG_FG, 5, 3, point);
  details.BatchSize = NumberOrEmpty(recipe.QTY_RCP, 4, 1, point);
  details.AgeWeeks = NumberOrEmpty(recipe.TME_AGE_WK, 2, 0, point);
}

void StoreDetails(const RecipeDetails& details, const store::Engine& engine,
                  store::RecipeRecord& recipe) {
  const char point = engine.DecimalMark();
  const char thousands = engine.ThousandsSeparator();
  recipe.NAM_RCP = store::PadRight(details.Name.View(), 50);
  recipe.CAT_RCP = store::PadRight(details.Category.View(), 15);
  recipe.TXT_METHOD = store::PadRight(details.Method.View(), 15);
  recipe.AVG_SG = store::TextToNumber(details.StartGravity.View(), point, thousands);
  recipe.AVG_FG = store::TextToNumber(details.FinishGravity.View(), point, thousands);
  recipe.QTY_RCP = store::TextToNumber(details.BatchSize.View(), point, thousands);
  recipe.TME_AGE_WK =
      static_cast<int32_t>(store::TextToInteger(details.AgeWeeks.View(), point, thousands));
}

}  // namespace recipes
