/*
 * Imports small files into a real set of tables and checks what ends up stored. A test writes a
 * file, runs ImportRecipes (or, in one case, ImportBeerXml) and reads the records back through the
 * fixture. The recipe list, the summary and the names of shortened recipes are checked beside the
 * records, because the import keeps them up to date itself. A D line opens a recipe and the M
 * lines after it are its text. The later tests cover the limits of fields, identifiers and memo
 * texts, and files that fail to open or read.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "cookbook_fixture.h"
#include "exchange/beerxml_commands.h"
#include "exchange/exchange_file.h"
#include "recipes/recipe_list.h"
#include "support/fault_file_system.h"

namespace exchange {
namespace {

using Lines = std::vector<std::string>;

class ImportTest : public test::CookbookFixture {
 protected:
  // Each call rewrites the same IN.ZEX, but the records stored earlier stay, so a test that
  // imports twice finds the recipes of both files.
  ImportResult Import(const std::string& bytes, std::vector<std::string>* shortened = nullptr) {
    WriteFile(Path("IN.ZEX"), bytes);
    return ImportRecipes(*cookbook_, Path("IN.ZEX"), files_, shortened);
  }
  // The names and texts of the stored recipes, in record order.
  std::vector<std::pair<std::string, Lines>> Stored() {
    // Reduced to pairs, which compare with ==, so one check covers the whole table including its
    // order.
    std::vector<std::pair<std::string, Lines>> out;
    for (const test::StoredRecipe& r : Recipes()) out.emplace_back(r.name, r.text);
    return out;
  }
};

// Has no line end, so each caller adds its own: CR, LF, both or none. A comma in the name would
// shift the fixed values that follow it.
std::string D(const std::string& name) {
  return "D" + name + ",Ale,5.0,4,All grain,1.048,1.012";
}

TEST_F(ImportTest, CountShowsTheRecipesOfTheFileAsTheTotal) {
  std::vector<std::string> shown;
  cookbook_->showMessage = [&shown](const std::string& text) { shown.push_back(text); };
  std::chrono::steady_clock::time_point now{};
  // Each reading moves the time on by 300 ms, so the test never waits and a message is drawn for
  // every one of the three recipes.
  auto clock = [&now] { return now += std::chrono::milliseconds(300); };
  // Line ends of every kind, a D in an M line and after the end mark: three
  // recipes, one of them a repeat that is skipped but counted.
  WriteFile(Path("IN.ZEX"), D("One") + "\r\nMDone\r" + D("Two") + "\n" + D("One") + "\r\n\x1a" +
                                D("Ghost") + "\r\n");
  ImportSummary summary;
  ASSERT_EQ(ImportRecipes(*cookbook_, Path("IN.ZEX"), files_, nullptr, &summary, clock),
            ImportResult::kImported);
  // One and Two. The total of 3 in the messages counts the D lines read, not the recipes stored.
  EXPECT_EQ(summary.added, 2);
  EXPECT_EQ(shown, (Lines{"Importing 1 of 3 recipes...", "Importing 2 of 3 recipes...",
                          "Importing 3 of 3 recipes..."}));
}

TEST_F(ImportTest, WhichRecipesAndTextsAreAdded) {
  using Added = std::vector<std::pair<std::string, Lines>>;
  struct Case {
    const char* what;
    std::string file;
    Added added;
  };
  // Exactly 25 characters, so the names built from it differ only after that point.
  const std::string name25 = "Twenty-five characters ok";
  // In the Twin case the second D line is skipped but still ends the first recipe, so its M line
  // is dropped and not added to the text of the first. In the Mixed case #note, the empty line and
  // Xb begin with neither D nor M, which leaves a and c, and none of them ends the recipe.
  const Case cases[] = {
      {"empty file", "", {}},
      {"only a D line, no line end", D("Solo"), {{"Solo", {}}}},
      {"a D line whose name is empty matches the blank record", D("") + "\r\nMlost\r\n", {}},
      {"two D lines of one name: the second and its text skipped",
       D("Twin") + "\r\nMfirst\r\n" + D("Twin") + "\r\nMsecond\r\n",
       {{"Twin", {"first"}}}},
      {"D lines without M lines, also as the last line",
       D("A") + "\r\n" + D("B") + "\r\nMb\r\n" + D("C") + "\r\n",
       {{"A", {}}, {"B", {"b"}}, {"C", {}}}},
      {"the last recipe keeps every M line, the last line without a line end too",
       D("Last") + "\r\nM1\r\nM\r\nM3",
       {{"Last", {"1", "", "3"}}}},
      // Only the first 25 characters were compared: the second was lost.
      {"names equal in 25 characters are two recipes",
       D(name25 + " first") + "\r\n" + D(name25 + " second") + "\r\n",
       {{name25 + " first", {}}, {name25 + " second", {}}}},
      {"names differing in case are different",
       D("Porter") + "\r\n" + D("PORTER") + "\r\n",
       {{"Porter", {}}, {"PORTER", {}}}},
      {"a first line that is empty is accepted",
       "\r\n" + D("After") + "\r\nMx\r\n",
       {{"After", {"x"}}}},
      {"other lines are ignored",
       D("Mixed") + "\r\n#note\r\nMa\r\n\r\nXb\r\nMc\r\n",
       {{"Mixed", {"a", "c"}}}},
      {"M lines before any D line belong to no recipe",
       "\r\nMstray\r\n" + D("Real") + "\r\n",
       {{"Real", {}}}},
      {"LF line ends", D("Unix") + "\nMa\nMb\n", {{"Unix", {"a", "b"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Import(c.file), ImportResult::kImported);
    EXPECT_EQ(Stored(), c.added);
    // Nothing here builds the list, so its lines come from the import alone, one for each recipe
    // added.
    EXPECT_EQ(cookbook_->recipeList.Count(), c.added.size());
    // Each case starts from an empty table again.
    engine_->Select(store::kRecipeArea);
    for (uint32_t n = 1; n <= engine_->RecCount(); ++n) {
      engine_->GO(n);
      // The blank record has identifier 0 and must stay: the case with an empty name relies on
      // finding it.
      if (tables_->recipe.ID_RCP != 0) {
        EXPECT_EQ(engine_->DeleteRec(), 0);
      }
    }
    // Packing waits until the loop is done, since it renumbers the records the loop still has to
    // visit.
    EXPECT_EQ(engine_->Pack(), 0);
    // The import adds to the list it finds, so without this the next case would count these lines
    // too.
    cookbook_->recipeList.Clear();
  }
}

// 99999.9 gallons in the first recipe failed its append with a number too
// wide: no summary, and the good recipes after it were never imported.
TEST_F(ImportTest, AValueItsFieldCannotHoldIsLeftAtZeroAndTheImportGoesOn) {
  struct Case {
    const char* line;
    test::StoredRecipe stored;
  };
  // The limits apply after rounding to the field's decimals: 99.96 becomes 100.0 with one decimal
  // and 9.9996 becomes 10.000 with three, so both are left at 0, as is the negative gravity. 99.9,
  // 99 and 9.999 still fit.
  const Case cases[] = {
      {"DHuge,Ale,99999.9,4,All grain,1.048,1.012",
       {"Huge", "Ale", 0, 4, "All grain", 1.048, 1.012, {}}},
      {"DLong,Ale,5.0,999,All grain,1.048,1.012",
       {"Long", "Ale", 5, 0, "All grain", 1.048, 1.012, {}}},
      {"DPointless,Ale,5.0,4,All grain,1048,10120",
       {"Pointless", "Ale", 5, 4, "All grain", 0, 0, {}}},
      {"DRounded,Ale,99.96,4,All grain,9.9996,-1", {"Rounded", "Ale", 0, 4, "All grain", 0, 0, {}}},
      {"DLargest,Ale,99.9,99,All grain,9.999,0.99",
       {"Largest", "Ale", 99.9, 99, "All grain", 9.999, 0.99, {}}},
  };
  std::string file;
  // Every case has a text, to show that losing a value does not cost a recipe its M lines. After
  // shows that the import went on past them.
  for (const Case& c : cases) file += std::string(c.line) + "\r\nMtext\r\n";
  file += D("After") + "\r\n";
  WriteFile(Path("IN.ZEX"), file);
  ImportSummary summary;
  ASSERT_EQ(ImportRecipes(*cookbook_, Path("IN.ZEX"), files_, nullptr, &summary),
            ImportResult::kImported);
  const std::vector<test::StoredRecipe> stored = Recipes();
  // The loop below indexes both lists with the same number, so it must not run if a recipe is
  // absent.
  ASSERT_EQ(stored.size(), std::size(cases) + 1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const test::StoredRecipe& want = cases[i].stored;
    EXPECT_EQ(stored[i].name, want.name);
    EXPECT_DOUBLE_EQ(stored[i].gallons, want.gallons) << want.name;
    EXPECT_EQ(stored[i].weeks, want.weeks) << want.name;
    EXPECT_DOUBLE_EQ(stored[i].sg, want.sg) << want.name;
    EXPECT_DOUBLE_EQ(stored[i].fg, want.fg) << want.name;
    EXPECT_EQ(stored[i].text, Lines{"text"}) << want.name;
  }
  EXPECT_EQ(stored.back().name, "After");
  EXPECT_EQ(summary.added, 6);
  // A recipe is named once however many of its values were dropped: two for Pointless, three for
  // Rounded. The message tells the first three names and counts the rest, 4 - 3 = 1.
  EXPECT_EQ(summary.tooLarge, (Lines{"Huge", "Long", "Pointless", "Rounded"}));
  EXPECT_EQ(ImportSummaryMessage(summary),
            "6 recipes added. Values too large were left out: Huge, Long, Pointless and 1 more.");
}

TEST_F(ImportTest, FieldsAreReadBackExactly) {
  ASSERT_EQ(Import("DPale Ale,Ale,5.0,4,All grain,1.048,1.012\r\n"), ImportResult::kImported);
  std::vector<test::StoredRecipe> r = Recipes();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].category, "Ale");
  // Compared exactly, with no tolerance: the way from text into the stored field and back must
  // give the same double as the literal.
  EXPECT_EQ(r[0].gallons, 5.0);
  EXPECT_EQ(r[0].weeks, 4);
  EXPECT_EQ(r[0].method, "All grain");
  EXPECT_EQ(r[0].sg, 1.048);
  EXPECT_EQ(r[0].fg, 1.012);
}

// The comma ends the name at Pale and moves each later field one place on. " Ale" becomes the
// category, Ale read as gallons gives 0, 5.0 becomes 5 weeks, 4 becomes the method, All grain
// falls on the first gravity, 1.048 on the second, and 1.012 is left over.
TEST_F(ImportTest, CommaInANameShiftsItsFields) {
  ASSERT_EQ(Import("DPale, Ale,Ale,5.0,4,All grain,1.048,1.012\r\n"), ImportResult::kImported);
  std::vector<test::StoredRecipe> r = Recipes();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].name, "Pale");
  EXPECT_EQ(r[0].category, " Ale");  // leading blank kept
  EXPECT_EQ(r[0].gallons, 0);
  EXPECT_EQ(r[0].weeks, 5);
  EXPECT_EQ(r[0].method, "4");
  EXPECT_EQ(r[0].fg, 1.048);
}

TEST_F(ImportTest, ExportThenImportAddsNothing) {
  Store("Stout", {"Roast barley."});
  Store("Bock");
  Store("");              // an unnamed recipe goes out and is a duplicate on the way in
  Store("Bitter, Best");  // goes out as "Bitter; Best", and is known again
  ASSERT_EQ(ExportRecipes(*cookbook_, Path("ALL.ZEX"), files_), 0);
  // Taken after the export and before the import, so that an unchanged count means every name in
  // the file was recognised.
  uint32_t count = engine_->RecCount();
  EXPECT_EQ(ImportRecipes(*cookbook_, Path("ALL.ZEX"), files_), ImportResult::kImported);
  EXPECT_EQ(engine_->RecCount(), count);
  // The list was never built in this test, so a line in it could only come from a recipe the
  // import added.
  EXPECT_TRUE(cookbook_->recipeList.Empty());
}

TEST_F(ImportTest, RoundTripIntoAFreshDatabaseKeepsEverything) {
  Store(test::StoredRecipe{"Pale Ale",
                           "Ale",
                           5.0,
                           4,
                           "All grain",
                           1.048,
                           1.012,
                           {"Mash at 152 F for one hour.", "", "Boil 60 minutes."}});
  Store(test::StoredRecipe{"  Lead", "Lager", 10.5, 8, "Extract", 1.05, 1.008, {}});
  ASSERT_EQ(ExportRecipes(*cookbook_, Path("ALL.ZEX"), files_), 0);
  // Read before the records are deleted, as the reference for what comes back.
  std::vector<test::StoredRecipe> before = Recipes();
  engine_->Select(store::kRecipeArea);
  // Starts at 2 to keep record 1, the blank one.
  for (uint32_t n = 2; n <= engine_->RecCount(); ++n) {
    engine_->GO(n);
    EXPECT_EQ(engine_->DeleteRec(), 0);
  }
  // Once the deleted records are gone the imported ones follow the blank record in the order of
  // the file, which the indexes below rely on.
  EXPECT_EQ(engine_->Pack(), 0);
  ASSERT_EQ(ImportRecipes(*cookbook_, Path("ALL.ZEX"), files_), ImportResult::kImported);
  std::vector<test::StoredRecipe> after = Recipes();
  ASSERT_EQ(after.size(), 2u);
  // Exported in name order: "  Lead" first.
  EXPECT_EQ(after[0].name, before[1].name);
  // The two recipes change places: the blanks at the start of "  Lead" sort before the P of Pale
  // Ale.
  EXPECT_EQ(after[1].name, before[0].name);
  EXPECT_EQ(after[1].text, before[0].text);
  EXPECT_EQ(after[0].gallons, 10.5);
  EXPECT_EQ(after[0].fg, 1.008);
}

// Names are compared whole and with their case, against live records only. Dunkel comes in because
// its record is deleted, the second name of 25 x because it differs after them, and helles because
// of its small h; only Helles is refused.
TEST_F(ImportTest, NameOfADeletedRecipeIsImportedAndExistingNamesAreNot) {
  Store(Plain("Dunkel"), /*deleted=*/true);
  Store("Helles");
  Store(std::string(25, 'x') + " old");
  ASSERT_EQ(Import(D("Dunkel") + "\r\nMnew\r\n" + D("Helles") + "\r\nMnot\r\n" +
                   D(std::string(25, 'x') + " new") + "\r\n" + D("helles") + "\r\n"),
            ImportResult::kImported);
  // The new Dunkel comes third, as a record appended behind the live ones and not the deleted
  // record brought back.
  EXPECT_EQ(Names(), (Lines{"Helles", std::string(25, 'x') + " old", "Dunkel",
                            std::string(25, 'x') + " new", "helles"}));
  EXPECT_EQ(Recipes()[2].text, Lines{"new"});
}

