// Reading a whole table in file order, for lists that want every record once
// and sort them themselves.

#include "io/errors.h"
#include "store/engine/engine.h"
#include "store/engine/work_area.h"

namespace store {
namespace {

// Records read at once: 64 KiB and more of a table with short records, so a
// scan costs a few reads however large the table.
constexpr uint32_t kScanBatch = 4096;

}  // namespace

int Engine::ScanRecords(const std::vector<std::string>& fields, const RecordScan& visit) {
  ClearError();
  WorkArea* area = Current();
  if (!area->table) return NoTable("ScanRecords");
  TableFile& table = *area->table;
  const std::vector<FieldDescriptor>& descriptors = table.Fields();
  std::vector<bool> convert(descriptors.size(), false);
  for (const std::string& wanted : fields) {
    size_t i = 0;
    while (i < descriptors.size() && descriptors[i].name != wanted) ++i;
    if (i == descriptors.size())
      return Fail(io::kErrInvalidParameter,
                  "Field: " + wanted + " not in " + area->Name() + " [ScanRecords]");
    convert[i] = true;
  }
  // The scan reads into the caller's buffer; the current record, as it was
  // last read or written, goes back into it on every way out.
  auto restore = [&] {
    if (area->raw.size() == static_cast<size_t>(table.RecordLength()))
      Decode(*area, area->raw);
    else
      ClearBuffer(*area);
  };
  const uint32_t count = table.RecordCount();
  const size_t length = static_cast<size_t>(table.RecordLength());
  std::string batch;
  bool more = true;
  for (uint32_t first = 1; more && first <= count; first += kScanBatch) {
    const uint32_t n = count - first + 1 < kScanBatch ? count - first + 1 : kScanBatch;
    if (int rc = table.ReadRecords(first, n, &batch); rc != 0) {
      std::string failure = table.ErrorMessage();
      restore();
      return Fail(rc, std::move(failure));
    }
    for (uint32_t k = 0; more && k < n; ++k) {
      Decode(*area, std::string_view(batch.data() + k * length, length), &convert);
      more = visit(first + k);
    }
  }
  restore();
  return 0;
}

}  // namespace store
