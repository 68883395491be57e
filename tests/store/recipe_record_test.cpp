// A recipe save: the record built from a window's fields, the text lines it
// stores, and the writes, which leave the recipe whole before or after
// whichever operation fails and wherever the power goes.

#include "store/recipe_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/crash_check.h"

namespace store {
namespace {

using namespace crash_check;

TEST(RecipeRecordFrom, PutsTheFieldsInAndKeepsWhatTheRecordOwns) {
  // Each value set here can betray a mistake. The identifier and the text block must survive,
  // while the 50 x's and the 1.111 must be replaced, even where the new name is shorter or the
  // gravity text is empty.
  RecipeRecord stored;
  stored.ID_RCP = 42;
  stored.TXT_RCP = 7;
  stored.NAM_RCP = std::string(50, 'x');
  stored.AVG_SG = 1.111;
  struct Case {
    const char* what;
    RecipeFields fields;
    char mark;
    RecipeRecord expected;
  };
  // Starts from `stored`, so an expected record differs from it only in the seven values a window
  // can change.
  auto record = [&](std::string name, std::string category, std::string method, double sg,
                    double fg, double gallons, int32_t weeks) {
    RecipeRecord r = stored;
    r.NAM_RCP = name;
    r.CAT_RCP = category;
    r.TXT_METHOD = method;
    r.AVG_SG = sg;
    r.AVG_FG = fg;
    r.QTY_RCP = gallons;
    r.TME_AGE_WK = weeks;
    return r;
  };
  // Blank-filled to the field widths: 9 + 41 = 50 for the name, 5 + 10 and 9 + 6 = 15 for the
  // category and the method.
  const std::string name50 = "Irish Dry" + std::string(41, ' ');
  const std::string cat15 = "Stout" + std::string(10, ' ');
  const std::string method15 = "All grain" + std::string(6, ' ');
  const std::string blank15(15, ' ');
  const Case cases[] = {
      {"point numbers",
       {"Irish Dry", "Stout", "All grain", "1.048", "1.012", " 5.0", " 2"},
       '.',
       record(name50, cat15, method15, 1.048, 1.012, 5.0, 2)},
      // The comma countries type their mark; a point still reads as one
      // and is never a thousands separator.
      {"comma mark",
       {"Irish Dry", "Stout", "All grain", "1,048", "1.012", " 5,5", " 2"},
       ',',
       record(name50, cat15, method15, 1.048, 1.012, 5.5, 2)},
      {"empty numbers are 0",
       {"Irish Dry", "", "", "", "", "", ""},
       '.',
       record(name50, blank15, blank15, 0, 0, 0, 0)},
      {"weeks cut to a whole number",
       {"Irish Dry", "Stout", "All grain", "", "", "", "3.9"},
       '.',
       record(name50, cat15, method15, 0, 0, 0, 3)},
      {"texts cut to their widths",
       {std::string_view("N123456789012345678901234567890123456789012345678901234"),
        "Category longer than fifteen", "Method longer than fifteen", "", "", "", ""},
       '.',
       record("N1234567890123456789012345678901234567890123456789", "Category longer",
              "Method longer t", 0, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    const RecipeRecord r = RecipeRecordFrom(stored, c.fields, c.mark);
    EXPECT_EQ(r.NAM_RCP, c.expected.NAM_RCP) << c.what;
    EXPECT_EQ(r.CAT_RCP, c.expected.CAT_RCP) << c.what;
    EXPECT_EQ(r.TXT_METHOD, c.expected.TXT_METHOD) << c.what;
    EXPECT_DOUBLE_EQ(r.AVG_SG, c.expected.AVG_SG) << c.what;
    EXPECT_DOUBLE_EQ(r.AVG_FG, c.expected.AVG_FG) << c.what;
    EXPECT_DOUBLE_EQ(r.QTY_RCP, c.expected.QTY_RCP) << c.what;
    EXPECT_EQ(r.TME_AGE_WK, c.expected.TME_AGE_WK) << c.what;
    EXPECT_EQ(r.ID_RCP, 42) << c.what;
    EXPECT_EQ(r.TXT_RCP, 7) << c.what;
    EXPECT_FALSE(r.deleted) << c.what;
  }
}

// A text with n carriage returns gives n + 1 lines, so the list is never empty: "" gives one empty
// line and "\r\r" gives three.
TEST(RecipeTextLines, SplitAtEachCarriageReturnAndKeepTheLastPart) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {""}},
      {"Pale malt", {"Pale malt"}},
      {"Pale malt\rCascade", {"Pale malt", "Cascade"}},
      // A text ending in a line break keeps exactly one empty line.
      {"Pale malt\r", {"Pale malt", ""}},
      {"\r\r", {"", "", ""}},
      // A line feed is a character of the line: the memo writer drops it.
      {"a\nb", {"a\nb"}},
  };
  for (const Case& c : cases) EXPECT_EQ(RecipeTextLines(c.text), c.lines) << c.text;
}

const Recipe kPorter{"Porter", "Roast barley"};

// The writes tried, each over a book holding kPorter as recipe 1.
struct Write {
  const char* what;
  int32_t id;
  Recipe recipe;
  // When false, the text of `recipe` is not written but is still what the book is expected to hold
  // afterwards, so it must equal kPorter's text.
  bool withText;
};
const Write kWrites[] = {
    {"new recipe with its text", 2, {"Stout", "Flaked barley"}, true},
    {"stored recipe with a new text", 1, {"Robust Porter", "Black malt"}, true},
    // The record keeps the block of the text it has.
    {"stored recipe, text kept", 1, {"Brown Porter", "Roast barley"}, false},
};

// Makes one write and returns 0 or the error number. The negative results are this test's own: -1
// when recipe 1 is missing without an engine error, -2 when the write reports success but the
// record it names can't be read or has another name.
int Store(Session& s, const Write& w) {
  Tables& t = s.T();
  RecipeRecord record;
  if (w.id == 1) {
    // Halting is off for the lookup alone, so that a failed read comes back as an error number;
    // the block ends before the write.
    HaltingOff off(s.E());
    if (!t.FindRecipe(1)) return s.E().ErrorNumber() ? s.E().ErrorNumber() : -1;
    // Taking over the stored record keeps its TXT_RCP, which the write without a text depends on.
    record = t.recipe;
  }
  // RecipeRecordFrom leaves the identifier as it finds it, so a new recipe must be given its own
  // here.
  record.ID_RCP = w.id;
  record = RecipeRecordFrom(record, {w.recipe.name, "Ale", "", "1.050", "", "", ""}, '.');
  const std::vector<std::string> lines{w.recipe.text};
  uint32_t recordNo = 0;
  std::string message;
  // Null asks for the text to be left alone, which is not the same as an empty list of lines.
  const std::vector<std::string>* text = w.withText ? &lines : nullptr;
  const int rc = w.id == 1 ? ReplaceRecipe(t, record, text, &recordNo, &message)
                           : AppendRecipe(t, record, text, &recordNo, &message);
  if (rc != 0) {
    EXPECT_FALSE(message.empty()) << w.what;
    return rc;
  }
  // What was written is the record the save names.
  if (s.E().GO(recordNo) != 0 || TrimRight(t.recipe.NAM_RCP) != w.recipe.name) return -2;
  return 0;
}

// Called before a fault is set, so the book is whole and its session closed when the write under
// test starts.
Book Seed(io::FileSystem& fs) {
  Session s(fs);
  EXPECT_EQ(s.SaveRecipe(1, kPorter), 0);
  s.Close();
  Book book;
  book.recipes[1] = kPorter;
  return book;
}

TEST(RecipeWriteTest, AFailedOperationLeavesTheRecipeAsItWas) {
  Figures figures;
  for (const Write& w : kWrites) {
    for (int n = 1;; n += Stride()) {
      MemoryFileSystem memory;
      FaultFileSystem fs(memory);
      const Book before = Seed(fs);
      // Both kinds of error get their turn: n = 3 fails with a full disk, n = 4 with a write
      // error.
      fs.FailAt(n, n % 3 == 0 ? io::kErrDiskFull : io::kErrDiskWrite);
      int rc = 0;
      {
        // The block destroys this session before the faults are cleared and Check looks at the
        // files.
        Session s(fs);
        if (!s.StartedWhole()) {
          // A session that didn't open whole counts as a failed write: Store is not called, and
          // the recipe must be as it was.
          rc = -1;
        } else {
          rc = Store(s, w);
          s.Close();
        }
      }
      // Success alone doesn't end the sweep: a write may return 0 although the fault struck. Only
      // when fewer than n operations ran was there nothing left to fail.
      if (rc == 0 && fs.Operations() < n) break;
      ++figures.points;
      fs.ClearFaults();
      const std::string point = std::string(w.what) + " N=" + std::to_string(n);
      Book after = before;
      after.recipes[w.id] = w.recipe;
      // Told as failed: the recipe is as it was, after a restart too.
      Record(&figures, point, Check(fs, rc == 0 ? after : before, Book{}));
    }
  }
  Report("failed recipe writes", figures);
}

TEST(RecipeWriteTest, APowerCutOpensToTheRecipeBeforeOrAfter) {
  Figures figures;
  for (const Write& w : kWrites) {
    SweepReorderings(
        [&w](FaultFileSystem& fs, int n, Book* committed, Book* inFlight) {
          *committed = Seed(fs);
          fs.Fail(test_support::Op::kAny, n, io::kErrDiskWrite, true);
          Session s(fs);
          if (!s.StartedWhole()) return false;
          // Noted before the write, because a cut in the middle of it may leave either recipe.
          // Once Store has returned 0 the new one also goes into `committed`, and the old one is
          // no longer a right answer.
          inFlight->recipes[w.id] = w.recipe;
          const bool stored = Store(s, w) == 0;
          if (stored) committed->recipes[w.id] = w.recipe;
          // The close stands first so that it runs even after a failed write; the other way round,
          // && would skip it.
          return s.E().CloseDatabases() == 0 && stored;
        },
        64, &figures);
  }
  Report("power cuts in recipe writes", figures);
}

// The mark is one byte: after any failure the recipe is either deleted or
// whole, and the caller is told which.
TEST(RecipeWriteTest, AFailedDeletionTellsWhetherTheMarkIsThere) {
  for (int n = 1;; ++n) {
    MemoryFileSystem memory;
    FaultFileSystem fs(memory);
    Seed(fs);
    Session s(fs);
    ASSERT_TRUE(s.StartedWhole());
    ASSERT_TRUE(s.T().FindRecipe(1));
    // Set only after the recipe is found, so opening the tables and the lookup are not among the
    // operations that fail.
    fs.FailAt(n);
    // Starts as true, so a deletion that fails before the mark is written passes only if it sets
    // this to false itself.
    bool marked = true;
    std::string message;
    const int rc = DeleteFoundRecipe(s.T(), &marked, &message);
    fs.ClearFaults();
    s.Close();
    // A new session shows what reached the files, not what the first one still held in memory.
    Session again(fs);
    const bool stored = again.T().FindRecipe(1);
    again.Close();
    EXPECT_EQ(marked, !stored) << "N=" << n;
    // Comes after the comparison, so the deletion that succeeds is held to the same rule before
    // the loop ends.
    if (rc == 0) break;
    EXPECT_FALSE(message.empty()) << "N=" << n;
  }
}

TEST(RecipeWriteTest, ReplacingARecipeNoLongerStoredIsRefused) {
  MemoryFileSystem memory;
  Seed(memory);
  Session s(memory);
  RecipeRecord record;
  // The book holds recipe 1 only. The refusal must name the identifier asked for.
  record.ID_RCP = 9;
  uint32_t recordNo = 0;
  std::string message;
  EXPECT_EQ(ReplaceRecipe(s.T(), record, nullptr, &recordNo, &message), io::kErrBeyondRange);
  EXPECT_NE(message.find("Recipe 9"), std::string::npos) << message;
  s.Close();
}

// The exports walk the book in name order and look up each recipe's brews
// on the way.
TEST(VisitRecipesByName, WalksStoredRecipesInNameOrderWhateverTheVisitReads) {
  MemoryFileSystem memory;
  Session s(memory);
  // Identifier order and name order differ: by name the walk must go 2, 3, 1.
  for (auto [id, name] : {std::pair{1, "Stout"}, {2, "Bitter"}, {3, "Mild"}, {4, "Gone"}})
    ASSERT_EQ(s.SaveRecipe(id, {name, "text"}), 0);
  ASSERT_EQ(s.DeleteRecipe(4), 0);
  // The brew belongs to Mild, the middle name, so the inner visit reads other records while Stout
  // is still to come. A walk that lost its place there would miss it or repeat a name.
  ASSERT_EQ(s.SaveLog(1, {3, "brewed", {{"Fuggle", 60}}}), 0);
  Tables& t = s.T();
  std::vector<std::string> seen;
  ASSERT_EQ(VisitRecipesByName(t,
                               [&] {
                                 seen.push_back(TrimRight(t.recipe.NAM_RCP));
                                 t.VisitRecipeLogs(t.recipe.ID_RCP, [] { return true; });
                                 return true;
                               }),
            0);
  EXPECT_EQ(seen, (std::vector<std::string>{"Bitter", "Mild", "Stout"}));
  seen.clear();
  // A visit that returns false ends the walk without an error: Bitter makes one name and goes on,
  // Mild makes two and stops, and the result is still 0.
  EXPECT_EQ(VisitRecipesByName(t,
                               [&] {
                                 seen.push_back(TrimRight(t.recipe.NAM_RCP));
                                 return seen.size() < 2;
                               }),
            0);
  EXPECT_EQ(seen.size(), 2u);
  s.Close();
}

}  // namespace
}  // namespace store
