#include "tools/scale_recipe_dialog.h"

#include <cmath>

#include "base/number.h"
#include "brewing/units.h"
#include "input/number_input_line.h"
#include "recipes/recipe_commands.h"
#include "store/text.h"
#include "ui/controls/button.h"
#include "ui/controls/cluster.h"
#include "ui/controls/label.h"
#include "ui/controls/static_text.h"
#include "ui/dialogs/message_box.h"

namespace tools {
namespace {

// Digits with an optional decimal part, or nothing: an empty line is for
// Valid to judge (the size is needed, the efficiency is not).
constexpr const char* kNumberPicture = "[*#[.*#]]";
constexpr double kMostLitres = 10000;

bool Blank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

// The line a problem of ReadScaleFields is about.
enum class Line { kNone, kSize, kEfficiency };

ScaleChoice Read(const ScaleFields& fields, char mark, std::string* problem, Line* line) {
  ScaleChoice choice;
  problem->clear();
  *line = Line::kNone;
  const double size = store::TypedNumber(fields.Size.View(), mark);
  choice.litres = fields.Unit == kLitres ? size : brewing::LitresFromGallons(size);
  if (!(choice.litres > 0) || choice.litres > kMostLitres) {
    *problem = "Type the new batch size: more than 0, at most " +
               base::FixedNumber(kMostLitres, 0, mark) + " litres.";
    *line = Line::kSize;
    return choice;
  }
  if (!Blank(fields.Efficiency.View())) {
    const double percent = store::TypedNumber(fields.Efficiency.View(), mark);
    if (!(percent >= 1 && percent <= 100)) {
      *problem = "The efficiency is a percentage from 1 to 100, or empty for the recipe's own.";
      *line = Line::kEfficiency;
      return choice;
    }
    choice.efficiency = percent / 100;
  }
  return choice;
}

class ScaleDialog : public ui::Dialog {
 public:
  explicit ScaleDialog(char mark)
      : ui::Dialog(ui::Rect{0, 0, 54, 13}, "Scale Recipe"), mark_(mark) {
    options |= ui::kOfCentered;
    helpCtx = kScaleRecipeHelp;
  }

  ui::View* size = nullptr;
  ui::View* efficiency = nullptr;

  bool Valid(ui::Command command) override {
    if (!ui::Dialog::Valid(command)) return false;
    if (command == ui::CmdCancel || command == ui::CmdValid) return true;
    ScaleFields fields{};
    GetData(&fields);
    std::string problem;
    Line line;
    Read(fields, mark_, &problem, &line);
    if (problem.empty()) return true;
    ui::MessageBox(*this, problem, ui::kMfError | ui::kMfOKButton);
    (line == Line::kEfficiency ? efficiency : size)->Select();
    return false;
  }

