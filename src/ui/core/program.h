#pragma once
// Program: the application object, root of the view tree. It owns the backend
// (the terminal in the program, the headless one in tests), the screen buffer
// every view paints into, and its three children: the desktop, the status
// line and the menu bar.
//
// Life cycle:
//  1. Construct with a backend. The derived class's constructor calls
//     Initialize() (virtual calls from a base constructor would not reach it),
//     which builds desktop, status line and menu bar through the Build* hooks.
//     Run() initialises on its own if that was forgotten.
//  2. Run() is the event loop: NextEvent() -> HandleEvent() until a CmdQuit is
//     accepted by every view (Valid(CmdQuit)). Modal views (dialogs, menus)
//     run nested loops through ExecView(); they fetch events the same way, so
//     status-line keys and the NextEvent hook work inside them too.
//  3. Fetching an event: a posted event first; otherwise the idle step runs
//     (status line update, CmdCommandSetChanged broadcast when the enabled
//     commands changed), the screen is presented (only changed cells reach
//     the device) and the backend is polled. Raw mouse events become double
//     clicks (two presses on one cell within kDoubleClickMs) and auto-repeat
//     events (kEvMouseAuto after kAutoDelayMs, then every kAutoRepeatMs while
//     a button is held). Status-line keys are translated into commands.
//  4. Safe points: before every event is taken (at any depth of nested
//     loops) the program looks for a stop signal the backend recorded
//     (SIGINT, SIGTERM, SIGHUP). One found is acted on there, between two
//     operations, never where it arrived: OnStopSignal() runs once and then
//     every loop unwinds as when the backend closes; StopSignal() tells the
//     caller of Run() which signal it was. A long operation that takes no
//     events (an import, a pack) calls SafePoint() between its records and
//     gives up when it returns true.
//  5. The handling: HandleCommand() (the application's handler) runs the
//     group dispatch (menu bar and status line pre-process, then the focused
//     window and its controls), Alt+1..Alt+9 and CmdQuit. Overrides call the
//     base first and then dispatch what is left.

#include <deque>
#include <memory>
#include <vector>

#include "ui/core/desktop.h"
#include "ui/core/group.h"
#include "ui/core/menu.h"
#include "ui/core/status_line.h"
#include "ui/screen/backend.h"
#include "ui/screen/command_set.h"

namespace ui {

class Program : public Group {
 public:
  static constexpr int kDoubleClickMs = 400;
  static constexpr int kAutoDelayMs = 400;
  static constexpr int kAutoRepeatMs = 50;

  explicit Program(std::unique_ptr<Backend> backend);
  ~Program() override;

  // Builds desktop, status line and menu bar (once) and draws everything.
  void Initialize();
  // The event loop; returns when CmdQuit was accepted or the backend closed.
  void Run();

  // --- Hooks ----------------------------------------------------------------
  // Fetches the next event (the base does steps 3 of the life cycle). Derived
  // classes may look at or change the event afterwards (help key ...).
  virtual void NextEvent(Event& ev);
  // The application's event handler (see step 4).
  virtual void HandleCommand(Event& ev);
  // Runs while no event is waiting.
  virtual void Idle();
  // Runs once, at the safe point where a stop signal is first noticed,
  // before the loops unwind: the place to put unsaved work somewhere safe.
  virtual void OnStopSignal(int signal);
  virtual std::unique_ptr<Desktop> BuildDesktop(const Rect& extent);
  virtual std::unique_ptr<MenuBar> BuildMenuBar(const Rect& extent);
  virtual std::unique_ptr<StatusLine> BuildStatusLine(const Rect& extent);
  // The colour table of the application for the backend's screen kind.
  virtual Palette AppPalette() const;
  // Called when a view could not be created or reports itself unusable.
  virtual void ReportOutOfMemory();

  // --- Views ----------------------------------------------------------------
  Desktop* GetDesktop() const { return desktop_; }
  MenuBar* GetMenuBar() const { return menuBar_; }
  StatusLine* GetStatusLine() const { return statusLine_; }

