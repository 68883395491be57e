#include "exchange/beerxml_writer.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "base/cp437.h"

namespace exchange {
namespace {

constexpr double kLitresPerGallon = 3.785411784;
constexpr double kKgPerOunce = 0.028349523125;
constexpr int kDefaultBoilMinutes = 60;

// to_chars ignores the locale, so a comma country still writes a point.
std::string Fixed(double value, int decimals) {
  char buffer[64];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return ec == std::errc() ? std::string(buffer, end) : "0";
}

// CP 437 to UTF-8 for XML: a tab stays a tab; the other control codes show
// as their PC glyphs, which XML 1.0 can carry where the raw codes cannot.
std::string Escaped(const std::string& cp437) {
  std::string out;
  for (unsigned char ch : cp437) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      case '\t':
        out += '\t';
        break;
      default:
        base::AppendUtf8(out, base::Cp437ToUnicode(ch));
    }
  }
  return out;
}

class Document {
 public:
  void Open(const char* name) {
    Indent();
    text_ += std::string("<") + name + ">\n";
    ++depth_;
  }
  void Close(const char* name) {
    --depth_;
    Indent();
    text_ += std::string("</") + name + ">\n";
  }
  void Empty(const char* name) {
    Indent();
    text_ += std::string("<") + name + "/>\n";
  }
  // `value` is already XML text (escaped, UTF-8).
  void Field(const char* name, const std::string& value) {
    Indent();
    text_ += std::string("<") + name + ">" + value + "</" + name + ">\n";
  }
  std::string& Text() { return text_; }

 private:
  void Indent() { text_.append(static_cast<size_t>(depth_) * 2, ' '); }
  std::string text_;
  int depth_ = 0;
};

void WriteStyle(Document& d, const BeerXmlExportRecipe& r) {
  d.Open("STYLE");
  d.Field("NAME", Escaped(r.category));
  d.Field("VERSION", "1");
  d.Field("CATEGORY", Escaped(r.category));
  d.Field("CATEGORY_NUMBER", "0");
  d.Field("STYLE_LETTER", "A");
  d.Field("STYLE_GUIDE", "ZYMO");
  d.Field("TYPE", "Mixed");
  d.Field("OG_MIN", "1.000");
  d.Field("OG_MAX", "1.200");
  d.Field("FG_MIN", "0.990");
  d.Field("FG_MAX", "1.100");
  d.Field("IBU_MIN", "0");
  d.Field("IBU_MAX", "150");
  d.Field("COLOR_MIN", "0");
  d.Field("COLOR_MAX", "100");
  d.Close("STYLE");
}

void WriteHops(Document& d, const BeerXmlExportRecipe& r) {
  if (r.hops.empty()) {
    d.Empty("HOPS");
    return;
  }
  d.Open("HOPS");
  for (const BeerXmlExportHop& hop : r.hops) {
    d.Open("HOP");
    d.Field("NAME", Escaped(hop.name));
    d.Field("VERSION", "1");
    d.Field("ALPHA", Fixed(hop.aau, 1));
    d.Field("AMOUNT", Fixed(hop.ounces * kKgPerOunce, 6));
    d.Field("USE", "Boil");
    d.Field("TIME", std::to_string(hop.boilMinutes));
    d.Close("HOP");
  }
  d.Close("HOPS");
}

void WriteRecipe(Document& d, const BeerXmlExportRecipe& r) {
  std::string litres = Fixed(r.gallons * kLitresPerGallon, 3);
  int boil = kDefaultBoilMinutes;
  if (!r.hops.empty())
    boil = std::max_element(r.hops.begin(), r.hops.end(), [](const auto& a, const auto& b) {
             return a.boilMinutes < b.boilMinutes;
           })->boilMinutes;
  std::string notes;
  for (size_t i = 0; i < r.textLines.size(); ++i) {
    if (i) notes += '\n';
    notes += Escaped(r.textLines[i]);
  }
  d.Open("RECIPE");
  d.Field("NAME", Escaped(r.name));
  d.Field("VERSION", "1");
  d.Field("TYPE", BeerXmlType(r.method));
  WriteStyle(d, r);
  d.Open("EQUIPMENT");
  d.Field("NAME", "ZYMO batch");
  d.Field("VERSION", "1");
  d.Field("BOIL_SIZE", litres);
  d.Field("BATCH_SIZE", litres);
  d.Close("EQUIPMENT");
  d.Field("BREWER", "");
  d.Field("BATCH_SIZE", litres);
  d.Field("BOIL_SIZE", litres);
  d.Field("BOIL_TIME", std::to_string(boil));
  d.Field("EFFICIENCY", "75");
  WriteHops(d, r);
  d.Empty("FERMENTABLES");
  d.Empty("MISCS");
  d.Empty("YEASTS");
  d.Empty("WATERS");
  d.Open("MASH");
  d.Field("NAME", "ZYMO mash");
  d.Field("VERSION", "1");
  d.Field("GRAIN_TEMP", "20");
  d.Empty("MASH_STEPS");
  d.Close("MASH");
  d.Field("NOTES", notes);
  d.Field("OG", Fixed(r.og, 3));
  d.Field("FG", Fixed(r.fg, 3));
  d.Field("AGE", std::to_string(r.weeks * 7));
  d.Close("RECIPE");
}

}  // namespace

std::string BeerXmlType(const std::string& method) {
  std::string lower;
  for (unsigned char ch : method) lower += static_cast<char>(std::tolower(ch));
  if (lower.find("partial") != std::string::npos) return "Partial Mash";
  if (lower.find("extract") != std::string::npos) return "Extract";
  return "All Grain";
}

std::string WriteBeerXml(const std::vector<BeerXmlExportRecipe>& recipes) {
  Document d;
  d.Text() = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  d.Open("RECIPES");
  for (const BeerXmlExportRecipe& r : recipes) WriteRecipe(d, r);
  d.Close("RECIPES");
  return std::move(d.Text());
}

}  // namespace exchange
