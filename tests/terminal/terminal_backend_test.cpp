// The backend on a pseudo terminal: what it reads, what it sends, and the
// state it leaves the tty in on each way out.
#include "ui/terminal/terminal_backend.h"

// Callers of the backend must not get the curses macros (clear(), erase(),
// move() ...), which break ordinary member calls such as text.erase(0, 1).
#if defined(clear) || defined(erase) || defined(move) || defined(OK)
#error "terminal_backend.h brings in the curses header"
#endif

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "terminal/made_locale.h"
#include "terminal/terminal_world.h"

namespace ui {
namespace {

// Each test plays the terminal: it types bytes on the master side of a pseudo terminal, the
// backend reads them from the slave side through Poll, and what Present or a change of state sends
// is read back with Drain and searched for escape sequences. The environment is set first, since
// the tests expect a backend to take its locale, size and colours from it when it is created.
// Output is drained before the step under test, so that a match belongs to that step. Ways out
// that would end the test process run in a forked child, judged by exit status, output and tty
// modes.
constexpr char kMouseOn[] = "\x1b[?1006h";
// The two mouse markers name different modes: 1006 selects SGR coordinates, 1000 is button
// tracking. Finding one proves that this mode was switched, not the other.
constexpr char kMouseOff[] = "\x1b[?1000l";
constexpr char kLeaveAlternateScreen[] = "\x1b[?1049l";
constexpr char kPasteOn[] = "\x1b[?2004h";
constexpr char kPasteOff[] = "\x1b[?2004l";

// Each test in the same world, whatever the caller's environment.
class TerminalBackendTest : public testing::Test {
 protected:
  // As a member it is built before the test body runs and outlives every Pty and backend made
  // there, so a backend is destroyed in the same environment it was started in.
  TerminalWorld world_;
};

// A pseudo terminal, 80 x 25 unless told; the test plays the terminal on the
// master side.
class Pty {
 public:
  // O_NOCTTY keeps the pseudo terminal from becoming the controlling terminal of the test run, so
  // neither a resize nor a hang-up makes the kernel signal this process.
  explicit Pty(int cols = 80, int rows = 25) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    // An early return leaves in_ and out_ null, which is what Ok() reports; the destructor still
    // closes a master that was opened.
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    ioctl(slave_, TIOCSWINSZ, &size);
    // Each stream gets its own duplicate, because fclose closes the descriptor under it. slave_
    // stays open beside them for Canonical and Resize, and it keeps the tty and its modes alive in
    // the parent after a forked child has ended.
    in_ = fdopen(dup(slave_), "r");
    out_ = fdopen(dup(slave_), "w");
  }
  // The guards cover a constructor that returned early and a master already closed by CloseMaster.
  ~Pty() {
    if (in_) fclose(in_);
    if (out_) fclose(out_);
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  bool Ok() const { return in_ && out_; }
  // The streams are lent, not given: the Pty closes them. A backend must therefore go before its
  // Pty, which the tests get by declaring the Pty first.
  TerminalOptions Options() const { return TerminalOptions{in_, out_, "xterm-256color"}; }

  // A failed ASSERT leaves only this helper, not the calling test, which runs on to its next
  // check.
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  // Everything the program has sent so far (waits up to `ms` for the first byte).
  std::string Drain(int ms = 0) {
    std::string got;
    pollfd p{master_, POLLIN, 0};
    char buf[4096];
    // Only the wait for the first byte uses `ms`; after that the timeout is 0 and the loop ends at
    // the first gap. Bytes sent later wait for the next call. A hang-up without data sets no
    // POLLIN and ends the loop too.
    while (poll(&p, 1, got.empty() ? ms : 0) > 0 && (p.revents & POLLIN)) {
      ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
    return got;
  }
  // The modes belong to the tty, not to a descriptor, so slave_ shows what the backend set through
  // its own streams. The result is true only with both line input and echo on; a failed tcgetattr
  // leaves t zeroed and gives false.
  bool Canonical() const {
    termios t{};
    tcgetattr(slave_, &t);
    return (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
  }
  int master() const { return master_; }
  // The terminal changes size, as a window manager would make it.
  void Resize(int cols, int rows) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    ioctl(slave_, TIOCSWINSZ, &size);
    // The kernel signals a size change to the foreground group of a controlling terminal, which
    // this tty is not, so the signal is sent by hand after the new size is in place.
    kill(getpid(), SIGWINCH);
  }
  // The hang-up happens only when the last copy of the master is closed, so a forked child has to
  // close its inherited one as well. The -1 stops the destructor from closing the number a second
  // time.
  void CloseMaster() {
    close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
};

// A failure is recorded here but null is still returned, so callers assert the result before using
// it.
std::unique_ptr<TerminalBackend> Start(Pty& pty) {
  std::string error;
  auto backend = TerminalBackend::Create(pty.Options(), &error);
  EXPECT_TRUE(backend) << error;
  return backend;
}

TEST_F(TerminalBackendTest, ReadsKeysTheDecoderKnowsAndReplacesUnmappedCharacters) {
  Pty pty;
  ASSERT_TRUE(pty.Ok());
  auto backend = Start(pty);
  ASSERT_TRUE(backend);
  EXPECT_EQ(backend->Size(), (Point{80, 25}));
  EXPECT_EQ(backend->Kind(), ScreenKind::Color);
  EXPECT_FALSE(pty.Canonical());
  const std::string started = pty.Drain(100);
  EXPECT_NE(started.find(kMouseOn), std::string::npos);
  EXPECT_NE(started.find(kPasteOn), std::string::npos);

  // 17 is the number of F6, and the modifier is one more than its bit mask: 2 - 1 = 1, Shift.
  pty.Type("\x1b[17;2~");
  auto e = backend->Poll(2000);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->what, kEvKeyDown);
  EXPECT_EQ(e->key, (KeyEvent{Key::F6, 0, kShift}));

  // A lone Esc arrives once the short delay has passed, with nothing after it.
  pty.Type("\x1b");
  e = backend->Poll(2000);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->key, (KeyEvent{Key::Esc}));

  // A character the PC set lacks is a '?', and the status line says so
  // once, until the next key; bytes that are no character ring the bell.
  pty.Drain();
  ScreenBuffer screen(80, 25);
  backend->Present(screen);
  // Three inputs in one write: the euro sign, a byte that cannot occur in UTF-8, and z. The first
  // Poll returns the '?'; the second passes over the bad byte, ringing the bell, and returns z.
  pty.Type(
      "\xe2\x82\xac"
      "\xff"
      "z");
  e = backend->Poll(2000);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->key, (KeyEvent{Key::Char, '?'}));
  backend->Present(screen);
  EXPECT_NE(pty.Drain(100).find("Characters outside the PC character set were replaced by ?"),
            std::string::npos);
  e = backend->Poll(2000);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->key, (KeyEvent{Key::Char, 'z'}));
  EXPECT_NE(pty.Drain(100).find('\a'), std::string::npos);
  backend->Present(screen);
  // Reading z ended the notice, so this Present must not show it again.
  EXPECT_EQ(pty.Drain(100).find("Characters outside"), std::string::npos);
  pty.Type("\xf0\x9f\x8d\xba");
  e = backend->Poll(2000);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->key, (KeyEvent{Key::Char, '?'}));
  backend->Present(screen);
  EXPECT_EQ(pty.Drain(100).find("Characters outside"), std::string::npos) << "said once a run";

  pty.Type("\x1b[200~one\n  two\x1b[201~");
  e = backend->Poll(2000);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->key.key, Key::Paste);
  ASSERT_TRUE(e->paste);
  EXPECT_EQ(*e->paste, "one\r\n  two");

  // SGR button 2 is the right one, and coordinates count from 1: column 5, row 7 becomes the point
  // 4,6.
  pty.Type("\x1b[<2;5;7M");
  e = backend->Poll(2000);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->what, kEvMouseDown);
  EXPECT_EQ(e->mouse.where, (Point{4, 6}));
  EXPECT_EQ(e->mouse.buttons, kButtonRight);
  // No release came: the next key lets the button go before it arrives.
  pty.Type("q");
  e = backend->Poll(2000);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->what, kEvMouseUp);
  EXPECT_EQ(e->mouse.where, (Point{4, 6}));
  EXPECT_EQ(e->mouse.buttons, kButtonRight);
  // The q was read together with the release made up for it and is already waiting, so a zero
  // timeout is enough.
  e = backend->Poll(0);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->key, (KeyEvent{Key::Char, 'q'}));

  EXPECT_FALSE(backend->Poll(0));
}

