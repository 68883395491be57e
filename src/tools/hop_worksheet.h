#pragma once
// The hop IBU worksheet, "Hop IBU information": a modal dialog of four hop
// additions (quantity in ounces, hop name with the hop-name history, alpha
// acid units, boil time in minutes). On OK the rows belong to the log entry
// again, to be written with its next save, and the bitterness figure is
// worked out for the entry's Hop IBUs field.
//
// The worksheet takes plain data from its log entry window (the window's
// rows, its log and recipe identifiers) and hands the result back; it never
// touches the window itself.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "recipes/cookbook.h"
#include "tools/hop_rows.h"
#include "ui/controls/history_store.h"
#include "ui/core/dialog.h"

namespace tools {

// History list of hop names, shared by the four name lines.
inline constexpr uint8_t kHopNameHistory = 3;
// The worksheet's topic in the help file, as its menu item's.
inline constexpr uint16_t kHopWorksheetHelp = 49;
// Batch volume when the entry's recipe cannot be found.
inline constexpr double kDefaultBatchGallons = 5.0;

// What the worksheet's Tinseth line works from: the recipe's OG field (0 =
// not set: the typical 1.050 is taken and said) and its batch size.
struct TinsethBasis {
  double gravity = 0;
  double gallons = kDefaultBatchGallons;
};

// The two lines below the rows: Tinseth's bitterness of `rows` (the same
// rows, in ounces, AAU and minutes) at the basis's gravity, and which
// gravity that is. Second opinion only: the Hop IBUs figure stays the
// worksheet's own.
std::array<std::string, 2> TinsethLines(const HopRowData& rows, const TinsethBasis& basis,
                                        char point = '.');

// Builds the dialog (not yet run); its data is a HopRowData. OK is refused,
// with the row's line focused and an error box saying why, while a row with
// a quantity holds a figure its hop record cannot keep (CheckHopRows); the
// numbers are shown and typed with the decimal mark `point`. Help context
// kHopWorksheetHelp. With `tinseth`, TinsethLines stand left of the buttons
// and follow the rows as they are typed.
std::unique_ptr<ui::Dialog> HopWorksheetDialog(ui::HistoryStore& history, char point = '.',
                                               const TinsethBasis* tinseth = nullptr);

// The sum over the rows of ounces x AAU x utilisation (0.30 above 45
// minutes, 0.21 from 21 to 45, 0.10 up to 20), in row order.
double HopBitterness(const HopRowData& rows, char point = '.');

// The Hop IBUs text for `rows` brewed in `gallons`: the sum divided by the
// volume, by 0.01335, rounded to whole IBUs (halves away from zero), as the
// brewer reads them (the log table keeps them in hundredths). No value when
// it cannot be shown: a volume of 0 or less, or a figure above 999 that the
// field cannot hold; `problem` then says why, in words for the brewer.
std::optional<std::string> HopIbuText(const HopRowData& rows, double gallons, std::string* problem,
                                      char point = '.');

// What a run of the worksheet gives back.
struct WorksheetResult {
  bool confirmed = false;              // OK: the rows in `sheet` are to be saved
  std::optional<std::string> ibuText;  // the new Hop IBUs text, when it can be shown
};

// The log entry window's command 119: loads the entry's rows into `sheet`,
// runs the dialog, and on OK reads the rows back and works out the value
// for the batch volume of recipe `recipeId` (5 gallons when it is not
// found). A value that cannot be shown is explained in an error box and the
// field keeps its text. On Cancel `sheet` holds the rows as stored.
// With `pending` the sheet holds rows confirmed earlier and not saved yet:
// they are shown instead of the stored ones, and Cancel keeps them, so a
// second look at the worksheet never loses them.
WorksheetResult RunHopWorksheet(recipes::Cookbook& cookbook, HopSheet& sheet, int32_t logId,
                                int32_t recipeId, bool pending = false);

}  // namespace tools
