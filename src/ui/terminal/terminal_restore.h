#pragma once
// The way back to the terminal's normal mode. Every mode the terminal backend
// sets registers its undo here, and one routine unwinds them all, whichever
// way the program leaves:
//   - the normal paths (destructor, RestoreTerminalNow(), exit()) run each
//     undo in reverse order of registration;
//   - the fatal paths (SIGINT, SIGTERM, SIGHUP, SIGSEGV, SIGABRT and
//     std::terminate) can only do what is safe in a signal handler: write the
//     precomputed reset bytes with write(2) and put back the saved tty modes
//     with tcsetattr(); then the signal is raised again with its default
//     action, so the exit status tells the truth.
//
// A signal handler has no way to reach an object but through process-wide
// state, so the one active TerminalRestore is remembered in a single atomic
// pointer inside terminal_restore.cpp; nothing else is global.

#include <termios.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class TerminalRestore {
 public:
  // Remembers the tty modes of `ttyFd` as the ones to return to and installs
  // the handlers. At most one is active at a time: nullptr when another is.
  static std::unique_ptr<TerminalRestore> Create(int ttyFd);
  // Unwinds what is left and puts back the handlers that were there before.
  ~TerminalRestore();
  TerminalRestore(const TerminalRestore&) = delete;
  TerminalRestore& operator=(const TerminalRestore&) = delete;

  // Registers the undo of a mode just set. `resetBytes` are what the fatal
  // paths write to the terminal; `undo` runs in their place on the normal
  // paths (when empty, the normal paths write the bytes too).
  void Push(std::string resetBytes, std::function<void()> undo = {});
  // Runs every undo, newest first, and forgets them. Safe to call twice.
  void Unwind();

  // Called on SIGINT, SIGTERM and SIGHUP after the terminal is restored and
  // before the signal takes its default action: the application closes its
  // files there. It runs inside the signal handler, so it should do little.
  void SetSignalHook(std::function<void(int)> hook);

  // The fatal path; async-signal-safe and done at most once.
  void UnwindFromSignal();
  void RunSignalHook(int signal);

 private:
  struct Step {
    std::string bytes;
    std::function<void()> undo;
    bool ttyModes = false;  // puts back the saved termios
  };

  explicit TerminalRestore(int ttyFd);
  void WriteAll(const std::string& bytes) const;

  int fd_;
  termios saved_{};
  bool haveSaved_ = false;
  std::vector<Step> steps_;
  std::function<void(int)> hook_;
  bool active_ = false;  // this one owns the handlers
  std::atomic<bool> fatalDone_{false};
  std::atomic<bool> hookDone_{false};
};

// Returns the terminal to its normal mode now, for a report printed on the
// normal screen just before the program ends (the engine's halt report, a
// run-time error report). Does nothing when no terminal backend is active.
// The backend must not draw afterwards; the program is expected to end.
void RestoreTerminalNow();

}  // namespace ui
