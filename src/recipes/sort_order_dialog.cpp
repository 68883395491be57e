/*
 * Builds the modal sort order choice and hands ownership to the caller. The sequence of the two
 * strings fixes the values behind kByCategory and kByName, and selecting the cluster last puts the
 * focus on it.
 */
#include "recipes/sort_order_dialog.h"

#include "ui/controls/button.h"
#include "ui/controls/cluster.h"

namespace recipes {

std::unique_ptr<ui::Dialog> MakeSortOrderDialog() {
  auto d = std::make_unique<ui::Dialog>(ui::Rect{21, 7, 56, 13}, "Zymo Recipe Sort Order");
  d->helpCtx = kSortOrderHelp;
  auto* order = d->Insert(std::make_unique<ui::RadioButtons>(
      ui::Rect{2, 1, 22, 3}, std::vector<std::string>{"By Category", "By Recipe Name"}));
  d->Insert(std::make_unique<ui::Button>(ui::Rect{24, 1, 34, 3}, "OK", ui::CmdOK, ui::kBfDefault));
  d->Insert(
      std::make_unique<ui::Button>(ui::Rect{24, 3, 34, 5}, "Cancel", ui::CmdCancel, ui::kBfNormal));
  order->Select();
  return d;
}

}  // namespace recipes
