#include "log/log_commands.h"

#include "log/log_entry_window.h"
#include "log/log_list.h"
#include "store/text.h"
#include "ui/core/desktop.h"

namespace logbook {
namespace {

// Runs the pick list; the chosen item's ID, or -1 when nothing was chosen.
int64_t ChooseLogEntry(recipes::Cookbook& cookbook, const LogList& list) {
  auto dialog = LogSelectionDialog(list);
  ui::Program& app = cookbook.App();
  std::unique_ptr<ui::View> valid = app.ValidView(std::move(dialog));
  if (!valid) return -1;
  auto& d = static_cast<recipes::ListSelectionDialog&>(*valid);
  if (app.ExecView(d) == ui::CmdCancel || d.Selection().entry == nullptr) return -1;
  return d.Selection().entry->number;
}

}  // namespace

LogEntryWindow* OpenLogWindow(recipes::Cookbook& cookbook, int32_t recipeId, int32_t logId) {
  ui::Program& app = cookbook.App();
  // A second window on the entry would let one save undo the other.
  if (logId != 0) {
    for (ui::View* v : app.GetDesktop()->Children()) {
      auto* open = dynamic_cast<LogEntryWindow*>(v);
      if (open && open->LogId() == logId && !open->Deleted()) {
        open->Select();
        return open;
      }
    }
  }
  int n = cookbook.TakeWindowNumber();
  auto window = std::make_unique<LogEntryWindow>(cookbook, app.GetDesktop()->Room({n - 1, n - 1}),
                                                 kLogWindowTitle, n, recipeId, logId);
  LogEntryWindow* raw = window.get();
  std::unique_ptr<ui::View> valid = app.ValidView(std::move(window));
  if (!valid) return nullptr;
  raw->LoadFields();
  app.GetDesktop()->Insert(std::move(valid));
  return raw;
}

void OpenLog(recipes::Cookbook& cookbook) {
  store::Engine& engine = cookbook.Engine();
  engine.Select(store::kLogArea);
  if (engine.RecCount() <= 1) return;
  LogList& list = CookbookLogList(cookbook);
  FillLogList(cookbook.Tables(), list, 0);
  int64_t chosen = ChooseLogEntry(cookbook, list);
  if (chosen < 0) return;
  int32_t logId = static_cast<int32_t>(chosen);
  cookbook.Tables().FindLog(logId);
  OpenLogWindow(cookbook, 0, logId);
}

void OpenRecipeLog(recipes::Cookbook& cookbook, int32_t recipeId) {
  cookbook.Tables().FindRecipe(recipeId);
  cookbook.Tables().SelectOrdered(store::kLogArea, store::kLogIdOrder);
  LogList& list = CookbookLogList(cookbook);
  FillLogList(cookbook.Tables(), list, recipeId);
  int32_t logId = 0;
  if (!list.Empty()) {
    int64_t chosen = ChooseLogEntry(cookbook, list);
    if (chosen < 0) return;
    logId = static_cast<int32_t>(chosen);
  }
  OpenLogWindow(cookbook, recipeId, logId);
}

}  // namespace logbook
