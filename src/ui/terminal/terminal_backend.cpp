#include "ui/terminal/terminal_backend.h"

#include <curses.h>
#include <errno.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstring>
#include <cwchar>

#include "base/cp437.h"
#include "ui/terminal/cell_style.h"
#include "ui/terminal/locale_charset.h"
#include "ui/terminal/terminal_facts.h"
#include "ui/terminal/terminfo_keys.h"

namespace ui {
namespace {

// Button-event tracking (1002) so that drags report moves; SGR form (1006)
// so that columns past 223 and releases of a named button come through.
constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
// Pasted text comes framed, so that it is not taken for typing.
constexpr char kPasteOn[] = "\x1b[?2004h";
constexpr char kPasteOff[] = "\x1b[?2004l";
// Modified keys that would otherwise look alike (Ctrl+Shift+Z, Ctrl+Z) come
// as CSI 27;m;c~ (modifyOtherKeys 1); the plain Ctrl+letters stay as they are.
constexpr char kModifiedKeysOn[] = "\x1b[>4;1m";
constexpr char kModifiedKeysOff[] = "\x1b[>4m";
constexpr char kReplacedNote[] = "Characters outside the PC character set were replaced by ?";
// Bytes taken in one go before they are decoded; more simply waits for the next turn.
constexpr size_t kReadBurst = 4096;

std::string Capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

// Whether the locale's character set has `wc` (the C library's own
// conversion, which ncursesw uses to write it).
bool LocaleShows(wchar_t wc) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, wc, &state) != static_cast<size_t>(-1);
}

attr_t CursesAttrs(uint8_t flags) {
  attr_t attrs = A_NORMAL;
  if (flags & kStyleBold) attrs |= A_BOLD;
  if (flags & kStyleUnderline) attrs |= A_UNDERLINE;
  if (flags & kStyleReverse) attrs |= A_REVERSE;
  if (flags & kStyleBlink) attrs |= A_BLINK;
  return attrs;
}

int Utf8Length(char32_t cp) {
  if (cp < 0x80) return 1;
  if (cp < 0x800) return 2;
  if (cp < 0x10000) return 3;
  return 4;
}

}  // namespace

std::unique_ptr<TerminalBackend> TerminalBackend::Create(const TerminalOptions& options,
                                                         std::string* error) {
  std::unique_ptr<TerminalBackend> backend(new TerminalBackend());
  if (!backend->Start(options, error)) return nullptr;
  return backend;
}

bool TerminalBackend::Start(const TerminalOptions& options, std::string* error) {
  // The locale decides how ncursesw writes wide characters; it must be set
  // before the terminal starts. One the machine lacks is said once, where
  // the replacement note goes.
  if (std::string fallback = SetLocaleFromEnvironment(); !fallback.empty()) SetNote(fallback);
  BuildGlyphs();
  // A Latin-1 console types Latin-1: keys are read in the set the screen
  // is written in.
  decoder_.UseCharset(LocaleCharsetReader());
  escDelayMs_ = EscDelayFrom(std::getenv("ESCDELAY"), kEscDelayMs);
  output_ = options.output;
  outputFd_ = fileno(options.output);
  inputFd_ = fileno(options.input);
  if (!isatty(outputFd_) || !isatty(inputFd_)) {
    *error = "standard input and output must be a terminal";
    return false;
  }
  // The handlers go in before ncurses starts, so that ncurses leaves
  // SIGINT and SIGTERM to them.
  restore_ = TerminalRestore::Create(outputFd_);
  if (!restore_) {
    *error = "the terminal is already in use by this program";
    return false;
  }
  const char* termType = options.termType.empty() ? nullptr : options.termType.c_str();
  // Both switches are process-wide and read by newterm; they are set each
  // time, so that one run's absurd COLUMNS does not outlast it.
  const bool sizeFromEnvironment = SizeVariablesUsable(getenv("LINES"), getenv("COLUMNS"));
  use_env(sizeFromEnvironment);
  use_tioctl(!sizeFromEnvironment);
  screen_ = newterm(termType, options.output, options.input);
  if (screen_ == nullptr) {
    const char* envTerm = getenv("TERM");
    *error = std::string("cannot use the terminal type ") + (termType  ? termType
                                                             : envTerm ? envTerm
                                                                       : "(TERM not set)");
    return false;
  }
  set_term(screen_);
  // Without cursor addressing (dumb, a printing terminal) nothing can be
  // drawn where it belongs.
  if (Capability("cup").empty() || tigetflag(const_cast<char*>("hc")) > 0) {
    *error = std::string("the terminal type ") + termname() +
             " cannot place the cursor; a full-screen program needs one (try TERM=xterm)";
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
    return false;
  }
  restore_->Push(
      Capability("sgr0") + Capability("cnorm") + Capability("rmkx") + Capability("rmcup"), [] {
        curs_set(1);
        endwin();
      });

  raw();
  noecho();
  nonl();
  // The decoder reads every sequence itself; ncurses hands over plain bytes.
  keypad(stdscr, FALSE);
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  set_escdelay(escDelayMs_);
  SetUpColors();
  LearnTerminfoKeys(decoder_);

  wrefresh(stdscr);
  // The same test as ncurses' own: the description names a mouse, or the
  // terminal is an xterm; the paste frame goes with it.
  mouse_ = TerminalHasMouse(termname(), Capability("kmous"));
  if (mouse_) {
    WriteRaw(kMouseOn);
    restore_->Push(kMouseOff);
    WriteRaw(kPasteOn);
    restore_->Push(kPasteOff);
    WriteRaw(kModifiedKeysOn);
    restore_->Push(kModifiedKeysOff);
  }
  return true;
}

