/*
 * Runs BeerXML export and import against a cookbook filled by the fixture, and checks what lands
 * in the file, in the book and in the messages. Recipes go in through Store, out through
 * ExportBeerXml, and back through ImportBeerXml, whose summary lists what was added and skipped.
 * Failures are made with FaultFileSystem, which breaks a chosen operation, so loops can walk
 * through an export one step at a time. The engine keeps a selected area and a current record
 * between calls, so code that moves to a record must select its area first.
 */
#include "exchange/beerxml_commands.h"

#include <gtest/gtest.h>

#include <chrono>

#include "cookbook_fixture.h"
#include "exchange/exchange_file.h"
#include "exchange/import_summary.h"
#include "io/errors.h"
#include "recipes/recipe_list.h"
#include "support/fault_file_system.h"
#include "support/memory_file_system.h"

namespace exchange::test {
namespace {

// Adds brews to the cookbook fixture. Both helpers change the engine's selected area and leave it
// changed, so a test that goes on to use records has to select again.
class BeerXmlTest : public CookbookFixture {
 protected:
  // A brew of recipe `recipeId` started on `date` (YYYYMMDD as the table keeps
  // it, shown as a date text) with hop rows {name, aau, oz, minutes}.
  void Brew(int32_t recipeId, const std::string& date, std::vector<store::HopRecord> hops) {
    // One id serves the log row and all its hop rows; it is what ties the hops to this brew.
    int32_t logId = tables_->NextLogId();
    engine_->Select(store::kLogArea);
    engine_->ClearRecord();
    tables_->log.ID_LOG = logId;
    tables_->log.ID_RCP = recipeId;
    tables_->log.DTE_ST = date;
    ASSERT_EQ(engine_->Append(), 0);
    engine_->Select(store::kHopArea);
    for (store::HopRecord hop : hops) {
      engine_->ClearRecord();
      // Callers can't know the id in advance, so whatever they put in the field is overwritten, on
      // the loop's own copy of the row.
      hop.ID_LOG = logId;
      tables_->hop = hop;
      ASSERT_EQ(engine_->Append(), 0);
    }
  }
  // Moves to the record and reads the id from the table buffer, which therefore holds that recipe
  // only until the next move.
  int32_t IdOf(uint32_t recNo) {
    engine_->Select(store::kRecipeArea);
    engine_->GO(recNo);
    return tables_->recipe.ID_RCP;
  }
};

TEST_F(BeerXmlTest, ExportReadBackByImportKeepsEveryField) {
  // The literal is broken after \xF8 because F is a hex digit and would be taken into the escape.
  // The blank line in the middle must survive, and the last, empty line is filled by the loop
  // below with 30 times 21 characters, which makes 630.
  StoredRecipe pale{"Pale Ale",
                    "Ale",
                    5.0,
                    4,
                    "All grain",
                    1.048,
                    1.012,
                    {"Mash at 152 \xF8"
                     "F.",
                     "", "Boil & <hop>.", ""}};
  // A paragraph longer than a memo line goes out whole and comes back whole.
  for (int i = 0; i < 30; ++i) pale.text.back() += "Whirlpool and chill. ";
  // The plain counterpart: no text, no weeks, no brew, and a final gravity below 1.
  StoredRecipe stout{"Dry Stout", "Stout", 10.5, 0, "Extract", 1.042, 0.998, {}};
  int32_t paleId = IdOf(Store(pale));
  Store(stout);
  Brew(paleId, "12/01/2026", {{false, 0, "Fuggle", 4.5, 1.0, 60}});
  // The later brew has the same hop twice, at 60 and at 5 minutes. The boil time expected below is
  // the longest of them, 60, and not their sum.
  Brew(paleId, "12/15/2026",
       {{false, 0, "Cascade", 5.5, 1.0, 60}, {false, 0, "Cascade", 5.5, 0.5, 5}});
  std::string path = Path("book.xml");
  int written = 0;
  ASSERT_EQ(ExportBeerXml(*cookbook_, path, files_, &written), 0);
  EXPECT_EQ(written, 2);
  std::string xml = ReadFile(path);
  // The latest brew's hops, not the older one's; its longest boil.
  EXPECT_NE(xml.find("<NAME>Cascade</NAME>"), std::string::npos);
  EXPECT_EQ(xml.find("Fuggle"), std::string::npos);
  EXPECT_NE(xml.find("<BOIL_TIME>60</BOIL_TIME>"), std::string::npos);

  // Into a book that holds the stout already: only the pale ale is added.
  engine_->Select(store::kRecipeArea);
  // Record 2 is the pale ale and 3 the stout, in the order they were stored. Deleting the first
  // leaves a book in which one recipe of the file is new and the other already there.
  engine_->GO(2);
  EXPECT_EQ(engine_->DeleteRec(), 0);
  // Steps off the deleted record before the import starts.
  engine_->GO(3);
  BeerXmlImportSummary summary = ImportBeerXml(*cookbook_, path, files_);
  EXPECT_EQ(summary.added, std::vector<std::string>{"Pale Ale"});
  EXPECT_EQ(summary.skipped, std::vector<std::string>{"Dry Stout"});
  std::vector<StoredRecipe> stored = Recipes();
  ASSERT_EQ(stored.size(), 2u);
  // The stout was there before, so the imported recipe comes second.
  const StoredRecipe& back = stored[1];
  EXPECT_EQ(back.name, pale.name);
  EXPECT_EQ(back.category, pale.category);
  EXPECT_EQ(back.method, pale.method);  // as the book has it, not BeerXML's word
  EXPECT_DOUBLE_EQ(back.gallons, pale.gallons);
  EXPECT_EQ(back.weeks, pale.weeks);
  EXPECT_DOUBLE_EQ(back.sg, pale.sg);
  EXPECT_DOUBLE_EQ(back.fg, pale.fg);
  EXPECT_EQ(back.text, pale.text);  // line for line, no style or sections added
  EXPECT_EQ(ImportSummaryText(summary),
            "1 recipe added, 1 skipped as already in the book (Dry Stout).");
}

TEST_F(BeerXmlTest, DuplicatesAreWholeNames) {
  // The names agree in their first 28 characters and differ in the last, so comparing on a
  // shortened name would take #3 for #2.
  Store("Northern English Brown Ale #2");
  std::string path = Path("in.xml");
  WriteFile(path,
            "<RECIPES><RECIPE><NAME>Northern English Brown Ale #3</NAME></RECIPE>"
            "<RECIPE><NAME>Northern English Brown Ale #2</NAME></RECIPE>"
            "<RECIPE><NAME>Northern English Brown Ale #3</NAME></RECIPE></RECIPES>");
  // The file offers #3 twice. The first is added and the second must then count as a duplicate of
  // it, so the check has to see what this same import has just stored: one added, two skipped.
  BeerXmlImportSummary summary = ImportBeerXml(*cookbook_, path, files_);
  EXPECT_EQ(summary.added, std::vector<std::string>{"Northern English Brown Ale #3"});
  EXPECT_EQ(summary.skipped.size(), 2u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Northern English Brown Ale #2",
                                               "Northern English Brown Ale #3"}));
  EXPECT_EQ(cookbook_->recipeList.Count(), 1u);
}