  // Runs `view` modally on the desktop (or on the program when there is no
  // desktop) and returns the command that ended it. The caller keeps
  // ownership; the view is taken out again before this returns.
  Command ExecView(View& view) override;
  // Valid(CmdValid) check for a new view: returns it, or nullptr (after
  // ReportOutOfMemory when it is null) when it is not usable.
  std::unique_ptr<View> ValidView(std::unique_ptr<View> view);
  // ValidView, then inserts it into the desktop. Returns the view or nullptr.
  View* InsertWindow(std::unique_ptr<View> window);
  // Validates, fills from `data` (when given), runs modally, reads back into
  // `data` unless cancelled. Returns the ending command (CmdCancel when the
  // view is not usable).
  Command ExecuteDialog(View& dialog, void* data);

  // The help context the help key should open: that of the innermost modal
  // view's focused chain (the highlighted menu item while a menu is open).
  uint16_t GetHelpCtx() const override;
  // Innermost modal view (the program itself when none).
  View* ModalView() const;

  // --- Commands ---------------------------------------------------------------
  bool CommandEnabled(Command command) const { return commands_.Has(command); }
  void EnableCommand(Command command);
  void DisableCommand(Command command);
  void EnableCommands(const CommandSet& commands);
  void DisableCommands(const CommandSet& commands);
  const CommandSet& GetCommands() const { return commands_; }
  void SetCommands(const CommandSet& commands);

  // --- Device -----------------------------------------------------------------
  Backend& GetBackend() const { return *backend_; }
  ScreenBuffer& GetScreen() { return screen_; }
  // Sends the changed cells to the device and places the cursor.
  void Flush();
  // Redraws the whole screen (after a child process, a resize).
  void Redraw();
  void Beep() { backend_->Beep(); }
  // Around a child process: the device returns to its normal mode; on return
  // every view is redrawn and the whole screen sent again.
  void Suspend();
  void Resume();
  // The backend closed (tests ended) or a stop signal was acted on: all
  // loops unwind.
  bool Stopping() const { return stopping_; }
  // A safe point (see step 4): acts on a pending stop signal; true when the
  // program is stopping, for whatever reason.
  bool SafePoint();
  // The stop signal acted on, 0 when none was.
  int StopSignal() const { return stopSignal_; }

  // --- View overrides ---------------------------------------------------------
  void GetEvent(Event& ev) override;
  void PutEvent(const Event& ev) override;
  // A paste no view took (an input line, a list) arrives as typing instead:
  // the characters of its first line, so that no line end presses a button.
  void TypePaste(const Event& paste);
  void HandleEvent(Event& ev) override;
  Palette GetPalette() const override;
  bool Valid(Command command) override;
  Command Execute() override;

 protected:
  void Discard(std::unique_ptr<View> view) override;

 private:
  friend class Group;
  void PushModal(View* view) { modal_.push_back(view); }
  void PopModal() { modal_.pop_back(); }
  bool PollRaw(Event& ev);
  void TranslateMouse(Event& ev);
  void PlaceCursor();
  void Resize(Point size);

  std::unique_ptr<Backend> backend_;
  ScreenBuffer screen_;
  Desktop* desktop_ = nullptr;
  MenuBar* menuBar_ = nullptr;
  StatusLine* statusLine_ = nullptr;
  CommandSet commands_;
  bool commandsChanged_ = false;
  bool initialized_ = false;
  bool stopping_ = false;
  int stopSignal_ = 0;
  std::deque<Event> pending_;
  std::vector<std::unique_ptr<View>> discarded_;
  std::vector<View*> modal_;
  // Mouse state for double clicks and auto-repeat.
  uint8_t heldButtons_ = 0;
  Point lastMouse_;
  Point lastDownWhere_{-1, -1};
  int64_t lastDownMs_ = -100000;
  uint8_t lastDownButtons_ = 0;
  int64_t nextAutoMs_ = 0;
};

}  // namespace ui
