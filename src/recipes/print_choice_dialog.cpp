/*
 * Builds the dialog with its default choice set and hands it to the caller, who runs it.
 */
#include "recipes/print_choice_dialog.h"

#include "ui/controls/button.h"
#include "ui/controls/cluster.h"

namespace recipes {

std::unique_ptr<ui::Dialog> MakePrintChoiceDialog() {
  auto d = std::make_unique<ui::Dialog>(ui::Rect{25, 7, 52, 15}, "Print Recipe");
  // The order of the labels must follow the bits of PrintChoice: the default, 1 + 2 = 3, checks
  // the first two boxes.
  auto* boxes = d->Insert(std::make_unique<ui::CheckBoxes>(
      ui::Rect{1, 1, 25, 4},
      std::vector<std::string>{"Print Recipe Text", "Print Recipe Stats", "Print Log Entries"}));
  boxes->SetValue(kDefaultPrintChoice);
  d->Insert(std::make_unique<ui::Button>(ui::Rect{1, 5, 11, 7}, "OK", ui::CmdOK, ui::kBfDefault));
  d->Insert(
      std::make_unique<ui::Button>(ui::Rect{15, 5, 25, 7}, "Cancel", ui::CmdCancel, ui::kBfNormal));
  boxes->Select();
  d->helpCtx = kPrintChoiceHelp;
  return d;
}

}  // namespace recipes