TEST_F(BeerXmlTest, MalformedFileImportsNothing) {
  std::string path = Path("bad.xml");
  WriteFile(path, "<RECIPES>\n<RECIPE><NAME>One</NAME></RECIPE>\n<RECIPE><NAME>Two</NAME>\n");
  BeerXmlImportSummary summary = ImportBeerXml(*cookbook_, path, files_);
  EXPECT_NE(summary.xmlError.find("(line 4"), std::string::npos) << summary.xmlError;
  // Not even the complete first recipe is stored, so the file must be accepted as a whole before
  // anything goes into the book.
  EXPECT_TRUE(Names().empty());
}

TEST_F(BeerXmlTest, FailedExportLeavesTheEarlierFileWhole) {
  Store("Pale Ale", {"text"});
  std::string path = Path("book.xml");
  WriteFile(path, "earlier export");
  test_support::FaultFileSystem faults;
  bool renamed = false;
  // Each round breaks the next operation, and the loop ends when n lies beyond the last one and
  // the export succeeds. In this way every step is covered without a count that would have to
  // follow the exporter.
  for (int n = 1;; ++n) {
    faults.FailAt(n, io::kErrDiskFull);
    int written = 0;
    int rc = ExportBeerXml(*cookbook_, path, faults, &written);
    if (rc == 0) break;
    // Once a failed round has left the new file in place, the next round has to succeed; a second
    // failure after the rename would stop here.
    ASSERT_FALSE(renamed) << "only the directory's commit comes after the rename";
    EXPECT_EQ(rc, io::kErrDiskFull);
    // The count stays 0 on failure, even in the round where the new file already has its name.
    EXPECT_EQ(written, 0);
    EXPECT_FALSE(fs::exists(path + ".tmp")) << "failing operation " << n;
    // The directory's commit is told when it fails, the new file in place
    // but not yet sure to outlast a power cut; before it, the earlier file.
    renamed = ReadFile(path) != "earlier export";
    if (renamed) {
      EXPECT_NE(ReadFile(path).find("<NAME>Pale Ale</NAME>"), std::string::npos);
    }
  }
  // Shows that the loop did reach a failure after the rename and did not merely see the earlier
  // ones.
  EXPECT_TRUE(renamed);
  EXPECT_NE(ReadFile(path).find("<NAME>Pale Ale</NAME>"), std::string::npos);
}

