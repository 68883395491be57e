/*
 * Exports recipes from a test cookbook and checks the bytes written and the errors reported. The
 * first tests store recipes, call ExportRecipes and compare the whole file with literal text: per
 * recipe one D line of seven comma-separated fields, then one M line for each line of its text,
 * all ended by CR LF. The later ones spoil the output path or the file system and check the
 * returned code, the fatal hook and the failure text.
 */
#include <gtest/gtest.h>

#include "cookbook_fixture.h"
#include "exchange/exchange_file.h"
#include "support/fault_file_system.h"

namespace exchange {
namespace {

namespace fs = std::filesystem;

class ExportTest : public test::CookbookFixture {
 protected:
  // A failed export marks the test as failed but does not stop it, so the caller still compares
  // what the file then holds.
  std::string Export() {
    EXPECT_EQ(ExportRecipes(*cookbook_, Path("OUT.ZEX"), files_), 0);
    return ReadFile(Path("OUT.ZEX"));
  }
};

TEST_F(ExportTest, EmptyDatabaseGivesAnEmptyFile) {
  // Filled first, so that an empty result shows the export replaces the file even when there is no
  // recipe to write.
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
  // The empty string must come out as a bare M, or the blank line would be lost when the file is
  // imported again.
  Store("Stout", {"Roast barley.", "", "Dry hop."});
  Store("Bock");
  // Amber would sort first, so a deleted record that slipped through would change the first line.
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

// A line the memo keeps in pieces goes out whole, as the brewer wrote it.
TEST_F(ExportTest, LongestTextLinesGoOutAsTheMemoReaderHandsThemOut) {
  Store("Long", {std::string(253, 'x')});
  // The 600 characters are followed by a second line, so a piece boundary taken for a line end
  // would show as an extra M line before Mend.
  Store("Longer", {std::string(600, 'y'), "end"});
  EXPECT_EQ(Export(), "DLong,Ale,5.0,4,All grain,1.048,1.012\r\nM" + std::string(253, 'x') +
                          "\r\nDLonger,Ale,5.0,4,All grain,1.048,1.012\r\nM" +
                          std::string(600, 'y') + "\r\nMend\r\n");
}

TEST_F(ExportTest, CommaCountryStillWritesPoints) {
  // Written before the engine below takes over the same files.
  Store(test::StoredRecipe{"Weizen", "Wheat", 5.5, 3, "Extract", 1.05, 1.011, {}});
  // The fixture's tables let go of the files before a second engine opens them, and are opened
  // again at the end of the test.
  tables_->CloseTables();
  store::Engine german(files_, clock_, {store::kDateGerman, true});
  store::Tables tables(german, files_, dir_.string() + "/");
  tables.OpenTables();
  recipes::Cookbook cookbook(*app_, tables, history_, editor_);
  EXPECT_EQ(ExportRecipes(cookbook, Path("DE.ZEX"), files_), 0);
  // A decimal comma would also act as a field separator: 5,5 and 1,050 and 1,011 would turn seven
  // fields into ten. 1.05 is padded to three decimals.
  EXPECT_EQ(ReadFile(Path("DE.ZEX")), "DWeizen,Wheat,5.5,3,Extract,1.050,1.011\r\n");
  tables.CloseTables();
  tables_->OpenTables();
}

TEST_F(ExportTest, FileErrorsGoToTheFatalHook) {
  Store("Stout", {"Roast barley."});
  EXPECT_EQ(ExportRecipes(*cookbook_, Path("missing/OUT.ZEX"), files_), io::kErrFileNotFound);
  EXPECT_EQ(failedPath_, Path("missing/OUT.ZEX"));
  EXPECT_EQ(failedCode_, io::kErrFileNotFound);

  test_support::FaultFileSystem full;
  full.Fail(test_support::Op::kWrite, 1, io::kErrDiskFull, /*onward=*/true);
  // Reset so that the code checked below can only come from the second export.
  failedCode_ = 0;
  EXPECT_EQ(ExportRecipes(*cookbook_, Path("OUT.ZEX"), full), io::kErrDiskFull);
  EXPECT_EQ(failedCode_, io::kErrDiskFull);
}

// "Error # 2 (File not found) book.ZEX" for a directory that is not there:
// the text now says what the system said, where, and doing what.
TEST_F(ExportTest, AFailedExportNamesTheCauseAndTheWholePath) {
  Store("Stout", {"Roast barley."});
  WriteFile(Path("PLAIN"), "a file, not a directory");
  fs::create_directory(Path("DIR.ZEX"));
  // The link's target does not exist, so an export that followed the link would create it; the
  // last check of this test looks for that.
  fs::create_symlink(Path("elsewhere.ZEX"), Path("LINK.ZEX"));
  struct Case {
    std::string path;
    std::string text;
  };
  std::vector<Case> cases = {
      {Path("gone/book.ZEX"), "Error # 2 (No such directory) creating " + Path("gone/book.ZEX")},
      {Path("PLAIN/book.ZEX"), "Error # 3 (Not a directory) creating " + Path("PLAIN/book.ZEX")},
      {Path("DIR.ZEX"), "Error # 5 (Is a directory) creating " + Path("DIR.ZEX")},
      {Path("LINK.ZEX"), "Error # 5 (Is a symbolic link) creating " + Path("LINK.ZEX")},
  };
  // A directory that takes no new files answers as the system does.
  if (fs::is_directory("/proc"))
    cases.push_back(
        {"/proc/book.ZEX", "Error # 2 (No such file or directory) creating /proc/book.ZEX"});
  // This device can be opened but refuses every write, so it reaches the writing stage, while the
  // cases above fail at creating the file.
  if (fs::exists("/dev/full"))
    cases.push_back({"/dev/full", "Error # 1004 (No space left on device) writing /dev/full"});
  for (const Case& c : cases) {
    // New for each case, so no text can be left over from the case before.
    FileFailure failure;
    EXPECT_NE(ExportRecipes(*cookbook_, c.path, files_, nullptr, &failure), 0) << c.path;
    EXPECT_EQ(FileFailureText(failure), c.text + ".");
  }
  EXPECT_FALSE(fs::exists(Path("elsewhere.ZEX")));
}

TEST_F(ExportTest, WithoutTheHookAFileErrorStopsTheExportWithItsCode) {
  Store("Stout", {"Roast barley."});
  // With no hook set and no failure record passed, the return value is the only report the caller
  // gets.
  cookbook_->fatalFileError = nullptr;
  EXPECT_EQ(ExportRecipes(*cookbook_, Path("missing/OUT.ZEX"), files_), io::kErrFileNotFound);
}

}  // namespace
}  // namespace exchange
