/*
 * Turns the recipe in a recipe window into a plain-text report and shows it in a modal, scrollable
 * window. ShowRecipeFigures drives the whole path: InputOf copies the text and fields, the brewing
 * layer reads and calculates, FiguresReport turns the results into lines, and RecipeFiguresWindow
 * keeps those lines while its inner view draws them. The sections are joined by index: a line
 * number in the reading or the figures points into the same input lines, so all three must come
 * from one run. Lines are cut or wrapped when the report is built, so the view only has to scroll
 * up and down.
 */
#include "tools/recipe_figures_window.h"

#include <algorithm>
#include <array>

#include "base/number.h"
#include "brewing/units.h"
#include "store/text.h"
#include "ui/core/desktop.h"
#include "ui/core/scroll_bar.h"
#include "ui/screen/draw_buffer.h"

namespace tools {
namespace {

using namespace brewing;

// Kept as a string of its own because the letters C and F are hex digits: written straight after
// the escape in one literal they would be taken as part of it. It is one byte, so text sizes still
// count screen columns.
constexpr const char* kDegree = "\xF8";  // the degree sign of the PC character set

// Writes the numbers of one report with the country's decimal mark.
class Writer {
 public:
  explicit Writer(char mark) : mark_(mark) {}

  std::string N(double value, int decimals) const {
    return base::FixedNumber(value, decimals, mark_);
  }
  std::string Gravity(double g) const { return N(g, 3); }
  // Takes a fraction, not a percentage: 0.75 gives "75 %".
  std::string Percent(double fraction, int decimals = 0) const {
    return N(fraction * 100, decimals) + " %";
  }
  // Amounts under 1 kg are written in whole grams, the rest in kilograms: 0.45 gives "450 g (0.99
  // lb)".
  std::string Kg(double kg) const {
    return (kg < 1 ? N(kg * 1000, 0) + " g" : N(kg, 2) + " kg") + " (" + N(PoundsFromKg(kg), 2) +
           " lb)";
  }
  // Small hop amounts keep one decimal, since rounding to whole grams would lose too much of them:
  // 5 gives "5.0 g (0.18 oz)", 28 gives "28 g (0.99 oz)".
  std::string Grams(double g) const {
    return N(g, g < 10 ? 1 : 0) + " g (" + N(g / kGramsPerOunce, 2) + " oz)";
  }
  // " (0.18 oz)" beside an amount of 5 g, and so on for the mass units;
  // empty for volumes and counts ("1 tsp", "1 tablet"), kept as written.
  std::string OtherMassUnit(double amount, const std::string& unit) const {
    // The unit is compared exactly, in lower case; any other spelling falls through to the empty
    // text.
    if (unit == "g") return " (" + N(amount / kGramsPerOunce, 2) + " oz)";
    if (unit == "kg") return " (" + N(PoundsFromKg(amount), 2) + " lb)";
    if (unit == "oz") return " (" + N(amount * kGramsPerOunce, 1) + " g)";
    if (unit == "lb") return " (" + N(KgFromPounds(amount), 2) + " kg)";
    return {};
  }
  std::string Litres(double litres) const {
    return N(GallonsFromLitres(litres), 2) + " gal (" + N(litres, 1) + " L)";
  }
  std::string Celsius(double c) const {
    return N(c, 0) + " " + kDegree + "C (" + N(FahrenheitFromCelsius(c), 0) + " " + kDegree + "F)";
  }

