#include "exchange/recipe_line.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "store/text.h"

namespace exchange {
namespace {

constexpr size_t kNameWidth = 50;
constexpr size_t kCategoryWidth = 15;
constexpr size_t kMethodWidth = 15;

std::string Cut(std::string text, size_t width) {
  if (text.size() > width) text.resize(width);
  return text;
}

double ReadNumber(std::string field, char decimalMark) {
  if (decimalMark != '.')
    for (char& c : field)
      if (c == decimalMark) c = '.';
  // No thousands separator exists in a field: '$' is dropped anyway, so
  // naming it as the separator keeps every other character as it is.
  return store::TextToNumber(field, '.', '$');
}

int32_t ReadWholeNumber(const std::string& field, char decimalMark) {
  double value = std::trunc(ReadNumber(field, decimalMark));
  // A foreign file may carry any number of digits; the cast must stay defined.
  constexpr double kLowest = std::numeric_limits<int32_t>::min();
  constexpr double kHighest = std::numeric_limits<int32_t>::max();
  if (!(value >= kLowest)) return std::numeric_limits<int32_t>::min();
  if (value > kHighest) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

}  // namespace

namespace {

// The file splits fields at commas and knows no quoting: a comma of a text
// field goes out as a semicolon, which every reader of the format keeps.
std::string FieldText(std::string_view text) {
  std::string out = store::TrimRight(text);
  for (char& c : out)
    if (c == ',') c = ';';
  return out;
}

}  // namespace

bool HasCommaInFields(const store::RecipeRecord& recipe) {
  for (const std::string* field : {&recipe.NAM_RCP, &recipe.CAT_RCP, &recipe.TXT_METHOD})
    if (field->find(',') != std::string::npos) return true;
  return false;
}

std::string RecipeLine(const store::RecipeRecord& recipe) {
  std::string line = "D";
  line += FieldText(recipe.NAM_RCP);
  line += ',';
  line += FieldText(recipe.CAT_RCP);
  line += ',';
  line += store::NumberToText(recipe.QTY_RCP, 0, 1, '.');
  line += ',';
  line += store::IntegerToText(recipe.TME_AGE_WK, 0);
  line += ',';
  line += FieldText(recipe.TXT_METHOD);
  line += ',';
  line += store::NumberToText(recipe.AVG_SG, 0, 3, '.');
  line += ',';
  line += store::NumberToText(recipe.AVG_FG, 0, 3, '.');
  return line;
}

std::string NextField(std::string& rest) {
  size_t comma = rest.find(',');
  if (comma == std::string::npos) return {};
  std::string field = rest.substr(0, comma);
  rest.erase(0, comma + 1);
  return field;
}

store::RecipeRecord ParseRecipeLine(std::string_view line, char decimalMark) {
  std::string rest(line.empty() ? line : line.substr(1));
  store::RecipeRecord recipe;
  recipe.NAM_RCP = Cut(NextField(rest), kNameWidth);
  recipe.CAT_RCP = Cut(NextField(rest), kCategoryWidth);
  recipe.QTY_RCP = ReadNumber(NextField(rest), decimalMark);
  recipe.TME_AGE_WK = ReadWholeNumber(NextField(rest), decimalMark);
  recipe.TXT_METHOD = Cut(NextField(rest), kMethodWidth);
  recipe.AVG_SG = ReadNumber(NextField(rest), decimalMark);
  recipe.AVG_FG = ReadNumber(rest, decimalMark);
  return recipe;
}

bool HasExchangeExtension(std::string_view path) {
  size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  constexpr std::string_view kExtension = ".zex";
  if (name.size() < kExtension.size()) return false;
  std::string_view tail = name.substr(name.size() - kExtension.size());
  for (size_t i = 0; i < tail.size(); ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kExtension[i]) return false;
  }
  return true;
}

}  // namespace exchange
