/*
 * Counts the open windows and lends out the numbers 1 to 9, switching the shared commands on and
 * off as windows come and go.
 */
#include "recipes/cookbook.h"

#include "recipes/commands.h"

namespace recipes {

Cookbook::Cookbook(ui::Program& app, store::Tables& tables, ui::HistoryStore& history,
                   ui::EditorServices& editor)
    : app_(app), tables_(tables), history_(history), editor_(editor) {}

ui::CommandSet Cookbook::WindowCommands() {
  ui::CommandSet set;
  for (ui::Command c :
       {ui::CmdCut, ui::CmdCopy, ui::CmdPaste, ui::CmdUndo, ui::CmdClear, ui::CmdSaveToFile,
        ui::CmdFind, ui::CmdReplace, ui::CmdSearchAgain, CmdSave, CmdPrint, CmdTile, CmdCascade})
    set.Enable(c);
  return set;
}

int Cookbook::TakeWindowNumber() {
  if (windowNumbers_.empty()) return 0;
  int n = *windowNumbers_.begin();
  windowNumbers_.erase(windowNumbers_.begin());
  return n;
}

void Cookbook::WindowOpened() {
  ++openWindowCount_;
  app_.EnableCommands(WindowCommands());
}

void Cookbook::LogWindowOpened() {
  // WindowOpened enables this command, so this call has to come after it.
  app_.DisableCommand(ui::CmdSaveToFile);
  app_.DisableCommand(CmdPack);
}

void Cookbook::WindowClosed(int number) {
  if (--openWindowCount_ <= 0) {
    openWindowCount_ = 0;
    app_.DisableCommands(WindowCommands());
    app_.EnableCommand(CmdPack);
  }
  // 0 means the window got no number; put back, it would sort first and be handed out as a free
  // one.
  if (number != 0) windowNumbers_.insert(number);
}

}  // namespace recipes