 private:
  char mark_;
};

// Cuts without any sign that text is missing. One byte is one column here, so the size in bytes is
// the width on the screen.
std::string Fit(std::string text) {
  if (text.size() > static_cast<size_t>(kFiguresWidth)) text.resize(kFiguresWidth);
  return text;
}

// Pushes `text` as lines of kFiguresWidth at most. A line too long is broken
// after its last ": " that fits (before the share it ends with), else after
// its last ", "; the lines after the first are indented by two more than
// `indent` blanks. A part with no such break is cut.
void PushWrapped(std::vector<std::string>& out, size_t indent, std::string text) {
  constexpr auto width = static_cast<size_t>(kFiguresWidth);
  // Gives the position of the blank after the last `mark` that leaves a piece shorter than the
  // width, or npos. A mark counts only with a blank behind it, so a decimal comma as in "5,25" is
  // never a break. It is called only while the text is longer than the width, so text[at + 1]
  // exists.
  auto lastBreak = [&text, indent](char mark) {
    size_t cut = std::string::npos;
    for (size_t at = text.find(mark, indent); at != std::string::npos && at + 1 < width;
         at = text.find(mark, at + 1)) {
      if (text[at + 1] == ' ') cut = at + 1;
    }
    return cut;
  };
  // The loop ends because continuation text starts with indent + 2 blanks: a mark found there
  // gives a cut of at least indent + 3, and the text gets at least two characters shorter each
  // round. With indent 4, a text of 100 characters cut at 70 leaves 6 blanks and the last 29
  // characters, 35 in all.
  while (text.size() > width) {
    size_t cut = lastBreak(':');
    if (cut == std::string::npos) cut = lastBreak(',');
    if (cut == std::string::npos) break;
    out.push_back(text.substr(0, cut));
    // The blank at `cut` is dropped, as the new indent takes its place.
    text = std::string(indent + 2, ' ') + text.substr(cut + 1);
  }
  // Reached with text that fits or that has no break left; only the second kind loses characters
  // in Fit.
  out.push_back(Fit(text));
}

// Never shortens: a text already at `width` or longer comes back as it is, with no blank added
// after it.
std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// "12 " for the text's line 12: the number the brewer sees in the editor.
std::string LineNo(int index) {
  // The index counts from 0, the number shown from 1. Numbers up to 999 take four columns with
  // their blanks; longer ones take more, which is why ReadLines measures its indent from the
  // result.
  std::string n = std::to_string(index + 1);
  return Padded(n, 3) + " ";
}

std::string UseText(const Hop& hop, const HopShare& share, const Writer& w) {
  switch (hop.use) {
    case HopUse::kBoil:
      return hop.minutes > 0 ? w.N(hop.minutes, 0) + " min boil" : "flame out";
    case HopUse::kAroma:
      return w.N(hop.minutes, 0) + " min, aroma";
    case HopUse::kFirstWort:
      return "first wort, " + w.N(hop.minutes, 0) + " min";
    case HopUse::kWhirlpool: {
      std::string text = hop.minutes > 0 ? w.N(hop.minutes, 0) + " min hop stand" : "hop stand";
      if (hop.standTempC > 0) text += " at " + w.N(hop.standTempC, 0) + " " + kDegree + "C";
      // The equivalent boil time comes from the worked-out share, not from the recipe, and is left
      // out for a stand without a time.
      if (hop.minutes > 0) text += " (= " + w.N(share.standBoilMinutes, 1) + " min of boil)";
      return text;
    }
    case HopUse::kDryHop:
      return "dry hop " + w.N(hop.dryHopDays, 0) + " days";
    case HopUse::kMash:
      return "mash hop";
  }
  // Reached only by a value outside the cases above, as each of them returns.
  return {};
}

void ReadLines(const RecipeInput& input, const RecipeText& read, const RecipeFigures& f,
               const Writer& w, std::vector<std::string>& out) {
  for (size_t i = 0; i < read.lines.size(); ++i) {
    const TextLine& line = read.lines[i];
    // `item` is an index into the list of the line's own kind, so hop 0 and malt 0 are different
    // entries. A negative value is raised to 0 first, as the cast would turn it into a huge
    // number.
    const auto item = static_cast<size_t>(std::max(line.item, 0));
    const std::string no = LineNo(static_cast<int>(i));
    const std::string indent(no.size(), ' ');
    switch (line.kind) {
      case LineKind::kFermentable: {
        // The ingredient and its share are stored in two lists under one index, so both sizes are
        // tested. A miss leaves the switch and drops this line only; the report goes on with the
        // next.
        if (item >= read.fermentables.size() || item >= f.fermentables.size()) break;
        const Fermentable& m = read.fermentables[item];
        const FermentableShare& s = f.fermentables[item];
        std::string head = no + m.name;
        if (m.colorAssumed || m.yieldAssumed) {
          head +=
              m.assumedFrom.empty() ? " (typical values)" : " (typical of " + m.assumedFrom + ")";
        }
        out.push_back(Fit(head));
        // The share follows the only ": " put in here, so a line that is too long breaks just
        // before the points and the colour units.
        PushWrapped(out, indent.size(),
                    indent + w.Kg(m.kg) + ", " + w.N(m.colorSrm, 1) + " " + kDegree + "L, " +
                        w.N(m.yieldPercent, 0) + " % (" + w.N(m.Ppg(), 1) + " ppg)" +
                        (m.mashed ? " at " + w.Percent(s.efficiency) : ", not mashed") + ": " +
                        w.N(s.points, 1) + " points, " + w.N(s.colourUnits, 1) + " MCU");
        break;
      }
      case LineKind::kHop: {
        if (item >= read.hops.size() || item >= f.hops.size()) break;
        const Hop& h = read.hops[item];
        const HopShare& s = f.hops[item];
        out.push_back(Fit(no + h.name + (h.form.empty() ? "" : " (" + h.form + ")")));
        std::string how = indent + w.Grams(h.grams) + ", " + w.N(h.alphaPercent, 1) + " % alpha, " +
                          UseText(h, s, w) + ": ";
        // Either figure above zero is enough to print both, so a hop that counts in one formula
        // only still shows the other's 0.0.
        if (s.tinsethUtilisation > 0 || s.ragerIbu > 0) {
          how += "U " + w.N(s.tinsethUtilisation, 3) + ", " + w.N(s.tinsethIbu, 1) +
                 " IBU (Rager " + w.N(s.ragerIbu, 1) + ")";
        } else {
          how += "no bitterness";
        }
        PushWrapped(out, indent.size(), how);
        break;
      }
      case LineKind::kYeast: {
        if (item >= read.yeasts.size()) break;
        const Yeast& y = read.yeasts[item];
        std::string maker = y.laboratory;
        // The blank goes in only when a laboratory stands before the product, so a product alone
        // has no leading blank inside the brackets.
        if (!y.product.empty()) maker += (maker.empty() ? "" : " ") + y.product;
        out.push_back(Fit(no + y.name + (maker.empty() ? "" : " (" + maker + ")")));
        PushWrapped(out, indent.size(),
                    indent + (y.amount.empty() ? "" : y.amount + ", ") + "attenuation " +
                        w.N(y.attenuationPercent, 0) + " %" +
                        (y.attenuationAssumed ? " (typical)" : ""));
        break;
      }
      case LineKind::kMisc: {
        if (item >= read.miscs.size()) break;
        const Misc& m = read.miscs[item];
        std::string how =
            indent + w.N(m.amount, 2) + " " + m.unit + w.OtherMassUnit(m.amount, m.unit);
        if (m.minutes > 0) how += ", " + w.N(m.minutes, 0) + " min";
        if (!m.use.empty()) how += ", " + m.use;
        out.push_back(Fit(no + m.name));
        PushWrapped(out, indent.size(), how);
        break;
      }
      case LineKind::kMashStep: {
        if (item >= read.mashSteps.size()) break;
        const MashStep& s = read.mashSteps[item];
        std::string what = s.name.empty() ? "Mash step" : s.name;
        if (!s.type.empty()) what += " (" + s.type + ")";
        std::string how = what + ": " + w.Celsius(s.tempC);
        if (s.minutes > 0) how += ", " + w.N(s.minutes, 0) + " min";
        // Number and step share one line here, so a long step name is cut by Fit and not wrapped;
        // the temperature and time at the end go first.
        out.push_back(Fit(no + how));
        break;
      }
      case LineKind::kSetting:
        // Settings are shown as typed, taken from the input by the line's own index. This relies
        // on `read` having one entry for each input line, in the same order.
        if (i < input.lines.size()) out.push_back(Fit(no + store::TrimRight(input.lines[i])));
        break;
      default:
        break;
    }
  }
}

void FiguresLines(const RecipeFigures& f, const Writer& w, std::vector<std::string>& out) {
  // Values start after 2 blanks and 18 columns of label, which leaves 56 of the 76 columns for
  // them. An empty label makes a second row that lines up under the value above it.
  auto row = [&out](const std::string& label, const std::string& value) {
    out.push_back(Fit("  " + Padded(label, 18) + value));
  };
  auto gravity = [&w](double g) {
    return w.Gravity(g) + " (" + w.N(PlatoFromGravity(g), 1) + " " + kDegree + "P)";
  };
  out.push_back("Figures");
  const char* from = f.litresFrom == Source::kText    ? ", from the text's Batch line"
                     : f.litresFrom == Source::kField ? ", from the recipe's batch size"
                                                      : ", assumed";
  row("Batch", w.Litres(f.litres) + from);
  std::string og = f.ogEstimated > 0 ? gravity(f.ogEstimated) : std::string("none (no malts)");
  // The estimate is padded to 24 columns so the recipe's own OG stands apart from it; without an
  // OG in the recipe nothing is added.
  if (f.ogRecipe > 0) og = Padded(og, 24) + "OG (recipe) " + w.Gravity(f.ogRecipe);
  row("OG (estimated)", og);
  if (f.fgEstimated > 0) {
    row("FG (estimated)",
        gravity(f.fgEstimated) + " at " + w.Percent(f.attenuation) + " attenuation" +
            (f.fgRecipe > 0 ? ", FG (recipe) " + w.Gravity(f.fgRecipe) : std::string()));
  }
  row("IBU (Tinseth)", Padded(w.N(f.ibuTinseth, 1), 7) + "IBU (Rager) " + w.N(f.ibuRager, 1));
  const char* at = f.bitternessGravityFrom == Source::kField       ? "the recipe's OG"
                   : f.bitternessGravityFrom == Source::kEstimated ? "the estimated OG"
                                                                   : "an assumed gravity";
  row("", std::string("worked out at ") + at + " " + w.Gravity(f.bitternessGravity) + " in " +
              w.N(GallonsFromLitres(f.litres), 2) + " gal");
  if (f.ibuHopStand > 0) {
    row("", "hop stand " + w.N(f.ibuHopStand, 1) + " IBU of it (mIBU-style, " +
                w.N(kKettleDiameterCm, 0) + " cm kettle)");
  }
  row("Colour (Morey)", f.fermentables.empty() ? std::string("none (no malts)")
                                               : w.N(f.srm, 1) + " SRM = " + w.N(f.ebc, 1) +
                                                     " EBC (" + w.N(f.mcu, 1) + " MCU)");
  // Writes two rows for one pair of gravities. For 1.050 down to 1.010 the first formula gives
  // 0.040 x 131.25 = 5.25 %. The attenuation is a fraction, as Percent expects.
  auto strength = [&](const char* label, double common, double hall, double attenuation) {
    row(label, w.N(common, 2) + " % by (OG-FG)x131.25, " + w.N(hall, 2) + " % by Hall");
    row("", "(the one for strong beers), apparent attenuation " + w.Percent(attenuation, 1));
  };
  // The two blocks are independent: both, one or neither may appear, the recipe's own figures
  // before the estimated ones.
  if (f.recipeStrengthSet) {
    strength("ABV (recipe)", f.abvCommonRecipe, f.abvHallRecipe, f.attenuationRecipe);
  }
  if (f.estimatedStrengthSet) {
    strength("ABV (estimated)", f.abvCommonEstimated, f.abvHallEstimated, f.attenuationEstimated);
  }
  if (f.buGu > 0) row("BU:GU", w.N(f.buGu, 2));
  out.push_back(Fit("  Lines read: " + std::to_string(f.linesRead) + " of " +
                    std::to_string(f.ingredientLines)));
}

void AssumedLines(const RecipeText& read, const RecipeFigures& f, const Writer& w,
                  std::vector<std::string>& out) {
  // Returns before the heading is written, so the caller can tell from an empty list that the
  // section is not needed.
  if (f.assumptions.empty()) return;
  out.push_back("Assumed");
  for (const Assumption& a : f.assumptions) {
    std::string text;
    // What `value` means depends on `what`: litres, minutes, a fraction or a gravity. A typical
    // malt uses `line` instead.
    switch (a.what) {
      case Assumed::kBatchSize:
        text = w.Litres(a.value) + " batch: no Batch line, no batch size in the details";
        break;
      case Assumed::kBoilTime:
        text = w.N(a.value, 0) + " min boil: no Boil line";
        break;
      case Assumed::kEfficiency:
        text = w.Percent(a.value) + " efficiency: no Efficiency line";
        break;
      case Assumed::kAttenuation:
        text = w.Percent(a.value) + " attenuation: no yeast attenuation given";
        break;
      case Assumed::kGravity:
        text = "gravity " + w.Gravity(a.value) + " for the bitterness: no OG, no malts";
        break;
      case Assumed::kTypicalMalt: {
        const auto line = static_cast<size_t>(a.line);
        const int item = line < read.lines.size() ? read.lines[line].item : -1;
        // This `continue` belongs to the for loop, not the switch: an assumption whose line or
        // malt cannot be found is skipped without an empty row being pushed.
        if (item < 0 || static_cast<size_t>(item) >= read.fermentables.size()) continue;
        const Fermentable& m = read.fermentables[static_cast<size_t>(item)];
        text = "line " + std::to_string(a.line + 1) + ": typical ";
        if (m.colorAssumed) text += "colour";
        if (m.colorAssumed && m.yieldAssumed) text += " and ";
        if (m.yieldAssumed) text += "yield";
        text += " of " + (m.assumedFrom.empty() ? std::string("its kind") : m.assumedFrom);
        break;
      }
    }
    out.push_back(Fit("  " + text));
  }
}

// The inside of the window: the report's lines, scrolled up and down.
class FiguresView : public ui::View {
 public:
  // Keeps a reference to `lines` and a plain pointer to `bar`, so both must stay alive for as long
  // as the view is used. The closing Update gives the scroll bar its first range.
  FiguresView(const ui::Rect& bounds, ui::ScrollBar* bar, const std::vector<std::string>& lines)
      : ui::View(bounds), bar_(bar), lines_(lines) {
    options |= ui::kOfSelectable;
    growMode = ui::kGfGrowHiX | ui::kGfGrowHiY;
    Update();
  }

