#pragma once
// CookbookApp: the application object, root of the user interface. It owns
// the data store (engine, tables), the input histories, the editor services
// and the Cookbook state every brewer's window shares, and it dispatches the
// commands that no focused window takes.
//
// Life cycle: the constructor builds the framework, opens the tables, fills
// the recipe pick list and loads the history file; RunSession() shows the
// about box, names the rescue files an earlier stop left and what they hold,
// tells what opening the tables repaired (Tables::TakeNotes), then runs the
// event loop until Exit is accepted or a stop signal arrives; the destructor
// saves the history file and closes the tables. A stop signal is acted on at
// the next safe point: the unsaved texts go to rescue files
// (rescue_files.h), then every loop unwinds and the destructor shuts down as
// after Exit; StopSignal() then tells which signal it was. A failure to open the tables
// ends the program with the engine's report, and so does a failed read of
// the history file with the text-file report. After start-up nothing ends
// the program: a history file or a table that cannot be written at the end
// is asked about (Retry / Quit without saving) or told in an error box.

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "recipes/cookbook.h"
#include "recipes/recipe_commands.h"
#include "shell/message_window.h"
#include "store/engine/engine.h"
#include "store/tables.h"
#include "ui/controls/history_store.h"
#include "ui/core/program.h"
#include "ui/editor/editor_services.h"

namespace shell {

class CookbookApp : public ui::Program {
 public:
  // `engine` must work on `files`; both outlive the application.
  CookbookApp(std::unique_ptr<ui::Backend> backend, std::string dataDir, io::FileSystem& files,
              store::Engine& engine);
  ~CookbookApp() override;

  // Shows the about box, the rescue files and the notes of what the start
  // repaired, then runs the event loop.
  void RunSession();

  // Quitting: every window is asked as ever; when a save the disk refused
  // stopped it, the brewer chooses between Retry (every window asked again)
  // and Quit without saving, which keeps the unsaved texts in rescue files
  // (rescue_files.h) and leaves.
  bool Valid(ui::Command command) override;
  void NextEvent(ui::Event& ev) override;
  void OnStopSignal(int signal) override;
  ui::Palette AppPalette() const override;
  void HandleCommand(ui::Event& ev) override;
  std::unique_ptr<ui::MenuBar> BuildMenuBar(const ui::Rect& extent) override;
  std::unique_ptr<ui::StatusLine> BuildStatusLine(const ui::Rect& extent) override;
  void ReportOutOfMemory() override;
  // Between operations, outside every dialog: tells what the engine
  // repaired on its own meanwhile (ShowRepairNotes).
  void Idle() override;

  virtual void ShowAbout();
  virtual ui::Window* OpenEditor(recipes::EditorKind kind, const std::string& name, bool visible);
  virtual void ChangeDir();

  const std::string& DataDir() const { return dataDir_; }
  recipes::Cookbook& GetCookbook() { return cookbook_; }
  store::Tables& Tables() { return tables_; }
  ui::HistoryStore& History() { return history_; }

  // The rescue files written when a stop signal was acted on.
  const std::vector<std::string>& RescuedFiles() const { return rescued_; }

  // The one-line window shown while a long operation runs.
  void ShowMessage(const std::string& text);
  void HideMessage();

 private:
  void ShowHelp();
  // The notes of what the tables and the engine repaired since the last
  // call, one a line, in an information box; nothing when there are none.
  void ShowRepairNotes();
  void OpenFile();
  void DosShell();
  void ShowClipboard();
  void BackUpBook();
  void PackDatabase();
  // "Retry" (CmdYes), "Quit without saving" (CmdNo) or Esc (CmdCancel) under
  // `text`; CmdNo at once once the program is stopping.
  ui::Command AskOnFailure(const std::string& text);
  // Writes the rescue files of the unsaved windows; true to leave (all were
  // written, or the brewer lets the others go).
  bool QuitWithoutSaving();
  // Once, after the event loop or from the destructor: the history saved,
  // the windows closed, the tables closed. Nothing here ends the program: a
  // failure is asked about or told (after a stop signal only skipped).
  void ShutDown();

  std::string dataDir_;
  // The one file system: tables, history, help and the editors' files.
  io::FileSystem& files_;
  store::Tables tables_;
  ui::HistoryStore history_;
  ui::EditorServices editor_;
  recipes::Cookbook cookbook_;
  MessageWindow* message_ = nullptr;
  ui::Window* clipboard_ = nullptr;
  bool helpInUse_ = false;
  std::vector<std::string> rescued_;
  bool shutDown_ = false;
};

}  // namespace shell
