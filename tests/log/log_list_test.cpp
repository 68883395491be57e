/*
 * Checks how a list of brew log lines is ordered, searched and filled, first on bare LogList
 * objects and then through the running program. The order tests read the list back as plain texts
 * or numbers. The fill test holds Fill and repeated Insert to a slow reference walk kept here. The
 * last tests seed recipe and log records, then either call FillLogList on them or send commands
 * and keys and look at which log window opened.
 */
#include "log/log_list.h"

#include <gtest/gtest.h>

#include "log_test_app.h"
#include "support/screen_block.h"

namespace logbook::test {
namespace {

std::vector<std::string> Texts(const LogList& list) {
  std::vector<std::string> out;
  for (size_t i = 0; i < list.Count(); ++i) out.push_back(list.At(i).text);
  return out;
}
std::vector<int32_t> Ids(const LogList& list) {
  std::vector<int32_t> out;
  for (size_t i = 0; i < list.Count(); ++i) out.push_back(list.At(i).number);
  return out;
}

TEST(LogListOrder, NewEntryFirstThenNewestDateThenNameDescending) {
  LogList list;
  list.Insert({1, "12/31/1991  Stout"});
  list.Insert({2, "01/05/1993  Bitter"});
  list.Insert({3, "01/05/1993  Amber"});
  list.Insert({0, std::string(kNewEntryText)});
  list.Insert({4, "  /  /      Mild"});
  list.Insert({5, "06/01/1992  Pale Ale"});
  // Both 1993 brews come before June 1992 and December 1991, and Bitter (2) precedes Amber (3)
  // because names of one day run from Z to A. The blank date sorts as the oldest, so Mild (4) ends
  // the list although it was inserted after Bitter.
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{0, 2, 3, 5, 1, 4}));
  EXPECT_LT(list.Compare(kNewEntryText, "01/05/1993  Bitter"), 0);
  EXPECT_GT(list.Compare("01/05/1993  Bitter", kNewEntryText), 0);
  EXPECT_EQ(list.Compare("06/01/1992  Pale Ale", "06/01/1992  Pale Ale"), 0);
}

TEST(LogListOrder, SameDayBrewsOfOneRecipeAreBothKeptNewerFirst) {
  LogList list;
  EXPECT_TRUE(list.Insert({4, "05/01/1992  Pale Ale"}));
  EXPECT_TRUE(list.Insert({9, "05/01/1992  Pale Ale"}));
  EXPECT_TRUE(list.Insert({6, "05/01/1992  Pale Ale"}));
  // Insert refuses an item only if text and number both match one in the list. Equal texts with
  // different numbers are separate brews, and the higher number goes first.
  EXPECT_FALSE(list.Insert({6, "05/01/1992  Pale Ale"}));
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{9, 6, 4}));
  // The search finds the first of equal lines.
  EXPECT_EQ(list.Search("05/01/1992  Pale Ale"), 0u);
}

TEST(LogListOrder, SearchGoesWhereTheTextWouldBeInserted) {
  LogList list;
  list.Insert({0, std::string(kNewEntryText)});
  list.Insert({2, "01/05/1993  Bitter"});
  list.Insert({1, "12/31/1991  Stout"});
  // A date alone is enough to search with: 06/01/1992 falls between the 1993 and the 1991 line,
  // giving 2. A date older than the whole list gives 3, which equals Count(), so a caller must
  // check the result before passing it to At().
  EXPECT_EQ(list.Search("01/05/1993  Bitter"), 1u);
  EXPECT_EQ(list.Search("06/01/1992"), 2u);
  EXPECT_EQ(list.Search("01/01/1980"), 3u);
}

// The order one-by-one inserting had: the first place the new item does not
// follow, found by walking from the top.
std::vector<LogListItem> InsertedOneByOne(const LogList& order,
                                          const std::vector<LogListItem>& items) {
  // Only the Compare of `order` is used, so the list passed in decides the date form while its
  // entries play no part.
  std::vector<LogListItem> out;
  for (const LogListItem& item : items) {
    size_t pos = 0;
    auto before = [&](const LogListItem& a) {
      int c = order.Compare(a.text, item.text);
      return c < 0 || (c == 0 && a.number > item.number);
    };
    while (pos < out.size() && before(out[pos])) ++pos;
    // Only the item at the insertion point is checked for a repeat. Take S for the slashed and D
    // for the dashed text of one number, where both compare equal: S, D, S, D, D grows to S, then
    // D S, then S D S, then D S D S, and the last D is dropped because it meets itself on top. An
    // earlier copy further down does not stop an insert.
    if (pos < out.size() && out[pos].text == item.text && out[pos].number == item.number) continue;
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(pos), item);
  }
  return out;
}

