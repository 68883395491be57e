#pragma once
// The way back to the terminal's normal mode, and the recording of the
// signals that ask the program to stop. Every mode the terminal backend sets
// registers its undo here, and one routine unwinds them all, whichever way
// the program leaves:
//   - the normal paths (destructor, RestoreTerminalNow(), exit()) run each
//     undo in reverse order of registration;
//   - the fatal paths (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT and
//     std::terminate) can only do what is safe in a signal handler: write the
//     precomputed reset bytes with write(2) and put back the saved tty modes
//     with tcsetattr(); then the signal is raised again with its default
//     action, so the exit status tells the truth. Their reset bytes are kept
//     in fixed storage of their own, apart from the undo steps of the normal
//     paths, so the handler touches no container that may be changing.
//
// Stop signals (SIGINT, SIGTERM, SIGHUP) end nothing by themselves: their
// handler only records the first one (a sig_atomic_t) and writes one byte to
// a pipe whose read end WakeFd() gives, so a wait on the terminal returns.
// The program looks at StopSignal() between its operations and shuts down
// the ordinary way, the terminal coming back through the normal path. A
// repeat of any stop signal is recorded no further.
//
// A signal handler has no way to reach an object but through process-wide
// state, so the one active TerminalRestore is remembered in a single atomic
// pointer inside terminal_restore.cpp; nothing else is global.

#include <signal.h>
#include <termios.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class TerminalRestore {
 public:
  // Room the fatal path keeps for the reset bytes of the steps.
  static constexpr size_t kSignalSteps = 8;
  static constexpr size_t kSignalStepBytes = 256;

  // Remembers the tty modes of `ttyFd` as the ones to return to and installs
  // the handlers. At most one is active at a time: nullptr when another is.
  static std::unique_ptr<TerminalRestore> Create(int ttyFd);
  // Unwinds what is left and puts back the handlers that were there before.
  ~TerminalRestore();
  TerminalRestore(const TerminalRestore&) = delete;
  TerminalRestore& operator=(const TerminalRestore&) = delete;

  // Registers the undo of a mode just set. `resetBytes` are what the fatal
  // paths write to the terminal (at most kSignalStepBytes, for at most
  // kSignalSteps steps; beyond that only the normal paths undo the step);
  // `undo` runs in their place on the normal paths (when empty, the normal
  // paths write the bytes too).
  void Push(std::string resetBytes, std::function<void()> undo = {});
  // Runs every undo, newest first, and forgets them. Safe to call twice.
  void Unwind();

  // The first stop signal recorded (SIGINT, SIGTERM or SIGHUP), 0 while none.
  int StopSignal() const { return stopSignal_; }
  // Readable once a stop signal has been recorded (it is never drained).
  int WakeFd() const { return wakePipe_[0]; }

  // The fatal path; async-signal-safe and done at most once.
  void UnwindFromSignal();
  // The stop path; async-signal-safe.
  void RecordStop(int signal);

 private:
  struct Step {
    std::string bytes;
    std::function<void()> undo;
    bool ttyModes = false;  // puts back the saved termios
  };
  struct SignalStep {
    std::array<char, kSignalStepBytes> bytes{};
    size_t length = 0;
    bool ttyModes = false;
  };

  explicit TerminalRestore(int ttyFd);
  void WriteAll(const char* bytes, size_t size) const;

  int fd_;
  termios saved_{};
  bool haveSaved_ = false;
  std::vector<Step> steps_;
  // What the fatal path undoes; changed only with the handlers blocked.
  std::array<SignalStep, kSignalSteps> signalSteps_{};
  size_t signalStepCount_ = 0;
  bool active_ = false;  // this one owns the handlers
  std::atomic<bool> fatalDone_{false};
  volatile sig_atomic_t stopSignal_ = 0;
  int wakePipe_[2] = {-1, -1};
};

// Returns the terminal to its normal mode now, for a report printed on the
// normal screen just before the program ends (the engine's halt report, a
// run-time error report). Does nothing when no terminal backend is active.
// The backend must not draw afterwards; the program is expected to end.
void RestoreTerminalNow();

}  // namespace ui