 private:
  char mark_;
};

}  // namespace

ScaleChoice ReadScaleFields(const ScaleFields& fields, char mark, std::string* problem) {
  Line line;
  return Read(fields, mark, problem, &line);
}

ScaledRecipe ScaleRecipe(const RecipeInput& input, const recipes::RecipeDetails& details,
                         const brewing::RecipeText& read, const brewing::RecipeFigures& figures,
                         const ScaleChoice& choice, char mark) {
  ScaledRecipe scaled;
  const double efficiency = choice.efficiency.value_or(figures.efficiency);
  scaled.sizeFactor = choice.litres / figures.litres;
  // More efficient, less grain for the same gravity; sugars and extracts
  // dissolve whole whatever the mash did, so they follow the size alone.
  // A recipe that claims no efficiency at all ("Efficiency: 0 %") gives no
  // ratio to go by: its grain then follows the size like the rest.
  scaled.grainFactor = efficiency > 0 && figures.efficiency > 0
                           ? scaled.sizeFactor * figures.efficiency / efficiency
                           : scaled.sizeFactor;
  scaled.lines =
      brewing::ScaleRecipeText(input.lines, read, scaled.sizeFactor, scaled.grainFactor, mark);

  scaled.details = details;
  std::string text;
  for (size_t i = 0; i < input.lines.size(); ++i) text += (i ? "\r" : "") + input.lines[i];
  if (Blank(details.Name.View())) scaled.details.Name = recipes::ProposedName(text);
  if (Blank(details.StartGravity.View()) && Blank(details.FinishGravity.View())) {
    double start = 0;
    double finish = 0;
    recipes::ProposedGravities(text, mark, &start, &finish);
    if (start != 0) scaled.details.StartGravity = store::NumberToText(start, 5, 3, mark);
    if (finish != 0) scaled.details.FinishGravity = store::NumberToText(finish, 5, 3, mark);
  }
  // The batch size field holds gallons in tenths, four characters wide: a
  // batch it cannot hold is left for the brewer to decide on.
  const std::string gallons =
      store::NumberToText(brewing::GallonsFromLitres(choice.litres), 4, 1, mark);
  scaled.details.BatchSize = gallons.size() <= 4 ? gallons : std::string();
  return scaled;
}

std::unique_ptr<ui::Dialog> ScaleRecipeDialog(const brewing::RecipeFigures& figures, char mark) {
  auto d = std::make_unique<ScaleDialog>(mark);
  const std::string now =
      "Now: " + base::FixedNumber(brewing::GallonsFromLitres(figures.litres), 2, mark) + " gal (" +
      base::FixedNumber(figures.litres, 1, mark) + " L) at " +
      base::FixedNumber(figures.efficiency * 100, 0, mark) + " % efficiency";
  d->Insert(std::make_unique<ui::StaticText>(ui::Rect{3, 2, 51, 3}, now));
  auto* size = d->Insert(
      std::make_unique<input::NumberInputLine>(ui::Rect{22, 4, 31, 5}, 7, kNumberPicture, mark));
  d->Insert(std::make_unique<ui::Label>(ui::Rect{2, 4, 21, 5}, "~N~ew batch size", size));
  d->Insert(std::make_unique<ui::RadioButtons>(ui::Rect{33, 4, 46, 6},
                                               std::vector<std::string>{"~g~allons", "~l~itres"}));
  auto* efficiency = d->Insert(
      std::make_unique<input::NumberInputLine>(ui::Rect{22, 7, 29, 8}, 5, kNumberPicture, mark));
  d->Insert(std::make_unique<ui::Label>(ui::Rect{2, 7, 21, 8}, "New ~e~fficiency", efficiency));
  d->Insert(std::make_unique<ui::StaticText>(ui::Rect{30, 7, 52, 8}, "% (empty: the same)"));
  d->Insert(
      std::make_unique<ui::Button>(ui::Rect{28, 10, 38, 12}, "OK", ui::CmdOK, ui::kBfDefault));
  d->Insert(std::make_unique<ui::Button>(ui::Rect{40, 10, 50, 12}, "Cancel", ui::CmdCancel,
                                         ui::kBfNormal));
  d->size = size;
  d->efficiency = efficiency;
  size->Select();
  return d;
}

void RunScaleRecipe(recipes::Cookbook& cookbook, const recipes::RecipeWindow& window) {
  const char mark = cookbook.Engine().DecimalMark();
  const RecipeInput input = InputOf(window, mark);
  const brewing::RecipeText read = brewing::ReadRecipeText(input.lines, mark);
  const brewing::RecipeFigures figures = brewing::WorkOutFigures(read, input.fields);
  auto dialog = ScaleRecipeDialog(figures, mark);
  // The dialog starts from these: empty lines, gallons.
  ScaleFields fields{};
  if (cookbook.App().ExecuteDialog(*dialog, &fields) == ui::CmdCancel) return;
  std::string problem;
  const ScaleChoice choice = ReadScaleFields(fields, mark, &problem);
  if (!problem.empty()) return;  // the dialog refused OK until there was none
  const ScaledRecipe scaled = ScaleRecipe(input, window.Details(), read, figures, choice, mark);

  ui::Window* opened = recipes::OpenEditor(cookbook, recipes::EditorKind::kFile, "", true);
  auto* recipe = dynamic_cast<recipes::RecipeWindow*>(opened);
  if (!recipe) return;
  // Joined as a stored recipe's text is loaded, one carriage return a line.
  std::string text;
  for (size_t i = 0; i < scaled.lines.size(); ++i) text += (i ? "\r" : "") + scaled.lines[i];
  recipe->TextEditor().LoadText(text);
  recipe->TextEditor().SetModified(true);
  recipe->SetProposedDetails(scaled.details);
}

}  // namespace tools
