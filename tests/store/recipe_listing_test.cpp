// The pick list's reading of the recipe table: one scan in file order,
// sorted on fixed-width keys, must give the order and the choice among equal
// lines that the walk of the identifier index with a sort of the display
// lines gave.

#include "store/recipe_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "store/crash_check.h"

namespace store {
namespace {

using namespace crash_check;

struct Stored {
  int32_t id;
  std::string category;
  std::string name;
  bool deleted = false;
};

// Appended in the order given, which need not be identifier order.
void Add(Session& s, const std::vector<Stored>& recipes) {
  Engine& e = s.E();
  Tables& t = s.T();
  ASSERT_EQ(e.Select(kRecipeArea), 0);
  for (const Stored& r : recipes) {
    e.ClearRecord();
    t.recipe.ID_RCP = r.id;
    t.recipe.CAT_RCP = r.category;
    t.recipe.NAM_RCP = r.name;
    ASSERT_EQ(e.Append(), 0);
    if (r.deleted) {
      ASSERT_EQ(e.DeleteRec(), 0);
    }
  }
}

// The line a recipe shows in `order`, as the pick list writes it.
std::string Line(const std::string& category, const std::string& name, RecipeOrder order) {
  const std::string trimmed = TrimRight(name);
  return order == RecipeOrder::kByName ? trimmed : PadRight(category, 16) + " " + trimmed;
}

// The model: the records in identifier order (the index walk, ties in record
// order), sorted by line keeping that order among equal lines.
std::vector<std::tuple<std::string, int32_t, uint32_t>> Model(const std::vector<Stored>& recipes,
                                                              RecipeOrder order) {
  std::vector<std::tuple<std::string, int32_t, uint32_t>> lines;
  for (size_t i = 0; i < recipes.size(); ++i) {
    const Stored& r = recipes[i];
    if (r.deleted || r.id == 0) continue;
    // Record 1 is the blank record.
    lines.emplace_back(Line(r.category, r.name, order), r.id, static_cast<uint32_t>(i + 2));
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

void ExpectModelOrder(Session& s, const std::vector<Stored>& recipes, const std::string& what) {
  for (RecipeOrder order : {RecipeOrder::kByCategory, RecipeOrder::kByName}) {
    std::vector<RecipeListing> listed;
    ASSERT_EQ(ListRecipes(s.T(), order, &listed), 0);
    const auto model = Model(recipes, order);
    ASSERT_EQ(listed.size(), model.size()) << what;
    for (size_t i = 0; i < model.size(); ++i) {
      const RecipeListing& r = listed[i];
      const auto expected = std::make_tuple(Line(r.category, r.name, order), r.id, r.recordNo);
      if (expected != model[i]) {
        ADD_FAILURE() << what << ", order " << static_cast<int>(order) << ", entry " << i << ": '"
                      << std::get<0>(expected) << "' id " << r.id << ", expected '"
                      << std::get<0>(model[i]) << "' id " << std::get<1>(model[i]);
        break;
      }
    }
  }
}

TEST(ListRecipes, OrdersLikeTheDisplayLinesWithEqualLinesInIdentifierOrder) {
  MemoryFileSystem memory;
  Session s(memory);
  // Bytes around the blank: a name is a text without its trailing blanks,
  // so "Ale" comes before "Ale\x01" and "Ale!" alike, and a category keeps
  // its blanks, so "Ale" comes after "Ale\x01".
  const std::vector<Stored> recipes = {
      {7, "Ale", "Ale!"},
      {3, "Ale", "Ale"},
      {5, "Ale\x01", "Ale\x01"},
      {2, "Ale", "Ale   "},  // the same line as recipe 3: listed after it
      {4, "ale", "\x81sterreich"},
      {6, "Ale", "Ale\t"},
      {8, "Stout", "Gone", true},
      {9, std::string(15, '\xFF'), std::string(50, 'z')},
      {1, "", ""},
  };
  Add(s, recipes);
  ExpectModelOrder(s, recipes, "hand-made");
  s.Close();
}

// Against the model over random books: few letters and many blanks, so
// prefixes, equal lines and shared categories abound.
TEST(ListRecipes, AgreesWithTheModelOnRandomBooks) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const std::string alphabet = " \x01\taAbB\x80\xE1";
  auto text = [&](size_t most) {
    std::string t(std::uniform_int_distribution<size_t>(0, most)(random), ' ');
    for (char& c : t) c = alphabet[random() % alphabet.size()];
    return t;
  };
  for (int book = 0; book < 20; ++book) {
    MemoryFileSystem memory;
    Session s(memory);
    std::vector<Stored> recipes;
    // Most books short, some long enough that the sort deals its runs out
    // by byte several levels deep.
    const int size = book % 5 == 0 ? 2000 : 60;
    for (int i = 0; i < size; ++i)
      recipes.push_back({static_cast<int32_t>(random() % 40), text(3), text(4), random() % 7 == 0});
    Add(s, recipes);
    ExpectModelOrder(s, recipes, "book " + std::to_string(book));
    s.Close();
  }
}

TEST(ListRecipes, LeavesTheCurrentRecordWhereItWas) {
  MemoryFileSystem memory;
  Session s(memory);
  Add(s, {{1, "Stout", "Dry"}, {2, "Ale", "Mild"}});
  ASSERT_TRUE(s.T().FindRecipe(2));
  const uint32_t at = s.E().RecNo();
  std::vector<RecipeListing> listed;
  ASSERT_EQ(ListRecipes(s.T(), RecipeOrder::kByName, &listed), 0);
  EXPECT_EQ(s.E().RecNo(), at);
  EXPECT_EQ(TrimRight(s.T().recipe.NAM_RCP), "Mild");
  EXPECT_EQ(s.T().recipe.ID_RCP, 2);
  s.Close();
}

TEST(ListRecipes, AFailedReadIsReturnedWithWhatWasReadBefore) {
  MemoryFileSystem memory;
  {
    Session s(memory);
    Add(s, {{1, "Stout", "Dry"}});
    s.Close();
  }
  FaultFileSystem fs(memory);
  Session s(fs);
  HaltingOff off(s.E());
  fs.Fail(test_support::Op::kRead, 1, io::kErrDiskRead, true);
  std::vector<RecipeListing> listed;
  EXPECT_EQ(ListRecipes(s.T(), RecipeOrder::kByName, &listed), io::kErrDiskRead);
  EXPECT_TRUE(listed.empty());
  fs.ClearFaults();
  s.Close();
}

TEST(ListRecipesNamedFrom, ListsTheNamesThatStartWithThePrefixInNameOrder) {
  MemoryFileSystem memory;
  Session s(memory);
  Add(s, {{1, "Ale", "Template Ale"},
          {2, "Ale", "Templat"},
          {3, "Lager", "Template Lager"},
          {4, "Ale", "Templates gone", true},
          {5, "Ale", "Tempest"}});
  std::vector<RecipeListing> listed;
  ASSERT_EQ(ListRecipesNamedFrom(s.T(), "Template", &listed), 0);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].name, "Template Ale");
  EXPECT_EQ(listed[1].name, "Template Lager");
  EXPECT_EQ(listed[1].category.substr(0, 5), "Lager");
  ASSERT_EQ(ListRecipesNamedFrom(s.T(), "Porter", &listed), 0);
  EXPECT_TRUE(listed.empty());
  s.Close();
}

// The list was read with the step's result ignored: a step that failed with
// halting off stayed on its record, and the list grew without end.
TEST(ListRecipesNamedFrom, AFailedStepEndsTheList) {
  MemoryFileSystem memory;
  {
    Session s(memory);
    std::vector<Stored> many;
    for (int i = 1; i <= 600; ++i) many.push_back({i, "Ale", "Template " + std::to_string(i)});
    Add(s, many);
    s.Close();
  }
  FaultFileSystem fs(memory);
  Session s(fs);
  HaltingOff off(s.E());
  std::vector<RecipeListing> listed;
  fs.Fail(test_support::Op::kRead, 3, io::kErrDiskRead, true);
  EXPECT_EQ(ListRecipesNamedFrom(s.T(), "Template", &listed), io::kErrDiskRead);
  EXPECT_LT(listed.size(), 600u);
  fs.ClearFaults();
  s.Close();
}

TEST(ScanRecords, ConvertsOnlyTheNamedFieldsAndRefusesAnUnknownOne) {
  MemoryFileSystem memory;
  Session s(memory);
  Add(s, {{1, "Stout", "Dry"}, {2, "Ale", "Mild", true}});
  Engine& e = s.E();
  Tables& t = s.T();
  ASSERT_EQ(e.Select(kRecipeArea), 0);
  ASSERT_EQ(e.GO(1), 0);
  t.recipe.TXT_METHOD = "untouched";
  std::vector<std::string> seen;
  ASSERT_EQ(e.ScanRecords({"NAM_RCP"},
                          [&](uint32_t record) {
                            seen.push_back(std::to_string(record) + (t.recipe.deleted ? "*" : " ") +
                                           TrimRight(t.recipe.NAM_RCP) + "/" +
                                           TrimRight(t.recipe.CAT_RCP) + "/" + t.recipe.TXT_METHOD);
                            return true;
                          }),
            0);
  // The category is not converted: it keeps the current record's (blank).
  EXPECT_EQ(seen,
            (std::vector<std::string>{"1 //untouched", "2 Dry//untouched", "3*Mild//untouched"}));
  // Back on the current record, as it is stored.
  EXPECT_EQ(e.RecNo(), 1u);
  EXPECT_EQ(t.recipe.ID_RCP, 0);
  EXPECT_EQ(TrimRight(t.recipe.TXT_METHOD), "");
  int visits = 0;
  EXPECT_EQ(e.ScanRecords({"ID_RCP"}, [&](uint32_t) { return ++visits < 2; }), 0);
  EXPECT_EQ(visits, 2);
  HaltingOff off(e);
  EXPECT_EQ(e.ScanRecords({"NO_FIELD"}, [](uint32_t) { return true; }), io::kErrInvalidParameter);
  s.Close();
}

}  // namespace
}  // namespace store
