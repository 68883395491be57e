#include "exchange/beerxml_recipe.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "base/cp437.h"
#include "brewing/recipe_text.h"
#include "brewing/units.h"
#include "exchange/beerxml_writer.h"
#include "exchange/import_summary.h"
#include "store/engine/memo_stream.h"

namespace exchange {
namespace {

constexpr double kLitresPerGallon = 3.785411784;
constexpr double kOuncesPerKg = 35.27396195;
constexpr size_t kShortField = 15;
constexpr size_t kTabWidth = 8;

// The reader hands out UTF-8 only, so a lead byte tells the length.
class Cp437Text {
 public:
  explicit Cp437Text(bool& replaced) : replaced_(replaced) {}

  std::string operator()(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
      unsigned char lead = static_cast<unsigned char>(utf8[i]);
      int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
      for (int k = 1; k < length && i + k < utf8.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
      i += static_cast<size_t>(length);
      if (cp == '\t') {
        out.append(kTabWidth - out.size() % kTabWidth, ' ');
      } else if (cp < 0x20 || cp == 0x7F) {
        out += ' ';
      } else if (auto code = base::UnicodeToCp437(cp)) {
        out += static_cast<char>(*code);
      } else {
        out += '?';
        replaced_ = true;
      }
    }
    return out;
  }