  void Draw() override {
    const uint8_t normal = MapColor(1);
    for (int y = 0; y < Size().y; ++y) {
      ui::DrawBuffer b;
      // The whole row is blanked first, so nothing of an earlier, longer line stays behind and
      // rows past the end of the report come out empty.
      b.MoveChar(0, ' ', normal, Size().x);
      const int line = top_ + y;
      if (line < static_cast<int>(lines_.size())) {
        b.MoveStr(0, lines_[static_cast<size_t>(line)], normal);
      }
      WriteLine(0, y, Size().x, 1, b);
    }
  }

  void HandleEvent(ui::Event& ev) override {
    ui::View::HandleEvent(ev);
    if (ev.what == ui::kEvKeyDown) {
      const ui::KeyEvent& k = ev.key;
      // One row less than the height, so a line of the old page stays in sight: 19 rows move by
      // 18. The minimum of 1 keeps the keys working in a very low view.
      const int page = std::max(1, Size().y - 1);
      if (k.Is(ui::Key::Up)) {
        ScrollTo(top_ - 1);
      } else if (k.Is(ui::Key::Down)) {
        ScrollTo(top_ + 1);
      } else if (k.Is(ui::Key::PageUp)) {
        ScrollTo(top_ - page);
      } else if (k.Is(ui::Key::PageDown)) {
        ScrollTo(top_ + page);
      } else if (k.Is(ui::Key::Home) || k.Is(ui::Key::Home, ui::kCtrl)) {
        ScrollTo(0);
      } else if (k.Is(ui::Key::End) || k.Is(ui::Key::End, ui::kCtrl)) {
        // Deliberately past the end; ScrollTo brings it back to the last valid top line.
        ScrollTo(static_cast<int>(lines_.size()));
      } else {
        // Other keys stay uncleared, so that Esc and Enter can still reach the window, which
        // closes on them.
        return;
      }
      // A scroll key is used up even when the text is already at its limit and nothing moved.
      ClearEvent(ev);
    } else if (ev.what == ui::kEvBroadcast && ev.message.command == ui::CmdScrollBarChanged &&
               ev.message.infoPtr == bar_ && !updating_) {
      ScrollTo(bar_->Value());
    }
  }