TerminalBackend::~TerminalBackend() {
  if (restore_) restore_->Unwind();
  if (screen_) delscreen(screen_);
}

void TerminalBackend::SetUpColors() {
  int colors = 0;
  int pairs = 0;
  if (!NoColorAsked(getenv("NO_COLOR")) && has_colors() && start_color() == OK) {
    // Pair 0 is the PC's light grey on black, the colour of a blank cell.
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    colors = COLORS;
    pairs = COLOR_PAIRS;
  }
  styles_ = std::make_unique<CellStyles>(
      colors, pairs, [](short pair, short fg, short bg) { return init_pair(pair, fg, bg) == OK; });
}

Point TerminalBackend::Size() const {
  int rows = 0;
  int cols = 0;
  getmaxyx(stdscr, rows, cols);
  return {std::max(cols, kMinTerminalWidth), std::max(rows, kMinTerminalHeight)};
}

ScreenKind TerminalBackend::Kind() const {
  return styles_->Kind();
}

void TerminalBackend::Present(const ScreenBuffer& screen) {
  if (suspended_) return;
  int rows = 0;
  int cols = 0;
  getmaxyx(stdscr, rows, cols);
  if (cols != shadowWidth_ || rows != shadowHeight_) fullRedraw_ = true;
  if (cols < kMinTerminalWidth || rows < kMinTerminalHeight) {
    ShowSizeNotice(cols, rows);
    return;
  }
  const bool full = fullRedraw_;
  if (full) {
    shadowWidth_ = cols;
    shadowHeight_ = rows;
    shadow_.assign(static_cast<size_t>(cols) * rows, Cell{});
    werase(stdscr);
    clearok(curscr, TRUE);
    ++stats_.fullRedraws;
  }
  const int width = std::min(screen.Width(), cols);
  const int height = std::min(screen.Height(), rows);
  std::vector<cchar_t> run;
  run.reserve(static_cast<size_t>(std::max(width, 0)));
  for (int y = 0; y < height; ++y) {
    int runStart = 0;
    auto flush = [&] {
      if (run.empty()) return;
      mvwadd_wchnstr(stdscr, y, runStart, run.data(), static_cast<int>(run.size()));
      run.clear();
    };
    for (int x = 0; x < width; ++x) {
      const Cell& cell = screen.At(x, y);
      Cell& shown = shadow_[static_cast<size_t>(y) * cols + x];
      if (!full && cell == shown) {
        flush();
        continue;
      }
      if (run.empty()) runStart = x;
      const Glyph& glyph = glyphs_[cell.ch];
      wchar_t text[2] = {glyph.wc, L'\0'};
      CellStyle style = styles_->For(cell.attr);
      cchar_t out;
      setcchar(&out, text, CursesAttrs(style.flags) | (glyph.lineDrawing ? A_ALTCHARSET : A_NORMAL),
               style.pair, nullptr);
      run.push_back(out);
      shown = cell;
      ++stats_.cellsSent;
      stats_.glyphBytes += static_cast<uint64_t>(Utf8Length(static_cast<char32_t>(glyph.wc)));
    }
    flush();
  }
  if (!note_.empty()) {
    ShowNote(screen, rows);
    notePresented_ = true;
  }
  PlaceCursor(screen);
  wrefresh(stdscr);
  fullRedraw_ = false;
  ++stats_.presents;
}

