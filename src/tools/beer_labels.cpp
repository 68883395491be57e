/*
 * Proposes, lets the brewer edit, and prints the labels for one log entry. PrintLabels drives the
 * rest: DefaultLabels fills a LabelData from the tables, the dialog from LabelDialog edits that
 * same record, and LabelText expands it into the text handed to the print job. The record is the
 * only thing passed between these steps, so its fields must stay in step with the dialog's input
 * lines.
 */
#include "tools/beer_labels.h"

#include <algorithm>

#include "input/picture_input_line.h"
#include "recipes/recipe_report.h"
#include "store/text.h"
#include "ui/controls/button.h"
#include "ui/controls/input_line.h"
#include "ui/controls/label.h"
#include "ui/dialogs/printer.h"

namespace tools {
namespace {

// CenterText returns an overlong text unchanged, so a text is cut to the label width before it is
// centred.
std::string Cut(std::string text) {
  if (text.size() > kLabelWidth) text.resize(kLabelWidth);
  return text;
}

// Ounces to the gallon, ounces to the bottle, gallons lost to the yeast.
constexpr double kOuncesPerGallon = 128;
constexpr double kOuncesPerBottle = 12;
constexpr double kGallonsLost = 0.5;
// The largest count that the two-character Count field can show.
constexpr long kMostLabels = 99;

}  // namespace

std::unique_ptr<ui::Dialog> LabelDialog() {
  auto d = std::make_unique<ui::Dialog>(ui::Rect{18, 5, 61, 17}, "Print Beer Label");
  d->helpCtx = kBeerLabelsHelp;
  for (int y = 2; y <= 5; ++y)
    d->Insert(std::make_unique<ui::InputLine>(ui::Rect{4, y, 39, y + 1}, kLabelWidth));
  d->Insert(
      std::make_unique<ui::Button>(ui::Rect{16, 9, 26, 11}, "Print", ui::CmdOK, ui::kBfDefault));
  d->Insert(std::make_unique<ui::Button>(ui::Rect{29, 9, 39, 11}, "Cancel", ui::CmdCancel,
                                         ui::kBfNormal));
  // The count line goes in after the four text lines because Count is the last field of LabelData.
  // The label below needs the pointer, so this control must exist first.
  auto* count =
      d->Insert(std::make_unique<input::PictureInputLine>(ui::Rect{21, 7, 25, 8}, 2, "[{#, }][#]"));
  d->Insert(std::make_unique<ui::Label>(ui::Rect{3, 7, 20, 8}, "Number of Labels", count));
  d->SelectNext(true);
  return d;
}

LabelData DefaultLabels(store::Tables& tables, int32_t logId, int32_t recipeId) {
  tables.FindLog(logId);
  const store::LogRecord& log = tables.log;
  bool recipeFound = tables.FindRecipe(recipeId);
  const store::RecipeRecord& recipe = tables.recipe;

  // Line4 stays empty unless both gravities are above 0.
  LabelData labels{};
  std::string name = recipeFound ? Cut(store::TrimRight(recipe.NAM_RCP)) : std::string();
  labels.Line1 = store::CenterText(name, kLabelWidth);
  labels.Line2 = store::CenterText(Cut("Bottled on " + log.DTE_END), kLabelWidth);

  // "Batch 12   SG 1.050 FG 1.010" takes 28 of the 33 columns. A ten-digit batch number would make
  // 36, hence the cut after each piece.
  std::string batch = Cut("Batch " + std::to_string(log.ID_LOG) + "   ");
  if (log.ST_GRAV > 0) batch = Cut(batch + "SG " + store::NumberToText(log.ST_GRAV, 5, 3));
  if (log.END_GRAV > 0) batch = Cut(batch + " FG " + store::NumberToText(log.END_GRAV, 5, 3));
  labels.Line3 = store::CenterText(batch, kLabelWidth);

  if (log.ST_GRAV > 0 && log.END_GRAV > 0) {
    double alcohol = store::AlcoholByVolume(log.ST_GRAV, log.END_GRAV);
    labels.Line4 = store::CenterText(store::NumberToText(alcohol, 3, 1) + "% alc", kLabelWidth);
  }

  // A missing recipe counts as 0 gallons, which gives -5 bottles and so a proposal of 0. Five
  // gallons give 4.5 * 128 / 12 = 48.
  double gallons = recipeFound ? recipe.QTY_RCP : 0;
  long bottles =
      store::RoundHalfAway((gallons - kGallonsLost) * kOuncesPerGallon / kOuncesPerBottle);
  // Below half a gallon the formula goes negative: no labels are proposed.
  // The field holds two digits: a bigger batch proposes 99, never the first
  // two digits of its count (107 bottles gave 10).
  bottles = std::clamp(bottles, 0L, kMostLabels);
  labels.Count = store::IntegerToText(bottles, 2);
  return labels;
}

std::string LabelText(const LabelData& labels) {
  // The count is read from the edited text, so a blank field reads as 0 and the loop adds nothing.
  long n = store::TextToInteger(labels.Count.View());
  std::string text;
  for (long i = 0; i < n; ++i) {
    for (const auto* line : {&labels.Line1, &labels.Line2, &labels.Line3, &labels.Line4}) {
      text.append(line->View());
      text.append("\r\n");
    }
    text.append("\r\n\r\n");
  }
  return text;
}

bool PrintLabels(recipes::Cookbook& cookbook, int32_t logId, int32_t recipeId) {
  LabelData labels = DefaultLabels(cookbook.Tables(), logId, recipeId);
  auto dialog = LabelDialog();
  if (cookbook.App().ExecuteDialog(*dialog, &labels) == ui::CmdCancel) return false;
  std::string text = LabelText(labels);
  // A count of 0 ends here, before a print job is made.
  if (text.empty()) return false;
  ui::PrintJob job =
      ui::ProgramPrintJob(cookbook.App(), cookbook.PrinterSetting(), cookbook.DataDir());
  job.Write(text);
  // The brewer is told about the printing only once the job has finished successfully.
  if (!job.Finish()) return false;
  recipes::TellPrinted(cookbook);
  return true;
}

}  // namespace tools
