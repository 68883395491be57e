#pragma once
// CookbookApp: the application object. It owns the program-wide state that
// windows and dialogs share (data directory, window-number pool, count of
// open recipe/template/log windows, sort order, the input histories) and
// dispatches the commands that no focused window takes.
//
// Life cycle: construct (builds the framework, loads the history file), Run()
// (shows the about box first, then the event loop until Exit is accepted),
// destroy (saves the history file). A failed read or write of the history
// file ends the program through the fatal text-file report.

#include <memory>
#include <set>
#include <string>

#include "ui/command_set.h"
#include "ui/history_store.h"
#include "ui/program.h"
#include "ui/window.h"

namespace shell {

class CookbookApp : public ui::Program {
 public:
  CookbookApp(std::unique_ptr<ui::Backend> backend, std::string dataDir);
  ~CookbookApp() override;

  // Shows the about box, then runs the event loop.
  void RunSession();

  void NextEvent(ui::Event& ev) override;
  ui::Palette AppPalette() const override;
  void HandleCommand(ui::Event& ev) override;
  std::unique_ptr<ui::MenuBar> BuildMenuBar(const ui::Rect& extent) override;
  std::unique_ptr<ui::StatusLine> BuildStatusLine(const ui::Rect& extent) override;
  void ReportOutOfMemory() override;

  virtual void ShowAbout();
  virtual void ChangeDir();

  // Removes and returns the lowest free window number; 0 when none is free.
  int TakeWindowNumber();
  // Puts a window number back into the pool (0 is ignored).
  void ReturnWindowNumber(int number);

  // Window bookkeeping of recipe, template and log windows.
  void WindowOpened();
  void WindowClosed(int number);
  int OpenWindowCount() const { return openWindowCount_; }

  const std::string& DataDir() const { return dataDir_; }
  ui::HistoryStore& History() { return history_; }
  int SortOrder() const { return sortOrder_; }

  // The commands enabled only while a recipe, template or log window is open.
  static ui::CommandSet WindowCommands();

 private:
  void Tile();
  void Cascade();
  void DosShell();

  std::string dataDir_;
  std::set<int> windowNumbers_;
  int openWindowCount_ = 0;
  int sortOrder_ = 0;
  ui::HistoryStore history_;
  bool helpInUse_ = false;
};

}  // namespace shell