void TerminalBackend::PlaceCursor(const ScreenBuffer& screen) {
  int rows = 0;
  int cols = 0;
  getmaxyx(stdscr, rows, cols);
  const Point at = screen.cursor;
  int visibility = 0;
  if (screen.cursorShape != CursorShape::Hidden && at.x >= 0 && at.y >= 0 && at.x < cols &&
      at.y < rows && at.x < screen.Width() && at.y < screen.Height())
    visibility = screen.cursorShape == CursorShape::Block ? 2 : 1;
  if (visibility) wmove(stdscr, at.y, at.x);
  if (visibility != cursorVisibility_) {
    // Not every terminal has a very visible cursor; the normal one will do.
    if (curs_set(visibility) == ERR && visibility == 2) curs_set(1);
    cursorVisibility_ = visibility;
  }
}

bool TerminalBackend::InputGone() const {
  pollfd p{inputFd_, POLLIN, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
}

int TerminalBackend::ReadByte(int timeoutMs) {
  // The wait is ours, not ncurses', so that a stop signal ends it through
  // the wake pipe. With the keypad off ncurses reads one byte per call and
  // keeps none back, so a quiet descriptor means nothing is waiting.
  if (timeoutMs != 0) {
    pollfd fds[2] = {{inputFd_, POLLIN, 0}, {restore_->WakeFd(), POLLIN, 0}};
    poll(fds, fds[1].fd >= 0 ? 2 : 1, timeoutMs);
    if (restore_->StopSignal()) return ERR;
  }
  // A resize that interrupted the wait comes out of here as KEY_RESIZE.
  wtimeout(stdscr, 0);
  return wgetch(stdscr);
}

int TerminalBackend::PendingSignal() const {
  return restore_ ? restore_->StopSignal() : 0;
}

std::optional<Event> TerminalBackend::Deliver(const DecodedInput& input) {
  if (TooSmall()) return std::nullopt;  // typing blind helps nobody
  if (input.replaced && !replacedNoteGiven_) {
    replacedNoteGiven_ = true;
    SetNote(kReplacedNote);
  } else if (!note_.empty() && notePresented_ && input.kind == DecodedInput::Kind::Event) {
    // The note goes with the first key or click after it was seen; its row
    // is sent again.
    note_.clear();
    const int row = shadowHeight_ - 1;
    for (int x = 0; x < shadowWidth_ && row >= 0; ++x)
      shadow_[static_cast<size_t>(row) * shadowWidth_ + x] = Cell{0xFF, 0xFF};
  }
  switch (input.kind) {
    case DecodedInput::Kind::Event:
      return input.event;
    case DecodedInput::Kind::Refused:
      Beep();
      return std::nullopt;
    case DecodedInput::Kind::Ignored:
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<Event> TerminalBackend::Poll(int timeoutMs) {
  const int64_t deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
  for (;;) {
    while (auto input = decoder_.Next())
      if (auto event = Deliver(*input)) return event;
    if (resizePending_) {
      resizePending_ = false;
      fullRedraw_ = true;
      Event resize;
      resize.what = kEvResize;
      return resize;
    }
    if (PendingSignal()) return std::nullopt;
    const bool partial = decoder_.HasPartial();
    int wait = -1;
    if (partial) {
      wait = escDelayMs_;
    } else if (deadline >= 0) {
      wait = static_cast<int>(std::max<int64_t>(0, deadline - NowMs()));
    }
    int c = ReadByte(wait);
    if (c == KEY_RESIZE) {
      resizePending_ = true;
      continue;
    }
    if (c == ERR) {
      if (partial) {
        // The Esc delay passed: what waits is all there is.
        if (auto input = decoder_.Flush())
          if (auto event = Deliver(*input)) return event;
        continue;
      }
      if (deadline >= 0 && NowMs() >= deadline) return std::nullopt;
      if (PendingSignal()) return std::nullopt;
      // A terminal that has gone away answers every wait at once; without
      // this the program would spin. It is a hang-up, whether or not the
      // signal came.
      if (InputGone()) raise(SIGHUP);
      continue;  // interrupted; wait for the rest of the time
    }
    // With the keypad off ncurses hands over bytes; any other code of its
    // own means nothing here.
    std::string bytes;
    if (c <= 0xFF) bytes.push_back(static_cast<char>(c));
    while (bytes.size() < kReadBurst) {
      c = ReadByte(0);
      if (c == ERR) break;
      if (c == KEY_RESIZE) {
        resizePending_ = true;
        break;
      }
      if (c <= 0xFF) bytes.push_back(static_cast<char>(c));
    }
    decoder_.Feed(bytes);
  }
}

int64_t TerminalBackend::NowMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TerminalBackend::Beep() {
  beep();
}

void TerminalBackend::Suspend() {
  if (suspended_) return;
  def_prog_mode();
  if (mouse_) WriteRaw(std::string(kModifiedKeysOff) + kPasteOff + kMouseOff);
  endwin();
  suspended_ = true;
}

void TerminalBackend::Resume() {
  if (!suspended_) return;
  reset_prog_mode();
  wrefresh(stdscr);
  if (mouse_) WriteRaw(std::string(kMouseOn) + kPasteOn + kModifiedKeysOn);
  suspended_ = false;
  fullRedraw_ = true;
  cursorVisibility_ = -1;
}

void TerminalBackend::BuildGlyphs() {
  const bool utf8 = base::LocaleUsesUtf8();
  for (int code = 0; code < 256; ++code) {
    const auto ch = static_cast<uint8_t>(code);
    const auto wc = static_cast<wchar_t>(base::Cp437ToUnicode(ch));
    Glyph& glyph = glyphs_[ch];
    if (utf8 || wc < 0x80 || LocaleShows(wc)) {
      glyph = {wc, false};
    } else if (char line = LineDrawingFor(ch)) {
      glyph = {static_cast<wchar_t>(line), true};
    } else {
      glyph = {L'?', false};
    }
  }
}

bool TerminalBackend::TooSmall() const {
  int rows = 0;
  int cols = 0;
  getmaxyx(stdscr, rows, cols);
  return cols < kMinTerminalWidth || rows < kMinTerminalHeight;
}

void TerminalBackend::ShowSizeNotice(int cols, int rows) {
  werase(stdscr);
  for (const NoticeLine& line : SmallTerminalNotice(cols, rows))
    mvwaddnstr(stdscr, line.row, line.column, line.text.c_str(), cols - line.column);
  if (cursorVisibility_ != 0) {
    curs_set(0);
    cursorVisibility_ = 0;
  }
  wrefresh(stdscr);
  // Whatever was shown is gone: once the terminal is large enough, every
  // cell goes out again.
  fullRedraw_ = true;
  shadowWidth_ = cols;
  shadowHeight_ = rows;
  shadow_.clear();
}

void TerminalBackend::ShowNote(const ScreenBuffer& screen, int rows) {
  const int row = std::min(screen.Height(), rows) - 1;
  if (row < 0) return;
  const int width = std::min(screen.Width(), shadowWidth_);
  CellStyle style = styles_->For(screen.At(0, row).attr);
  std::string text = " " + note_;
  text.resize(static_cast<size_t>(std::max(width, 0)), ' ');
  wattr_set(stdscr, CursesAttrs(style.flags), style.pair, nullptr);
  mvwaddnstr(stdscr, row, 0, text.c_str(), width);
  wattr_set(stdscr, A_NORMAL, 0, nullptr);
  // Marked unknown, so that the status line is sent again once the note goes.
  for (int x = 0; x < width; ++x)
    shadow_[static_cast<size_t>(row) * shadowWidth_ + x] = Cell{0xFF, 0xFF};
}

void TerminalBackend::SetNote(std::string text) {
  note_ = std::move(text);
  notePresented_ = false;
}

void TerminalBackend::WriteRaw(const std::string& bytes) {
  fflush(output_);
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = write(outputFd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    left -= static_cast<size_t>(n);
  }
}

}  // namespace ui
