#pragma once
// The keystroke echo floor: the least any full-screen ncurses program does
// for a typed character, a character put at the cursor and refreshed to the
// terminal, then taken back (a blank, refreshed), as a keystroke and its
// Backspace. The program's own keystrokes through its terminal backend are
// set against it in turns (thread CPU time), each on a pseudo-terminal of
// its own of 80 x 25 whose far side a thread reads empty, as a terminal
// would.
//
// ncurses keeps one current screen per process: the floor has a screen of
// its own, made before the program's backend, and switches to it for its
// turn only (set_term), so that the backend's screen stays as it left it.

#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "cpu_time.h"
#include "ui/terminal/terminal_backend.h"

namespace bench {

// A pseudo-terminal whose master side is read and dropped by a thread.
class DrainedPty {
 public:
  DrainedPty() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave_ < 0) return;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ::ioctl(slave_, TIOCSWINSZ, &size);
    in_ = ::fdopen(::dup(slave_), "r");
    out_ = ::fdopen(::dup(slave_), "w");
    drain_ = std::thread([this] {
      char sink[65536];
      pollfd p{master_, POLLIN, 0};
      while (!stop_.load()) {
        if (::poll(&p, 1, 20) > 0 && (p.revents & POLLIN)) {
          if (::read(master_, sink, sizeof sink) <= 0) return;
        }
      }
    });
  }
  ~DrainedPty() {
    stop_.store(true);
    if (drain_.joinable()) drain_.join();
    if (in_) std::fclose(in_);
    if (out_) std::fclose(out_);
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  DrainedPty(const DrainedPty&) = delete;
  DrainedPty& operator=(const DrainedPty&) = delete;

  bool Ok() const { return in_ != nullptr && out_ != nullptr; }
  FILE* In() const { return in_; }
  FILE* Out() const { return out_; }
  ui::TerminalOptions Options() const { return ui::TerminalOptions{in_, out_, kTerm}; }

  static constexpr const char* kTerm = "xterm-256color";

 private:
  int master_ = -1;
  int slave_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  std::atomic<bool> stop_{false};
  std::thread drain_;
};

class EchoFloor {
 public:
  // Make it before the program's TerminalBackend; Adopt() once that exists.
  EchoFloor() {
    if (!pty_.Ok()) return;
    screen_ = ::newterm(DrainedPty::kTerm, pty_.Out(), pty_.In());
    if (screen_ == nullptr) return;
    raw();
    noecho();
    nonl();
    wrefresh(stdscr);
  }
  ~EchoFloor() {
    if (screen_ == nullptr) return;
    SCREEN* before = ::set_term(screen_);
    endwin();
    ::delscreen(screen_);
    if (before != screen_) ::set_term(before);
  }
  EchoFloor(const EchoFloor&) = delete;
  EchoFloor& operator=(const EchoFloor&) = delete;

  // Learns the screen made after this one (the backend's), to switch back to.
  void Adopt() {
    if (screen_ == nullptr) return;
    other_ = ::set_term(screen_);
    ::set_term(other_);
  }
  bool Ok() const { return screen_ != nullptr && other_ != nullptr; }

  // One keystroke and its Backspace echoed; the thread CPU seconds it took.
  double Keystroke() {
    ::set_term(screen_);
    const double start = ThreadCpuSeconds();
    mvwaddch(stdscr, 12, 40, 'x');
    wrefresh(stdscr);
    mvwaddch(stdscr, 12, 40, ' ');
    wmove(stdscr, 12, 40);
    wrefresh(stdscr);
    const double spent = ThreadCpuSeconds() - start;
    ::set_term(other_);
    return spent;
  }

 private:
  DrainedPty pty_;
  SCREEN* screen_ = nullptr;
  SCREEN* other_ = nullptr;
};

// The program's terminal backend on `pty`, made after `floor`, which then
// learns it; nothing, with `*error` saying why, when either cannot start.
inline std::unique_ptr<ui::TerminalBackend> StartTerminal(EchoFloor& floor, DrainedPty& pty,
                                                          std::string* error) {
  std::unique_ptr<ui::TerminalBackend> backend;
  if (pty.Ok()) backend = ui::TerminalBackend::Create(pty.Options(), error);
  if (!backend) {
    *error = "no terminal: " + *error;
    return nullptr;
  }
  floor.Adopt();
  if (!floor.Ok()) {
    *error = "no ncurses screen for the floor";
    return nullptr;
  }
  return backend;
}

}  // namespace bench
