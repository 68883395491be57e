#pragma once
// The tools that act on the recipe window in front, wired as the application
// wires them, on the shared cookbook fixture: new recipe windows, Recipe
// Figures and Scale Recipe, both disabled until a recipe window is selected.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "recipes/commands.h"
#include "recipes/editor_dialogs.h"
#include "recipes/recipe_commands.h"
#include "recipes/recipe_window.h"
#include "support/cookbook_fixture.h"
#include "tools/recipe_figures_window.h"
#include "tools/scale_recipe_dialog.h"

namespace tools::test {

class ToolsApp : public test_support::BookProgram {
 public:
  ToolsApp(std::unique_ptr<ui::Backend> backend, store::Tables& tables, io::FileSystem& files)
      : BookProgram(std::move(backend), tables, files) {
    editor_.messageFn = [this](int code, ui::EditorMessageArgs& args) {
      return recipes::EditorMessage(cookbook_, code, args);
    };
    DisableCommand(recipes::CmdRecipeFigures);
    DisableCommand(recipes::CmdScaleRecipe);
  }
  void HandleCommand(ui::Event& ev) override {
    ui::Program::HandleCommand(ev);
    if (ev.what != ui::kEvCommand) return;
    auto* recipe = dynamic_cast<recipes::RecipeWindow*>(GetDesktop()->Current());
    switch (ev.message.command) {
      case recipes::CmdNewRecipe:
        recipes::OpenEditor(cookbook_, recipes::EditorKind::kFile, "", true);
        break;
      case recipes::CmdRecipeFigures:
        if (recipe) ShowRecipeFigures(cookbook_, *recipe);
        break;
      case recipes::CmdScaleRecipe:
        if (recipe) RunScaleRecipe(cookbook_, *recipe);
        break;
      default:
        return;
    }
    ClearEvent(ev);
  }
};

class ToolsTest : public test_support::CookbookTest<ToolsApp> {
 protected:
  ToolsTest() : CookbookTest(test_support::kWinterNoon) {}

  // A new recipe window with `lines` typed into it, Enter between them.
  void TypeRecipe(const std::vector<std::string>& lines) {
    Command(recipes::CmdNewRecipe);
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i) S().Press("Enter");
      S().Type(lines[i]);
    }
  }
  recipes::RecipeWindow* Focused() {
    return dynamic_cast<recipes::RecipeWindow*>(App().GetDesktop()->Current());
  }
};

}  // namespace tools::test
