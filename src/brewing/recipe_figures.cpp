/*
 * Works out a recipe's figures from top to bottom, each step building on what the steps above left
 * in the result: batch size and efficiency, then the points and colour of the fermentables, the
 * gravities, the gravity for bitterness and at last the hops. Moving a step above one it reads
 * from would feed it a default. A missing input is replaced by a typical value and noted as an
 * assumption. The worksheet's bitterness is a separate calculation that shares the formulas but
 * none of this state.
 */
#include "brewing/recipe_figures.h"

#include "brewing/units.h"

namespace brewing {

namespace {

// The text line each read item came from, per kind.
struct LinesOf {
  std::vector<int> fermentables, hops;
};

LinesOf FindLines(const RecipeText& text) {
  LinesOf of;
  // The lists are as long as the item lists, so one index serves both, and -1 remains for an item
  // no line points to.
  of.fermentables.assign(text.fermentables.size(), -1);
  of.hops.assign(text.hops.size(), -1);
  for (size_t i = 0; i < text.lines.size(); ++i) {
    const TextLine& line = text.lines[i];
    if (line.item < 0) continue;
    const auto item = static_cast<size_t>(line.item);
    // Item numbers start from 0 in each kind, so the kind has to pick the list: item 0 may be the
    // first malt or the first hop.
    if (line.kind == LineKind::kFermentable && item < of.fermentables.size()) {
      of.fermentables[item] = static_cast<int>(i);
    } else if (line.kind == LineKind::kHop && item < of.hops.size()) {
      of.hops[item] = static_cast<int>(i);
    }
  }
  return of;
}

HopShare Bitterness(const Hop& hop, double gravity, double litres) {
  HopShare share;
  // The formulas take alpha as a fraction: 12 % becomes 0.12.
  const double alpha = hop.alphaPercent / 100;
  switch (hop.use) {
    case HopUse::kBoil:
    case HopUse::kAroma:
    case HopUse::kFirstWort:
      share.tinsethUtilisation = TinsethUtilisation(gravity, hop.minutes);
      share.ragerIbu = RagerIbu(hop.grams, alpha, hop.minutes, litres, gravity);
      break;
    case HopUse::kWhirlpool: {
      // Without its minutes a stand's share is unknown, and none is made up.
      if (hop.minutes <= 0) break;
      const HopStand stand{hop.minutes, hop.standTempC};
      share.standBoilMinutes = HopStandBoilMinutes(stand, litres);
      share.tinsethUtilisation = HopStandUtilisation(gravity, 0, stand, litres);
      // Rager's fit knows the boil alone: the stand at the minutes it is worth.
      share.ragerIbu = RagerIbu(hop.grams, alpha, share.standBoilMinutes, litres, gravity);
      break;
    }
    case HopUse::kDryHop:
    case HopUse::kMash:
      // No isomerisation to speak of: a dry hop never boils, and mash hops
      // stay in the grain bed at mash heat.
      break;
  }
  // Reached from each case, also after an early break; the utilisation is then still 0 and the IBU
  // follows from that.
  share.tinsethIbu = IbuFromUtilisation(share.tinsethUtilisation, hop.grams, alpha, litres);
  return share;
}

}  // namespace

RecipeFigures WorkOutFigures(const RecipeText& text, const RecipeFields& fields) {
  RecipeFigures f;
  // A batch size of 0 or less is treated as missing, so the field and then the typical size get
  // their turn and no later step divides by it.
  if (text.batchLitres && *text.batchLitres > 0) {
    f.litres = *text.batchLitres;
    f.litresFrom = Source::kText;
  } else if (fields.gallons > 0) {
    f.litres = LitresFromGallons(fields.gallons);
    f.litresFrom = Source::kField;
  } else {
    f.litres = LitresFromGallons(kTypicalGallons);
    f.assumptions.push_back({Assumed::kBatchSize, f.litres, -1});
  }
  // Nothing below reads the boil time, as each hop brings its own minutes; it is kept for the
  // caller.
  if (text.boilMinutes) {
    f.boilMinutes = *text.boilMinutes;
  } else {
    f.assumptions.push_back({Assumed::kBoilTime, f.boilMinutes, -1});
  }
  if (text.efficiencyPercent) {
    f.efficiency = *text.efficiencyPercent / 100;
  } else {
    f.assumptions.push_back({Assumed::kEfficiency, f.efficiency, -1});
  }
  // The first yeast alone decides, even when a later one states its attenuation.
  if (!text.yeasts.empty() && !text.yeasts.front().attenuationAssumed) {
    f.attenuation = text.yeasts.front().attenuationPercent / 100;
  } else {
    f.assumptions.push_back({Assumed::kAttenuation, f.attenuation, -1});
  }

  const LinesOf lines = FindLines(text);
  double points = 0;
  for (size_t i = 0; i < text.fermentables.size(); ++i) {
    const Fermentable& malt = text.fermentables[i];
    FermentableShare share;
    share.line = lines.fermentables[i];
    // Extracts and sugars give their full yield. At 72 % efficiency a mashed grain counts with
    // 0.72 and a sugar with 1.
    share.efficiency = malt.mashed ? f.efficiency : 1;
    share.points = FermentablePoints(malt.kg, malt.Ppg(), share.efficiency, f.litres);
    share.colourUnits = MaltColourUnits(malt.kg, malt.colorSrm, f.litres);
    points += share.points;
    f.mcu += share.colourUnits;
    // One assumption is noted per malt, even when its colour and its yield are both typical
    // values.
    if (malt.colorAssumed || malt.yieldAssumed) {
      f.assumptions.push_back({Assumed::kTypicalMalt, 0, share.line});
    }
    f.fermentables.push_back(share);
  }
  // Applied once to the summed colour units: Morey's formula is a curve, so colours worked out
  // malt by malt would not add up to this figure.
  f.srm = MoreySrm(f.mcu);
  f.ebc = EbcFromSrm(f.srm);

  f.ogRecipe = fields.og > 0 ? fields.og : 0;
  f.fgRecipe = fields.fg > 0 ? fields.fg : 0;
  // Without fermentables the estimate stays 0, which the tests below read as "none".
  if (!text.fermentables.empty()) f.ogEstimated = GravityFromPoints(points);
  const double fgFrom = f.ogEstimated > 0 ? f.ogEstimated : f.ogRecipe;
  if (fgFrom > 0) f.fgEstimated = FinalGravity(fgFrom, f.attenuation);

  if (f.ogRecipe > 0) {
    f.bitternessGravity = f.ogRecipe;
    f.bitternessGravityFrom = Source::kField;
  } else if (f.ogEstimated > 0) {
    f.bitternessGravity = f.ogEstimated;
    f.bitternessGravityFrom = Source::kEstimated;
  } else if (!text.hops.empty()) {
    f.assumptions.push_back({Assumed::kGravity, f.bitternessGravity, -1});
  }
  for (size_t i = 0; i < text.hops.size(); ++i) {
    HopShare share = Bitterness(text.hops[i], f.bitternessGravity, f.litres);
    share.line = lines.hops[i];
    f.ibuTinseth += share.tinsethIbu;
    f.ibuRager += share.ragerIbu;
    // A part of the total already added above, not an extra amount.
    if (text.hops[i].use == HopUse::kWhirlpool) f.ibuHopStand += share.tinsethIbu;
    f.hops.push_back(share);
  }
  f.buGu = BuGu(f.ibuTinseth, f.bitternessGravity);

  if (f.ogRecipe > 0 && f.fgRecipe > 0) {
    f.recipeStrengthSet = true;
    f.abvCommonRecipe = AbvCommon(f.ogRecipe, f.fgRecipe);
    f.abvHallRecipe = AbvHall(f.ogRecipe, f.fgRecipe);
    f.attenuationRecipe = ApparentAttenuation(f.ogRecipe, f.fgRecipe);
  }
  // Both are tested because the estimated FG can exist alone, when it was worked out from the
  // recipe's OG.
  if (f.ogEstimated > 0 && f.fgEstimated > 0) {
    f.estimatedStrengthSet = true;
    f.abvCommonEstimated = AbvCommon(f.ogEstimated, f.fgEstimated);
    f.abvHallEstimated = AbvHall(f.ogEstimated, f.fgEstimated);
    f.attenuationEstimated = ApparentAttenuation(f.ogEstimated, f.fgEstimated);
  }

  for (size_t i = 0; i < text.lines.size(); ++i) {
    if (text.lines[i].kind == LineKind::kUnread) {
      f.unread.push_back({static_cast<int>(i), text.lines[i].why});
    }
  }
  f.linesRead = text.LinesRead();
  f.ingredientLines = text.IngredientLines();
  return f;
}

double WorksheetTinsethIbu(const std::vector<WorksheetHop>& hops, double gravity, double gallons) {
  // A volume of 0 would otherwise reach the formula as a divisor.
  if (gallons <= 0) return 0;
  const double litres = LitresFromGallons(gallons);
  double ibu = 0;
  for (const WorksheetHop& hop : hops) {
    if (hop.ounces <= 0) continue;
    ibu += TinsethIbu(hop.ounces * kGramsPerOunce, hop.alphaPercent / 100, hop.boilMinutes, litres,
                      gravity);
  }
  return ibu;
}

}  // namespace brewing