TEST_F(TerminalBackendTest, LearnsTheKeysOfTheTerminalDescription) {
  // name of the description, bytes its keyboard sends, the key they are
  const std::vector<std::tuple<std::string, std::string, KeyEvent>> cases{
      {"linux", "\x1b[25~", KeyEvent{Key::F3, 0, kShift}},
      {"linux", "\x1b[[A", KeyEvent{Key::F1}},
      {"rxvt", "\x1b[34~", KeyEvent{Key::F10, 0, kShift}},
      {"rxvt", "\x1b[3$", KeyEvent{Key::Delete, 0, kShift}},
      {"rxvt", "\x1b[15^", KeyEvent{Key::F5, 0, kCtrl}},
      {"xterm", "\x1b[1;2Q", KeyEvent{Key::F2, 0, kShift}},
      {"xterm", "\x1b[3;5~", KeyEvent{Key::Delete, 0, kCtrl}},
  };
  // Only one backend may exist at a time; the one made here is destroyed at the end of each round,
  // before its Pty.
  for (const auto& [term, bytes, key] : cases) {
    SCOPED_TRACE(term + " " + testing::PrintToString(bytes));
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    TerminalOptions options = pty.Options();
    options.termType = term;
    std::string error;
    auto backend = TerminalBackend::Create(options, &error);
    ASSERT_TRUE(backend) << error;
    pty.Type(bytes);
    auto e = backend->Poll(2000);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->key, key);
  }
}

