// ScaleRecipeText (recipe_text.h): each amount the reader found is written
// again in place, its own units, spacing and form kept, so a scaled text
// reads back as the same recipe made bigger or smaller.

#include <algorithm>
#include <cmath>

#include "base/number.h"
#include "brewing/recipe_text.h"
#include "brewing/text_scan.h"

namespace brewing {
namespace {

using namespace scan;

constexpr double kTypicalEfficiency = 75;

struct Replacement {
  size_t begin;
  size_t end;
  std::string text;
};

// The new texts of the numbers of one amount, last first.
std::vector<Replacement> ScaledAmount(const Amount& amount, double factor, char decimalMark) {
  std::vector<Replacement> out;
  double base = amount.Base() * factor;
  if (amount.echo) {
    double echo = base / amount.echoUnit.base;
    out.push_back(
        {amount.echo->begin, amount.echo->end, WriteNumber(*amount.echo, echo, decimalMark)});
  }
  if (amount.ounces) {
    // Pounds and ounces stay so, the ounces to as many decimals as before.
    const Number& oz = *amount.ounces;
    double scale = std::pow(10.0, std::min(oz.decimals, 6));
    double totalOunces = (amount.number.value * 16 + oz.value) * factor;
    double rounded = std::round(totalOunces * scale) / scale;
    double pounds = std::floor(rounded / 16 + 1e-9);
    double ounces = std::max(0.0, rounded - pounds * 16);
    char mark = oz.mark != 0 ? oz.mark : decimalMark;
    out.push_back({oz.begin, oz.end, base::FixedNumber(ounces, oz.decimals, mark)});
    out.push_back({amount.number.begin, amount.number.end, base::FixedNumber(pounds, 0, '.')});
    return out;
  }
  out.push_back({amount.number.begin, amount.number.end,
                 WriteNumber(amount.number, amount.number.value * factor, decimalMark)});
  return out;
}

bool Usable(double factor) {
  return std::isfinite(factor) && factor > 0;
}

}  // namespace

std::vector<std::string> ScaleRecipeText(const std::vector<std::string>& lines,
                                         const RecipeText& given, double sizeFactor,
                                         double grainFactor, char decimalMark) {
  if (!Usable(sizeFactor) || !Usable(grainFactor)) return lines;
  decimalMark = decimalMark == ',' ? ',' : '.';
  // The spans belong to these very lines; a reading of other lines is
  // worth nothing here.
  RecipeText own;
  if (given.lines.size() != lines.size()) own = ReadRecipeText(lines, decimalMark);
  const RecipeText& read = given.lines.size() == lines.size() ? given : own;

  std::vector<std::string> out = lines;
  bool newEfficiency = std::fabs(sizeFactor - grainFactor) > 1e-9 * sizeFactor;
  double efficiency =
      read.efficiencyPercent.value_or(kTypicalEfficiency) * sizeFactor / grainFactor;
  bool efficiencyWritten = false;
  for (size_t i = 0; i < out.size(); ++i) {
    const TextLine& line = read.lines[i];
    std::vector<Replacement> changes;
    for (const AmountSpan& span : line.amounts) {
      auto amount = AmountAt(out[i], span.begin, decimalMark);
      if (!amount || amount->end != span.begin + span.length) continue;
      double factor = span.scaling == Scaling::kGrain ? grainFactor : sizeFactor;
      auto scaled = ScaledAmount(*amount, factor, decimalMark);
      changes.insert(changes.end(), scaled.begin(), scaled.end());
    }
    if (newEfficiency && line.kind == LineKind::kSetting && line.setting == Setting::kEfficiency) {
      size_t digit = 0;
      while (digit < out[i].size() && !IsDigit(out[i][digit])) ++digit;
      if (auto number = NumberAt(out[i], digit, decimalMark)) {
        changes.push_back(
            {number->begin, number->end, WriteNumber(*number, efficiency, decimalMark)});
        efficiencyWritten = true;
      }
    }
    std::sort(changes.begin(), changes.end(),
              [](const Replacement& a, const Replacement& b) { return a.begin > b.begin; });
    for (const Replacement& change : changes)
      out[i].replace(change.begin, change.end - change.begin, change.text);
  }
  if (newEfficiency && !efficiencyWritten) {
    double tenths = std::round(efficiency * 10);
    int decimals = std::fmod(tenths, 10) == 0 ? 0 : 1;
    out.push_back("Efficiency: " + base::FixedNumber(efficiency, decimals, decimalMark) + " %");
  }
  return out;
}

}  // namespace brewing
