// A recipe text from anywhere (typed, pasted, imported) read and scaled.
// Input: one byte for the decimal mark and the two factors, then the text,
// its lines split at line feeds. The reading must describe every line and
// point only inside it; scaling must leave every line it did not read as it
// was and add at most the efficiency line.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "brewing/recipe_text.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

size_t ItemsOf(const brewing::RecipeText& read, brewing::LineKind kind) {
  switch (kind) {
    case brewing::LineKind::kFermentable:
      return read.fermentables.size();
    case brewing::LineKind::kHop:
      return read.hops.size();
    case brewing::LineKind::kYeast:
      return read.yeasts.size();
    case brewing::LineKind::kMisc:
      return read.miscs.size();
    case brewing::LineKind::kMashStep:
      return read.mashSteps.size();
    default:
      return 0;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t control = data[0];
  const char mark = (control & 1) != 0 ? ',' : '.';
  const double factors[] = {0.5, 1, 2, 3.7, 0.1, 10, 1.25, 0};
  const double sizeFactor = factors[(control >> 1) & 7];
  const double grainFactor = (control & 0x10) != 0 ? sizeFactor * 0.9 : sizeFactor;

  std::vector<std::string> lines(1);
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == '\n')
      lines.emplace_back();
    else
      lines.back() += static_cast<char>(data[i]);
  }
  const brewing::RecipeText read = brewing::ReadRecipeText(lines, mark);
  Check(read.lines.size() == lines.size());
  Check(read.LinesRead() <= read.IngredientLines());
  for (size_t i = 0; i < lines.size(); ++i) {
    const brewing::TextLine& line = read.lines[i];
    bool hasItem = line.kind == brewing::LineKind::kFermentable ||
                   line.kind == brewing::LineKind::kHop || line.kind == brewing::LineKind::kYeast ||
                   line.kind == brewing::LineKind::kMisc ||
                   line.kind == brewing::LineKind::kMashStep;
    if (hasItem)
      Check(line.item >= 0 && static_cast<size_t>(line.item) < ItemsOf(read, line.kind));
    else
      Check(line.item == -1);
    Check(line.kind == brewing::LineKind::kUnread || line.why.empty());
    for (const brewing::AmountSpan& span : line.amounts)
      Check(span.length > 0 && span.begin + span.length <= lines[i].size());
  }

  const std::vector<std::string> scaled =
      brewing::ScaleRecipeText(lines, read, sizeFactor, grainFactor, mark);
  Check(scaled.size() == lines.size() || scaled.size() == lines.size() + 1);
  for (size_t i = 0; i < lines.size(); ++i) {
    const brewing::TextLine& line = read.lines[i];
    bool changes = !line.amounts.empty() || line.setting == brewing::Setting::kEfficiency;
    if (!changes || sizeFactor == 0) Check(scaled[i] == lines[i]);
  }
  return 0;
}
