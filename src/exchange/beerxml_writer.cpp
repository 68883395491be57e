/*
 * Turns recipes of the model into BeerXML text held in memory. WriteRecipe puts the elements in a
 * fixed order, and the section writers it calls append to one shared Document, which keeps the
 * text and the depth of indentation. Free text is escaped on its way in, while numbers and words
 * from fixed lists go in as they are. The same recipe gives the same bytes, and the import relies
 * on this: TextAsWritten compares two recipes by comparing their documents, so a change to
 * rounding or defaults here also changes which imports count as unaltered.
 */
#include "exchange/beerxml_writer.h"

#include <strings.h>

#include <charconv>
#include <cmath>

#include "exchange/beerxml_document.h"
#include "exchange/recipe_from_book.h"

namespace exchange {
namespace {

// A number with at most `decimals` decimals and no trailing zeros after the
// point; to_chars ignores the locale, so a comma country still writes a
// point.
std::string Number(double value, int decimals) {
  // NaN, infinities and negative values become 0 here, so callers only have to cap the upper end.
  if (!std::isfinite(value) || value < 0) value = 0;
  char buffer[64];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  // A value with more digits than the buffer holds makes to_chars fail, and is then written as
  // "0".
  std::string text = ec == std::errc() ? std::string(buffer, end) : "0";
  // Only digits after a point may be stripped: with 4 decimals 18.9300 becomes "18.93" and 20.0000
  // becomes "20", but a text without a point such as "20" would shrink to "2".
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

// Keeps the trailing zeros, so a gravity of 1.05 reads "1.050". Unlike Number it does not replace
// negative values, so the caller checks the range first.
std::string Fixed(double value, int decimals) {
  char buffer[64];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return ec == std::errc() ? std::string(buffer, end) : "0";
}

// UTF-8 text as XML character data.
std::string Escaped(const std::string& utf8) {
  std::string out;
  // Going byte by byte is enough for UTF-8, as the bytes of a longer character are all 0x80 or
  // above and cannot equal one of these marks. The single pass also keeps the "&" of an entity
  // just written from being escaped again.
  for (char ch : utf8) {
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
      default:
        out += ch;
    }
  }
  return out;
}

// One of `allowed` (letter case ignored), else `fallback`.
std::string OneOf(const std::string& value, std::initializer_list<const char*> allowed,
                  const char* fallback) {
  // The result is the spelling in the list, not the one passed in: "dry hop" comes back as "Dry
  // Hop". That is why callers can hand it to Field unescaped.
  for (const char* a : allowed)
    if (strcasecmp(value.c_str(), a) == 0) return a;
  return fallback;
}

// Text under construction with its current depth. Nothing checks that Open and Close name the same
// element or come in pairs. One Close too many would make the depth negative, which the cast in
// Indent turns into a huge count.
class Document {
 public:
  // `depth`: how deep the text starts (a recipe written alone for its
  // place inside <RECIPES> starts one deep).
  explicit Document(int depth = 0) : depth_(depth) {}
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
  void Text(const char* name, const std::string& utf8) { Field(name, Escaped(utf8)); }
  // A reference, so that the owner can move the finished text out.
  std::string& All() { return text_; }

