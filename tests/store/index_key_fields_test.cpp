// The start-up rebuild converts only the fields each index's key maker is
// declared to read: every index it builds must equal the one built from
// fully converted records, on data in which every field differs. It tells
// how far each rebuild is.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "store/tables.h"
#include "support/fault_file_system.h"
#include "support/scratch_dir.h"

namespace store {
namespace {

namespace fs = std::filesystem;

// Fills the three tables through a first opening, removes the index files so that a second opening
// has to rebuild them, then builds each index again under another name and compares the two files
// byte for byte. A key maker that read a field not declared for it would see a stale value during
// the rebuild and give other bytes.
TEST(IndexKeyFields, RebuiltIndexesEqualThoseBuiltFromWholeRecords) {
  test_support::ScratchDir scratch("zymo-key-fields");
  const std::string dir = scratch.Root().string() + "/";
  test_support::FaultFileSystem files;
  base::FixedDateClock clock{base::ClockReading{2026, 12, 20, 43200}};
  auto engine = std::make_unique<Engine>(files, clock, DateSettings{kDateAmerican, true});
  auto tables = std::make_unique<Tables>(*engine, files, dir);
  tables->OpenTables();
  const char* const names[] = {"Porter", "Bitter", "Mild", "Stout", "Alt", "Kolsch"};
  for (int i = 1; i <= 6; ++i) {
    engine->Select(kRecipeArea);
    engine->ClearRecord();
    // Identifiers fall from 6 to 1 while the names come in no order, so neither recipe index
    // follows the record order.
    tables->recipe.ID_RCP = 7 - i;
    tables->recipe.NAM_RCP = names[i - 1];
    tables->recipe.CAT_RCP = std::string(1, static_cast<char>('A' + i));
    tables->recipe.QTY_RCP = i;
    tables->recipe.AVG_SG = 1.0 + i / 100.0;
    ASSERT_EQ(engine->Append(), 0);
    engine->Select(kLogArea);
    engine->ClearRecord();
    tables->log.ID_LOG = 10 + i;
    // Each recipe number 0, 1 and 2 occurs twice, so the descending index by recipe also has
    // entries that share the number.
    tables->log.ID_RCP = i % 3;
    // For i = 1 this gives 01/11/1998 and for i = 6 it gives 06/16/1993: month and day rise while
    // the year falls.
    tables->log.DTE_ST =
        "0" + std::to_string(i) + "/1" + std::to_string(i) + "/199" + std::to_string(9 - i);
    tables->log.DTE_END = "12/0" + std::to_string(i) + "/2000";
    tables->log.ST_GRAV = 1.05 - i / 1000.0;
    ASSERT_EQ(engine->Append(), 0);
    engine->Select(kHopArea);
    engine->ClearRecord();
    tables->hop.ID_LOG = 10 + i % 2;
    tables->hop.NAM_HOP = names[6 - i];
    tables->hop.QTY_AAU = i;
    tables->hop.TME_BOIL = 60 - i;
    ASSERT_EQ(engine->Append(), 0);
  }
  tables->CloseTables();
  for (const char* index : {"RCPID", "RCPNAM", "LOGID", "RCPLID", "HOPLID"})
    fs::remove(dir + index + ".IND");
  // Every index rebuilt, each telling how far it is (one batch here).
  std::vector<std::string> told;
  tables->OpenTables([&told](const std::string& file, uint32_t done, uint32_t total) {
    told.push_back(file + " " + std::to_string(done) + "/" + std::to_string(total));
  });
  // The total of 7 is one more than the six records appended to each table. The list also fixes
  // the order in which the indexes are rebuilt.
  EXPECT_EQ(told, (std::vector<std::string>{"RCPID.IND 7/7", "RCPNAM.IND 7/7", "LOGID.IND 7/7",
                                            "RCPLID.IND 7/7", "HOPLID.IND 7/7"}));

  struct Index {
    const char* name;
    int area;
    const char* options;
    std::function<std::string()> key;
  };
  const Tables& t = *tables;
  // The options have to match those of the real indexes: without DESCENDING the last two files
  // would differ although the keys were right.
  const Index indexes[] = {
      {"RCPID", kRecipeArea, "", [&t] { return t.RecipeIdKey(); }},
      {"RCPNAM", kRecipeArea, "", [&t] { return t.RecipeNameKey(); }},
      {"LOGID", kLogArea, "", [&t] { return t.LogIdKey(); }},
      {"RCPLID", kLogArea, " DESCENDING", [&t] { return t.RecipeLogKey(); }},
      {"HOPLID", kHopArea, " DESCENDING", [&t] { return t.HopKey(); }},
  };
  for (const Index& index : indexes) {
    // Index_On works on the selected area, and the key function reads that area's buffer.
    engine->Select(index.area);
    const std::string whole = dir + "WHOLE" + index.name;
    ASSERT_EQ(engine->Index_On(index.key, whole + index.options), 0) << engine->ErrorMessage();
    EXPECT_EQ(test_support::ReadFile(dir + index.name + ".IND"),
              test_support::ReadFile(whole + ".IND"))
        << index.name;
  }
  tables->CloseTables();
}

}  // namespace
}  // namespace store