// Number and text together make a mismatch visible even where several items share one text or one
// number, and gtest can compare and print the pairs.
std::vector<std::pair<int32_t, std::string>> Pairs(const std::vector<LogListItem>& items) {
  std::vector<std::pair<int32_t, std::string>> out;
  for (const LogListItem& item : items) out.emplace_back(item.number, item.text);
  return out;
}
std::vector<std::pair<int32_t, std::string>> Pairs(const LogList& list) {
  std::vector<std::pair<int32_t, std::string>> out;
  for (size_t i = 0; i < list.Count(); ++i) out.emplace_back(list.At(i).number, list.At(i).text);
  return out;
}

TEST(LogListFill, GivesTheEntriesAndOrderOfOneByOneInsertsInEveryDateForm) {
  const std::vector<std::vector<LogListItem>> cases = {
      // Brews of one recipe started the same day, arriving in any ID order.
      {{4, "05/01/1992  Pale Ale"}, {9, "05/01/1992  Pale Ale"}, {6, "05/01/1992  Pale Ale"}},
      // The same line and ID twice: the repeat is dropped.
      {{6, "05/01/1992  Pale Ale"}, {3, "05/01/1992  Bitter"}, {6, "05/01/1992  Pale Ale"}},
      // "--- New Entry ---" wherever it arrives, blank and short dates.
      {{1, "12/31/1991  Stout"},
       {0, std::string(kNewEntryText)},
       {4, "  /  /      Mild"},
       {5, "1/5"},
       {2, "01/05/1993  "}},
      // Texts of one place and one ID that differ only in their separators:
      // each newcomer goes first, a repeat of the first one is dropped.
      {{7, "12/31/1992  Ale"},
       {7, "12-31-1992  Ale"},
       {7, "12/31/1992  Ale"},
       {7, "12-31-1992  Ale"},
       {7, "12-31-1992  Ale"}},
      {},
  };
  const store::DateForm forms[] = {store::kDateAmerican, store::kDateAnsi,   store::kDateBritish,
                                   store::kDateItalian,  store::kDateFrench, store::kDateGerman,
                                   store::kDateSpanish};
  // And a shuffled pile of every kind of line, repeats and equal IDs among them.
  std::vector<LogListItem> pile;
  const char* dates[] = {"05/01/1992", "01/05/1992", "1992.05.01", "  /  /    ",
                         "12-31-1991", "31.12.1991", "5/1"};
  // The hex escape ends at the p, which is no hex digit, so the last name starts with a single
  // byte above 0x7F. It brings bytes that are negative in a signed char into the comparison.
  const char* names[] = {"", "Pale Ale", "Bitter", "\x84pfel"};
  // A fixed seed and wrapping unsigned arithmetic give the same pile on each run, so a failing
  // case can be repeated.
  uint32_t seed = 12345;
  for (int i = 0; i < 400; ++i) {
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short cycles, so they are shifted out before
    // the remainders are taken.
    const uint32_t r = seed >> 8;
    // Date, name and number are taken as successive digits of r, so they vary independently. For r
    // = 100: 100 % 7 = 2 gives "1992.05.01", 14 % 4 = 2 gives "Bitter", and 3 % 40 = 3 is the
    // number.
    std::string text = std::string(dates[r % 7]) + "  " + names[(r / 7) % 4];
    if (r % 53 == 0) text = std::string(kNewEntryText);
    pile.push_back({static_cast<int32_t>((r / 28) % 40), text});
  }
  for (store::DateForm form : forms) {
    // The index runs one past the fixed cases; that extra round takes the shuffled pile.
    for (size_t c = 0; c <= cases.size(); ++c) {
      const std::vector<LogListItem>& items = c < cases.size() ? cases[c] : pile;
      SCOPED_TRACE("form " + std::to_string(form) + ", case " + std::to_string(c));
      LogList filled(form);
      // An entry already in the list must be gone after Fill, which replaces the contents rather
      // than adding to them. The empty case shows this as well.
      filled.Insert({99, "stale"});
      filled.Fill(items);
      LogList inserted(form);
      for (const LogListItem& item : items) inserted.Insert(item);
      const auto expected = Pairs(InsertedOneByOne(filled, items));
      EXPECT_EQ(Pairs(filled), expected);
      EXPECT_EQ(Pairs(inserted), expected);
      // The search still finds its places in a filled list.
      for (const LogListItem& item : items)
        EXPECT_EQ(filled.Search(item.text), inserted.Search(item.text));
    }
  }
}