// A book of several MiB goes out in pieces; a power cut at any moment leaves
// the earlier file or the whole new one under the name, never a part.
TEST_F(BeerXmlTest, APowerCutDuringAnExportLeavesTheEarlierFileOrTheNewOne) {
  // 200 lines of 200 characters make 40,000 bytes a recipe, and 60 of them 2.4 million, above the
  // 2,097,152 checked below.
  const std::vector<std::string> text(200, std::string(200, 'x'));
  for (int i = 0; i < 60; ++i) Store("Ale " + std::to_string(i), text);
  const std::string path = Path("book.xml");
  WriteFile(path, "earlier export");
  int written = 0;
  {
    // An export without faults, under another name, gives the bytes that a finished file must
    // match.
    test_support::FaultFileSystem clean;
    ASSERT_EQ(ExportBeerXml(*cookbook_, Path("whole.xml"), clean, &written), 0);
  }
  const std::string whole = ReadFile(Path("whole.xml"));
  ASSERT_GT(whole.size(), size_t{2} << 20) << "more than one piece";
  int cuts = 0;
  for (int n = 1;; ++n) {
    // Put back each round, since the round before may have left the new file under the name.
    WriteFile(path, "earlier export");
    test_support::FaultFileSystem faults;
    {
      // Seen before the power goes, so that the cuts start from it.
      std::unique_ptr<io::File> seen;
      ASSERT_EQ(faults.Open(path, io::OpenMode::kReadOnly, &seen), 0);
    }
    faults.Fail(test_support::Op::kAny, n, io::kErrDiskWrite, true);
    if (ExportBeerXml(*cookbook_, path, faults, &written) == 0) break;
    ++cuts;
    // One cut can end in several ways, as changes still pending may or may not have reached the
    // disk. Each set of fates is played into an empty disk of its own, so that one outcome can't
    // affect the next.
    for (const auto& fates :
         test_support::FaultFileSystem::Reorderings(faults.PendingChanges(), 16, 3)) {
      test_support::MemoryFileSystem disk;
      faults.CrashInto(test_support::FaultFileSystem::Decide(fates), disk);
      ASSERT_TRUE(disk.Exists(path)) << "cut at operation " << n;
      const std::string& left = disk.Bytes(path);
      EXPECT_TRUE(left == "earlier export" || left == whole)
          << "cut at operation " << n << ": " << left.size() << " bytes";
    }
  }
  // Guards against a loop that ended almost at once and so proved nothing.
  EXPECT_GT(cuts, 3);
}

