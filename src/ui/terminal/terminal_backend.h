#pragma once
// The real device: the terminal, through ncursesw. It shows a ScreenBuffer
// (CP 437 cells turned into Unicode, PC attributes into the terminal's
// colours) and reads keys and the mouse itself, byte by byte through the
// KeyDecoder, so that every xterm-style sequence works whatever TERM says.
//
// Lifetime: Create() takes over the terminal (alternate screen, raw mode,
// and where the terminal has a mouse, SGR mouse reporting and bracketed
// paste); destroying the backend gives it back. Every mode is
// registered with a TerminalRestore, so the terminal also comes back on
// SIGSEGV, SIGABRT, std::terminate and exit(). SIGINT, SIGTERM and SIGHUP
// are recorded only (PendingSignal); the program stops on its own and
// destroys the backend, which gives the terminal back.
// ncurses is process-wide: only one TerminalBackend can exist at a time.

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/screen/backend.h"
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
  // A lone Esc is reported once no more bytes follow within this time;
  // ESCDELAY (milliseconds) overrides it.
  static constexpr int kEscDelayMs = 25;

  // Starts the terminal; nullptr with `*error` set when there is none (no
  // tty, unknown TERM, a terminal that cannot address the cursor) or another
  // backend is active. In a UTF-8 locale cells go out as UTF-8; in any other
  // the locale's character set shows what it has, the terminal's own
  // line-drawing set the frames and other graphics, and '?' the rest.
  // Keys and pastes are read in the locale's set too (UTF-8 in an ASCII-only
  // locale such as C).
  // The locale comes from the environment; one this machine lacks gives
  // C.UTF-8 (C where the one asked for was not UTF-8) and a note on the
  // status line until the next key or click. NO_COLOR (any value but the
  // empty one) gives the look of a terminal without colours. LINES and
  // COLUMNS past any real screen are passed over for the terminal's size.
  static std::unique_ptr<TerminalBackend> Create(const TerminalOptions& options,
                                                 std::string* error);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // The terminal's size, never less than 80 x 25. A smaller terminal shows
  // a centred notice in place of the screen, and keys and clicks are
  // dropped, until it grows.
  Point Size() const override;
  ScreenKind Kind() const override;
  void Present(const ScreenBuffer& screen) override;
  // Typed characters without a CP 437 code arrive as '?', and the first
  // time the status line says so until the next key or click; bytes that are
  // no character ring the bell. A paste arrives whole as one Key::Paste. A
  // terminal that has hung up raises SIGHUP (the hang-up way out) rather
  // than report nothing forever. Returns nothing at once while a stop signal
  // is pending.
  std::optional<Event> Poll(int timeoutMs) override;
  int PendingSignal() const override;
  int64_t NowMs() const override;
  void Beep() override;
  void Suspend() override;
  void Resume() override;

  const PresentStats& Stats() const { return stats_; }

 private:
  TerminalBackend() = default;
  bool Start(const TerminalOptions& options, std::string* error);
  void SetUpColors();
  void PlaceCursor(const ScreenBuffer& screen);
  void WriteRaw(const std::string& bytes);
  // The next byte, ERR on timeout or a stop signal, KEY_RESIZE when the
  // terminal changed size.
  int ReadByte(int timeoutMs);
  bool InputGone() const;
  std::optional<Event> Deliver(const DecodedInput& input);
  void BuildGlyphs();
  bool TooSmall() const;
  void ShowSizeNotice(int cols, int rows);
  void ShowNote(const ScreenBuffer& screen, int rows);
  void SetNote(std::string text);

  // How a CP 437 code goes out: a character of the locale, or a letter of
  // the terminal's line-drawing set.
  struct Glyph {
    wchar_t wc = L' ';
    bool lineDrawing = false;
  };

  struct screen* screen_ = nullptr;
  FILE* output_ = nullptr;
  int outputFd_ = -1;
  int inputFd_ = -1;
  std::unique_ptr<TerminalRestore> restore_;
  std::unique_ptr<CellStyles> styles_;
  KeyDecoder decoder_;
  bool resizePending_ = false;
  bool suspended_ = false;
  bool mouse_ = false;  // mouse reporting and bracketed paste are on
  int escDelayMs_ = kEscDelayMs;
  std::array<Glyph, 256> glyphs_{};
  // A line over the status line until the next key or click after it was
  // shown: the replacement note (once a run), the locale fallback.
  std::string note_;
  bool replacedNoteGiven_ = false;
  bool notePresented_ = false;  // on the terminal since it was set

  std::vector<Cell> shadow_;  // what the terminal shows now
  int shadowWidth_ = 0;
  int shadowHeight_ = 0;
  bool fullRedraw_ = true;
  int cursorVisibility_ = -1;  // as last given to curs_set, -1 unknown
  PresentStats stats_;
};

}  // namespace ui
