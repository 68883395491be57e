#include "tools/hop_rows.h"

#include "store/text.h"

namespace tools {

void LoadHopRows(store::Tables& tables, int32_t logId, HopSheet& sheet) {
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
    return ++row < kHopRows;
  });
}

bool FitsNumberField(double value, int width, int decimals) {
  return store::NumberToText(value, width, decimals).size() <= static_cast<size_t>(width);
}

HopRowProblem CheckHopRows(const HopRowData& rows, char point, char thousands) {
  for (int row = 0; row < kHopRows; ++row) {
    const HopRow& r = rows[row];
    double qty = store::TextToNumber(r.Qty.View(), point, thousands);
    // A row without a quantity is never written.
    if (!(qty > 0)) continue;
    const std::string where = " in row " + std::to_string(row + 1);
    if (!FitsNumberField(qty, 4, 2))
      return {row, false, "Qty (oz) " + r.Qty.Str() + where + " is too large (at most 9.99)."};
    if (!FitsNumberField(store::TextToNumber(r.Aau.View(), point, thousands), 4, 1))
      return {row, true, "Hop AAU " + r.Aau.Str() + where + " is too large (at most 99.9)."};
  }
  return {};
}

void WriteHopRows(store::Tables& tables, int32_t logId, HopSheet& sheet) {
  store::Engine& engine = tables.GetEngine();
  engine.Select(store::kHopArea);
  const char point = engine.DecimalMark();
  const char thousands = engine.ThousandsSeparator();
  store::HopRecord& hop = tables.hop;
  for (int row = 0; row < kHopRows; ++row) {
    const HopRow& r = sheet.rows[row];
    uint32_t& recordNo = sheet.recordNo[row];
    double qty = store::TextToNumber(r.Qty.View(), point, thousands);
    if (qty > 0) {
      if (recordNo != 0)
        engine.GO(recordNo);
      else
        engine.ClearRecord();
      hop.deleted = false;
      hop.ID_LOG = logId;
      hop.NAM_HOP = store::PadRight(r.Name.View(), 15);
      hop.QTY_AAU = store::TextToNumber(r.Aau.View(), point, thousands);
      hop.QTY_OZ = qty;
      hop.TME_BOIL =
          static_cast<int32_t>(store::TextToInteger(r.BoilTime.View(), point, thousands));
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
      recordNo = 0;
    }
  }
}

}  // namespace tools