// The parameters of every SGR sequence (ESC [ ... m) in `sent`.
std::vector<std::string> SgrParameters(const std::string& sent) {
  std::vector<std::string> all;
  for (size_t at = sent.find("\x1b["); at != std::string::npos; at = sent.find("\x1b[", at + 1)) {
    // The sequence ends at the first character that is neither digit nor semicolon. A private mode
    // such as ESC [ ? 1006 h stops at the question mark, is not an SGR sequence and is skipped.
    size_t end = sent.find_first_not_of("0123456789;", at + 2);
    if (end == std::string::npos || sent[end] != 'm') continue;
    // The added semicolon ends the last parameter like the others: "1;97" becomes "1;97;" and
    // yields 1 and 97. A bare ESC [ m yields one empty parameter.
    std::string params = sent.substr(at + 2, end - at - 2) + ";";
    for (size_t from = 0, semi; (semi = params.find(';', from)) != std::string::npos;
         from = semi + 1)
      all.push_back(params.substr(from, semi - from));
  }
  return all;
}

// Whole parameters are compared, so looking for "1" is not satisfied by 31 or 10, as a plain text
// search would be.
bool HasSgrParameter(const std::string& sent, const std::string& param) {
  const std::vector<std::string> all = SgrParameters(sent);
  return std::find(all.begin(), all.end(), param) != all.end();
}

// Whether `sent` sets a foreground or background colour (SGR 30-49, 90-107,
// but for 39 and 49, the terminal's default colours).
bool SetsAColour(const std::string& sent) {
  for (const std::string& param : SgrParameters(sent)) {
    // An empty parameter means 0, the reset, and std::stoi would throw on it.
    const int n = param.empty() ? 0 : std::stoi(param);
    if (n == 39 || n == 49) continue;
    if ((n >= 30 && n <= 49) || (n >= 90 && n <= 107)) return true;
  }
  return false;
}