TEST_F(ImportTest, NewRecipesGetNewIdentifiersAndTheirListLines) {
  Store("Stout");
  // Built before the import, so that the new recipes have to find their places in a list that
  // already has a line.
  recipes::BuildRecipeList(*cookbook_);
  ASSERT_EQ(Import(D("Porter") + "\r\n" + "DWit,Wheat,5.0,2,Extract,1.044,1.010\r\n"),
            ImportResult::kImported);
  ASSERT_EQ(cookbook_->recipeList.Count(), 3u);
  // Sorted by category and then by name, so Porter goes in ahead of Stout although its record
  // comes later.
  EXPECT_EQ(cookbook_->recipeList.At(0).text, "Ale              Porter");
  EXPECT_EQ(cookbook_->recipeList.At(1).text, "Ale              Stout");
  EXPECT_EQ(cookbook_->recipeList.At(2).text, "Wheat            Wit");
  EXPECT_EQ(cookbook_->recipeList.At(0).number, 3);  // record numbers: blank, Stout, Porter
  EXPECT_EQ(cookbook_->recipeList.At(2).number, 4);
  engine_->Select(store::kRecipeArea);
  engine_->GO(3);
  // The blank record takes a record number, so identifiers run one behind here: record 3 has
  // identifier 2, record 4 has 3, and 4 is the next one free.
  EXPECT_EQ(tables_->recipe.ID_RCP, 2);
  engine_->GO(4);
  EXPECT_EQ(tables_->recipe.ID_RCP, 3);
  EXPECT_EQ(tables_->NextRecipeId(), 4);

  // In this order a line holds the name alone, and Mild sorts before Porter, Stout and Wit, so it
  // has to go in at the front.
  cookbook_->sortOrder = recipes::kByName;
  recipes::BuildRecipeList(*cookbook_);
  ASSERT_EQ(Import(D("Mild") + "\r\n"), ImportResult::kImported);
  EXPECT_EQ(cookbook_->recipeList.At(0).text, "Mild");
}

