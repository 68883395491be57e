// Reading memo texts from an outside memo file, then storing one more text
// and packing. Input: 1 byte block number of the text, then the memo file.

#include <cstddef>
#include <cstdint>
#include <string>

#include "../../tests/store/engine/test_tables.h"
#include "store/engine/engine.h"
#include "store/engine/memo_stream.h"
#include "support/memory_file_system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  test_support::MemoryFileSystem fs;
  base::FixedDateClock clock(base::ClockReading{1992, 12, 31, 0});
  store::Engine engine(fs, clock, store::DateSettings{});
  engine.SetHalting(false);
  engine_test::Recipe recipe;
  if (engine.CreateDbf("R.DBF", engine_test::RecipeSchema()) != 0) return 0;
  fs.Bytes("R.DBT") = std::string(reinterpret_cast<const char*>(data + 1), size - 1);
  if (engine.USE("R", engine_test::RecipeSchema(), recipe) != 0) return 0;
  store::MemoStream memo;
  if (engine.AssignMemo(memo, recipe.TXT_RCP) != 0) return 0;
  for (int i = 0; i < 2; ++i) {
    engine.ClearRecord();
    recipe.TXT_RCP = data[0] + i;
    recipe.deleted = i == 1;
    // Hostile memo bytes may make any step fail: the fuzzer looks for
    // crashes, and every later step must cope with what a failure left.
    (void)engine.Append();
  }
  engine.GO(1);
  if (memo.Reset() == 0) {
    std::string line;
    while (!memo.Eof()) memo.ReadLine(&line);
    memo.Close();
  }
  if (memo.Append() == 0) {
    memo.WriteLine("more");
    memo.Close();
    (void)engine.Replace();
  }
  (void)engine.Pack();
  engine.GoTop();
  if (memo.Reset() == 0) memo.Close();
  return 0;
}