TEST_F(TerminalBackendTest, ScreenKindAndBrightColoursFollowTheDescription) {
  // A bright white cell is ANSI colour 15 with sixteen colours, bold with
  // eight and without colours.
  const std::vector<std::tuple<std::string, ScreenKind, std::string>> cases{
      {"xterm-256color", ScreenKind::Color, "97"},
      {"xterm", ScreenKind::Color, "1"},
      {"xterm-mono", ScreenKind::Monochrome, "1"},
  };
  for (const auto& [term, kind, brightParam] : cases) {
    SCOPED_TRACE(term);
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    TerminalOptions options = pty.Options();
    options.termType = term;
    std::string error;
    auto backend = TerminalBackend::Create(options, &error);
    ASSERT_TRUE(backend) << error;
    EXPECT_EQ(backend->Kind(), kind);
    pty.Drain(100);
    ScreenBuffer screen(80, 25);
    // The low four bits of the attribute are the foreground, the high four the background: 0x0F is
    // bright white on black. With sixteen colours that is 90 + 7 = 97.
    screen.At(5, 5) = Cell{'B', 0x0F};
    backend->Present(screen);
    std::string sent = pty.Drain(100);
    EXPECT_TRUE(HasSgrParameter(sent, brightParam)) << testing::PrintToString(sent);
  }
}

TEST_F(TerminalBackendTest, NoColorGivesTheLookOfATerminalWithoutColours) {
  // Any value that is not empty counts, even "0"; an empty one leaves the colours on.
  for (auto [noColor, kind] :
       {std::pair{"1", ScreenKind::Monochrome}, std::pair{"0", ScreenKind::Monochrome},
        std::pair{"", ScreenKind::Color}}) {
    SCOPED_TRACE(std::string("NO_COLOR=") + noColor);
    world_.Set("NO_COLOR", noColor);
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    auto backend = Start(pty);
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->Kind(), kind);
    pty.Drain(100);
    ScreenBuffer screen(80, 25);
    screen.At(5, 5) = Cell{'B', 0x1F};
    screen.At(6, 5) = Cell{'r', 0x4E};
    backend->Present(screen);
    const std::string sent = pty.Drain(100);
    // The comparison works both ways: the colour case has to find a colour, which shows that the
    // search can find one at all.
    EXPECT_EQ(SetsAColour(sent), kind == ScreenKind::Color) << testing::PrintToString(sent);
  }
}

TEST_F(TerminalBackendTest, AbsurdLinesOrColumnsGiveTheTerminalsOwnSize) {
  // Values ncurses would take over the terminal's size, or refuse the
  // terminal for; the last one is a sane one, which still counts.
  const std::vector<std::tuple<const char*, const char*, Point>> cases{
      {nullptr, "100000", Point{100, 30}},
      {"100000", nullptr, Point{100, 30}},
      {"30", "5000", Point{100, 30}},
      {"40", "90", Point{90, 40}},
  };
  for (const auto& [lines, columns, size] : cases) {
    SCOPED_TRACE(std::string("LINES=") + (lines ? lines : "unset") +
                 " COLUMNS=" + (columns ? columns : "unset"));
    world_.Set("LINES", lines);
    world_.Set("COLUMNS", columns);
    // 100 x 30 differs from the usual 80 x 25, so the expected size can come only from the tty and
    // not from a default.
    Pty pty(100, 30);
    ASSERT_TRUE(pty.Ok());
    auto backend = Start(pty);
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->Size(), size);
  }
}