// A book whose last identifier is taken: the append of the next recipe
// failed on the index key after its text was written, leaving a memo block
// nothing uses. Both imports stop before that recipe, the earlier ones kept.
TEST_F(ImportTest, ABookOutOfIdentifiersStopsTheImportBeforeTheRecipeThatFindsNone) {
  // Both importers go through the same checks below, so they must leave the same records and the
  // same memo contents.
  const std::vector<std::pair<const char*, std::function<void()>>> imports = {
      {"ZEX",
       [this] {
         EXPECT_EQ(Import(D("Porter") + "\r\nMone\r\n" + D("Wit") + "\r\nMtwo\r\n"),
                   ImportResult::kBookFull);
       }},
      {"BeerXML",
       [this] {
         WriteFile(Path("in.xml"),
                   "<RECIPES><RECIPE><NAME>Porter</NAME><NOTES>one</NOTES></RECIPE>"
                   "<RECIPE><NAME>Wit</NAME><NOTES>two</NOTES></RECIPE></RECIPES>");
         const BeerXmlImportSummary summary = ImportBeerXml(*cookbook_, Path("in.xml"), files_);
         EXPECT_TRUE(summary.bookFull);
         EXPECT_EQ(summary.added, std::vector<std::string>{"Porter"});
       }},
  };
  for (const auto& [kind, import] : imports) {
    SCOPED_TRACE(kind);
    // The tables are closed before their files are removed and opened again on new ones, so the
    // second importer does not find the recipes of the first.
    CloseTables();
    for (const char* name : {"ZYMORCP.DBF", "ZYMORCP.DBT", "RCPID.IND", "RCPNAM.IND"})
      std::filesystem::remove(Path(name));
    OpenTables();
    // Leaves a single identifier: Porter gets 99999 and Wit finds none.
    StoreRecipe(99998, Plain("Stout"), false);
    import();
    EXPECT_EQ(Names(), (Lines{"Stout", "Porter"}));
    // Porter's text is there; Wit's was never written.
    const std::string memo = ReadFile(Path("ZYMORCP.DBT"));
    // Searches the raw memo file, since a text that no record points to would not show up when
    // reading through the tables.
    EXPECT_NE(memo.find("one"), std::string::npos);
    EXPECT_EQ(memo.find("two"), std::string::npos);
    // Running out of identifiers is an ordinary result of the import and must not reach the fatal
    // hook.
    EXPECT_EQ(fatal_, 0);
  }
}