  void ChangeBounds(const ui::Rect& bounds) override {
    ui::View::ChangeBounds(bounds);
    // A taller view lowers the last valid top line: with 40 lines, going from 19 to 30 rows takes
    // it from 21 to 10, so a top of 15 must come back to 10. Update is called as well because
    // ScrollTo returns early when the top is unchanged, while the bar's range and page size depend
    // on the new height.
    ScrollTo(top_);
    Update();
  }

  ui::Palette GetPalette() const override { return kPalette; }

 private:
  static constexpr std::array<uint8_t, 1> kPalette{6};  // the window's normal text

  // The top line at which the last report line stands on the bottom row; 0 when the whole report
  // fits.
  int LastTop() const { return std::max(0, static_cast<int>(lines_.size()) - Size().y); }

  void ScrollTo(int top) {
    top = std::clamp(top, 0, LastTop());
    if (top == top_) return;
    top_ = top;
    Update();
  }

  // Brings the bar and the screen in line with top_. The flag stops a loop: a change the bar
  // broadcasts during SetParams is ignored by HandleEvent, and a nested Update returns at once.
  void Update() {
    if (updating_) return;
    updating_ = true;
    if (bar_) bar_->SetParams(top_, 0, LastTop(), std::max(1, Size().y - 1), 1);
    DrawView();
    updating_ = false;
  }

