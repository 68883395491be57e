// An exchange file from outside imported into fresh tables, the tables
// exported and the export imported again. Input: the exchange file.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "exchange/exchange_file.h"
#include "recipes/cookbook.h"
#include "store/tables.h"
#include "support/memory_file_system.h"
#include "ui/core/program.h"
#include "ui/screen/headless_backend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The program only lends itself to the cookbook; one serves every input.
  // Its backend is closed, so a message box the import raises (a value the
  // table refuses) ends at once instead of waiting for a key.
  static ui::Program app([] {
    auto backend = std::make_unique<ui::HeadlessBackend>();
    backend->Close();
    return backend;
  }());
  test_support::MemoryFileSystem fs;
  base::FixedDateClock clock(base::ClockReading{1992, 12, 31, 0});
  store::Engine engine(fs, clock, store::DateSettings{});
  store::Tables tables(engine, fs, "");
  tables.OpenTables();
  // An engine failure must come back as a number here, not end the process.
  engine.SetHalting(false);
  ui::HistoryStore history;
  ui::EditorServices editor{fs};
  recipes::Cookbook cookbook(app, tables, history, editor);
  cookbook.fatalFileError = [](const std::string&, int) {};
  fs.Bytes("IN.ZEX") = std::string(reinterpret_cast<const char*>(data), size);
  exchange::ImportRecipes(cookbook, "IN.ZEX", fs);
  exchange::ExportRecipes(cookbook, "OUT.ZEX", fs);
  cookbook.sortOrder = recipes::kByName;
  exchange::ImportRecipes(cookbook, "OUT.ZEX", fs);
  tables.CloseTables();
  return 0;
}
