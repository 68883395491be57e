/*
 * Runs the hop worksheet dialog and works out the bitterness of its rows in two separate ways.
 * RunHopWorksheet loads the sheet, shows the dialog on a copy of the rows, and after OK passes
 * them to HopIbuText, whose text is the result for the caller. HopIbuText scales the sum from
 * HopBitterness by the batch size. The Tinseth figure is display only: TinsethView recomputes it
 * through TinsethLines while the dialog is open, and it never enters the result.
 */
#include "tools/hop_worksheet.h"

#include <array>
#include <cmath>

#include "base/number.h"
#include "brewing/recipe_figures.h"
#include "input/number_input_line.h"
#include "store/log_listing.h"
#include "store/text.h"
#include "ui/controls/button.h"
#include "ui/controls/history.h"
#include "ui/controls/static_text.h"
#include "ui/dialogs/message_box.h"

namespace tools {
namespace {

constexpr const char* kAmountPicture = "[{#, }][{#,.}][{#,.}]*{#}";
constexpr const char* kBoilPicture = "[{#, }][#]";
constexpr double kIbuFactor = 0.01335;
// QTY_HOP_IBU (N 4.2) keeps hundredths of the figure: 9.99, 999 IBUs.
constexpr double kLargestRounded = 999.0;

// A step function of whole minutes: 20 gives 0.10, 21 and 45 give 0.21, and 46 gives 0.30.
double Utilisation(long minutes) {
  if (minutes > 45) return 0.30;
  if (minutes >= 21) return 0.21;
  return 0.10;
}

// TinsethLines of the rows its dialog holds now.
class TinsethView : public ui::View {
 public:
  // The basis is copied, so the caller's need not outlive the view.
  TinsethView(const ui::Rect& bounds, const TinsethBasis& basis, char point)
      : ui::View(bounds), basis_(basis), point_(point) {}

  void Draw() override {
    HopRowData rows{};
    // The rows are fetched from the dialog at each drawing, so the view keeps no copy that could
    // go stale. Without an owner the rows stay blank.
    if (Owner()) Owner()->GetData(&rows);
    const std::array<std::string, 2> lines = TinsethLines(rows, basis_, point_);
    const uint8_t color = MapColor(1);
    for (int y = 0; y < Size().y; ++y) {
      ui::DrawBuffer b;
      // Blanking the whole width first keeps the tail of a longer earlier text from showing behind
      // a shorter one.
      b.MoveChar(0, ' ', color, Size().x);
      if (y < 2) b.MoveStr(0, lines[static_cast<size_t>(y)], color);
      WriteLine(0, y, Size().x, 1, b);
    }
  }

  // Drawn as the dialog's static texts are.
  ui::Palette GetPalette() const override { return ui::kStaticTextPalette; }

 private:
  TinsethBasis basis_;
  char point_;
};

// The dialog refuses OK while a row holds a figure its hop record cannot
// keep, so that nothing typed is lost when the entry is saved.
class HopWorksheet : public ui::Dialog {
 public:
  explicit HopWorksheet(char point)
      : ui::Dialog(ui::Rect{11, 4, 69, 18}, "Hop IBU information"), point_(point) {
    helpCtx = kHopWorksheetHelp;
  }

  // These pointers do not own their controls: Insert takes ownership and hands back a plain
  // pointer. HopWorksheetDialog sets them, and Valid uses them to put the cursor in the offending
  // field.
  std::array<input::NumberInputLine*, kHopRows> qty{};
  std::array<input::NumberInputLine*, kHopRows> aau{};
  // Stays null when the dialog is built without a Tinseth basis.
  TinsethView* tinseth = nullptr;

  void HandleEvent(ui::Event& ev) override {
    // The base class goes first so that the redraw sees the rows as the event left them.
    ui::Dialog::HandleEvent(ev);
    // Whatever a row took, the figure below follows it.
    if (tinseth) tinseth->DrawView();
  }

