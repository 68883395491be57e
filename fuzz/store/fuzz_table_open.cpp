// Opening a table from outside bytes and reading every record and memo text.
// Input: 2 bytes (little-endian) length of the table file, the table file,
// then the memo file.

#include <cstddef>
#include <cstdint>
#include <string>

#include "../../tests/store/engine/test_tables.h"
#include "store/engine/engine.h"
#include "store/engine/field_codec.h"
#include "store/engine/memo_stream.h"
#include "store/engine/table_file.h"
#include "support/memory_file_system.h"

// The same bytes go through two readers in turn: the raw table reader, which takes its layout from
// the file, then the engine, which is given the recipe layout. A table the engine refuses has thus
// still had its records decoded. No decoded value is checked, and the step limits keep each run
// short.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t tableSize = static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8;
  const char* bytes = reinterpret_cast<const char*>(data + 2);
  size -= 2;
  // The stated length may exceed what follows: bytes 0x10 0x01 ask for 272, but with 100 bytes
  // left the table takes all 100 and the memo file is empty.
  if (tableSize > size) tableSize = size;
  test_support::MemoryFileSystem fs;
  fs.Bytes("T.DBF") = std::string(bytes, tableSize);
  fs.Bytes("T.DBT") = std::string(bytes + tableSize, size - tableSize);
  base::FixedDateClock clock(base::ClockReading{1992, 12, 31, 0});

  // The raw reader over any layout.
  std::unique_ptr<store::TableFile> table;
  std::string message;
  store::FieldDescriptor bad;
  if (store::TableFile::Open(fs, "T.DBF", clock, &table, &message, &bad) == 0) {
    store::DateTexts dates(store::DateSettings{}, clock);
    std::string raw(static_cast<size_t>(table->RecordLength()), ' ');
    for (uint32_t r = 1; r <= table->RecordCount() && r <= 64; ++r) {
      if (table->ReadRecord(r, raw.data()) != 0) break;
      for (size_t i = 0; i < table->Fields().size(); ++i) {
        const store::FieldDescriptor& field = table->Fields()[i];
        std::string_view text(raw.data() + table->FieldOffset(i), static_cast<size_t>(field.width));
        std::string s;
        double d;
        int32_t n;
        bool b;
        // Each field is decoded as all four member types, whatever type it declares, so mismatched
        // pairs are tried too.
        store::DecodeField(field, store::MemberType::kText, text, &s, dates);
        store::DecodeField(field, store::MemberType::kReal, text, &d, dates);
        store::DecodeField(field, store::MemberType::kInteger, text, &n, dates);
        store::DecodeField(field, store::MemberType::kLogical, text, &b, dates);
      }
    }
    table->Close();
  }

  // The engine with the recipe layout: navigation, memo texts, an index.
  store::Engine engine(fs, clock, store::DateSettings{});
  engine.SetHalting(false);
  engine_test::Recipe recipe;
  if (engine.USE("T", engine_test::RecipeSchema(), recipe) != 0) return 0;
  // This is also the low bit of the stated table length, so an odd length hides deleted records.
  engine.SetDeletedHidden(data[0] & 1);
  store::MemoStream memo;
  engine.AssignMemo(memo, recipe.TXT_RCP);
  int steps = 0;
  for (engine.GoTop(); !engine.dEOF() && steps < 64; ++steps) {
    if (memo.Reset() == 0) {
      std::string line;
      while (!memo.Eof()) memo.ReadLine(&line);
      memo.Close();
    }
    if (engine.SKIP() != 0) break;
  }
  // Padding before cutting makes every key exactly 25 characters: a 4-letter name gets 21 blanks,
  // an empty one 25.
  auto key = [&recipe] { return (recipe.NAM_RCP + std::string(25, ' ')).substr(0, 25); };
  if (engine.RecCount() <= 256 && engine.Index_On(key, "T") == 0 &&
      engine.Set_Index_To(key, "T", 1) == 0) {
    engine.FIND("A");
    // SKIP runs in the condition, so the body stays empty and a failing step ends the walk.
    for (steps = 0; !engine.dEOF() && steps < 64 && engine.SKIP() == 0; ++steps) {
    }
  }
  if (engine.RecCount() <= 256) (void)engine.Pack();  // a hostile table may refuse it
  return 0;
}