TEST_F(TerminalBackendTest, AMissingLocaleFallsBackToUtf8AndSaysSoUntilTheNextKey) {
  // LC_ALL comes before LANG, so it has to be unset for the missing locale to be the one asked
  // for.
  world_.Set("LC_ALL", nullptr);
  world_.Set("LANG", "xx_ZZ.UTF-8");
  Pty pty;
  ASSERT_TRUE(pty.Ok());
  auto backend = Start(pty);
  ASSERT_TRUE(backend);
  pty.Drain(100);
  ScreenBuffer screen(80, 25);
  screen.At(0, 0) = Cell{0xC9, 0x1F};
  // Row 24 is the last one, where the notice appears. The F is covered by it and must be sent
  // again once the notice goes, although the cell itself has not changed.
  screen.At(1, 24) = Cell{'F', 0x70};
  backend->Present(screen);
  const std::string sent = pty.Drain(100);
  EXPECT_NE(sent.find("\xe2\x95\x94"), std::string::npos) << "a UTF-8 frame, not line drawing";
  EXPECT_NE(sent.find("Locale xx_ZZ.UTF-8 is not installed; using C.UTF-8"), std::string::npos)
      << testing::PrintToString(sent);
  pty.Type("q");
  auto e = backend->Poll(2000);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->key, (KeyEvent{Key::Char, 'q'}));
  backend->Present(screen);
  const std::string after = pty.Drain(100);
  EXPECT_EQ(after.find("is not installed"), std::string::npos);
  EXPECT_NE(after.find('F'), std::string::npos) << "the status line is back";
}

TEST_F(TerminalBackendTest, SendsOnlyChangedCellsUntilAFullRedrawIsDue) {
  Pty pty;
  ASSERT_TRUE(pty.Ok());
  auto backend = Start(pty);
  ASSERT_TRUE(backend);
  ScreenBuffer screen(80, 25);
  screen.At(0, 0) = Cell{0xC9, 0x1F};  // a box corner, white on blue
  backend->Present(screen);
  const std::string first = pty.Drain(100);
  EXPECT_NE(first.find("\xe2\x95\x94"), std::string::npos);  // as U+2554
  EXPECT_EQ(backend->Stats().cellsSent, 80u * 25u);

  backend->Present(screen);
  EXPECT_EQ(backend->Stats().cellsSent, 80u * 25u);
  screen.At(79, 24) = Cell{'x', 0x07};
  screen.At(10, 3) = Cell{0x82, 0x4E};
  backend->Present(screen);
  // The count runs on over the backend's life: 2000 cells for the first screen, none for the
  // unchanged one, then 2 for the changed cells, 2002 in all.
  EXPECT_EQ(backend->Stats().cellsSent, 80u * 25u + 2);
  EXPECT_NE(pty.Drain(100).find("\xc3\xa9"), std::string::npos);

  backend->Suspend();
  EXPECT_TRUE(pty.Canonical());
  const std::string suspended = pty.Drain(100);
  EXPECT_NE(suspended.find(kMouseOff), std::string::npos);
  EXPECT_NE(suspended.find(kPasteOff), std::string::npos);
  backend->Resume();
  EXPECT_FALSE(pty.Canonical());
  const std::string resumed = pty.Drain(100);
  EXPECT_NE(resumed.find(kMouseOn), std::string::npos);
  EXPECT_NE(resumed.find(kPasteOn), std::string::npos);
  backend->Present(screen);
  // Whatever ran during the suspension may have written on the screen, so nothing on it can be
  // relied on and all cells go out again: 2000 + 2 + 2000 = 4002.
  EXPECT_EQ(backend->Stats().cellsSent, 2u * 80u * 25u + 2);
  EXPECT_EQ(backend->Stats().fullRedraws, 2u);
}

TEST_F(TerminalBackendTest, DestructionGivesTheTerminalBack) {
  Pty pty;
  ASSERT_TRUE(pty.Ok());
  {
    auto backend = Start(pty);
    ASSERT_TRUE(backend);
    std::string error;
    EXPECT_FALSE(TerminalBackend::Create(pty.Options(), &error)) << "a second backend at once";
    EXPECT_FALSE(error.empty());
    // Clears the start-up output, so that the tail read after the block holds only what
    // destruction sent.
    pty.Drain(100);
  }
  EXPECT_TRUE(pty.Canonical());
  std::string tail = pty.Drain(100);
  EXPECT_NE(tail.find(kMouseOff), std::string::npos);
  EXPECT_NE(tail.find(kLeaveAlternateScreen), std::string::npos);
  // And it can start again afterwards.
  auto again = Start(pty);
  EXPECT_TRUE(again);
}

