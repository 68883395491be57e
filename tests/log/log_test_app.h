#pragma once
// The brewer's state for the log windows, on the shared cookbook fixture
// (brewing on 10 May 1992, 09:05:03), with the two ways into the log:
// CmdOpenLog runs the shell's Open Log, kCmdRecipeLog (infoLong = recipe ID)
// the recipe window's Open Log. Between script actions a test seeds and reads
// the tables directly.

#include <memory>
#include <string>
#include <vector>

#include "log/log_commands.h"
#include "log/log_entry_window.h"
#include "recipes/commands.h"
#include "recipes/cookbook.h"
#include "recipes/recipe_commands.h"
#include "recipes/recipe_window.h"
#include "support/cookbook_fixture.h"

namespace logbook::test {

inline constexpr ui::Command kCmdRecipeLog = 250;
// Opens the recipe window of the stored recipe named by `recipeToOpen`.
inline constexpr ui::Command kCmdOpenRecipe = 251;
// Deletes the stored recipe named by `recipeToDelete`, as the Delete pick list does.
inline constexpr ui::Command kCmdDeleteRecipe = 252;

class LogTestApp : public test_support::BookProgram {
 public:
  LogTestApp(std::unique_ptr<ui::Backend> backend, store::Tables& tables, io::FileSystem& files)
      : BookProgram(std::move(backend), tables, files) {
    DisableCommand(recipes::CmdHopWorksheet);
    DisableCommand(recipes::CmdBeerLabels);
    cookbook_.openRecipeLog = [this](int32_t id) { OpenRecipeLog(cookbook_, id); };
  }

  void HandleCommand(ui::Event& ev) override {
    ui::Program::HandleCommand(ev);
    if (ev.what != ui::kEvCommand) return;
    if (ev.message.command == recipes::CmdOpenLog) {
      ClearEvent(ev);
      OpenLog(cookbook_);
    } else if (ev.message.command == kCmdOpenRecipe) {
      ClearEvent(ev);
      recipes::OpenEditor(cookbook_, recipes::EditorKind::kStored, recipeToOpen, true);
    } else if (ev.message.command == kCmdDeleteRecipe) {
      ClearEvent(ev);
      recipes::DeleteRecipeByName(cookbook_, recipeToDelete);
    } else if (ev.message.command == kCmdRecipeLog) {
      int32_t id = static_cast<int32_t>(ev.message.infoLong);
      ClearEvent(ev);
      cookbook_.openRecipeLog(id);
    }
  }

  std::vector<LogEntryWindow*> LogWindows() const {
    std::vector<LogEntryWindow*> found;
    for (ui::View* v : GetDesktop()->Children())
      if (auto* w = dynamic_cast<LogEntryWindow*>(v)) found.push_back(w);
    return found;
  }

  std::string recipeToOpen;
  std::string recipeToDelete;
};

class LogScriptTest : public test_support::CookbookTest<LogTestApp> {
 protected:
  // Types the fields of the focused log window in their tab order, the
  // first one focused, and ends in the notes with `notes` typed.
  void TypeEntry(const std::string& started, const std::string& sg, const std::string& bottled,
                 const std::string& fg, const std::string& notes) {
    S().Type(started);
    S().Press("Tab");
    S().Type(sg);
    S().Press("Tab");
    S().Type(bottled);
    S().Press("Tab");
    S().Type(fg);
    S().Press({"Tab", "Tab"});
    S().Type(notes);
  }
  LogEntryWindow* Window() {
    auto windows = App().LogWindows();
    return windows.empty() ? nullptr : windows.back();
  }
};

}  // namespace logbook::test