 private:
  bool& replaced_;
};

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// At most `width` characters, cut after the last whole word that fits
// (a single word longer than that is cut inside).
std::string CutAtWord(const std::string& text, size_t width, bool* cut) {
  // The flag is set on a cut but never cleared, so the caller must start it at false.
  if (text.size() <= width) return text;
  *cut = true;
  // The search starts at index width, one past the last character that fits, so a word ending
  // exactly at the limit stays whole. With width 15, "American Pale Ale" breaks at index 13 and
  // gives "American Pale".
  size_t space = text.rfind(' ', width);
  if (space == std::string::npos || space == 0) return text.substr(0, width);
  return Trim(text.substr(0, space));
}

std::string Fixed(double value, int decimals) {
  char buffer[64];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  // A number whose digits do not fit the buffer comes out as "0".
  return ec == std::errc() ? std::string(buffer, end) : "0";
}

// std::round takes halves away from zero, so 2.5 gives "3".
std::string Whole(double value) {
  return Fixed(std::round(value), 0);
}

// One decimal, or two where one would move the value by more than the file
// could tell apart: "20.0", "18.93".
std::string OneOrTwo(double value) {
  return std::fabs(std::round(value * 10) / 10 - value) < 0.0005 ? Fixed(value, 1)
                                                                 : Fixed(value, 2);
}

// The batch as OneOrTwo writes it, or with as many more decimals as it takes
// for the line to give back the gallons the batch size field gets (5.75
// gallons exactly are 21.766 L, which the field holds as 5.7: "21.77 L" would
// read as 5.8).
std::string BatchLitres(double litres) {
  auto gallons = [](double l) { return std::round(l / kLitresPerGallon * 10) / 10; };
  std::string text = OneOrTwo(litres);
  for (int decimals = 3; decimals <= 6; ++decimals) {
    double printed = 0;
    std::from_chars(text.data(), text.data() + text.size(), printed);
    if (gallons(printed) == gallons(litres)) break;
    text = Fixed(litres, decimals);
  }
  return text;
}

// A whole number where it is one, else up to two decimals: "60", "7.5".
std::string Plain(double value) {
  std::string text = Fixed(value, 2);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string Grams(double kg) {
  double grams = kg * 1000;
  return (std::fabs(grams - std::round(grams)) < 0.05 ? Whole(grams) : Fixed(grams, 1));
}

// 67 degrees Celsius is 152.6 Fahrenheit and shows as 153. The literals are split after \xB0
// because a hex escape would take the F or C that follows as another digit.
std::string Fahrenheit(double celsius) {
  // Built as UTF-8 like every other line; the degree sign has a PC code.
  return Whole(celsius * 9 / 5 + 32) +
         " \xC2\xB0"
         "F (" +
         Whole(celsius) +
         " \xC2\xB0"
         "C)";
}

// Joins the non-empty parts with ", ".
std::string Listed(std::initializer_list<std::string> parts) {
  std::string text;
  for (const std::string& part : parts) {
    // An empty part adds no comma, so callers pass "" for a value they want left out.
    if (part.empty()) continue;
    if (!text.empty()) text += ", ";
    text += part;
  }
  return text;
}

class TextBuilder {
 public:
  TextBuilder(BookRecipe& book, Cp437Text& convert) : book_(book), convert_(convert) {}

  // One line of UTF-8 text; a longer one is wrapped at words.
  void Line(const std::string& utf8) {
    // Converted before measuring, so the limit counts characters of the book and expanded tabs are
    // included.
    std::string line = convert_(utf8);
    while (line.size() > kMaxLineLength) {
      bool cut = false;
      std::string head = CutAtWord(line, kMaxLineLength, &cut);
      Add(head);
      line = line.substr(std::min(line.size(), head.size()));
      size_t next = line.find_first_not_of(' ');
      line = next == std::string::npos ? std::string() : line.substr(next);
    }
    Add(line);
  }

  void Section(const char* title) {
    Break();
    Add(title);
  }

  // An empty line after what came before, where there is something.
  void Break() {
    if (!book_.textLines.empty() && !book_.textLines.back().empty()) Add("");
  }

 private:
  void Add(const std::string& line) {
    // Once the limit is reached further lines are dropped, so the sections added last are the
    // first to be lost.
    if (book_.textLines.size() < kMaxLines)
      book_.textLines.push_back(line);
    else
      book_.textCut = true;
  }
  BookRecipe& book_;
  Cp437Text& convert_;
};

void AddNotes(TextBuilder& text, const std::string& notes) {
  std::string all = notes;
  // Trailing blanks and line breaks go, but at the front only line breaks do, so the first line
  // keeps its indentation. Notes with nothing else in them add no line at all.
  size_t last = all.find_last_not_of(" \t\r\n");
  all = last == std::string::npos ? std::string() : all.substr(0, last + 1);
  size_t first = all.find_first_not_of("\r\n");
  if (first == std::string::npos) return;
  all = all.substr(first);
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find('\n', start);
    // The last line has no line break; ending it at the size puts start past the end and stops the
    // loop.
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(start, end - start);
    // Lines that end in CR LF would otherwise carry the CR into the text as a blank.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    text.Line(line);
    start = end + 1;
  }
}

void AddRecipeLines(TextBuilder& text, const Recipe& r) {
  std::vector<std::string> lines;
  if (r.batchSizeL > 0) lines.push_back("Batch: " + BatchLitres(r.batchSizeL) + " L");
  if (r.boilSizeL > 0) lines.push_back("Boil size: " + OneOrTwo(r.boilSizeL) + " L");
  if (r.boilTimeMin > 0) lines.push_back("Boil: " + Plain(r.boilTimeMin) + " min");
  if (r.efficiencyPercent > 0) lines.push_back("Efficiency: " + Plain(r.efficiencyPercent) + " %");
  if (r.ageDays > 0)
    lines.push_back("Age: " + Plain(r.ageDays) + (r.ageDays == 1 ? " day" : " days"));
  if (!r.brewer.empty()) lines.push_back("Brewer: " + r.brewer);
  if (!r.tasteNotes.empty()) {
    std::string taste = r.tasteNotes;
    for (char& ch : taste)
      if (ch == '\n' || ch == '\r') ch = ' ';
    lines.push_back("Taste notes: " + taste);
  }
  if (lines.empty()) return;
  text.Break();
  for (const std::string& line : lines) text.Line(line);
}

std::string HopTime(const Hop& h) {
  constexpr double kMinutesPerDay = 1440;
  double days = h.timeMin / kMinutesPerDay;
  if (h.use == "Dry Hop" && days >= 1 && days == std::floor(days))
    return Whole(days) + (days == 1 ? " day" : " days");
  return Plain(h.timeMin) + " min";
}

std::string YeastAmount(const Yeast& y) {
  if (y.amount <= 0) return {};
  return Plain(y.amount * 1000) + (y.amountIsWeight ? " g" : " ml");
}

void AddIngredients(TextBuilder& text, const Recipe& r) {
  if (!r.fermentables.empty()) {
    text.Section("Fermentables:");
    for (const Fermentable& f : r.fermentables)
      text.Line("  " +
                Listed({PoundsAndOunces(f.amountKg) + " " + f.name,
                        // Always: a colour left out would be one of the
                        // text reader's typical malts.
                        Fixed(f.colorSrm, 1) + " SRM",
                        f.yieldPercent > 0 ? Plain(f.yieldPercent) + " % yield" : "", f.type}));
  }
  if (!r.hops.empty()) {
    text.Section("Hops:");
    for (const Hop& h : r.hops)
      text.Line("  " + Listed({Fixed(h.amountKg * kOuncesPerKg, 2) + " oz (" +
                                   Whole(h.amountKg * 1000) + " g) " + h.name,
                               OneOrTwo(h.alphaPercent) + " % alpha", HopTime(h), h.use, h.form}));
  }
  if (!r.yeasts.empty()) {
    text.Section("Yeasts:");
    for (const Yeast& y : r.yeasts) {
      std::string maker = Listed({y.laboratory, y.productId});
      text.Line(
          "  " +
          Listed({y.name + (maker.empty() ? "" : " (" + maker + ")"), y.type, y.form,
                  YeastAmount(y),
                  y.attenuationPercent > 0 ? Plain(y.attenuationPercent) + " % attenuation" : ""}));
    }
  }
  if (!r.miscs.empty()) {
    text.Section("Miscs:");
    for (const Misc& m : r.miscs) {
      std::string amount = m.amountIsWeight ? Grams(m.amount) + " g" : Grams(m.amount) + " ml";
      text.Line("  " + Listed({amount + " " + m.name, Plain(m.timeMin) + " min", m.use, m.type}));
    }
  }
  if (!r.mashSteps.empty()) {
    text.Section("Mash steps:");
    for (const MashStep& s : r.mashSteps)
      text.Line("  " +
                Listed({s.name, s.type, Fahrenheit(s.stepTempC), Whole(s.stepTimeMin) + " min"}));
  }
  if (r.stylePlaceholder) return;
  // A style that is only a name the category field holds whole says nothing
  // more than the category.
  bool styleSaysMore = !r.styleNumber.empty() || !r.styleGuide.empty() ||
                       (!r.styleCategory.empty() && r.styleCategory != r.styleName) ||
                       r.styleName.size() > kShortField;
  if (!r.styleName.empty() && styleSaysMore) {
    text.Section("Style:");
    text.Line("  " + Listed({r.styleName, r.styleCategory != r.styleName ? r.styleCategory : "",
                             r.styleNumber, r.styleGuide}));
  }
}

// The notes of a recipe ZYMO wrote, as the book's lines, when they are what
// its records say: the records written again from these lines are the
// records the file holds. Otherwise nothing, and the text is built anew.
std::optional<std::vector<std::string>> TextAsWritten(const Recipe& r, const BookRecipe& book,
                                                      char decimalMark) {
  if (!r.stylePlaceholder) return std::nullopt;
  BookFields fields = book;
  fields.textLines.clear();
  size_t start = 0;
  size_t storedLines = 0;
  while (!r.notes.empty() && start <= r.notes.size()) {
    size_t end = r.notes.find('\n', start);
    if (end == std::string::npos) end = r.notes.size();
    bool replaced = false;
    std::string line =
        base::Utf8ToCp437(std::string_view(r.notes).substr(start, end - start), &replaced);
    // A line longer than a memo line is one the book kept in pieces (the
    // export writes it whole); it counts as those pieces against the memo's
    // lines.
    storedLines += store::MemoLinePieces(line).size();
    if (replaced || storedLines > kMaxLines) return std::nullopt;
    fields.textLines.push_back(std::move(line));
    start = end + 1;
  }
  Recipe again = RecipeFromBook(fields, {}, decimalMark);
  if (again.hops.empty() && !r.hops.empty()) {
    // The hops of a brew stand in for a text without hop lines.
    std::vector<LoggedHop> logged;
    for (const Hop& h : r.hops)
      logged.push_back({base::Utf8ToCp437(h.name), h.alphaPercent,
                        h.amountKg * 1000 / brewing::kGramsPerOunce,
                        static_cast<int>(std::lround(h.timeMin))});
    again = RecipeFromBook(fields, logged, decimalMark);
  }
  if (WriteBeerXml({again}) != WriteBeerXml({r})) return std::nullopt;
  return fields.textLines;
}

// The notes of a recipe ZYMO wrote whose records another program changed:
// the lines the text reader reads as ingredients, mash steps or recipe lines
// are what the records say now, so they are left out (with a heading left
// over them) and the sections written anew from the records; every other
// line stays.
std::string FreeNotes(const std::string& notes, char decimalMark) {
  std::vector<std::string> lines;
  std::vector<std::string> cp437;
  size_t start = 0;
  while (start <= notes.size()) {
    size_t end = notes.find('\n', start);
    if (end == std::string::npos) end = notes.size();
    lines.push_back(notes.substr(start, end - start));
    cp437.push_back(base::Utf8ToCp437(lines.back()));
    start = end + 1;
  }
  brewing::RecipeText read = brewing::ReadRecipeText(cp437, decimalMark);
  auto records = [&](size_t i) {
    switch (read.lines[i].kind) {
      case brewing::LineKind::kFermentable:
      case brewing::LineKind::kHop:
      case brewing::LineKind::kYeast:
      case brewing::LineKind::kMisc:
      case brewing::LineKind::kMashStep:
      case brewing::LineKind::kSetting:
        return true;
      default:
        return false;
    }
  };
  std::vector<bool> keep(lines.size(), true);
  for (size_t i = 0; i < lines.size(); ++i) keep[i] = !records(i);
  // A heading whose lines all went goes too.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (read.lines[i].kind != brewing::LineKind::kHeading) continue;
    size_t j = i + 1;
    bool anyGone = false, anyKept = false;
    for (; j < lines.size() && read.lines[j].kind != brewing::LineKind::kHeading &&
           !Trim(cp437[j]).empty();
         ++j) {
      (keep[j] ? anyKept : anyGone) = true;
    }
    if (anyGone && !anyKept) keep[i] = false;
  }
  std::string out;
  bool blank = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!keep[i]) continue;
    bool empty = Trim(cp437[i]).empty();
    if (empty && blank) continue;
    blank = empty;
    out += lines[i];
    out += '\n';
  }
  return out;
}

}  // namespace