// Every way out of the program, each in a child process on its own tty.
struct WayOut {
  const char* name;
  // The function may return: raising a stop signal only records it in the backend, and the child
  // goes on to its Poll.
  std::function<void(FILE* tty)> leave;
  int signal;  // the signal the child must die of, 0 for an exit
};

TEST_F(TerminalBackendTest, EveryWayOutRestoresTheTerminal) {
  const std::vector<WayOut> ways{
      {"SIGTERM", [](FILE*) { raise(SIGTERM); }, SIGTERM},
      {"SIGHUP", [](FILE*) { raise(SIGHUP); }, SIGHUP},
      {"SIGINT", [](FILE*) { raise(SIGINT); }, SIGINT},
      {"SIGSEGV", [](FILE*) { raise(SIGSEGV); }, SIGSEGV},
      {"abort", [](FILE*) { std::abort(); }, SIGABRT},
      {"terminate", [](FILE*) { std::terminate(); }, SIGABRT},
      {"exit", [](FILE*) { std::exit(3); }, 0},
      {"halt report",
       [](FILE* tty) {
         RestoreTerminalNow();
         std::fputs("Program halted.\n", tty);
         std::fflush(tty);
         // _exit runs no destructors and no exit handlers, so only the explicit call above can
         // have restored the terminal.
         _exit(4);
       },
       0},
  };
  for (const WayOut& way : ways) {
    SCOPED_TRACE(way.name);
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    // Carries one byte from the child, the signal its backend recorded; the other ways out send
    // nothing.
    int hookPipe[2];
    ASSERT_EQ(pipe(hookPipe), 0);
    // Buffered output would otherwise be copied into the child and could be written twice.
    fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(hookPipe[0]);
      std::string error;
      auto backend = TerminalBackend::Create(pty.Options(), &error);
      // The child reports trouble by its own exit codes, 100 to 103, because a failed check in it
      // would not reach the parent's test result.
      if (!backend) _exit(100);
      // A second start is refused and must leave the first one's way back alone.
      if (TerminalBackend::Create(pty.Options(), &error)) _exit(103);
      ScreenBuffer screen(80, 25);
      screen.cursorShape = CursorShape::Hidden;
      backend->Present(screen);
      way.leave(pty.Options().output);
      // Only a stop signal comes back here: recorded, and a wait that does
      // not end on its own returns at once. The program then leaves the
      // ordinary way.
      if (!backend->Poll(-1)) {
        char c = static_cast<char>(backend->PendingSignal());
        if (write(hookPipe[1], &c, 1) < 0) _exit(101);
        int status = 128 + backend->PendingSignal();
        // _exit would skip the destructor, which is what gives the terminal back on this path.
        backend.reset();
        _exit(status);
      }
      _exit(102);
    }
    // With the parent's write end open the read below would never see the end of the pipe and
    // would block for a child that sent nothing.
    close(hookPipe[1]);
    // Output is drained while waiting, since a child whose tty buffer is full would block and
    // never end. One more Drain after the exit takes what came in between.
    std::string output;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) output += pty.Drain(20);
    output += pty.Drain(50);
    char hook = 0;
    ssize_t hookBytes = read(hookPipe[0], &hook, 1);
    close(hookPipe[0]);

    const bool stop = way.signal == SIGTERM || way.signal == SIGHUP || way.signal == SIGINT;
    if (stop) {
      ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
      // A stop signal ends in an ordinary exit by the child's own code, for instance 128 + 15 =
      // 143 for SIGTERM.
      EXPECT_EQ(WEXITSTATUS(status), 128 + way.signal);
    } else if (way.signal) {
      // A crash must still end as that signal after the terminal is restored, so that whoever
      // started the program sees the true cause.
      ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
      EXPECT_EQ(WTERMSIG(status), way.signal);
    } else {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_NE(WEXITSTATUS(status), 100);
      EXPECT_NE(WEXITSTATUS(status), 102);
      EXPECT_NE(WEXITSTATUS(status), 103);
    }
    EXPECT_TRUE(pty.Canonical());
    // Searching from the last switch-on means that the sequences found after it belong to the way
    // out, not to the start.
    size_t on = output.rfind(kMouseOn);
    ASSERT_NE(on, std::string::npos);
    EXPECT_NE(output.find(kMouseOff, on), std::string::npos);
    size_t left = output.find(kLeaveAlternateScreen, on);
    EXPECT_NE(left, std::string::npos);
    if (std::string(way.name) == "halt report") {
      EXPECT_NE(output.find("Program halted.", left), std::string::npos)
          << "the report follows the restore";
    }
    // The equality demands the byte from the three stop signals and its absence from the rest; at
    // the end of the pipe read returns 0 and the left side is false.
    EXPECT_EQ(hookBytes == 1 && hook == way.signal, stop)
        << "stop signals are recorded and reported, the others end the program";
  }
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