  ui::ScrollBar* bar_;
  const std::vector<std::string>& lines_;
  int top_ = 0;
  bool updating_ = false;
};

}  // namespace

// The text after the last carriage return is always pushed, so the result is never empty:
// "A\r\nB\r" gives "A", "B" and "", and an empty text gives one empty line. A line feed without a
// carriage return before it stays inside its line.
std::vector<std::string> EditorLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t cr = text.find('\r'); cr != std::string::npos; cr = text.find('\r', from)) {
    lines.push_back(text.substr(from, cr - from));
    from = cr + 1;
    if (from < text.size() && text[from] == '\n') ++from;
  }
  lines.push_back(text.substr(from));
  return lines;
}

RecipeInput InputOf(const recipes::RecipeWindow& window, char mark) {
  RecipeInput input;
  input.lines = EditorLines(window.TextEditor().Text());
  const recipes::RecipeDetails& details = window.Details();
  input.fields.og = store::TypedNumber(details.StartGravity.View(), mark);
  input.fields.fg = store::TypedNumber(details.FinishGravity.View(), mark);
  input.fields.gallons = store::TypedNumber(details.BatchSize.View(), mark);
  input.name = store::TrimRight(details.Name.View());
  return input;
}

// `read` and `figures` must have been made from this same `input`, since their line numbers are
// used to look up its text. The "Not read" and "Assumed" sections, with their headings and blank
// lines, appear only when they have content.
std::vector<std::string> FiguresReport(const RecipeInput& input, const RecipeText& read,
                                       const RecipeFigures& figures, char mark) {
  const Writer w(mark);
  std::vector<std::string> out;
  out.push_back("Each line read: how it was read, and its share");
  ReadLines(input, read, figures, w, out);
  out.push_back("");
  FiguresLines(figures, w, out);
  if (!figures.unread.empty()) {
    out.push_back("");
    out.push_back("Not read");
    for (const Unread& u : figures.unread) {
      const auto line = static_cast<size_t>(u.line);
      // An index outside the text, a negative one included since the cast makes it huge, gives an
      // empty text rather than a read past the end.
      const std::string text = line < input.lines.size() ? store::TrimRight(input.lines[line]) : "";
      out.push_back(Fit(LineNo(u.line) + text));
      PushWrapped(out, 6, "      " + u.why);
    }
  }
  // Collected apart from `out`, so the blank line before the section is added only if there is
  // one.
  std::vector<std::string> assumed;
  AssumedLines(read, figures, w, assumed);
  if (!assumed.empty()) {
    out.push_back("");
    out.insert(out.end(), assumed.begin(), assumed.end());
  }
  return out;
}

