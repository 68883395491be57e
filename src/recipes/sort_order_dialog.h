#pragma once
// The sort order dialog: By Category / By Recipe Name as two radio buttons
// whose data is the order (kByCategory 0, kByName 1).

#include <cstdint>
#include <memory>

#include "ui/core/dialog.h"

namespace recipes {

inline constexpr uint16_t kSortOrderHelp = 35;

std::unique_ptr<ui::Dialog> MakeSortOrderDialog();

}  // namespace recipes
