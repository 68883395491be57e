/*
 * Moves the hop additions of a log entry between the hop table and the four text rows of a
 * worksheet. LoadHopRows notes the record number beside each row, and WriteHopRows uses that
 * number to choose between replacing, appending and deleting. Both work through the shared record
 * tables.hop and the engine's decimal mark. CheckHopRows touches no table and is meant to run on
 * the rows before they are written.
 */
#include "tools/hop_rows.h"

#include "recipes/number_fields.h"
#include "store/text.h"

namespace tools {

void LoadHopRows(store::Tables& tables, int32_t logId, HopSheet& sheet) {
  // Cleared before the early return: record numbers left from another entry would make
  // WriteHopRows replace or delete that entry's records.
  sheet.Clear();
  store::Engine& engine = tables.GetEngine();
  engine.Select(store::kHopArea);
  if (engine.RecCount() <= 1 || logId == 0) return;
  const char point = engine.DecimalMark();
  const store::HopRecord& hop = tables.hop;
  int row = 0;
  tables.VisitLogHops(logId, [&] {
    sheet.recordNo[row] = engine.RecNo();
    HopRow& r = sheet.rows[row];
    r.Qty = store::NumberToText(hop.QTY_OZ, 4, 2, point);
    r.Name = store::TrimRight(hop.NAM_HOP);
    r.Aau = store::NumberToText(hop.QTY_AAU, 4, 1, point);
    r.BoilTime = store::IntegerToText(hop.TME_BOIL, 2);
    // Gives false once the fourth row is filled, so row never indexes past the arrays.
    return ++row < kHopRows;
  });
}

HopRowProblem CheckHopRows(const HopRowData& rows, char point) {
  for (int row = 0; row < kHopRows; ++row) {
    const HopRow& r = rows[row];
    double qty = store::TypedNumber(r.Qty.View(), point);
    // A row without a quantity is never written.
    if (!(qty > 0)) continue;
    // The message counts rows from 1, while the result's row counts from 0.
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

void WriteHopRows(store::Tables& tables, int32_t logId, HopSheet& sheet) {
  store::Engine& engine = tables.GetEngine();
  engine.Select(store::kHopArea);
  const char point = engine.DecimalMark();
  store::HopRecord& hop = tables.hop;
  for (int row = 0; row < kHopRows; ++row) {
    const HopRow& r = sheet.rows[row];
    uint32_t& recordNo = sheet.recordNo[row];
    double qty = store::TypedNumber(r.Qty.View(), point);
    // The same test as in CheckHopRows, so the rows written are exactly those whose sizes were
    // checked.
    if (qty > 0) {
      if (recordNo != 0)
        engine.GO(recordNo);
      else
        engine.ClearRecord();
      hop.deleted = false;
      hop.ID_LOG = logId;
      hop.NAM_HOP = store::PadRight(r.Name.View(), 15);
      hop.QTY_AAU = store::TypedNumber(r.Aau.View(), point);
      hop.QTY_OZ = qty;
      // The cast drops a fraction: "7.5" is stored as 7 minutes.
      hop.TME_BOIL = static_cast<int32_t>(store::TypedNumber(r.BoilTime.View(), point));
      if (recordNo != 0) {
        engine.Replace();
      } else {
        engine.Append();
        // Remembered so that the next save replaces this record.
        recordNo = engine.RecNo();
      }
    } else if (recordNo != 0) {
      engine.GO(recordNo);
      engine.DeleteRec();
      // With the number forgotten, a quantity typed here later appends a new record instead of
      // going back to the deleted one.
      recordNo = 0;
    }
  }
}

}  // namespace tools