// The first line decides for the whole file. An M line, a blank before the D or a small d refuses
// it, even when a good D line follows; only an empty first line is let through, as the table of
// cases above shows.
TEST_F(ImportTest, FirstLineNotADLineImportsNothing) {
  for (const std::string& file : {std::string("MText first\r\n") + D("Never") + "\r\n",
                                  std::string(" ") + D("Never") + "\r\n", std::string("dNever")}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(Import(file), ImportResult::kNotExchangeFile);
    EXPECT_TRUE(Names().empty());
    EXPECT_TRUE(cookbook_->recipeList.Empty());
  }
}

// A paragraph comes in whole (the memo keeps it in pieces), and a text is
// kept to the lines a memo holds counting those pieces.
TEST_F(ImportTest, LongLinesComeInWholeAndCountAsTheirStoredPieces) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "Boil hard. ";  // 330 characters
  ASSERT_EQ(Import(D("Long") + "\r\nM" + text + "\r\nMafter\r\n"), ImportResult::kImported);
  std::vector<test::StoredRecipe> r = Recipes();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].text, (std::vector<std::string>{text, "after"}));
  std::string file = D("Full") + "\r\n";
  // These lines leave room for one more stored piece. The 330 characters need two, so that line is
  // dropped whole, not cut, and Full is named as shortened.
  for (int i = 0; i < 1023; ++i) file += "Mf\r\n";
  file += "M" + text + "\r\n";
  std::vector<std::string> shortened;
  ASSERT_EQ(Import(file, &shortened), ImportResult::kImported);
  r = Recipes();
  // Long from the first import is still in the table, so Full is the second recipe.
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1].name, "Full");
  EXPECT_EQ(r[1].text.size(), 1023u);  // the 1024th line would be two more
  EXPECT_EQ(shortened, (std::vector<std::string>{"Full"}));
}

