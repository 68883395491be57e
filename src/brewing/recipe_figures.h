#pragma once
// The figures of one recipe, worked out from what the reader read in its
// text and from the recipe's own fields: estimated gravities, bitterness by
// Tinseth and by Rager, colour by Morey, strength both ways, attenuation and
// BU:GU, with each line's share and every value that had to be assumed.
//
// A pure function of its arguments, metric inside; the figures window and
// the hop worksheet format what it returns. Nothing here fails: a recipe
// with no fermentables has no estimated OG (0), one with no hops 0 IBU.

#include <string>
#include <vector>

#include "brewing/formulas.h"
#include "brewing/recipe_text.h"

namespace brewing {

// The recipe's stored fields; 0 in any of them means "not set".
struct RecipeFields {
  double og = 0;
  double fg = 0;
  double gallons = 0;
};

inline constexpr double kTypicalEfficiency = 0.75;
inline constexpr double kTypicalAttenuation = 0.75;
inline constexpr double kTypicalBoilMinutes = 60;
inline constexpr double kTypicalGallons = 5;      // the worksheet's default too
inline constexpr double kTypicalGravity = 1.050;  // bitterness with no gravity at all

// Where a figure the others depend on came from.
enum class Source {
  kText,       // a recipe line of the text ("Batch: 20 L", "Efficiency: 72 %")
  kField,      // the recipe's field (gallons, OG)
  kEstimated,  // worked out from the fermentables
  kAssumed,    // the typical value above
};

// What had to be assumed, for the window to name.
enum class Assumed {
  kBatchSize,    // value in litres: no Batch line and no gallons field
  kBoilTime,     // minutes: no Boil line
  kEfficiency,   // fraction: no Efficiency line
  kAttenuation,  // fraction: no yeast, or one without its attenuation
  kGravity,      // the gravity bitterness was worked out at: none known
  kTypicalMalt,  // a fermentable's colour or yield from the typical values
};
struct Assumption {
  Assumed what;
  double value = 0;  // as the comments above say; 0 for kTypicalMalt
  int line = -1;     // kTypicalMalt: the text line; else -1
};

struct FermentableShare {
  int line = -1;           // index into the text's lines
  double efficiency = 1;   // the brewhouse efficiency when mashed, else 1
  double points = 0;       // gravity points it gives the batch
  double colourUnits = 0;  // its malt colour units (lb x °L / gal)
};

struct HopShare {
  int line = -1;
  // Tinseth's utilisation as applied (the stand's worth included) and the
  // IBU it gives; Rager's IBU. 0 for dry hops and mash hops.
  double tinsethUtilisation = 0;
  double tinsethIbu = 0;
  double ragerIbu = 0;
  // Whirlpool / hop stand only: the boil minutes the stand is worth.
  double standBoilMinutes = 0;
};

struct Unread {
  int line = -1;
  std::string why;
};

struct RecipeFigures {
  double litres = 0;
  Source litresFrom = Source::kAssumed;
  double boilMinutes = kTypicalBoilMinutes;
  double efficiency = kTypicalEfficiency;
  double attenuation = kTypicalAttenuation;

  // Gravities; 0 = none. The estimates come from the fermentables at the
  // efficiency; FG (estimated) from the estimated OG, or the recipe's OG
  // when there are no fermentables to estimate it from.
  double ogEstimated = 0;
  double ogRecipe = 0;
  double fgEstimated = 0;
  double fgRecipe = 0;

  // Bitterness, worked out at `bitternessGravity`: the recipe's OG when set,
  // else the estimate, else the typical 1.050.
  double bitternessGravity = kTypicalGravity;
  Source bitternessGravityFrom = Source::kAssumed;
  double ibuTinseth = 0;
  double ibuRager = 0;
  double ibuHopStand = 0;  // the whirlpool and hop stand part of ibuTinseth

  double mcu = 0;
  double srm = 0;
  double ebc = 0;

  // Strength and attenuation from the recipe's OG and FG fields (when both
  // are set) and from the estimates (when the estimated OG and FG exist);
  // `...Set` says which exist.
  bool recipeStrengthSet = false;
  double abvCommonRecipe = 0, abvHallRecipe = 0, attenuationRecipe = 0;
  bool estimatedStrengthSet = false;
  double abvCommonEstimated = 0, abvHallEstimated = 0, attenuationEstimated = 0;
  double buGu = 0;  // IBU (Tinseth) over the bitterness gravity's points

  std::vector<FermentableShare> fermentables;  // in the reader's order
  std::vector<HopShare> hops;
  std::vector<Assumption> assumptions;
  std::vector<Unread> unread;  // lines that look like ingredients, not read
  int linesRead = 0;
  int ingredientLines = 0;
};

RecipeFigures WorkOutFigures(const RecipeText& text, const RecipeFields& fields);

// The bitterness of hop rows given in the worksheet's units (ounces, alpha
// acid units, boil minutes) by Tinseth, at `gravity` in `gallons`: the
// worksheet's second opinion. Rows with no quantity add nothing.
struct WorksheetHop {
  double ounces = 0;
  double alphaPercent = 0;
  double boilMinutes = 0;
};
double WorksheetTinsethIbu(const std::vector<WorksheetHop>& hops, double gravity, double gallons);

}  // namespace brewing