// Under a C locale the frame comes from the terminal's line-drawing set
// and what the locale cannot show is a '?'.
TEST_F(TerminalBackendTest, BoxDrawingUsesTheLineDrawingSetUnderACLocale) {
  world_.Set("LC_ALL", "C");
  {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    auto backend = Start(pty);
    ASSERT_TRUE(backend);
    pty.Drain(100);
    ScreenBuffer screen(80, 25);
    // 0xBA is the double vertical line and 0x82 the e acute, which ASCII lacks. The plain e beside
    // it lets the test look for "?e" and so tie the question mark to that cell.
    screen.At(3, 3) = Cell{0xBA, 0x07};
    screen.At(5, 3) = Cell{0x82, 0x07};
    screen.At(6, 3) = Cell{'e', 0x07};
    backend->Present(screen);
    const std::string sent = pty.Drain(100);
    EXPECT_EQ(sent.find("\xe2\x95\x91"), std::string::npos) << testing::PrintToString(sent);
    // ESC ( 0 selects the line-drawing set, in which the letter x is a vertical line; ESC ( B goes
    // back to ASCII. Without the return the text after it would show as lines.
    const size_t shift = sent.find("\x1b(0");
    EXPECT_NE(shift, std::string::npos) << testing::PrintToString(sent);
    EXPECT_NE(sent.find("x\x1b(B", shift), std::string::npos) << testing::PrintToString(sent);
    EXPECT_NE(sent.find("?e"), std::string::npos) << testing::PrintToString(sent);
  }
}

TEST_F(TerminalBackendTest, RefusesATerminalThatCannotPlaceTheCursor) {
  for (const char* term : {"dumb"}) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    TerminalOptions options = pty.Options();
    options.termType = term;
    std::string error;
    EXPECT_FALSE(TerminalBackend::Create(options, &error));
    EXPECT_EQ(error,
              std::string("the terminal type ") + term +
                  " cannot place the cursor; a full-screen program needs one (try TERM=xterm)");
    // A refused start must leave the tty in the modes it had, as no backend exists to restore them
    // later.
    EXPECT_TRUE(pty.Canonical());
  }
  // The backend can start again afterwards.
  Pty pty;
  ASSERT_TRUE(pty.Ok());
  EXPECT_TRUE(Start(pty));
}

TEST_F(TerminalBackendTest, MouseAndPasteModesOnlyWhereTheTerminalHasAMouse) {
  for (auto [term, mouse] : {std::pair{"vt100", false}, std::pair{"vt220", false},
                             std::pair{"screen", true}, std::pair{"xterm-mono", true}}) {
    SCOPED_TRACE(term);
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    TerminalOptions options = pty.Options();
    options.termType = term;
    std::string error;
    auto backend = TerminalBackend::Create(options, &error);
    ASSERT_TRUE(backend) << error;
    // The wait also serves the terminals without a mouse: it gives start-up output time to arrive
    // before its absence is checked.
    const std::string sent = pty.Drain(100);
    EXPECT_EQ(sent.find(kMouseOn) != std::string::npos, mouse);
    EXPECT_EQ(sent.find(kPasteOn) != std::string::npos, mouse);
  }
}

