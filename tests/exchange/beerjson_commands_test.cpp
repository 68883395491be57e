/*
 * Tests BeerJSON export and import against the cookbook that CookbookFixture provides. Recipes and
 * brews are put in its tables, ExportBeerJson writes them to a file, ImportBeerJson reads a file
 * back, and the tests look at the JSON, the summary and the recipes then stored. The failure tests
 * swap in a file system that fails or loses power at a chosen operation, and move that point
 * through the export step by step. The helpers change the engine's selected area and current
 * record, so code that follows them must choose its own.
 */
#include "exchange/beerjson_commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "cookbook_fixture.h"
#include "exchange/beerjson_document.h"
#include "recipes/recipe_list.h"
#include "support/fault_file_system.h"
#include "support/memory_file_system.h"

namespace exchange::test {
namespace {

class BeerJsonTest : public CookbookFixture {
 protected:
  // A brew of recipe `recipeId` started on `date` with hop rows.
  void Brew(int32_t recipeId, const std::string& date, std::vector<store::HopRecord> hops) {
    int32_t logId = tables_->NextLogId();
    engine_->Select(store::kLogArea);
    // Clear, fill, append, in that order: clearing later would lose the values just set, and
    // without it fields not set here could carry over from the record before.
    engine_->ClearRecord();
    tables_->log.ID_LOG = logId;
    tables_->log.ID_RCP = recipeId;
    tables_->log.DTE_ST = date;
    ASSERT_EQ(engine_->Append(), 0);
    engine_->Select(store::kHopArea);
    for (store::HopRecord hop : hops) {
      engine_->ClearRecord();
      hop.ID_LOG = logId;
      tables_->hop = hop;
      ASSERT_EQ(engine_->Append(), 0);
    }
  }
  int32_t IdOf(uint32_t recNo) {
    engine_->Select(store::kRecipeArea);
    engine_->GO(recNo);
    return tables_->recipe.ID_RCP;
  }
  void DeleteAll() {
    engine_->Select(store::kRecipeArea);
    // Record 1 stays. The loop counts upwards and asks for RecCount each time round, so it relies
    // on a deleted record keeping its place; if the rest moved down, it would skip every second
    // one.
    for (uint32_t n = 2; n <= engine_->RecCount(); ++n) {
      engine_->GO(n);
      EXPECT_EQ(engine_->DeleteRec(), 0);
    }
  }
  // With exceptions turned off, bad JSON comes back as a discarded value, which the caller has to
  // check for with is_discarded.
  static nlohmann::json Parsed(const std::string& bytes) {
    return nlohmann::json::parse(bytes, nullptr, false);
  }
};

// The literal is split after the degree byte, since in "\xF8F" the F would be taken as another hex
// digit. The text has batch, boil and ingredient lines of its own for the export to draw on.
const StoredRecipe kIpa{
    "American IPA",
    "IPA",
    5.3,
    3,
    "All grain",
    1.065,
    1.012,
    {"Bright & \"bitter\" at 152 \xF8"
     "F.",
     "", "Batch: 20.0 L", "Boil: 90 min", "Efficiency: 72 %", "",
     "Fermentables:", "  7 lb 4.0 oz (3.30 kg) Pale Malt, 3.0 SRM, 80 % yield, Grain", "",
     "Hops:", "  1.00 oz (28 g) Cascade, 5.5 % alpha, 60 min, Boil, Pellet"}};
// The other extreme: no text at all and a final gravity under 1. Its hops can come from brew
// records alone.
const StoredRecipe kStout{"Dry Stout", "Stout", 10.5, 0, "Extract", 1.042, 0.998, {}};

TEST_F(BeerJsonTest, ExportReadBackByImportKeepsEveryField) {
  Store(kIpa);
  int32_t stoutId = IdOf(Store(kStout));
  Brew(stoutId, "12/01/2026", {{false, 0, "Fuggle", 4.5, 1.0, 60}});
  Brew(stoutId, "12/15/2026", {{false, 0, "Northern Brewer", 8.5, 0.5, 45}});
  std::string path = Path("book.json");
  int written = 0;
  ASSERT_EQ(ExportBeerJson(*cookbook_, path, files_, &written), 0);
  EXPECT_EQ(written, 2);
  nlohmann::json j = Parsed(ReadFile(path));
  ASSERT_FALSE(j.is_discarded());
  // j is not const, so [] on a missing key adds a null, whose size of 0 then fails the next check.
  const nlohmann::json& recipes = j["beerjson"]["recipes"];
  ASSERT_EQ(recipes.size(), 2u);
  // Name order; the IPA's records from its text, the stout's hops from its
  // latest brew.
  EXPECT_EQ(recipes[0]["name"], "American IPA");
  // Taken from the text's batch line: the stored 5.3 gallons would be 20.06 l.
  EXPECT_EQ(recipes[0]["batch_size"], (nlohmann::json{{"unit", "l"}, {"value", 20.0}}));
  EXPECT_EQ(recipes[0]["boil"]["boil_time"]["value"], 90);
  EXPECT_EQ(recipes[0]["efficiency"]["brewhouse"]["value"], 72.0);
  EXPECT_NEAR(
      recipes[0]["ingredients"]["fermentable_additions"][0]["amount"]["value"].get<double>(),
      7.25 * 0.45359237, 1e-9);
  EXPECT_EQ(recipes[0]["ingredients"]["hop_additions"][0]["name"], "Cascade");
  EXPECT_EQ(recipes[1]["name"], "Dry Stout");
  EXPECT_EQ(recipes[1]["ingredients"]["hop_additions"][0]["name"], "Northern Brewer");
  EXPECT_EQ(recipes[1]["ingredients"]["hop_additions"].size(), 1u);

  // Without this both names would still be in the book and the import would skip them.
  DeleteAll();
  BeerJsonImportSummary summary = ImportBeerJson(*cookbook_, path, files_);
  EXPECT_EQ(summary.added, (std::vector<std::string>{"American IPA", "Dry Stout"}));
  EXPECT_EQ(ImportFactsText(summary.facts), "2 recipes added.");
  std::vector<StoredRecipe> stored = Recipes();
  ASSERT_EQ(stored.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const StoredRecipe& want = i == 0 ? kIpa : kStout;
    EXPECT_EQ(stored[i].name, want.name);
    EXPECT_EQ(stored[i].category, want.category) << want.name;
    EXPECT_EQ(stored[i].method, want.method) << want.name;
    // 20 l would come back as 5.28 gallons, so the 5.3 cannot be worked out from the exported
    // batch size and has to be carried along by itself.
    EXPECT_DOUBLE_EQ(stored[i].gallons, want.gallons) << want.name;
    EXPECT_EQ(stored[i].weeks, want.weeks) << want.name;
    EXPECT_DOUBLE_EQ(stored[i].sg, want.sg) << want.name;
    EXPECT_DOUBLE_EQ(stored[i].fg, want.fg) << want.name;
  }
  // The IPA's text is ZYMO's own and comes back as it was; the stout's hops
  // come back as lines of a text it did not have.
  EXPECT_EQ(stored[0].text, kIpa.text);
  EXPECT_EQ(cookbook_->recipeList.Count(), 2u);
}

TEST_F(BeerJsonTest, AnImportSaysWhatItSkippedAndWhichValuesItCouldNotUse) {
  Store("Bock");
  std::string path = Path("in.json");
  // The second Mild clashes with the one added just before it, so names within the file count too.
  // The gravity 1053 lacks its point: it is stored as 1.053 and still reported. The hogshead is
  // not converted, so the batch size is reported and the gallons stay 0.
  WriteFile(path, R"({"beerjson": {"version": 1.0, "recipes": [
      {"name": "Bock"},
      {"name": "Mild", "original_gravity": {"unit": "sg", "value": 1053},
       "batch_size": {"unit": "hogshead", "value": 1}},
      {"name": "Mild"}]}})");
  BeerJsonImportSummary summary = ImportBeerJson(*cookbook_, path, files_);
  EXPECT_EQ(summary.found, 3);
  EXPECT_EQ(summary.added, std::vector<std::string>{"Mild"});
  EXPECT_EQ(summary.facts.skipped, (std::vector<std::string>{"Bock", "Mild"}));
  std::string text = ImportFactsText(summary.facts);
  EXPECT_NE(text.find("1 recipe added, 2 skipped as already in the book (Bock, Mild)."),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Mild (original_gravity"), std::string::npos) << text;
  EXPECT_NE(text.find("Mild (batch_size)"), std::string::npos) << text;
  std::vector<StoredRecipe> stored = Recipes();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_DOUBLE_EQ(stored[1].sg, 1.053);
  EXPECT_EQ(stored[1].gallons, 0);
}

// The book's blank record has the empty name: such recipes were said to be
// in the book already.
TEST_F(BeerJsonTest, RecipesWithoutANameAreAddedUnderOneOfTheirOwn) {
  std::string path = Path("in.json");
  // An empty name, one of blanks and none at all. Each recipe gets a different name, numbered from
  // the second on, so none is skipped as a repeat of another.
  WriteFile(path, R"({"beerjson": {"recipes": [{"name": ""}, {"name": "  "}, {}]}})");
  BeerJsonImportSummary summary = ImportBeerJson(*cookbook_, path, files_);
  EXPECT_EQ(summary.added,
            (std::vector<std::string>{"Unnamed recipe", "Unnamed recipe 2", "Unnamed recipe 3"}));
  EXPECT_TRUE(summary.facts.skipped.empty());
  EXPECT_EQ(Names().size(), 3u);
}

TEST_F(BeerJsonTest, AFileThatIsNotBeerJsonImportsNothingAndSaysWhere) {
  const struct {
    const char* bytes;
    const char* error;
  } cases[] = {
      {"{\"beerjson\": {\"recipes\": [\n  {\"name\": \"One\"},\n  {\"name\": \"Two\"\n",
       "(line 4, column 1)"},
      {"<RECIPES/>", "(line 1, column 1)"},
      {R"({"beerjson": {"recipes": [{"name": "One"}, "Two"]}})", "(at beerjson.recipes[1])"},
  };
  for (const auto& c : cases) {
    std::string path = Path("bad.json");
    WriteFile(path, c.bytes);
    BeerJsonImportSummary summary = ImportBeerJson(*cookbook_, path, files_);
    EXPECT_NE(summary.jsonError.find(c.error), std::string::npos) << summary.jsonError;
    EXPECT_TRUE(summary.added.empty());
    EXPECT_TRUE(Names().empty()) << c.bytes;
  }
}

TEST_F(BeerJsonTest, AFailedFileIsToldWithItsCauseWhatWasBeingDoneAndTheWholePath) {
  Store("Pale Ale", {"text"});
  const std::string book = Path("book.json");
  // What the message says when the first to the fifth file operation of the export fails. If the
  // export gains, loses or reorders an operation, this list and the bound of the loop change with
  // it.
  const char* steps[] = {"creating", "writing", "writing", "replacing", "replacing"};
  test_support::FaultFileSystem faults;
  for (int n = 1; n <= 5; ++n) {
    faults.FailAt(n, io::kErrDiskFull);
    int written = 0;
    FileFailure failure;
    EXPECT_EQ(ExportBeerJson(*cookbook_, book, faults, &written, nullptr, &failure),
              io::kErrDiskFull);
    EXPECT_EQ(FileFailureText(failure),
              "Error # 1004 (Disk full) " + std::string(steps[n - 1]) + " " + book + ".");
  }
  // The file has to exist before resize_file can grow it, here to one byte over the limit.
  WriteFile(Path("huge.json"), "");
  fs::resize_file(Path("huge.json"), kMaxBeerJsonBytes + 1);  // sparse: nothing is written
  BeerJsonImportSummary summary = ImportBeerJson(*cookbook_, Path("huge.json"), files_);
  EXPECT_EQ(FileFailureText(summary.fileFailure),
            "Error # 217 (larger than the 64 MiB a BeerJSON import reads) reading " +
                Path("huge.json") + ".");
}

// Every operation of the export failing in turn: the earlier file stays as
// it was, but when only the directory could not be synced after the new file
// took its place (then the export says it failed, for it may not last).
TEST_F(BeerJsonTest, AFailedExportLeavesTheEarlierFileWhole) {
  Store("Pale Ale", {"text"});
  int written = 0;
  ASSERT_EQ(ExportBeerJson(*cookbook_, Path("clean.json"), files_, &written), 0);
  const std::string whole = ReadFile(Path("clean.json"));
  std::string path = Path("book.json");
  test_support::FaultFileSystem faults;
  bool replaced = false;
  // There is no upper bound: once n is past the last operation nothing fails, the export returns 0
  // and the loop ends.
  for (int n = 1;; ++n) {
    WriteFile(path, "earlier export");
    faults.FailAt(n, io::kErrDiskFull);
    int rc = ExportBeerJson(*cookbook_, path, faults, &written);
    if (rc == 0) break;
    // replaced still holds the result of the round before. If the new file was in place then, that
    // must have been the last operation, and a further failing round shows that something was
    // still done after it.
    EXPECT_FALSE(replaced) << "replaced before the last operation";
    EXPECT_EQ(rc, io::kErrDiskFull);
    replaced = ReadFile(path) != "earlier export";
    if (replaced) {
      EXPECT_EQ(ReadFile(path), whole) << "failing operation " << n;
    }
    EXPECT_FALSE(fs::exists(path + ".tmp")) << "failing operation " << n;
  }
  // Shows that a round did fail after the replacement, so the comparison inside the loop was
  // really made.
  EXPECT_TRUE(replaced);
  EXPECT_EQ(ReadFile(path), whole);
}

// The power goes at each operation of the export in turn, and the disk
// keeps any mix of what was not yet committed: the file of that name is the
// earlier export or the new one, whole; once the export has said it is
// written, the new one.
TEST_F(BeerJsonTest, APowerCutLeavesTheEarlierExportOrTheNewOneWhole) {
  Store("Pale Ale", {"text"});
  const std::string path = "/out/book.json";
  const std::string earlier = "earlier export";
  test_support::MemoryFileSystem clean;
  clean.Bytes(path) = earlier;
  int written = 0;
  ASSERT_EQ(ExportBeerJson(*cookbook_, path, clean, &written), 0);
  const std::string whole = clean.Bytes(path);
  int cuts = 0;
  for (int n = 1;; ++n) {
    test_support::MemoryFileSystem start;
    start.Bytes(path) = earlier;
    test_support::FaultFileSystem cut(start);
    std::unique_ptr<io::File> seen;
    ASSERT_EQ(cut.Open(path, io::OpenMode::kReadOnly, &seen), 0);
    seen.reset();
    cut.Fail(test_support::Op::kAny, n, io::kErrDiskWrite, true);
    bool done = ExportBeerJson(*cookbook_, path, cut, &written) == 0;
    for (const test_support::FaultFileSystem::Fates& fates :
         test_support::FaultFileSystem::Reorderings(cut.PendingChanges(), 64, 7)) {
      // A fresh disk for each outcome, so that one mix of kept and lost changes does not show in
      // the next.
      test_support::MemoryFileSystem disk;
      cut.CrashInto(test_support::FaultFileSystem::Decide(fates), disk);
      ASSERT_TRUE(disk.Exists(path)) << "cut at operation " << n;
      const std::string& left = disk.Bytes(path);
      if (done)
        EXPECT_EQ(left, whole) << "the export said it was written";
      else
        EXPECT_TRUE(left == earlier || left == whole) << "cut at operation " << n;
    }
    // Leaving only after the inner loop means that a finished export is also checked against
    // losing what was still pending.
    if (done) break;
    ++cuts;
  }
  // Guards the test itself: if the export ended after hardly any operations, the loop would pass
  // without having tested much.
  EXPECT_GT(cuts, 3);
}

TEST_F(BeerJsonTest, LongRunsCountTheRecipes) {
  Store("Pale Ale");
  Store("Dry Stout");
  recipes::BuildRecipeList(*cookbook_);
  std::vector<std::string> shown;
  cookbook_->showMessage = [&shown](const std::string& text) { shown.push_back(text); };
  // Each look at the clock finds the redrawing interval passed.
  std::chrono::steady_clock::time_point now{};
  // Holds now by reference, so export and import go on with the same clock. Each call moves it on
  // by 300 ms, which makes the messages independent of how fast two recipes are really handled.
  auto clock = [&now] { return now += std::chrono::milliseconds(300); };
  int written = 0;
  ASSERT_EQ(ExportBeerJson(*cookbook_, Path("book.json"), files_, &written, clock), 0);
  EXPECT_EQ(shown, (std::vector<std::string>{"Exporting 1 of 2 recipes...",
                                             "Exporting 2 of 2 recipes..."}));
  DeleteAll();
  shown.clear();
  ImportBeerJson(*cookbook_, Path("book.json"), files_, clock);
  EXPECT_EQ(shown, (std::vector<std::string>{"Importing 1 of 2 recipes...",
                                             "Importing 2 of 2 recipes..."}));
}

}  // namespace
}  // namespace exchange::test