std::string PoundsAndOunces(double kg) {
  double tenths = std::round(kg * kOuncesPerKg * 10);
  int pounds = static_cast<int>(tenths / 160);
  double ounces = (tenths - pounds * 160.0) / 10;
  std::string text;
  if (pounds > 0) text = std::to_string(pounds) + " lb ";
  return text + Fixed(ounces, 1) + " oz (" + Fixed(kg, 2) + " kg)";
}

BookRecipe BookRecipeFrom(const Recipe& r, char decimalMark) {
  BookRecipe book;
  Cp437Text convert(book.replaced);
  book.name = CutAtWord(Trim(convert(r.name)), kMaxNameLength, &book.nameCut);
  bool ignored = false;
  book.category = CutAtWord(Trim(convert(r.styleName)), kShortField, &ignored);
  book.method = CutAtWord(Trim(convert(r.type)), kShortField, &ignored);
  book.og = KeptValue(std::round(r.og * 1000) / 1000, kMostGravity, "OG", book.tooLarge);
  book.fg = KeptValue(std::round(r.fg * 1000) / 1000, kMostGravity, "FG", book.tooLarge);
  // A file of ZYMO's may carry the book's own fields beside what its recipe
  // lines say (recipe_model.h).
  const double litresAsGallons = std::round(r.batchSizeL / kLitresPerGallon * 10) / 10;
  book.gallons = KeptValue(r.bookGallons >= 0 ? r.bookGallons : litresAsGallons, kMostGallons,
                           "batch size", book.tooLarge);
  book.weeks =
      static_cast<int>(KeptValue(r.bookWeeks >= 0 ? r.bookWeeks : std::round(r.ageDays / 7),
                                 kMostWeeks, "ageing", book.tooLarge));
  if (auto lines = TextAsWritten(r, book, decimalMark)) {
    book.textLines = std::move(*lines);
    return book;
  }
  TextBuilder text(book, convert);
  AddNotes(text, r.stylePlaceholder ? FreeNotes(r.notes, decimalMark) : r.notes);
  AddRecipeLines(text, r);
  AddIngredients(text, r);
  return book;
}

}  // namespace exchange