TEST_F(TerminalBackendTest, ASmallTerminalShowsTheNoticeAndDropsInputUntilItGrows) {
  Pty pty;
  ASSERT_TRUE(pty.Ok());
  auto backend = Start(pty);
  ASSERT_TRUE(backend);
  pty.Resize(60, 20);
  EXPECT_EQ(backend->Poll(2000)->what, kEvResize);
  // The program keeps its 80 x 25 screen although the tty is now 60 x 20; only what is shown
  // changes.
  EXPECT_EQ(backend->Size(), (Point{80, 25}));
  ScreenBuffer screen(80, 25);
  screen.At(0, 0) = Cell{'M', 0x07};
  pty.Drain(100);
  backend->Present(screen);
  EXPECT_NE(pty.Drain(100).find("ZYMO needs a terminal of at least 80 x 25 (now 60 x 20)."),
            std::string::npos);
  pty.Type("q");
  // The key is dropped, not kept for later: after the terminal has grown, the first key to arrive
  // is r.
  EXPECT_FALSE(backend->Poll(200));
  pty.Resize(80, 25);
  EXPECT_EQ(backend->Poll(2000)->what, kEvResize);
  backend->Present(screen);
  // Exactly 2000 in all, so the Present that showed the notice counted no cells.
  EXPECT_EQ(backend->Stats().cellsSent, 80u * 25u) << "every cell again";
  pty.Type("r");
  EXPECT_EQ(backend->Poll(2000)->key, (KeyEvent{Key::Char, 'r'}));
}

TEST_F(TerminalBackendTest, StartingTheTerminalLeavesNumbersWithADecimalPoint) {
  MadeLocale german("de_DE", "UTF-8");
  if (!german.Ok()) GTEST_SKIP() << "SKIPPED: " << german.Why();
  // Proves that the locale loads, as the check below would pass for nothing if it did not. The
  // process then goes back to C, so the backend alone decides what is set.
  ASSERT_TRUE(setlocale(LC_ALL, german.Name().c_str()));
  setlocale(LC_ALL, "C");
  world_.Set("LC_ALL", german.Name().c_str());
  {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    auto backend = Start(pty);
    ASSERT_TRUE(backend);
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", 1.05);
    // German number rules would give "1,050".
    EXPECT_STREQ(text, "1.050");
  }
}

TEST_F(TerminalBackendTest, HungUpTerminalEndsTheProgramInsteadOfSpinning) {
  Pty pty;
  ASSERT_TRUE(pty.Ok());
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  fflush(nullptr);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(ready[0]);
    close(pty.master());  // only the parent plays the terminal, so its close hangs up
    std::string error;
    auto backend = TerminalBackend::Create(pty.Options(), &error);
    if (!backend) _exit(100);
    // Sent only once the backend is running, so that the hang-up meets a started terminal and not
    // one still being set up.
    if (write(ready[1], "r", 1) != 1) _exit(101);
    alarm(10);  // a spinning Poll dies of SIGALRM instead of hanging the test
    // Neither an event nor an empty return ends the loop while no signal is recorded; the alarm
    // limits how long that can go on.
    while (backend->Poll(-1) || backend->PendingSignal() == 0) {
    }
    _exit(128 + backend->PendingSignal());
  }
  // If the child ends before it is ready, the pipe then has no writer left and the read below
  // returns 0 and fails instead of blocking.
  close(ready[1]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  // The tty is not the child's controlling terminal, so the kernel sends no SIGHUP; the backend
  // has to notice the dead line itself and record the signal, giving 128 + 1 = 129.
  pty.CloseMaster();
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // The hang-up way out: a SIGHUP recorded for the program to act on.
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGHUP);
}

}  // namespace
}  // namespace ui
