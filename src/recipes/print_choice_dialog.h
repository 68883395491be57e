#pragma once
// The print choice dialog of the recipe report: which sections to print.
// Its data is the check boxes' word; every run starts with the text and the
// stats checked.

#include <cstdint>
#include <memory>

#include "ui/core/dialog.h"

namespace recipes {

enum PrintChoice : uint16_t {
  kPrintText = 1,
  kPrintStats = 2,
  kPrintLog = 4,
};
inline constexpr uint16_t kDefaultPrintChoice = kPrintText | kPrintStats;
inline constexpr uint16_t kPrintChoiceHelp = 18;

std::unique_ptr<ui::Dialog> MakePrintChoiceDialog();

}  // namespace recipes
