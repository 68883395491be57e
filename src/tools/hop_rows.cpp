/*
 * Moves hop additions between the tables and the worksheet's rows of text. LoadHopRows formats
 * stored records into a HopSheet, CheckHopRows tests the edited texts against the field sizes, and
 * HopRowSaves turns the sheet into what the entry's save expects. Load and save must use the same
 * row index for `rows` and `recordNo`, since that pairing decides which record a row replaces.
 */
#include "tools/hop_rows.h"

#include "recipes/number_fields.h"
#include "store/log_listing.h"
#include "store/text.h"

namespace tools {

void LoadHopRows(store::Tables& tables, int32_t logId, HopSheet& sheet) {
  sheet.Clear();
  std::vector<store::StoredHop> hops;
  // The limit of kHopRows keeps the loop below inside the sheet's arrays.
  if (store::ReadLogHops(tables, logId, kHopRows, &hops) != 0) return;
  const char point = tables.GetEngine().DecimalMark();
  for (size_t row = 0; row < hops.size(); ++row) {
    const store::HopRecord& hop = hops[row].values;
    sheet.recordNo[row] = hops[row].recordNo;
    HopRow& r = sheet.rows[row];
    r.Qty = store::NumberToText(hop.QTY_OZ, 4, 2, point);
    r.Name = store::TrimRight(hop.NAM_HOP);
    r.Aau = store::NumberToText(hop.QTY_AAU, 4, 1, point);
    r.BoilTime = store::IntegerToText(hop.TME_BOIL, 2);
  }
}

HopRowProblem CheckHopRows(const HopRowData& rows, char point) {
  for (int row = 0; row < kHopRows; ++row) {
    const HopRow& r = rows[row];
    // Rows are tested in order and the first misfit is returned, the quantity before the AAU. An
    // oversized AAU in a row without a quantity goes unreported.
    double qty = store::TypedNumber(r.Qty.View(), point);
    // A row without a quantity is never written.
    if (!(qty > 0)) continue;
    const std::string where = " in row " + std::to_string(row + 1);
    if (!recipes::FitsNumberField(qty, 4, 2))
      return {row, false,
              "Qty (oz) " + r.Qty.Str() + where + " is too large (at most 9" + point + "99)."};
    if (!recipes::FitsNumberField(store::TypedNumber(r.Aau.View(), point), 4, 1))
      return {row, true,
              "Hop AAU " + r.Aau.Str() + where + " is too large (at most 99" + point + "9)."};
  }
  return {};
}

std::vector<store::HopRowSave> HopRowSaves(const HopSheet& sheet, char point) {
  std::vector<store::HopRowSave> rows;
  // Blank rows are passed on too: a row the brewer emptied still carries the record number that
  // its removal needs.
  for (int row = 0; row < kHopRows; ++row) {
    const HopRow& r = sheet.rows[row];
    rows.push_back(store::HopRowSaveFrom(
        {sheet.recordNo[row], r.Qty.Str(), r.Name.Str(), r.Aau.Str(), r.BoilTime.Str()}, point));
  }
  return rows;
}

}  // namespace tools
