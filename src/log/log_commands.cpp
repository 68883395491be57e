#include "log/log_commands.h"

#include "log/log_entry_window.h"
#include "log/log_list.h"
#include "store/log_listing.h"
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
  // A dialog can also end without cancel and yet have no item selected, as the null entry shows.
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
  if (!store::LogHasEntries(cookbook.Tables())) return;
  // The list lives while its dialog runs: a large log costs its lines only
  // while they are on screen.
  int64_t chosen = -1;
  {
    LogList list(cookbook.Engine().Dates().Settings().form);
    if (FillLogList(cookbook.Tables(), list, 0) != 0) return;
    chosen = ChooseLogEntry(cookbook, list);
  }
  if (chosen < 0) return;
  OpenLogWindow(cookbook, 0, static_cast<int32_t>(chosen));
}

void OpenRecipeLog(recipes::Cookbook& cookbook, int32_t recipeId) {
  int32_t logId = 0;
  {
    LogList list(cookbook.Engine().Dates().Settings().form);
    if (FillLogList(cookbook.Tables(), list, recipeId) != 0) return;
    if (!list.Empty()) {
      const int64_t chosen = ChooseLogEntry(cookbook, list);
      if (chosen < 0) return;
      logId = static_cast<int32_t>(chosen);
    }
  }
  OpenLogWindow(cookbook, recipeId, logId);
}

}  // namespace logbook
