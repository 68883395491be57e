/*
 * Runs ExportRecipes on the fixture's cookbook and compares the written file byte for byte, line
 * ends included. A recipe goes out as one D line of seven comma-separated fields, followed by one
 * M line for each line of its text. Tests fill the tables with Store, export, and read the whole
 * file back. The last tests make opening or writing fail and check the returned code, with and
 * without the hook that receives file errors.
 */
#include <gtest/gtest.h>

#include "cookbook_fixture.h"
#include "exchange/exchange_file.h"
#include "support/fault_file_system.h"

namespace exchange {
namespace {

class ExportTest : public test::CookbookFixture {
 protected:
  // EXPECT is used here because ASSERT macros cannot stand in a function that returns a value.
  std::string Export() {
    EXPECT_EQ(ExportRecipes(*cookbook_, Path("OUT.ZEX"), files_), 0);
    return ReadFile(Path("OUT.ZEX"));
  }
};

TEST_F(ExportTest, EmptyDatabaseGivesAnEmptyFile) {
  // The old contents must be gone afterwards, so an export with no recipes still has to truncate
  // the file.
  WriteFile(Path("OUT.ZEX"), "old contents\r\n");
  EXPECT_EQ(Export(), "");
}

TEST_F(ExportTest, ExampleRecipeMatchesByteForByte) {
  Store(test::StoredRecipe{"Pale Ale",
                           "Ale",
                           5.0,
                           4,
                           "All grain",
                           1.048,
                           1.012,
                           {"Mash at 152 F for one hour.", "Boil 60 minutes."}});
  EXPECT_EQ(Export(),
            "DPale Ale,Ale,5.0,4,All grain,1.048,1.012\r\n"
            "MMash at 152 F for one hour.\r\n"
            "MBoil 60 minutes.\r\n");
}

TEST_F(ExportTest, NameOrderWithoutDeletedRecipesAndNoMLinesForNoText) {
  // Stored out of name order, so record order cannot pass for name order. The empty middle text
  // line must go out as a bare M.
  Store("Stout", {"Roast barley.", "", "Dry hop."});
  Store("Bock");
  // Amber would sort first, so a deleted recipe that was not left out would show at the top.
  Store(Plain("Amber", {"Gone"}), /*deleted=*/true);
  Store("ale");  // small letters sort after capitals
  EXPECT_EQ(Export(),
            "DBock,Ale,5.0,4,All grain,1.048,1.012\r\n"
            "DStout,Ale,5.0,4,All grain,1.048,1.012\r\n"
            "MRoast barley.\r\n"
            "M\r\n"
            "MDry hop.\r\n"
            "Dale,Ale,5.0,4,All grain,1.048,1.012\r\n");
}

TEST_F(ExportTest, LongestTextLinesGoOutAsTheMemoReaderHandsThemOut) {
  Store("Long", {std::string(253, 'x')});
  EXPECT_EQ(Export(),
            "DLong,Ale,5.0,4,All grain,1.048,1.012\r\nM" + std::string(253, 'x') + "\r\n");
}

TEST_F(ExportTest, CommaCountryStillWritesPoints) {
  // Written before the engine below takes over the same files.
  Store(test::StoredRecipe{"Weizen", "Wheat", 5.5, 3, "Extract", 1.05, 1.011, {}});
  tables_->CloseTables();
  // With a decimal comma, 5.5 would go out as "5,5" and split one field into two, shifting all
  // that follow.
  store::Engine german(files_, clock_, {store::kDateGerman, true});
  store::Tables tables(german, files_, dir_.string() + "/");
  tables.OpenTables();
  recipes::Cookbook cookbook(*app_, tables, history_, editor_);
  EXPECT_EQ(ExportRecipes(cookbook, Path("DE.ZEX"), files_), 0);
  EXPECT_EQ(ReadFile(Path("DE.ZEX")), "DWeizen,Wheat,5.5,3,Extract,1.050,1.011\r\n");
  tables.CloseTables();
  // The fixture's own tables were closed so that the second engine could open the same files; they
  // are opened again for the fixture.
  tables_->OpenTables();
}

TEST_F(ExportTest, FileErrorsGoToTheFatalHook) {
  Store("Stout", {"Roast barley."});
  EXPECT_EQ(ExportRecipes(*cookbook_, Path("missing/OUT.ZEX"), files_), store::kErrFileNotFound);
  EXPECT_EQ(failedPath_, Path("missing/OUT.ZEX"));
  EXPECT_EQ(failedCode_, store::kErrFileNotFound);

  test_support::FaultFileSystem full;
  full.Fail(test_support::Op::kWrite, 1, store::kErrDiskFull, /*onward=*/true);
  // Cleared so that the check below sees only what the second export reports.
  failedCode_ = 0;
  EXPECT_EQ(ExportRecipes(*cookbook_, Path("OUT.ZEX"), full), store::kErrDiskFull);
  EXPECT_EQ(failedCode_, store::kErrDiskFull);
}

TEST_F(ExportTest, WithoutTheHookAFileErrorStopsTheExportWithItsCode) {
  Store("Stout", {"Roast barley."});
  cookbook_->fatalFileError = nullptr;
  EXPECT_EQ(ExportRecipes(*cookbook_, Path("missing/OUT.ZEX"), files_), store::kErrFileNotFound);
}

}  // namespace
}  // namespace exchange
