#pragma once
// A bare program with the recipe layer wired as the application wires it:
// tables on a fresh data directory, the recipe list, the editor message
// function, the clipboard, and the recipe commands dispatched. Tests drive it
// with the script and post commands as the menus would.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "recipes/commands.h"
#include "recipes/cookbook.h"
#include "recipes/editor_dialogs.h"
#include "recipes/recipe_commands.h"
#include "recipes/recipe_list.h"
#include "recipes/recipe_window.h"
#include "store/engine/engine.h"
#include "store/engine/memo_stream.h"
#include "store/tables.h"
#include "store/text.h"
#include "ui/core/desktop.h"
#include "ui/script.h"

namespace recipes::test {

namespace fs = std::filesystem;

class RecipesApp : public ui::Program {
 public:
  RecipesApp(std::unique_ptr<ui::Backend> backend, const std::string& dataDir,
             store::FileSystem& files, store::Engine& engine)
      : ui::Program(std::move(backend)),
        tables_(engine, files, dataDir),
        editor_(files),
        cookbook_(*this, tables_, history_, editor_) {
    Initialize();
    tables_.OpenTables();
    BuildRecipeList(cookbook_);
    DisableCommands(Cookbook::WindowCommands());
    editor_.messageFn = [this](int code, ui::EditorMessageArgs& args) {
      return EditorMessage(cookbook_, code, args);
    };
    cookbook_.openEditor = [this](char kind, const std::string& name, bool visible) {
      return OpenEditor(cookbook_, kind, name, visible);
    };
    cookbook_.openRecipeLog = [this](int32_t id) { openedLogs.push_back(id); };
    OpenEditor(cookbook_, 'C', "", false);
  }
  ~RecipesApp() override {
    if (auto* desktop = GetDesktop()) {
      std::vector<ui::View*> windows(desktop->Children().begin(), desktop->Children().end());
      for (ui::View* view : windows)
        if (view != desktop->GetBackground()) desktop->Remove(view).reset();
    }
    tables_.CloseTables();
  }
  void HandleCommand(ui::Event& ev) override {
    ui::Program::HandleCommand(ev);
    if (ev.what != ui::kEvCommand) return;
    switch (ev.message.command) {
      case CmdNewRecipe:
        OpenEditor(cookbook_, 'F', "", true);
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
      case kCmTestOpen:
        OpenEditor(cookbook_, pendingKind, pendingName, true);
        break;
      case kCmTestDelete:
        DeleteRecipeByName(cookbook_, pendingName);
        break;
      default:
        return;
    }
    ClearEvent(ev);
  }
  Cookbook& Book() { return cookbook_; }
  store::Tables& Tables() { return tables_; }
  std::vector<int32_t> openedLogs;
  // What the test commands act on.
  static constexpr ui::Command kCmTestOpen = 250;
  static constexpr ui::Command kCmTestDelete = 251;
  char pendingKind = 'S';
  std::string pendingName;

 private:
  store::Tables tables_;
  ui::HistoryStore history_;
  ui::EditorServices editor_;
  Cookbook cookbook_;
};

// One data directory per test; the program restarts on it at will.
class RecipesTest : public ::testing::Test {
 protected:
  RecipesTest() {
    dir_ = fs::temp_directory_path() /
           ("zymo_recipes_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~RecipesTest() override {
    script_.reset();
    engine_.reset();
    fs::remove_all(dir_);
  }
  void Start() {
    script_.reset();
    engine_ = std::make_unique<store::Engine>(files_, clock_,
                                              store::DateSettings{store::kDateAmerican, true});
    engine_->SetFatalHandler([this](int number, const std::string& message) {
      ADD_FAILURE() << "engine halted: " << number << " " << message;
    });
    script_ = std::make_unique<ui::test::Script>(
        [this](std::unique_ptr<ui::Backend> b) -> std::unique_ptr<ui::Program> {
          return std::make_unique<RecipesApp>(std::move(b), dir_.string() + "/", files_, *engine_);
        });
  }
  void Restart() {
    script_.reset();
    Start();
  }
  ui::test::Script& S() { return *script_; }
  RecipesApp& App() { return script_->As<RecipesApp>(); }
  Cookbook& Book() { return App().Book(); }
  void Command(ui::Command c) { S().Post(ui::Event::CommandEvent(c)); }
  // OpenEditor and DeleteRecipeByName run on the program's own thread.
  void OpenByName(char kind, const std::string& name) {
    App().pendingKind = kind;
    App().pendingName = name;
    Command(RecipesApp::kCmTestOpen);
  }
  void DeleteByName(const std::string& name) {
    App().pendingName = name;
    Command(RecipesApp::kCmTestDelete);
  }
  // Stores a recipe straight into the table (the program is idle) and
  // rebuilds the list; returns its identifier.
  int32_t AddRecipe(const std::string& name, const std::string& category = "", double sg = 0,
                    double fg = 0, double gallons = 0, int weeks = 0) {
    store::Tables& t = Book().Tables();
    store::Engine& e = Book().Engine();
    const int32_t id = t.NextRecipeId();
    e.ClearRecord();
    t.recipe.ID_RCP = id;
    t.recipe.NAM_RCP = store::PadRight(name, 50);
    t.recipe.CAT_RCP = store::PadRight(category, 15);
    t.recipe.TXT_METHOD = store::PadRight("", 15);
    t.recipe.AVG_SG = sg;
    t.recipe.AVG_FG = fg;
    t.recipe.QTY_RCP = gallons;
    t.recipe.TME_AGE_WK = weeks;
    e.Append();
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
  // Whether some screen row contains `text`.
  bool OnScreen(const std::string& text) const {
    return script_->Screen().find(text) != std::string::npos;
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
    std::vector<std::string> lines;
    if (!FindRecipeByName(Book(), name)) return lines;
    store::MemoStream memo;
    Book().Engine().AssignMemo(memo, Book().Tables().recipe.TXT_RCP);
    memo.Reset();
    std::string line;
    while (!memo.Eof()) {
      memo.ReadLine(&line);
      lines.push_back(line);
    }
    memo.Close();
    return lines;
  }

  fs::path dir_;
  store::PosixFileSystem files_;
  store::FixedDateClock clock_{store::ClockReading{2026, 12, 20, 43200}};
  std::unique_ptr<store::Engine> engine_;
  std::unique_ptr<ui::test::Script> script_;
};

}  // namespace recipes::test