TEST_F(LogScriptTest, FillLogListForAllEntriesAndForOneRecipe) {
  Start();
  AddRecipe(1, "Pale Ale");
  AddRecipe(2, "A Very Long Recipe Name That Goes On And On Past The Line Limit Here");
  AddLog(1, 1, "05/01/1992");
  AddLog(2, 2, "05/03/1992");
  AddLog(3, 1, "05/01/1992");
  AddLog(4, 1, "06/01/1992");
  AddLog(5, 8, "04/01/1992");  // its recipe is gone
  LogList list(App().Engine().Dates().Settings().form);
  // Asking for one recipe puts the new entry line on top with number 0. Logs 1 and 3 share a day
  // and a name, so the later one is marked #2.
  FillLogList(App().Tables(), list, 1);
  EXPECT_EQ(Texts(list),
            (std::vector<std::string>{"--- New Entry ---", "06/01/1992  Pale Ale",
                                      "05/01/1992  Pale Ale #2", "05/01/1992  Pale Ale"}));
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{0, 4, 3, 1}));
  EXPECT_EQ(App().Engine().SelectedArea(), store::kLogArea);

  // Recipe 0 stands for all recipes and gives no new entry line. Log 5 stays in the list although
  // recipe 8 does not exist.
  FillLogList(App().Tables(), list, 0);
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{4, 2, 3, 1, 5}));
  // Ten characters of date and two spaces make the 12. The name was given with 68 characters and
  // comes back with 50.
  EXPECT_EQ(list.At(1).text.size(), 12u + 50u);  // the name as the table holds it
  EXPECT_EQ(list.At(4).text, "04/01/1992  ");

  // A recipe without logs leaves the list empty, without even the new entry line, and the lines of
  // the previous fill are cleared.
  FillLogList(App().Tables(), list, 7);
  EXPECT_TRUE(list.Empty());
  // The filter is gone again: the blank record is reachable.
  EXPECT_TRUE(tables_->FindLog(0));
}

// Same-day brews of a name that fills the line keep their mark inside it.
TEST_F(LogScriptTest, SameDayMarksStayInTheLine) {
  Start();
  const std::string name(50, 'X');
  AddRecipe(1, name);
  for (int32_t id : {1, 2, 3}) AddLog(id, 1, "05/01/1992");
  LogList list(App().Engine().Dates().Settings().form);
  FillLogList(App().Tables(), list, 0);
  // This line has 12 + 50 = 62 characters, so substr(0, 63) below returns all of it and the marked
  // lines are 65 long.
  const std::string line = "05/01/1992  " + name;
  EXPECT_EQ(Texts(list), (std::vector<std::string>{line.substr(0, 63) + " #3",
                                                   line.substr(0, 63) + " #2", line}));
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{3, 2, 1}));
}

TEST_F(LogScriptTest, RecipeOpenLogListsSameDayBrewsAndOpensEither) {
  Start();
  AddRecipe(1, "Pale Ale");
  AddLog(1, 1, "05/01/1992", "05/15/1992");
  AddLog(2, 1, "05/01/1992", "05/20/1992");
  Command(kCmdRecipeLog, 1);
  test_support::ExpectScreen(S(), 26, 6, R"(
╔═[■]═ Log Selection ══════╗
║                          ║
║ Date        Recipe       ║
║ --- New Entry ---      ▲ ║
║ 05/01/1992  Pale Ale #2■ ║
║ 05/01/1992  Pale Ale   ▒ ║
║                        ▒ ║
║                        ▒ ║
║                        ▼ ║
║                          ║
║ Ok ▄ Cancel ▄            ║
║ ▀▀▀▀ ▀▀▀▀▀▀▀▀            ║
╚══════════════════════════╝
)");
  // The list opens on the new entry line, so two steps down reach the unmarked brew, log 1. The
  // two bottling dates differ so that the opened window shows which brew it holds.
  S().Press({"Down", "Down", "Enter"});
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->LogId(), 1);
  EXPECT_EQ(Window()->ReadFields().DateBottled.Str(), "05/15/1992");
  Command(kCmdRecipeLog, 1);
  S().Press({"Down", "Enter"});
  EXPECT_EQ(Window()->LogId(), 2);
  EXPECT_EQ(Window()->Number(), 2);
  // Cancel opens nothing.
  Command(kCmdRecipeLog, 1);
  S().Press("Esc");
  // The two windows opened above are still there, and the cancelled pick list added none.
  EXPECT_EQ(App().LogWindows().size(), 2u);
}

TEST_F(LogScriptTest, TheRecipeWindowsOpenLogReachesTheLog) {
  Start();
  AddRecipe(1, "Pale Ale");
  // The command handler reads this name when the command arrives, so it has to be set first.
  App().recipeToOpen = "Pale Ale";
  Command(kCmdOpenRecipe);
  ASSERT_TRUE(OnScreen("Pale Ale"));
  // With no log stored for the recipe there is nothing to pick from, so a blank entry opens at
  // once.
  Command(recipes::CmdOpenLog);
  ASSERT_NE(Window(), nullptr);
  EXPECT_TRUE(OnScreen("Recipe Name: Pale Ale"));
  EXPECT_EQ(Window()->RecipeId(), 1);
  EXPECT_EQ(Window()->Number(), 2);
  Command(recipes::CmdSave);
  S().Press("Enter");
  Command(ui::CmdClose);
  // Now with an entry: the pick list, "--- New Entry ---" on top.
  Command(recipes::CmdOpenLog);
  EXPECT_TRUE(OnScreen("--- New Entry ---"));
  S().Press("Esc");
  EXPECT_TRUE(App().LogWindows().empty());
}

}  // namespace
}  // namespace logbook::test