TEST_F(ImportTest, TextLongerThanAMemoHoldsKeepsItsFirst1024Lines) {
  std::string file = D("Epic") + "\r\n";
  for (int i = 0; i < 1100; ++i) file += "M" + std::to_string(i) + "\r\n";
  file += D("Next") + "\r\nMn\r\n";
  // A recipe of exactly 1024 lines is whole, and not named.
  file += D("Full") + "\r\n";
  for (int i = 0; i < 1024; ++i) file += "Mf\r\n";
  std::vector<std::string> shortened;
  ASSERT_EQ(Import(file, &shortened), ImportResult::kImported);
  std::vector<test::StoredRecipe> r = Recipes();
  ASSERT_EQ(r.size(), 3u);
  ASSERT_GE(r[0].text.size(), 1023u);
  // The lines carry their own index, so this shows that the first lines were kept, in order and
  // without gaps.
  EXPECT_EQ(r[0].text[1022], "1022");
  // The 76 lines of Epic beyond the limit must be passed over, not added to the recipe that
  // follows.
  EXPECT_EQ(r[1].text, Lines{"n"});
  EXPECT_EQ(shortened, std::vector<std::string>{"Epic"});
  EXPECT_EQ(ShortenedTextsMessage(shortened), "Epic kept only the first 1024 lines of its text.");
  // Only the first name is told and the others are counted; an empty list gives an empty text.
  EXPECT_EQ(ShortenedTextsMessage({"A", "B", "C"}),
            "A kept only the first 1024 lines of its text (2 more recipes too).");
  EXPECT_EQ(ShortenedTextsMessage({}), "");
}

