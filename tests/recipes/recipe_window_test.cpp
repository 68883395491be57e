#include "recipes/recipe_window.h"

#include <gtest/gtest.h>

#include <cstring>

#include "cookbook_fixture.h"
#include "store/engine/memo_file.h"
#include "store/text.h"

namespace recipes::test {
namespace {

TEST(ProposedName, FromTheFirstLetterOrDigitToTheLineEnd) {
  struct Case {
    const char* text;
    const char* name;
  } cases[] = {
      {"  Pale Ale (all grain)\r\nmore", "Pale Ale (all grain)"},
      {"(1) Stout", "1) Stout"},
      {"Template - IPA\r\n", ""},
      {"\r\n\r\n  Bock   \r\n", "Bock"},
      // An accented first letter is a letter (the umlaut U of "Uber-Pils" was lost).
      {"\x82t\xE9 Wit", "\x82t\xE9 Wit"},
      {"  \x9A"
       "ber-Pils",
       "\x9A"
       "ber-Pils"},
      {"\xB0\xFE M\x84rzen", "M\x84rzen"},
      {"--- \r\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ProposedName(c.text), c.name) << c.text;
  // Short enough lines lose their trailing blanks; longer ones keep 50 as they are.
  EXPECT_EQ(ProposedName(std::string(45, 'a') + std::string(6, ' ')), std::string(45, 'a'));
  EXPECT_EQ(ProposedName(std::string(48, 'a') + std::string(4, ' ') + "b"),
            std::string(48, 'a') + "  ");
  EXPECT_EQ(ProposedName(std::string(70, 'x')), std::string(50, 'x'));
}

TEST(ProposedGravities, TwoValuesLargerFirst) {
  struct Case {
    const char* text;
    char mark;
    double start, finish;
  } cases[] = {
      {"OG 1.052, FG 1.012", '.', 1.052, 1.012},
      {"FG 1.010 ... OG 1.046", '.', 1.046, 1.010},
      {"1.0 quart of water", '.', 0, 0},
      {"no gravities here", '.', 0, 0},
      {"1.0 quart, then OG 1.060", '.', 1.060, 0},
      {"1.048 1.011 1.090", '.', 1.048, 1.011},
      {"ends with 1.04", '.', 0, 0},
      // A German brewer's text, and a point where the country writes commas.
      {"Stammw\x81rze 1,052, Restextrakt 1,012", ',', 1.052, 1.012},
      {"OG 1.052 FG 1,012", ',', 1.052, 1.012},
      {"1,05 kg Malz, OG 1,048", ',', 1.048, 0},
      {"OG 1,052 FG 1,012", '.', 0, 0},
  };
  for (const Case& c : cases) {
    double s = -1, f = -1;
    ProposedGravities(c.text, c.mark, &s, &f);
    EXPECT_DOUBLE_EQ(s, c.start) << c.text;
    EXPECT_DOUBLE_EQ(f, c.finish) << c.text;
  }
}

class RecipeWindowTest : public RecipesTest {
 protected:
  // Saves the focused new window: the details dialog, OK on the proposals
  // after typing `name` over the proposed one when given.
  void SaveAs(const char* name = nullptr) {
    Command(CmdSave);
    ASSERT_TRUE(OnScreen("ZYMO Recipe Details"));
    if (name) S().Type(name);  // the name line is focused with its text selected
    S().Press("Enter");
  }
  void StoreRecipe(const std::string& text, const char* name = nullptr) {
    NewRecipe(text);
    SaveAs(name);
  }
  void Open(const std::string& name) { OpenByName(EditorKind::kStored, name); }
};

TEST_F(RecipeWindowTest, SaveNewRecipeWithProposalsAndFindItAgain) {
  Start();
  StoreRecipe("  Pale Ale (all grain)\nOG 1.052, FG 1.012\nMash at 152F");
  RecipeWindow* w = Focused();
  ASSERT_NE(w, nullptr);
  EXPECT_NE(w->RecipeId(), 0);
  EXPECT_EQ(store::TrimRight(w->StoredName()), "Pale Ale (all grain)");
  EXPECT_EQ(w->Details().StartGravity.Str(), "1.052");
  EXPECT_EQ(w->Details().FinishGravity.Str(), "1.012");
  EXPECT_FALSE(w->TextEditor().Modified());
  EXPECT_TRUE(OnScreen("Pale Ale (all grain)"));
  EXPECT_EQ(ListTexts(), std::vector<std::string>{std::string(17, ' ') + "Pale Ale (all grain)"});

  Restart();
  ASSERT_EQ(ListTexts().size(), 1u);
  Command(CmdGetRecipe);
  EXPECT_TRUE(OnScreen("Recipe Selection"));
  S().Press("Enter");
  w = Focused();
  ASSERT_NE(w, nullptr);
  // (Enter indents typed lines like the first.)
  EXPECT_EQ(w->TextEditor().Text(), "  Pale Ale (all grain)\r  OG 1.052, FG 1.012\r  Mash at 152F");
  EXPECT_EQ(w->Details().StartGravity.Str(), "1.052");
  EXPECT_EQ(w->Details().BatchSize.Str(), "");
  EXPECT_EQ(w->Details().AgeWeeks.Str(), "");
}

TEST_F(RecipeWindowTest, TemplateFirstLineProposesNoNameAndBlankNamesAreRefused) {
  Start();
  NewRecipe("Template - Stout\nroast barley");
  Command(CmdSave);
  S().Type("   ");
  S().Press("Enter");
  EXPECT_TRUE(OnScreen("Recipe Name is required."));
  S().Press("Enter");  // the message box
  EXPECT_TRUE(OnScreen("ZYMO Recipe Details"));
  S().Press("Esc");
  EXPECT_FALSE(OnScreen("ZYMO Recipe Details"));
  EXPECT_EQ(Focused()->RecipeId(), 0);
  EXPECT_TRUE(ListTexts().empty());
}

TEST_F(RecipeWindowTest, LeadingBlanksOfANameAreKept) {
  Start();
  StoreRecipe("x", "  Lager");
  EXPECT_EQ(ListTexts(), std::vector<std::string>{std::string(17, ' ') + "  Lager"});
}

TEST_F(RecipeWindowTest, CancelLeavesDetailsAndTableAsTheyWere) {
  Start();
  StoreRecipe("Porter\nOG 1.050 FG 1.014");
  RecipeWindow* w = Focused();
  const RecipeDetails before = w->Details();
  Command(CmdSave);
  S().Press({"Tab"});
  S().Type("Ale");
  S().Press("Esc");
  EXPECT_EQ(std::memcmp(&before, &w->Details(), sizeof before), 0);
  EXPECT_EQ(ListTexts(), std::vector<std::string>{std::string(17, ' ') + "Porter"});
}

TEST_F(RecipeWindowTest, ReplaceQuestionStoresOnlyOnYes) {
  Start();
  StoreRecipe("Porter\nfirst");
  TypeText("\nsecond");
  Command(CmdSave);
  S().Press({"Tab"});
  S().Type("Stout");  // the category
  S().Press("Enter");
  EXPECT_TRUE(OnScreen("Replace Porter?"));
  S().Press("Tab");  // No
  S().Press("Enter");
  EXPECT_EQ(StoredLines("Porter"), (std::vector<std::string>{"Porter", "first", ""}));
  EXPECT_EQ(ListTexts(), std::vector<std::string>{std::string(17, ' ') + "Porter"});
  // The details entered stay for the next save.
  EXPECT_EQ(Focused()->Details().Category.Str(), "Stout");

  Command(CmdSave);
  S().Press("Enter");
  S().Press("Enter");  // Yes
  EXPECT_EQ(StoredLines("Porter"), (std::vector<std::string>{"Porter", "first", "second", ""}));
  EXPECT_EQ(ListTexts(), std::vector<std::string>{"Stout" + std::string(12, ' ') + "Porter"});
}

TEST_F(RecipeWindowTest, TemplateSavedUnderANewNameLeavesTheTemplate) {
  Start();
  StoreRecipe("Template - IPA\nhops, hops", "Template - IPA");
  Command(ui::CmdClose);
  Command(CmdGetTemplate);
  EXPECT_TRUE(OnScreen("Recipe Selection"));
  S().Press("Enter");
  RecipeWindow* w = Focused();
  ASSERT_NE(dynamic_cast<TemplateWindow*>(w), nullptr);
  EXPECT_EQ(w->RecipeId(), 0);
  EXPECT_TRUE(w->TextEditor().Modified());
  EXPECT_TRUE(OnScreen("Untitled"));
  SaveAs("West Coast IPA");
  EXPECT_EQ(ListTexts().size(), 2u);
  // The copy holds the template's lines, no more.
  EXPECT_EQ(StoredLines("West Coast IPA"),
            (std::vector<std::string>{"Template - IPA", "hops, hops", ""}));
  EXPECT_EQ(StoredLines("Template - IPA"),
            (std::vector<std::string>{"Template - IPA", "hops, hops", ""}));
  EXPECT_NE(Focused()->RecipeId(), 1);
}

TEST_F(RecipeWindowTest, NoTemplatesGiveAnEmptyListThatOpensNothing) {
  Start();
  StoreRecipe("template ipa", "template ipa");
  Command(ui::CmdClose);
  Command(CmdGetTemplate);
  EXPECT_TRUE(OnScreen("Cancel"));  // the dialog, too narrow for its title
  S().Press("Enter");
  EXPECT_FALSE(OnScreen("Cancel"));
  EXPECT_EQ(Focused(), nullptr);
}

// Loading added a line end after the last line, so a text ending with a
// line break gained an empty line with every save.
TEST_F(RecipeWindowTest, TextsComeBackExactlyAsSavedAtEverySave) {
  Start();
  for (const std::string ending : {"", "\n"}) {
    const std::string name = ending.empty() ? "Mild" : "Stout";
    StoreRecipe(name + "\nlast line" + ending);
    const std::string text = name + "\rlast line" + (ending.empty() ? "" : "\r");
    EXPECT_EQ(StoredLines(name).size(), ending.empty() ? 3u : 4u);
    for (int round = 1; round <= 3; ++round) {
      Command(ui::CmdClose);
      Open(name);
      ASSERT_NE(Focused(), nullptr);
      EXPECT_EQ(Focused()->TextEditor().Text(), text) << name << " " << round;
      Focused()->MarkModified();
      Command(CmdSave);
      S().Press("Enter");
      S().Press("Enter");  // Replace: Yes
    }
    Command(ui::CmdClose);
  }
}

TEST_F(RecipeWindowTest, AnEndOfFileMarkInTheTextLosesNothingAfterIt) {
  Start();
  Command(CmdNewRecipe);
  // A DOS text file opened into the window may carry Ctrl+Z marks; the memo
  // would end its text at the first one.
  Focused()->TextEditor().LoadText(
      "Dos Ale\rfirst\x1A"
      "second\rthird\x1A");
  Focused()->MarkModified();
  S().Refresh();
  SaveAs();
  EXPECT_EQ(StoredLines("Dos Ale"),
            (std::vector<std::string>{"Dos Ale", "firstsecond", "third", ""}));
}

// A paragraph longer than a memo line is saved without a word (in pieces the
// memo joins again) and comes back into the editor exactly as typed.
TEST_F(RecipeWindowTest, ALongParagraphIsSavedAndComesBackWhole) {
  std::string paragraph;
  for (int i = 0; i < 30; ++i) paragraph += "Mash long. ";  // 330 characters
  const std::string text = "Long\r" + paragraph + "\r" + std::string(600, 'w') + "\r" +
                           std::string(253, 'x') + "\r\tand a tab\r";
  Start();
  Command(CmdNewRecipe);
  Focused()->TextEditor().LoadText(text);
  Focused()->MarkModified();
  S().Refresh();
  SaveAs();
  EXPECT_FALSE(OnScreen("cannot be stored"));
  ASSERT_NE(Focused()->RecipeId(), 0);
  EXPECT_EQ(StoredLines("Long"),
            (std::vector<std::string>{"Long", paragraph, std::string(600, 'w'),
                                      std::string(253, 'x'), "\tand a tab", "", ""}));
  Command(ui::CmdClose);
  Open("Long");
  ASSERT_NE(Focused(), nullptr);
  EXPECT_EQ(Focused()->TextEditor().Text(), text);
}

TEST_F(RecipeWindowTest, ATextTooLongForTheMemoIsRefusedAndKept) {
  Start();
  Command(CmdNewRecipe);
  // 1025 lines once the final line end is added: one more than a memo holds.
  const std::string text = "Long Porter" + std::string(1024, '\r');
  Focused()->TextEditor().LoadText(text);
  Focused()->MarkModified();
  S().Refresh();
  for (bool closing : {false, true}) {
    Command(closing ? ui::CmdClose : CmdSave);
    if (closing) S().Press("Enter");  // "Save untitled file?" Yes
    EXPECT_TRUE(OnScreen("The recipe text has more than")) << closing;
    EXPECT_FALSE(OnScreen("ZYMO Recipe Details"));
    S().Press("Enter");
    ASSERT_NE(Focused(), nullptr) << "the window closed with its text";
    EXPECT_EQ(Focused()->TextEditor().Text(), text);
    // On the first line past what a memo holds.
    EXPECT_EQ(Focused()->TextEditor().Model().CursorLine(), store::kMaxMemoLines);
    S().Press("Ctrl+PgUp");
    EXPECT_TRUE(Focused()->TextEditor().Modified());
    EXPECT_EQ(Focused()->RecipeId(), 0);
  }
  EXPECT_TRUE(ListTexts().empty());
  // One line less fits.
  Focused()->TextEditor().LoadText(text.substr(0, text.size() - 1));
  Focused()->MarkModified();
  S().Refresh();
  SaveAs();
  EXPECT_NE(Focused()->RecipeId(), 0);
  EXPECT_GE(StoredLines("Long Porter").size(), 1024u);
  // A long line counts as the stored lines it takes: 1024 lines, the last
  // of 300 characters, are 1025 stored lines.
  Command(CmdNewRecipe);
  const std::string longLast = "Long Stout" + std::string(1023, '\r') + std::string(300, 'x');
  Focused()->TextEditor().LoadText(longLast);
  Focused()->MarkModified();
  S().Refresh();
  Command(CmdSave);
  EXPECT_TRUE(OnScreen("The recipe text has more than"));
  S().Press("Enter");
  EXPECT_EQ(Focused()->TextEditor().Model().CursorLine(), 1023u);
  EXPECT_EQ(Focused()->RecipeId(), 0);
}

TEST_F(RecipeWindowTest, ClosingAModifiedWindow) {
  Start();
  NewRecipe("Kolsch");
  Command(ui::CmdClose);
  EXPECT_TRUE(OnScreen("Save untitled file?"));
  S().Press("Esc");  // Cancel: stays open
  ASSERT_NE(Focused(), nullptr);
  Command(ui::CmdClose);
  S().Press({"Tab", "Enter"});  // No
  EXPECT_EQ(Focused(), nullptr);
  EXPECT_TRUE(ListTexts().empty());

  // Yes, then Cancel in the details dialog: the save did not happen, so
  // the window stays with its text (it closed, and the text was lost).
  NewRecipe("Kolsch");
  Command(ui::CmdClose);
  S().Press("Enter");  // Yes
  EXPECT_TRUE(OnScreen("ZYMO Recipe Details"));
  S().Press("Esc");
  ASSERT_NE(Focused(), nullptr);
  EXPECT_EQ(Focused()->TextEditor().Text(), "Kolsch");
  Command(ui::CmdClose);
  S().Press({"Tab", "Enter"});  // No
  EXPECT_EQ(Focused(), nullptr);
  EXPECT_TRUE(ListTexts().empty());
  EXPECT_EQ(Book().OpenWindowCount(), 0);
  EXPECT_FALSE(App().CommandEnabled(CmdSave));
  EXPECT_TRUE(App().CommandEnabled(CmdPack));

  // A stored recipe asks with its name.
  StoreRecipe("Alt");
  TypeText(" bier");
  Command(ui::CmdClose);
  EXPECT_TRUE(OnScreen("has been modified. Save?"));
  S().Press("Esc");
}

TEST_F(RecipeWindowTest, WindowsCascadeAndTheTenthHasNumberZero) {
  Start();
  for (int i = 1; i <= 10; ++i) {
    Command(CmdNewRecipe);
    RecipeWindow* w = Focused();
    ASSERT_NE(w, nullptr);
    const int n = i <= 9 ? i : 0;
    EXPECT_EQ(w->Number(), n);
    EXPECT_EQ(w->Origin().x, n - 1);
    EXPECT_EQ(w->Origin().y, n - 1);
    EXPECT_EQ(w->GetBounds().b.x, 80);
    EXPECT_EQ(w->helpCtx, kRecipeWindowHelp);
  }
  EXPECT_EQ(Book().OpenWindowCount(), 10);
  EXPECT_TRUE(App().CommandEnabled(CmdSave));
  // Closing window 3 frees its number for the next one.
  S().Press("Alt+3");
  ASSERT_EQ(Focused()->Number(), 3);
  Command(ui::CmdClose);
  Command(CmdNewRecipe);
  EXPECT_EQ(Focused()->Number(), 3);
}

TEST_F(RecipeWindowTest, GetRecipeWithNoRecipesOpensANewWindowAtOnce) {
  Start();
  Command(CmdGetRecipe);
  EXPECT_FALSE(OnScreen("Recipe Selection"));
  ASSERT_NE(Focused(), nullptr);
  EXPECT_EQ(Focused()->RecipeId(), 0);
}

TEST_F(RecipeWindowTest, RecipeNotFoundOpensAnEmptyWindow) {
  Start();
  OpenByName(EditorKind::kStored, "Nothing Here  ");
  EXPECT_TRUE(OnScreen("Nothing Here not found."));
  S().Press("Enter");
  RecipeWindow* w = Focused();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->RecipeId(), 0);
  EXPECT_EQ(w->StoredName(), "Nothing Here  ");
  EXPECT_TRUE(OnScreen("Untitled"));
  DeleteByName("Nothing Here");
  S().Press("Enter");  // Yes
  EXPECT_TRUE(OnScreen("Error Nothing Here not found."));
  S().Press("Enter");
}

TEST_F(RecipeWindowTest, DeleteFromTheWindowDeletesItsOwnRecipe) {
  Start();
  StoreRecipe("Dunkel");
  StoreRecipe("Helles");
  // The recipe buffer now holds another record than the focused window's.
  ASSERT_TRUE(FindRecipeByName(Book(), "Dunkel"));
  S().Refresh();
  Command(CmdDelete);
  EXPECT_TRUE(OnScreen("Helles to be deleted."));
  EXPECT_TRUE(OnScreen("Proceed with"));
  S().Press("Enter");  // Yes
  EXPECT_EQ(ListTexts(), std::vector<std::string>{std::string(17, ' ') + "Dunkel"});
  EXPECT_FALSE(FindRecipeByName(Book(), "Helles"));
  EXPECT_TRUE(FindRecipeByName(Book(), "Dunkel"));
  ASSERT_NE(Focused(), nullptr);
  EXPECT_EQ(store::TrimRight(Focused()->StoredName()), "Dunkel");  // its window is still open
}

TEST_F(RecipeWindowTest, DeleteInAnUnstoredWindowOnlyClosesIt) {
  Start();
  StoreRecipe("Dunkel");
  NewRecipe("scratch");
  Command(CmdDelete);
  EXPECT_TRUE(OnScreen("Save untitled file?"));
  S().Press({"Tab", "Enter"});  // No
  EXPECT_EQ(ListTexts().size(), 1u);
  EXPECT_EQ(store::TrimRight(Focused()->StoredName()), "Dunkel");
}

// Deleting from the pick list left the recipe's window open, and its next
// save stored it again under a new identifier, away from its log entries.
TEST_F(RecipeWindowTest, DeletingARecipeClosesItsWindowAskingOnlyAboutChanges) {
  Start();
  StoreRecipe("Dunkel");
  const int32_t first = Focused()->RecipeId();
  StoreRecipe("Bock");
  AddRecipe("Helles");
  // Unchanged: closed without a question.
  DeleteByName("Bock");
  S().Press("Enter");  // Yes
  EXPECT_FALSE(OnScreen("Save?"));
  ASSERT_NE(Focused(), nullptr);
  EXPECT_EQ(store::TrimRight(Focused()->StoredName()), "Dunkel");
  EXPECT_EQ(Book().OpenWindowCount(), 1);

  // Changed: the usual question, and Yes keeps the text as a new recipe.
  Focused()->MarkModified();
  DeleteByName("Dunkel");
  S().Press("Enter");  // Yes
  EXPECT_TRUE(OnScreen("has been modified. Save?"));
  S().Press("Enter");  // Yes
  S().Press("Enter");  // the details as they were; no replace question
  EXPECT_FALSE(OnScreen("Replace"));
  EXPECT_EQ(Focused(), nullptr);
  ASSERT_TRUE(FindRecipeByName(Book(), "Dunkel"));
  EXPECT_GT(Book().Tables().recipe.ID_RCP, first);
  ASSERT_TRUE(FindRecipeByName(Book(), "Helles"));
  EXPECT_EQ(Book().Tables().recipe.TXT_RCP, 0);  // untouched
  EXPECT_EQ(StoredLines("Dunkel"), (std::vector<std::string>{"Dunkel", ""}));
  EXPECT_EQ(ListTexts().size(), 2u);

  // Cancel keeps the window, no longer tied to the deleted record.
  Open("Helles");
  TypeText("more");
  DeleteByName("Helles");
  S().Press("Enter");  // Yes
  S().Press("Esc");    // Cancel
  ASSERT_NE(Focused(), nullptr);
  EXPECT_EQ(Focused()->RecipeId(), 0);
  EXPECT_EQ(ListTexts().size(), 1u);
}

// Two windows on one recipe: the second save overwrote the first one's
// edits, asking only "Replace Dry Stout?".
TEST_F(RecipeWindowTest, GettingARecipeAgainBringsItsWindowToTheFront) {
  Start();
  StoreRecipe("Dry Stout");
  RecipeWindow* stout = Focused();
  TypeText(" edited");
  StoreRecipe("Porter");
  ASSERT_NE(Focused(), stout);
  Open("Dry Stout");
  EXPECT_EQ(Focused(), stout);
  EXPECT_EQ(Book().OpenWindowCount(), 2);
  EXPECT_EQ(stout->TextEditor().Text(), "Dry Stout edited");  // its edit kept, not reloaded
  Open("Porter");
  EXPECT_EQ(store::TrimRight(Focused()->StoredName()), "Porter");
  EXPECT_EQ(Book().OpenWindowCount(), 2);

  // Nor does a new recipe stored over it under its name.
  NewRecipe("Dry Stout\nanother try");
  SaveAs("Dry Stout");
  EXPECT_TRUE(Said("Dry Stout is open in another window."));
  S().Press("Enter");
  ASSERT_TRUE(OnScreen("ZYMO Recipe Details"));
  S().Press("Esc");
  EXPECT_EQ(Focused()->RecipeId(), 0);
  EXPECT_EQ(StoredLines("Dry Stout"), (std::vector<std::string>{"Dry Stout", ""}));
}

TEST_F(RecipeWindowTest, NamesSharingTheirFirst25CharactersAreBothReachable) {
  Start();
  const std::string a = "Imperial Russian Stout wi th oak";
  const std::string b = "Imperial Russian Stout wi th vanilla";
  StoreRecipe("x", a.c_str());
  StoreRecipe("y", b.c_str());
  Command(ui::CmdClose);
  Command(ui::CmdClose);
  ASSERT_TRUE(FindRecipeByName(Book(), b));
  EXPECT_EQ(store::TrimRight(Book().Tables().recipe.NAM_RCP), b);
  ASSERT_TRUE(FindRecipeByName(Book(), a));
  EXPECT_EQ(store::TrimRight(Book().Tables().recipe.NAM_RCP), a);
  // No full match: the first key match.
  ASSERT_TRUE(FindRecipeByName(Book(), a.substr(0, 27)));
  Open(b);
  EXPECT_EQ(Focused()->TextEditor().Text(), "y");
  Command(ui::CmdClose);
  DeleteByName(b);
  S().Press("Enter");  // Yes
  EXPECT_EQ(ListTexts(), std::vector<std::string>{std::string(17, ' ') + a});
}

TEST_F(RecipeWindowTest, RightButtonAndOpenLogOnlyForStoredRecipes) {
  Start();
  NewRecipe("new");
  S().RightClick(10, 5);
  Command(CmdOpenLog);
  EXPECT_TRUE(App().openedLogs.empty());
  Command(CmdSave);
  S().Press("Enter");
  const int32_t id = Focused()->RecipeId();
  S().RightClick(10, 5);
  Command(CmdOpenLog);
  EXPECT_EQ(App().openedLogs, (std::vector<int32_t>{id, id}));
}

// Save to File was dimmed for good once a log window had been opened, until
// a new recipe window came.
TEST_F(RecipeWindowTest, SaveToFileFollowsTheSelectedRecipeWindow) {
  Start();
  auto saveToFile = [this] { return App().CommandEnabled(ui::CmdSaveToFile); };
  Command(CmdNewRecipe);
  Command(CmdNewRecipe);
  EXPECT_TRUE(saveToFile());
  Command(RecipesApp::CmdTestLogWindow);
  EXPECT_FALSE(saveToFile());
  struct Step {
    ui::Command command;
    bool recipeInFront;
  } steps[] = {
      {ui::CmdNext, true},    // a recipe window again
      {ui::CmdPrev, false},   // back to the log window
      {ui::CmdClose, true},   // the log window closed: a recipe window is in front
      {ui::CmdClose, true},   // one recipe window closed, the other comes forward
      {ui::CmdClose, false},  // none left
  };
  for (const Step& s : steps) {
    Command(s.command);
    EXPECT_EQ(saveToFile(), s.recipeInFront) << s.command;
    EXPECT_EQ(Focused() != nullptr, s.recipeInFront) << s.command;
  }
}

}  // namespace
}  // namespace recipes::test
