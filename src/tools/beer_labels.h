#pragma once
// Beer labels: four centred lines (recipe name, bottling date, batch number
// with gravities, alcohol content) printed as many times as there are
// bottles. The "Print Beer Label" dialog proposes the lines and a bottle
// count from the entry as stored; what the brewer edits there is printed as
// it stands, without new centring.

#include <cstdint>
#include <memory>
#include <string>

#include "recipes/cookbook.h"
#include "ui/core/dialog.h"
#include "ui/core/pstring.h"

namespace tools {

inline constexpr int kLabelWidth = 33;
// The label dialog's topic in the help file, as its menu item's.
inline constexpr uint16_t kBeerLabelsHelp = 40;

// The dialog's data, in control order (139 bytes).
struct LabelData {
  ui::PString<kLabelWidth> Line1;
  ui::PString<kLabelWidth> Line2;
  ui::PString<kLabelWidth> Line3;
  ui::PString<kLabelWidth> Line4;
  ui::PString<2> Count;
};
static_assert(sizeof(LabelData) == 139, "the label dialog's data record");

// Builds the dialog (not yet run); its data is a LabelData. Help context
// kBeerLabelsHelp.
std::unique_ptr<ui::Dialog> LabelDialog();

// The proposed lines and count for log entry `logId` of recipe `recipeId`,
// read from the tables (log and recipe areas; the recipe area is left
// selected). The count is cut to two characters and is never negative.
LabelData DefaultLabels(store::Tables& tables, int32_t logId, int32_t recipeId);

// The printed text: for each of Count labels the four lines and two empty
// lines, each ended by CR LF; nothing for a count of 0.
std::string LabelText(const LabelData& labels);

// The log entry window's command 120: proposes, runs the dialog and prints
// on Print, telling where the labels went (recipes::TellPrinted). Returns false when nothing was
// printed (cancelled in the dialog or at the device prompt, or a count of 0).
bool PrintLabels(recipes::Cookbook& cookbook, int32_t logId, int32_t recipeId);

}  // namespace tools