TEST_F(ImportTest, ReadErrorStopsWithTheRecipesCommittedBeforeIt) {
  std::string file;
  // About 100 KiB: more than the reader's first chunk.
  for (int i = 0; i < 400; ++i)
    file += D("Recipe " + std::to_string(i)) + "\r\nM" + std::string(200, 't') + "\r\n";
  WriteFile(Path("BIG.ZEX"), file);
  test_support::FaultFileSystem failing;
  // The first 64 KiB arrive.
  failing.Fail(test_support::Op::kRead, 2, io::kErrDiskRead, /*onward=*/true);
  EXPECT_EQ(ImportRecipes(*cookbook_, Path("BIG.ZEX"), failing), ImportResult::kFileError);
  EXPECT_EQ(failedPath_, Path("BIG.ZEX"));
  EXPECT_EQ(failedCode_, io::kErrDiskRead);
  size_t committed = Names().size();
  EXPECT_GT(committed, 0u);
  // A recipe takes about 248 bytes here, so the first 64 KiB hold roughly 264 of the 400. The
  // bounds are loose because only a partial import has to be shown, not its exact end.
  EXPECT_LT(committed, 400u);
  // The list must match the table after a failed import as well.
  EXPECT_EQ(cookbook_->recipeList.Count(), committed);

  failedCode_ = 0;
  // A file that cannot be opened gives the same result as a failed read; only the code tells them
  // apart.
  EXPECT_EQ(ImportRecipes(*cookbook_, Path("NONE.ZEX"), files_), ImportResult::kFileError);
  EXPECT_EQ(failedCode_, io::kErrFileNotFound);
}

TEST_F(ImportTest, AFailedFileIsDescribedWithWhatWasBeingDoneAndTheWholePath) {
  WriteFile(Path("ONE.ZEX"), D("Porter") + "\r\n");
  test_support::FaultFileSystem failing;
  failing.Fail(test_support::Op::kRead, 1, io::kErrDiskRead);
  // Each case names its file system by reference, so the failing one and the real one can share a
  // table.
  struct Case {
    std::string path;
    io::FileSystem& fs;
    std::string text;
  } cases[] = {
      {Path("ONE.ZEX"), failing, "Error # 100 (Disk read error) reading " + Path("ONE.ZEX") + "."},
      {Path("NONE.ZEX"), files_,
       "Error # 2 (No such file or directory) opening " + Path("NONE.ZEX") + "."},
  };
  for (Case& c : cases) {
    FileFailure failure;
    // The three null arguments do without the shortened names, the summary and the clock; only the
    // failure record is wanted.
    EXPECT_EQ(ImportRecipes(*cookbook_, c.path, c.fs, nullptr, nullptr, nullptr, &failure),
              ImportResult::kFileError);
    EXPECT_EQ(FileFailureText(failure), c.text);
  }
  // Neither failure may leave a record behind.
  EXPECT_TRUE(Names().empty());
}

}  // namespace
}  // namespace exchange
