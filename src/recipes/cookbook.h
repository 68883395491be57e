#pragma once
// Cookbook: the program-wide state that the brewer's windows and dialogs
// share. The application owns one for the whole run and lends it by reference
// to every recipe, template and log window, pick list and tool it creates.
//
// Window bookkeeping (every recipe, template and log window follows it):
//  1. whoever creates the window calls WindowOpened() and takes its number
//     with TakeWindowNumber() (0 = no number: the window sits at (-1, -1));
//  2. a log window then calls LogWindowOpened();
//  3. the window's destructor calls WindowClosed(number).
// WindowCommands are enabled while at least one such window is open, except
// CmdSaveToFile, which a recipe window enables while it is the selected
// window and disables when it stops being so (a log window, the clipboard or
// another window in front); CmdPack is disabled from the first log window until the last window of
// any of the three kinds is closed.
//
// What lives above this layer (the log windows, the shell's message window
// and fatal path) is reached through the hooks the application installs.

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "recipes/entry_list.h"
#include "recipes/list_selection_dialog.h"
#include "store/tables.h"
#include "ui/controls/history_store.h"
#include "ui/core/program.h"
#include "ui/editor/editor_services.h"
#include "ui/screen/command_set.h"

namespace ui {
class Window;
}

namespace recipes {

// Recipe order of RecipeList.
inline constexpr int kByCategory = 0;
inline constexpr int kByName = 1;

class Cookbook {
 public:
  Cookbook(ui::Program& app, store::Tables& tables, ui::HistoryStore& history,
           ui::EditorServices& editor);

  ui::Program& App() { return app_; }
  store::Tables& Tables() { return tables_; }
  store::Engine& Engine() { return tables_.GetEngine(); }
  const std::string& DataDir() const { return tables_.DataDir(); }
  ui::HistoryStore& History() { return history_; }
  ui::EditorServices& Editor() { return editor_; }
  // Where reports and labels go, in ZYMO_PRINTER's form (nullptr: not set):
  // `printer` as the program was started with it, else the environment's.
  const char* PrinterSetting() const {
    return printer ? printer->c_str() : std::getenv("ZYMO_PRINTER");
  }
  std::optional<std::string> printer;

  // All stored recipes, in the order of `sortOrder`.
  EntryList recipeList;
  int sortOrder = kByCategory;

  // --- window bookkeeping ---------------------------------------------------
  // Removes and returns the lowest free window number; 0 when none is free.
  int TakeWindowNumber();
  void WindowOpened();
  void LogWindowOpened();
  void WindowClosed(int number);
  int OpenWindowCount() const { return openWindowCount_; }
  // {20-24, 80, 82-84, 103, 105, 111, 112}.
  static ui::CommandSet WindowCommands();

  // --- hooks installed by the application -----------------------------------
  // The recipe window's Open Log: the log pick list of one recipe and the
  // log entry window of the entry chosen.
  std::function<void(int32_t recipeId)> openRecipeLog;
  // Shows and hides the one-line message window of a long operation.
  std::function<void(const std::string& text)> showMessage;
  std::function<void()> hideMessage;
  // Tells of an input/output error on a plain text file (an exchange file)
  // naming `path` and `code` (an error number, io/errors.h).
  // The program's hook shows it in an error box and returns; a hook that
  // returns, or none, makes the caller give up the file operation and
  // return the code.
  std::function<void(const std::string& path, int code)> fatalFileError;

  // Failed reads and writes told in an error box so far (write_failure.h),
  // so that whoever asked for a save can tell a failed one from a refused one.
  int failuresShown = 0;

 private:
  ui::Program& app_;
  store::Tables& tables_;
  ui::HistoryStore& history_;
  ui::EditorServices& editor_;
  std::set<int> windowNumbers_{1, 2, 3, 4, 5, 6, 7, 8, 9};
  int openWindowCount_ = 0;
};

}  // namespace recipes