  bool Valid(ui::Command command) override {
    if (!ui::Dialog::Valid(command)) return false;
    // Cancel must pass whatever the rows hold, or a figure that does not fit would keep the brewer
    // in the dialog.
    if (command == ui::CmdCancel || command == ui::CmdValid) return true;
    HopRowData rows{};
    GetData(&rows);
    const HopRowProblem bad = CheckHopRows(rows, point_);
    if (bad.problem.empty()) return true;
    ui::MessageBox(*this, bad.problem, ui::kMfError | ui::kMfOKButton);
    (bad.aau ? aau : qty)[static_cast<size_t>(bad.row)]->Select();
    return false;
  }

 private:
  char point_;
};

}  // namespace

std::array<std::string, 2> TinsethLines(const HopRowData& rows, const TinsethBasis& basis,
                                        char point) {
  // Written as a negated comparison so that a NaN batch size is refused along with zero and
  // negative ones.
  if (!(basis.gallons > 0)) return {"Tinseth: no batch size", ""};
  std::vector<brewing::WorksheetHop> hops;
  for (const HopRow& row : rows) {
    // The boil time goes in as typed, not through the steps of Utilisation, so this figure and
    // HopBitterness can differ for the same rows.
    hops.push_back({store::TypedNumber(row.Qty.View(), point),
                    store::TypedNumber(row.Aau.View(), point),
                    store::TypedNumber(row.BoilTime.View(), point)});
  }
  // A recipe without a gravity is worked at a typical one, and the second line says so.
  const bool set = basis.gravity > 0;
  const double gravity = set ? basis.gravity : brewing::kTypicalGravity;
  const double ibu = brewing::WorksheetTinsethIbu(hops, gravity, basis.gallons);
  const std::string at = base::FixedNumber(gravity, 3, point);
  return {"Tinseth " + base::FixedNumber(ibu, 1, point) + " IBU",
          set ? "at the recipe's OG " + at : "at " + at + " (no OG in recipe)"};
}

std::unique_ptr<ui::Dialog> HopWorksheetDialog(ui::HistoryStore& history, char point,
                                               const TinsethBasis* tinseth) {
  auto d = std::make_unique<HopWorksheet>(point);
  d->Insert(std::make_unique<ui::StaticText>(ui::Rect{2, 2, 10, 3}, "Qty (oz)"));
  d->Insert(std::make_unique<ui::StaticText>(ui::Rect{13, 2, 21, 3}, "Hop Name"));
  d->Insert(std::make_unique<ui::StaticText>(ui::Rect{36, 2, 43, 3}, "Hop AAU"));
  d->Insert(std::make_unique<ui::StaticText>(ui::Rect{47, 1, 56, 2}, "Boil Time"));
  d->Insert(std::make_unique<ui::StaticText>(ui::Rect{47, 2, 56, 3}, "(minutes)"));
  // Each row's controls are inserted as quantity, name, AAU and boil time, the field order of
  // HopRow. The dialog's data is exchanged in control order, so a change here needs the same
  // change there. The rows stand at y = 3, 5, 7 and 9.
  for (int r = 1; r <= kHopRows; ++r) {
    int y = 1 + 2 * r;
    const size_t row = static_cast<size_t>(r - 1);
    d->qty[row] = d->Insert(std::make_unique<input::NumberInputLine>(ui::Rect{2, y, 8, y + 1}, 4,
                                                                     kAmountPicture, point));
    // The pointer is kept because the history control beside it works on this line and must be
    // created after it.
    auto* name = d->Insert(std::make_unique<ui::InputLine>(ui::Rect{13, y, 30, y + 1}, 15));
    d->Insert(
        std::make_unique<ui::History>(ui::Rect{30, y, 33, y + 1}, name, kHopNameHistory, history));
    d->aau[row] = d->Insert(std::make_unique<input::NumberInputLine>(ui::Rect{36, y, 42, y + 1}, 4,
                                                                     kAmountPicture, point));
    d->Insert(
        std::make_unique<input::PictureInputLine>(ui::Rect{49, y, 53, y + 1}, 2, kBoilPicture));
  }
  // Left of the buttons, below the rows: the room the layout has.
  if (tinseth) {
    d->tinseth = d->Insert(std::make_unique<TinsethView>(ui::Rect{2, 11, 30, 13}, *tinseth, point));
  }
  d->Insert(
      std::make_unique<ui::Button>(ui::Rect{31, 11, 41, 13}, "OK", ui::CmdOK, ui::kBfDefault));
  d->Insert(std::make_unique<ui::Button>(ui::Rect{44, 11, 54, 13}, "Cancel", ui::CmdCancel,
                                         ui::kBfNormal));
  d->SelectNext(true);
  return d;
}

double HopBitterness(const HopRowData& rows, char point) {
  double sum = 0;
  for (const HopRow& row : rows) {
    double q = store::TypedNumber(row.Qty.View(), point);
    double a = store::TypedNumber(row.Aau.View(), point);
    // Minutes are truncated before the steps are applied, so 45.9 counts as 45.
    long t = static_cast<long>(store::TypedNumber(row.BoilTime.View(), point));
    // One ounce at 4.5 AAU boiled for 60 minutes adds 1 * 4.5 * 0.30 = 1.35. A row with a blank
    // quantity or AAU adds 0.
    sum = sum + q * a * Utilisation(t);
  }
  return sum;
}

std::optional<std::string> HopIbuText(const HopRowData& rows, double gallons, std::string* problem,
                                      char point) {
  // Guards the division below. `problem` may be null when the caller does not want the message.
  if (!(gallons > 0)) {
    if (problem)
      *problem = "The recipe's batch size is " +
                 store::TrimRight(store::NumberToText(gallons, 0, 1, point)) +
                 " gallons: Hop IBUs cannot be worked out.";
    return std::nullopt;
  }
  // A sum of 1.35 in 5 gallons gives 1.35 / 5 / 0.01335, about 20.2, so the text is "20".
  double ibus = HopBitterness(rows, point) / gallons / kIbuFactor;
  // Checked before rounding, so a huge figure never reaches the integer.
  if (!std::isfinite(ibus) || std::fabs(ibus) >= kLargestRounded + 0.5) {
    if (problem) *problem = "Hop IBUs above 999 do not fit the Hop IBUs field.";
    return std::nullopt;
  }
  const long whole = store::RoundHalfAway(ibus);
  // An empty text means a figure that rounds to 0, while nullopt means that none could be worked
  // out. Callers must keep the two apart.
  return whole == 0 ? std::string() : std::to_string(whole);
}

WorksheetResult RunHopWorksheet(recipes::Cookbook& cookbook, HopSheet& sheet, int32_t logId,
                                int32_t recipeId, bool pending) {
  WorksheetResult result;
  // With `pending` set, the sheet already holds rows that must survive, and loading would
  // overwrite them with the stored ones.
  if (!pending) LoadHopRows(cookbook.Tables(), logId, sheet);
  store::Engine& engine = cookbook.Engine();
  // The Tinseth line works at the recipe's OG, in its batch size.
  TinsethBasis tinseth;
  if (cookbook.Tables().FindRecipe(recipeId)) {
    tinseth.gravity = cookbook.Tables().recipe.AVG_SG;
    tinseth.gallons = cookbook.Tables().recipe.QTY_RCP;
  }
  auto dialog = HopWorksheetDialog(cookbook.History(), engine.DecimalMark(), &tinseth);
  // The dialog edits a copy, so Cancel leaves the sheet's rows as they were before it opened.
  HopRowData data = sheet.rows;
  if (cookbook.App().ExecuteDialog(*dialog, &data) == ui::CmdCancel) return result;
  // Only the texts are replaced. The record numbers stay, so that a later save still finds the
  // records these rows came from.
  sheet.rows = data;
  // Set before the calculation: the rows remain accepted even when no IBU figure comes out of
  // them.
  result.confirmed = true;

  bool found = false;
  std::string name;
  double gallons = 0;
  // The default size stands in only when the recipe cannot be read or found. A recipe stored with
  // a batch size of 0 keeps it, and HopIbuText then reports the problem.
  if (store::ReadLogRecipe(cookbook.Tables(), recipeId, &found, &name, &gallons) != 0 || !found)
    gallons = kDefaultBatchGallons;

  std::string problem;
  result.ibuText = HopIbuText(sheet.rows, gallons, &problem, engine.DecimalMark());
  if (!result.ibuText) ui::MessageBox(cookbook.App(), problem, ui::kMfError | ui::kMfOKButton);
  return result;
}

}  // namespace tools