// The message named the number's old text ("File not found" for a missing
// directory, "Insufficient memory" for a huge file) and not what failed.
TEST_F(BeerXmlTest, AFailedFileIsToldWithItsCauseWhatWasBeingDoneAndTheWholePath) {
  Store("Pale Ale", {"text"});
  const std::string book = Path("book.xml");
  // What each of the first four operations is called in the message: one to create, two to write,
  // one to replace. The table follows the exporter's order of operations and has to change with
  // it.
  const char* steps[] = {"creating", "writing", "writing", "replacing"};
  test_support::FaultFileSystem faults;
  for (int n = 1; n <= 4; ++n) {
    faults.FailAt(n, io::kErrDiskFull);
    int written = 0;
    FileFailure failure;
    // The null takes the clock's place, to get at the failure argument behind it.
    EXPECT_EQ(ExportBeerXml(*cookbook_, book, faults, &written, nullptr, &failure),
              io::kErrDiskFull);
    EXPECT_EQ(FileFailureText(failure),
              "Error # 1004 (Disk full) " + std::string(steps[n - 1]) + " " + book + ".");
  }
  int written = 0;
  FileFailure failure;
  // The directory doesn't exist, so creating the file fails. The message names the path that was
  // asked for, not the temporary file beside it.
  EXPECT_NE(ExportBeerXml(*cookbook_, Path("gone/book.xml"), files_, &written, nullptr, &failure),
            0);
  EXPECT_EQ(FileFailureText(failure),
            "Error # 2 (No such directory) creating " + Path("gone/book.xml") + ".");

  fs::create_directory(Path("shelf.xml"));
  WriteFile(Path("huge.xml"), "");
  // 64 MiB is 67,108,864 bytes; one more is the smallest size that is refused.
  fs::resize_file(Path("huge.xml"), (64u << 20) + 1);  // sparse: nothing is written
  const struct {
    std::string path, text;
  } reads[] = {
      {Path("shelf.xml"), "Error # 100 (Is a directory) reading " + Path("shelf.xml") + "."},
      {Path("huge.xml"), "Error # 217 (larger than the 64 MiB a BeerXML import reads) reading " +
                             Path("huge.xml") + "."},
  };
  for (const auto& r : reads) {
    BeerXmlImportSummary summary = ImportBeerXml(*cookbook_, r.path, files_);
    EXPECT_NE(summary.fileError, 0) << r.path;
    EXPECT_EQ(FileFailureText(summary.fileFailure), r.text);
  }
}

TEST_F(BeerXmlTest, ExportCountsTheRecipesAgainstTheBook) {
  Store("Pale Ale");
  Store("Dry Stout");
  Store("Mild");
  // Built after the last Store, so that the list holds all three recipes when the export counts
  // against it.
  recipes::BuildRecipeList(*cookbook_);
  std::vector<std::string> shown;
  cookbook_->showMessage = [&shown](const std::string& text) { shown.push_back(text); };
  // Each look at the clock finds the redrawing interval passed.
  std::chrono::steady_clock::time_point now{};
  // Every call moves the time on by 300 ms without waiting. With a real clock so short an export
  // could finish within one interval and show fewer messages.
  auto clock = [&now] { return now += std::chrono::milliseconds(300); };
  int written = 0;
  ASSERT_EQ(ExportBeerXml(*cookbook_, Path("book.xml"), files_, &written, clock), 0);
  EXPECT_EQ(written, 3);
  EXPECT_EQ(shown,
            (std::vector<std::string>{"Exporting 1 of 3 recipes...", "Exporting 2 of 3 recipes...",
                                      "Exporting 3 of 3 recipes..."}));
}

TEST(ImportSummary, BothImportsSayTheSameInTheirOwnPunctuation) {
  using Names = std::vector<std::string>;
  // One import's outcome and its two wordings, which differ only in punctuation.
  struct Case {
    size_t added;
    Names skipped;
    const char* afterColon;
    const char* inBrackets;
  };
  // With nothing skipped the second part is dropped. Up to three names are given in full; of five,
  // three are named and the rest become "and 2 more".
  const Case cases[] = {
      {1, {}, "1 recipe added.", "1 recipe added."},
      {0,
       {"Bock"},
       "0 recipes added; 1 skipped as already in the book: Bock.",
       "0 recipes added, 1 skipped as already in the book (Bock)."},
      {2,
       {"A", "B", "C"},
       "2 recipes added; 3 skipped as already in the book: A, B, C.",
       "2 recipes added, 3 skipped as already in the book (A, B, C)."},
      {5,
       {"A", "B", "C", "D", "E"},
       "5 recipes added; 5 skipped as already in the book: A, B, C and 2 more.",
       "5 recipes added, 5 skipped as already in the book (A, B, C and 2 more)."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddedAndSkippedText(c.added, c.skipped, SkippedNames::kAfterColon), c.afterColon);
    EXPECT_EQ(AddedAndSkippedText(c.added, c.skipped, SkippedNames::kInBrackets), c.inBrackets);
  }
  ImportSummary zex{1, {"Bock"}, {}};
  EXPECT_EQ(ImportSummaryMessage(zex), "1 recipe added; 1 skipped as already in the book: Bock.");
}

}  // namespace
}  // namespace exchange::test
