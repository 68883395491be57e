#pragma once
// The hop additions of one log entry as the hop IBU worksheet edits them:
// four rows of texts, each remembering the hop record it was loaded from
// (or appended as), so that saving the entry again replaces those records
// instead of appending them a second time.
//
// The rows are read through the tables (store/log_listing.h) and saved with
// their entry (store/log_save.h), never written on their own: a save of the
// entry and its rows is one.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "store/log_save.h"
#include "store/tables.h"
#include "ui/core/pstring.h"

namespace tools {

inline constexpr int kHopRows = 4;

// One row of the worksheet; the dialog's data for that row (29 bytes).
struct HopRow {
  ui::PString<4> Qty;  // ounces, as typed
  ui::PString<15> Name;
  ui::PString<4> Aau;       // alpha acid units, as typed
  ui::PString<2> BoilTime;  // minutes, as typed
};
static_assert(sizeof(HopRow) == 29, "the worksheet's data is four rows of 29 bytes");

using HopRowData = std::array<HopRow, kHopRows>;
static_assert(sizeof(HopRowData) == 116);

struct HopSheet {
  HopRowData rows{};
  // Record number of each row's hop record; 0 = none yet.
  std::array<uint32_t, kHopRows> recordNo{};

  void Clear() {
    rows = HopRowData{};
    recordNo = {};
  }
};

// Clears `sheet`, then fills it with the entry's hop records, longest boil
// first, at most four. Nothing is read for an entry never saved (logId 0)
// or while the hop table holds only its blank record. Engine failures end
// the program through the engine's halting; when the fatal handler returns
// the sheet stays clear. Leaves the hop table selected.
void LoadHopRows(store::Tables& tables, int32_t logId, HopSheet& sheet);

// Which row will be written and where a number of it does not fit its hop
// table field (QTY_OZ holds at most 9.99, QTY_AAU at most 99.9): the table
// would keep asterisks and the figure would be lost. `row` counts from 0;
// `problem` is empty when every row fits. `point` is the decimal mark (a
// typed point counts as one too).
struct HopRowProblem {
  int row = -1;
  bool aau = false;  // the AAU rather than the quantity
  std::string problem;
};
HopRowProblem CheckHopRows(const HopRowData& rows, char point = '.');

// The rows as the entry's save stores them (store::HopRowSaveFrom): a row
// with a quantity above 0 is kept, replacing its record or appended, one
// without removes the record it had.
std::vector<store::HopRowSave> HopRowSaves(const HopSheet& sheet, char point);

}  // namespace tools