RecipeFiguresWindow::RecipeFiguresWindow(std::string title, std::vector<std::string> lines)
    : ui::Window(ui::Rect(0, 0, kWidth, kHeight), std::move(title), ui::kWnNoNumber),
      lines_(std::move(lines)) {
  options |= ui::kOfCentered;
  helpCtx = kRecipeFiguresHelp;
  ui::ScrollBar* bar = StandardScrollBar(ui::kSbVertical);
  // The view gets the member lines_, not the constructor's parameter, which has been moved from
  // and ends with this call. One column and row less on each side leaves 76 by 19 inside the
  // frame, exactly the width the lines are cut to.
  Insert(std::make_unique<FiguresView>(GetExtent().Grown(-1, -1), bar, lines_));
}

void RecipeFiguresWindow::HandleEvent(ui::Event& ev) {
  ui::Window::HandleEvent(ev);
  // Tested after the base class and the view have had the event, so one they have cleared no
  // longer counts as a request to close.
  const bool close =
      (ev.what == ui::kEvKeyDown && (ev.key.Is(ui::Key::Esc) || ev.key.Is(ui::Key::Enter))) ||
      (ev.what == ui::kEvCommand &&
       (ev.message.command == ui::CmdClose || ev.message.command == ui::CmdCancel));
  // EndModal is only for a window that is being run modally; each way of closing ends it with the
  // same result, CmdClose.
  if (close && GetState(ui::kSfModal)) {
    EndModal(ui::CmdClose);
    ClearEvent(ev);
  }
}

void ShowRecipeFigures(recipes::Cookbook& cookbook, const recipes::RecipeWindow& window) {
  // One decimal mark is used for reading the fields, reading the text and writing the report, so
  // numbers appear the way they are typed.
  const char mark = cookbook.Engine().DecimalMark();
  const RecipeInput input = InputOf(window, mark);
  const RecipeText read = ReadRecipeText(input.lines, mark);
  const RecipeFigures figures = WorkOutFigures(read, input.fields);
  std::string title = "Recipe Figures";
  if (!input.name.empty()) title += ": " + input.name;
  // The window is a local object holding its own lines; ExecView returns only when the modal run
  // has ended, so it outlives its use on the desktop.
  RecipeFiguresWindow shown(std::move(title), FiguresReport(input, read, figures, mark));
  ui::Program& app = cookbook.App();
  if (shown.Valid(ui::CmdValid)) app.ExecView(shown);
}

}  // namespace tools
