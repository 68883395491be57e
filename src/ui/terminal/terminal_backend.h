#pragma once
// The real device: the terminal, through ncursesw. It shows a ScreenBuffer
// (CP 437 cells turned into Unicode, PC attributes into the terminal's
// colours) and reads keys and the mouse itself, byte by byte through the
// KeyDecoder, so that every xterm-style sequence works whatever TERM says.
//
// Lifetime: Create() takes over the terminal (alternate screen, raw mode,
// SGR mouse reporting); destroying the backend gives it back. Every mode is
// registered with a TerminalRestore, so the terminal also comes back on
// SIGINT, SIGTERM, SIGHUP, SIGSEGV, SIGABRT, std::terminate and exit().
// ncurses is process-wide: only one TerminalBackend can exist at a time.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/core/backend.h"
#include "ui/terminal/key_decoder.h"
#include "ui/terminal/terminal_restore.h"

struct screen;

namespace ui {

class CellStyles;

struct TerminalOptions {
  FILE* input = stdin;
  FILE* output = stdout;
  std::string termType;  // empty: $TERM
};

// What Present() has handed to ncurses so far, for benchmarks and tests.
struct PresentStats {
  uint64_t presents = 0;
  uint64_t fullRedraws = 0;
  uint64_t cellsSent = 0;   // cells that differed from the shadow copy
  uint64_t glyphBytes = 0;  // their characters' UTF-8 length
};

class TerminalBackend final : public Backend {
 public:
  // A lone Esc is reported once no more bytes follow within this time.
  static constexpr int kEscDelayMs = 25;

  // Starts the terminal; nullptr with `*error` set when there is none (no
  // tty, unknown TERM) or another backend is active.
  static std::unique_ptr<TerminalBackend> Create(const TerminalOptions& options,
                                                 std::string* error);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // The terminal's size, never less than 80 x 25 (a smaller terminal shows
  // the top left part of the screen).
  Point Size() const override;
  ScreenKind Kind() const override;
  void Present(const ScreenBuffer& screen) override;
  // Typed characters without a CP 437 code ring the bell and are not
  // delivered. A terminal that has hung up raises SIGHUP (the hang-up way
  // out) rather than report nothing forever.
  std::optional<Event> Poll(int timeoutMs) override;
  int64_t NowMs() const override;
  void Beep() override;
  void Suspend() override;
  void Resume() override;

  // See TerminalRestore::SetSignalHook.
  void SetSignalHook(std::function<void(int)> hook);
  const PresentStats& Stats() const { return stats_; }

 private:
  TerminalBackend() = default;
  bool Start(const TerminalOptions& options, std::string* error);
  void SetUpColors();
  void PlaceCursor(const ScreenBuffer& screen);
  void WriteRaw(const std::string& bytes);
  // The next byte, ERR on timeout, KEY_RESIZE when the terminal changed size.
  int ReadByte(int timeoutMs);
  bool InputGone() const;
  std::optional<Event> Deliver(const DecodedInput& input);

  struct screen* screen_ = nullptr;
  FILE* output_ = nullptr;
  int outputFd_ = -1;
  int inputFd_ = -1;
  std::unique_ptr<TerminalRestore> restore_;
  std::unique_ptr<CellStyles> styles_;
  KeyDecoder decoder_;
  bool resizePending_ = false;
  bool suspended_ = false;

  std::vector<Cell> shadow_;  // what the terminal shows now
  int shadowWidth_ = 0;
  int shadowHeight_ = 0;
  bool fullRedraw_ = true;
  int cursorVisibility_ = -1;  // as last given to curs_set, -1 unknown
  PresentStats stats_;
};

}  // namespace ui