 private:
  void Indent() { text_.append(static_cast<size_t>(depth_) * 2, ' '); }
  std::string text_;
  int depth_ = 0;
};

void WriteStyle(Document& d, const Recipe& r) {
  // A recipe without a style name is treated as a placeholder even when the flag is not set, so it
  // gets the placeholder guide and the notes below as well.
  bool placeholder = r.stylePlaceholder || r.styleName.empty();
  std::string name = r.styleName.empty() ? "Unknown" : r.styleName;
  d.Open("STYLE");
  d.Text("NAME", name);
  d.Field("VERSION", "1");
  d.Text("CATEGORY", placeholder || r.styleCategory.empty() ? name : r.styleCategory);
  std::string number = r.styleNumber;
  std::string letter;
  // Splits the trailing letters from the number: "10A" gives "10" and "A". Inserting at the front
  // keeps several letters in their order.
  while (!number.empty() && std::isalpha(static_cast<unsigned char>(number.back()))) {
    letter.insert(letter.begin(), number.back());
    number.pop_back();
  }
  d.Text("CATEGORY_NUMBER", placeholder || number.empty() ? "0" : number);
  d.Text("STYLE_LETTER", placeholder || letter.empty() ? "A" : letter);
  d.Text("STYLE_GUIDE", placeholder            ? kPlaceholderStyleGuide
                        : r.styleGuide.empty() ? "Unknown"
                                               : r.styleGuide);
  d.Field("TYPE", "Mixed");
  // These ranges are wide constants, the same for every style, and say nothing about the recipe.
  d.Field("OG_MIN", "1.000");
  d.Field("OG_MAX", "1.200");
  d.Field("FG_MIN", "0.990");
  d.Field("FG_MAX", "1.100");
  d.Field("IBU_MIN", "0");
  d.Field("IBU_MAX", "150");
  d.Field("COLOR_MIN", "0");
  d.Field("COLOR_MAX", "100");
  if (placeholder) {
    // Takes styleName itself and not `name`, so an empty category stays empty here instead of
    // turning into "Unknown".
    std::string notes = "Category: " + r.styleName + "\nMethod: " + r.type;
    // A negative value means that there is no book value to carry, while 0 is a real one. The
    // import prefers these two over what it would work out from litres and days.
    if (r.bookGallons >= 0) notes += "\nGallons: " + Number(r.bookGallons, 1);
    if (r.bookWeeks >= 0) notes += "\nWeeks: " + std::to_string(r.bookWeeks);
    d.Text("NOTES", notes);
  }
  d.Close("STYLE");
}

void WriteHops(Document& d, const Recipe& r) {
  if (r.hops.empty()) return d.Empty("HOPS");
  d.Open("HOPS");
  for (const Hop& h : r.hops) {
    d.Open("HOP");
    d.Text("NAME", h.name.empty() ? "Hop" : h.name);
    d.Field("VERSION", "1");
    // With the cap here and the floor in Number, the percentage ends up between 0 and 100.
    d.Field("ALPHA", Number(std::min(h.alphaPercent, 100.0), 3));
    // Seven decimals of a kilogram are a tenth of a milligram, fine enough for small hop amounts:
    // one ounce is written as 0.0283495.
    d.Field("AMOUNT", Number(h.amountKg, 7));
    d.Field("USE", OneOf(h.use, {"Boil", "Dry Hop", "Mash", "First Wort", "Aroma"}, "Aroma"));
    d.Field("TIME", Number(h.timeMin, 3));
    // An unknown form is left out, but one outside the list becomes "Pellet". USE above is written
    // even when the recipe has none, as "Aroma".
    if (!h.form.empty()) d.Field("FORM", OneOf(h.form, {"Pellet", "Plug", "Leaf"}, "Pellet"));
    d.Close("HOP");
  }
  d.Close("HOPS");
}

void WriteFermentables(Document& d, const Recipe& r) {
  if (r.fermentables.empty()) return d.Empty("FERMENTABLES");
  d.Open("FERMENTABLES");
  for (const Fermentable& f : r.fermentables) {
    d.Open("FERMENTABLE");
    d.Text("NAME", f.name.empty() ? "Fermentable" : f.name);
    d.Field("VERSION", "1");
    d.Field("TYPE",
            OneOf(f.type, {"Grain", "Sugar", "Extract", "Dry Extract", "Adjunct"}, "Grain"));
    d.Field("AMOUNT", Number(f.amountKg, 7));
    d.Field("YIELD", Number(std::min(f.yieldPercent, 100.0), 3));
    d.Field("COLOR", Number(f.colorSrm, 3));
    d.Close("FERMENTABLE");
  }
  d.Close("FERMENTABLES");
}

void WriteYeasts(Document& d, const Recipe& r) {
  if (r.yeasts.empty()) return d.Empty("YEASTS");
  d.Open("YEASTS");
  for (const Yeast& y : r.yeasts) {
    d.Open("YEAST");
    d.Text("NAME", y.name.empty() ? "Yeast" : y.name);
    d.Field("VERSION", "1");
    d.Field("TYPE", OneOf(y.type, {"Ale", "Lager", "Wheat", "Wine", "Champagne"}, "Ale"));
    d.Field("FORM", OneOf(y.form, {"Liquid", "Dry", "Slant", "Culture"}, "Liquid"));
    d.Field("AMOUNT", Number(y.amount, 7));
    // Tells whether AMOUNT is in kilograms or in litres.
    d.Field("AMOUNT_IS_WEIGHT", y.amountIsWeight ? "TRUE" : "FALSE");
    if (!y.laboratory.empty()) d.Text("LABORATORY", y.laboratory);
    if (!y.productId.empty()) d.Text("PRODUCT_ID", y.productId);
    if (y.attenuationPercent > 0)
      d.Field("ATTENUATION", Number(std::min(y.attenuationPercent, 100.0), 3));
    d.Close("YEAST");
  }
  d.Close("YEASTS");
}

void WriteMiscs(Document& d, const Recipe& r) {
  if (r.miscs.empty()) return d.Empty("MISCS");
  d.Open("MISCS");
  for (const Misc& m : r.miscs) {
    d.Open("MISC");
    d.Text("NAME", m.name.empty() ? "Misc" : m.name);
    d.Field("VERSION", "1");
    d.Field("TYPE",
            OneOf(m.type, {"Spice", "Fining", "Water Agent", "Herb", "Flavor", "Other"}, "Other"));
    d.Field("USE", OneOf(m.use, {"Boil", "Mash", "Primary", "Secondary", "Bottling"}, "Boil"));
    d.Field("TIME", Number(m.timeMin, 3));
    d.Field("AMOUNT", Number(m.amount, 7));
    d.Field("AMOUNT_IS_WEIGHT", m.amountIsWeight ? "TRUE" : "FALSE");
    d.Close("MISC");
  }
  d.Close("MISCS");
}

void WriteMash(Document& d, const Recipe& r) {
  d.Open("MASH");
  d.Field("NAME", "ZYMO mash");
  d.Field("VERSION", "1");
  d.Field("GRAIN_TEMP", "20");
  if (r.mashSteps.empty()) {
    d.Empty("MASH_STEPS");
  } else {
    d.Open("MASH_STEPS");
    for (const MashStep& s : r.mashSteps) {
      d.Open("MASH_STEP");
      d.Text("NAME", s.name.empty() ? "Mash step" : s.name);
      d.Field("VERSION", "1");
      d.Field("TYPE", OneOf(s.type, {"Infusion", "Temperature", "Decoction"}, "Infusion"));
      // A step below 0 degrees is written as 0, one above 150 as 150.
      d.Field("STEP_TEMP", Number(std::min(s.stepTempC, 150.0), 3));
      d.Field("STEP_TIME", Number(s.stepTimeMin, 3));
      d.Close("MASH_STEP");
    }
    d.Close("MASH_STEPS");
  }
  d.Close("MASH");
}

void WriteRecipe(Document& d, const Recipe& r) {
  // Both sizes are formatted once because they stand twice, under EQUIPMENT and in the recipe
  // itself, and must agree. Without a boil size the batch size stands in, so a batch of 20 L gives
  // "20" for both.
  std::string batch = Number(r.batchSizeL, 4);
  std::string boil = Number(r.boilSizeL > 0 ? r.boilSizeL : r.batchSizeL, 4);
  d.Open("RECIPE");
  d.Text("NAME", r.name);
  d.Field("VERSION", "1");
  d.Field("TYPE", RecipeType(r.type));
  WriteStyle(d, r);
  d.Open("EQUIPMENT");
  d.Field("NAME", "ZYMO batch");
  d.Field("VERSION", "1");
  d.Field("BOIL_SIZE", boil);
  d.Field("BATCH_SIZE", batch);
  d.Close("EQUIPMENT");
  d.Text("BREWER", r.brewer);
  d.Field("BATCH_SIZE", batch);
  d.Field("BOIL_SIZE", boil);
  // Zero means unknown for boil time and efficiency. Both elements are written regardless, so a
  // default fills in.
  d.Field("BOIL_TIME", Number(r.boilTimeMin > 0 ? r.boilTimeMin : kDefaultBoilMinutes, 3));
  d.Field("EFFICIENCY", Number(r.efficiencyPercent > 0 ? std::min(r.efficiencyPercent, 100.0)
                                                       : kDefaultEfficiency,
                               3));
  WriteHops(d, r);
  WriteFermentables(d, r);
  WriteMiscs(d, r);
  WriteYeasts(d, r);
  d.Empty("WATERS");
  WriteMash(d, r);
  d.Text("NOTES", r.notes);
  if (!r.tasteNotes.empty()) d.Text("TASTE_NOTES", r.tasteNotes);
  // The gravities the standard allows (0.9 to 2); an unknown one is left out.
  if (r.og >= 0.9 && r.og <= 2) d.Field("OG", Fixed(r.og, 3));
  // The range test also drops a NaN, since both comparisons fail for it.
  if (r.fg >= 0.9 && r.fg <= 2) d.Field("FG", Fixed(r.fg, 3));
  if (r.ageDays > 0) d.Field("AGE", Number(r.ageDays, 3));
  d.Close("RECIPE");
}

}  // namespace

std::string BeerXmlStart() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RECIPES>\n";
}

std::string BeerXmlRecipe(const Recipe& recipe) {
  // Starts one deep because BeerXmlStart opens <RECIPES> outside of any Document.
  Document d(1);
  WriteRecipe(d, recipe);
  // All returns a reference, so without the move the whole text would be copied.
  return std::move(d.All());
}

std::string BeerXmlEnd() {
  return "</RECIPES>\n";
}

std::string WriteBeerXml(const std::vector<Recipe>& recipes) {
  // Built from the streaming pieces themselves, so both ways of writing cannot drift apart. An
  // empty list still gives a document with an empty <RECIPES>.
  std::string text = BeerXmlStart();
  for (const Recipe& r : recipes) text += BeerXmlRecipe(r);
  return text + BeerXmlEnd();
}

}  // namespace exchange
