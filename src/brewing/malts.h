#pragma once
// Typical values of the common malts, sugars and extracts, for a fermentable
// line that names one without its colour or yield. Values are those most
// maltsters and the common brewing tables give; a line's own figures always
// come first.

#include <optional>
#include <string>
#include <string_view>

#include "brewing/recipe_text.h"

namespace brewing {

struct TypicalMalt {
  std::string entry;  // the table's name for it: "Crystal 60", "Pale malt"
  double colorLovibond = 0;
  double yieldPercent = 0;  // dry basis; 46 ppg is 100 %
  FermentableType type = FermentableType::kGrain;
};

// The entry whose words the name holds, in any case ("crystal 60L",
// "CARAMEL 40", "Light Dry Malt Extract"); the more particular entry wins
// ("Chocolate Wheat" is chocolate, "Flaked Barley" is not roasted barley).
// A crystal or caramel malt takes its colour from the number in its name
// (40 when it has none). Nothing when no entry fits.
std::optional<TypicalMalt> FindTypicalMalt(std::string_view name);

}  // namespace brewing
