#pragma once
// The recipe layer wired as the application wires it, on the shared cookbook
// fixture: the recipe list, the editor message function, the clipboard, and
// the recipe commands dispatched. Tests drive it with the script and post
// commands as the menus would.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "recipes/commands.h"
#include "recipes/cookbook.h"
#include "recipes/editor_dialogs.h"
#include "recipes/recipe_commands.h"
#include "recipes/recipe_list.h"
#include "recipes/recipe_window.h"
#include "store/tables.h"
#include "store/text.h"
#include "support/cookbook_fixture.h"
#include "ui/core/desktop.h"

namespace recipes::test {

namespace fs = std::filesystem;

// Stands in for a log window, which lives above this layer: it keeps the
// window bookkeeping a log window keeps.
class LogLikeWindow : public ui::Window {
 public:
  LogLikeWindow(Cookbook& cookbook, const ui::Rect& bounds, int number)
      : ui::Window(bounds, "Log", number), cookbook_(cookbook) {}
  ~LogLikeWindow() override { cookbook_.WindowClosed(Number()); }

 private:
  Cookbook& cookbook_;
};

class RecipesApp : public test_support::BookProgram {
 public:
  RecipesApp(std::unique_ptr<ui::Backend> backend, store::Tables& tables, io::FileSystem& files)
      : BookProgram(std::move(backend), tables, files) {
    BuildRecipeList(cookbook_);
    editor_.messageFn = [this](int code, ui::EditorMessageArgs& args) {
      return EditorMessage(cookbook_, code, args);
    };
    cookbook_.openRecipeLog = [this](int32_t id) { openedLogs.push_back(id); };
    OpenEditor(cookbook_, EditorKind::kClipboard, "", false);
  }
  void HandleCommand(ui::Event& ev) override {
    ui::Program::HandleCommand(ev);
    if (ev.what != ui::kEvCommand) return;
    switch (ev.message.command) {
      case CmdNewRecipe:
        OpenEditor(cookbook_, EditorKind::kFile, "", true);
        break;
      case CmdGetRecipe:
        GetRecipe(cookbook_);
        break;
      case CmdGetTemplate:
        GetTemplate(cookbook_);
        break;
      case CmdDelete:
        DeleteFromList(cookbook_);
        break;
      case CmdSortOrder:
        ChooseSortOrder(cookbook_);
        break;
      case CmdTestOpen:
        OpenEditor(cookbook_, pendingKind, pendingName, true);
        break;
      case CmdTestDelete:
        DeleteRecipeByName(cookbook_, pendingName);
        break;
      case CmdTestLogWindow: {
        cookbook_.WindowOpened();
        const int n = cookbook_.TakeWindowNumber();
        cookbook_.LogWindowOpened();
        GetDesktop()->Insert(
            std::make_unique<LogLikeWindow>(cookbook_, GetDesktop()->Room({n - 1, n - 1}), n));
        break;
      }
      default:
        return;
    }
    ClearEvent(ev);
  }
  std::vector<int32_t> openedLogs;
  // What the test commands act on.
  static constexpr ui::Command CmdTestOpen = 250;
  static constexpr ui::Command CmdTestDelete = 251;
  static constexpr ui::Command CmdTestLogWindow = 252;
  EditorKind pendingKind = EditorKind::kStored;
  std::string pendingName;
};

// One data directory per test; the program restarts on it at will.
class RecipesTest : public test_support::CookbookTest<RecipesApp> {
 protected:
  RecipesTest() : CookbookTest(test_support::kWinterNoon) {}
  // OpenEditor and DeleteRecipeByName run on the program's own thread.
  void OpenByName(EditorKind kind, const std::string& name) {
    App().pendingKind = kind;
    App().pendingName = name;
    Command(RecipesApp::CmdTestOpen);
  }
  void DeleteByName(const std::string& name) {
    App().pendingName = name;
    Command(RecipesApp::CmdTestDelete);
  }
  // Stores a recipe straight into the table (the program is idle) and
  // rebuilds the list; returns its identifier.
  int32_t AddRecipe(const std::string& name, const std::string& category = "", double sg = 0,
                    double fg = 0, double gallons = 0, int weeks = 0) {
    const int32_t id = tables_->NextRecipeId();
    StoreRecipe(id, {store::PadRight(name, 50),
                     store::PadRight(category, 15),
                     gallons,
                     weeks,
                     store::PadRight("", 15),
                     sg,
                     fg,
                     {}});
    BuildRecipeList(Book());
    return id;
  }
  // The focused recipe window, or nullptr.
  RecipeWindow* Focused() {
    ui::Desktop* d = App().GetDesktop();
    return d ? dynamic_cast<RecipeWindow*>(d->Current()) : nullptr;
  }
  // A new recipe window with `text` typed into it (lines separated by '\n',
  // typed as Enter).
  void NewRecipe(const std::string& text) {
    Command(CmdNewRecipe);
    TypeText(text);
  }
  void TypeText(const std::string& text) {
    size_t from = 0;
    for (size_t at = text.find('\n');; at = text.find('\n', from)) {
      S().Type(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
      if (at == std::string::npos) break;
      S().Press("Enter");
      from = at + 1;
    }
  }
  // The list texts of the recipe list.
  std::vector<std::string> ListTexts() {
    std::vector<std::string> out;
    for (size_t i = 0; i < Book().recipeList.Count(); ++i)
      out.push_back(Book().recipeList.At(i).text);
    return out;
  }
  // The stored text of the recipe with `name` as the memo reader gives it.
  std::vector<std::string> StoredLines(const std::string& name) {
    if (!FindRecipeByName(Book(), name)) return {};
    return test_support::ReaderLines(*engine_, tables_->recipe.TXT_RCP);
  }
};

}  // namespace recipes::test
