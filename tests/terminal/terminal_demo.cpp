// A stand-in for the application in terminal tests: it uses the terminal
// backend alone, draws a menu bar, a status line and a framed box, shows the
// name of every key and mouse event at a fixed row, opens a fake File menu on
// F10 or Alt+F, runs a shell in the normal screen on Alt+S, and ends on Alt+X.
//
//   terminal_demo [--hook-file PATH]
// With --hook-file, a stop signal (SIGINT, SIGTERM, SIGHUP) that ends the
// demo writes "stop <signal>" to PATH once the terminal is back to normal.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/cp437.h"
#include "ui/screen/keys.h"
#include "ui/terminal/terminal_backend.h"

namespace {

constexpr uint8_t kBarAttr = 0x70;
constexpr uint8_t kDeskAttr = 0x17;
constexpr uint8_t kMenuAttr = 0x30;
constexpr int kEventRow = 10;

void Put(ui::ScreenBuffer& s, int x, int y, std::string_view text, uint8_t attr) {
  for (char c : text) {
    if (x >= s.Width() || y >= s.Height()) return;
    s.At(x++, y) = ui::Cell{static_cast<uint8_t>(c), attr};
  }
}

void Fill(ui::ScreenBuffer& s, int y, uint8_t attr) {
  for (int x = 0; x < s.Width(); ++x) s.At(x, y) = ui::Cell{' ', attr};
}

std::string Describe(const ui::Event& e) {
  char text[96];
  if (e.what == ui::kEvKeyDown) {
    if (e.key.key == ui::Key::Char && e.key.ch >= 0x80) {
      std::snprintf(text, sizeof text, "Key: char 0x%02X ", e.key.ch);
      return std::string(text) + static_cast<char>(e.key.ch);
    }
    return "Key: " + ui::KeyName(e.key);
  }
  if (e.what == ui::kEvResize) return "Resize";
  const char* what = e.what == ui::kEvMouseDown ? "down" : e.what == ui::kEvMouseUp ? "up" : "move";
  const char* button = e.mouse.buttons == ui::kButtonLeft    ? "left"
                       : e.mouse.buttons == ui::kButtonRight ? "right"
                                                             : "none";
  std::snprintf(text, sizeof text, "Mouse: %s %s %d,%d%s", what, button, e.mouse.where.x,
                e.mouse.where.y, (e.mouse.mods & ui::kCtrl) ? " ctrl" : "");
  return text;
}

struct DemoState {
  std::string lastEvent = "(none)";
  int events = 0;
  bool menuOpen = false;
};

void Draw(ui::ScreenBuffer& s, const DemoState& state) {
  for (int y = 0; y < s.Height(); ++y) Fill(s, y, kDeskAttr);
  Fill(s, 0, kBarAttr);
  Put(s, 2, 0, "File  Edit  Windows", kBarAttr);
  Fill(s, s.Height() - 1, kBarAttr);
  Put(s, 1, s.Height() - 1, "Alt-X Exit  F10 Menu  Alt-S Shell", kBarAttr);
  // A double frame in CP 437 box characters.
  Put(s, 40, 3, "\xC9\xCD\xCD\xCD\xCD\xBB", kDeskAttr);
  Put(s, 40, 4, "\xBA\xB1\xB1\xB1\xB1\xBA", kDeskAttr);
  Put(s, 40, 5, "\xC8\xCD\xCD\xCD\xCD\xBC", kDeskAttr);
  Put(s, 2, kEventRow, "Last event: " + state.lastEvent, kDeskAttr);
  Put(s, 2, kEventRow + 1, "Events: " + std::to_string(state.events), kDeskAttr);
  if (state.menuOpen) {
    Put(s, 1, 1,
        "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
        "\xBF",
        kMenuAttr);
    Put(s, 1, 2, "\xB3 New Recipe...  Alt-N \xB3", kMenuAttr);
    Put(s, 1, 3, "\xB3 Exit           Alt-X \xB3", kMenuAttr);
    Put(s, 1, 4,
        "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
        "\xD9",
        kMenuAttr);
  }
  s.cursor = {2 + 12 + static_cast<int>(state.lastEvent.size()), kEventRow};
  s.cursorShape = ui::CursorShape::Underline;
}

void RunShell() {
  pid_t pid = fork();
  if (pid == 0) {
    setenv("PS1", "child$ ", 1);
    execl("/bin/sh", "sh", static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid > 0) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

std::string gHookFile;

// A stop signal, noticed outside its handler: the terminal back to normal
// by the backend's destruction, a note in the hook file, 128 + signal.
int Stop(std::unique_ptr<ui::TerminalBackend> backend, int signal) {
  backend.reset();
  if (!gHookFile.empty()) {
    if (FILE* f = std::fopen(gHookFile.c_str(), "w")) {
      std::fprintf(f, "stop %d\n", signal);
      std::fclose(f);
    }
  }
  return 128 + signal;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--hook-file") == 0) gHookFile = argv[i + 1];

  std::string error;
  auto backend = ui::TerminalBackend::Create(ui::TerminalOptions{}, &error);
  if (!backend) {
    std::fprintf(stderr, "terminal_demo: %s\n", error.c_str());
    return 1;
  }
  DemoState state;
  ui::Point size = backend->Size();
  ui::ScreenBuffer screen(size.x, size.y);
  for (;;) {
    Draw(screen, state);
    backend->Present(screen);
    auto event = backend->Poll(-1);
    if (int signal = backend->PendingSignal()) return Stop(std::move(backend), signal);
    if (!event) continue;
    ++state.events;
    state.lastEvent = Describe(*event);
    if (event->what == ui::kEvResize) {
      size = backend->Size();
      screen.Resize(size.x, size.y);
      state.lastEvent += " " + std::to_string(size.x) + "x" + std::to_string(size.y);
      continue;
    }
    if (event->what != ui::kEvKeyDown) continue;
    const ui::KeyEvent& key = event->key;
    if (key.IsChar('x', ui::kAlt)) break;
    if (key.Is(ui::Key::F10) || key.IsChar('f', ui::kAlt)) state.menuOpen = true;
    if (key.Is(ui::Key::Esc)) state.menuOpen = false;
    if (key.IsChar('s', ui::kAlt)) {
      backend->Suspend();
      RunShell();
      backend->Resume();
    }
  }
  return 0;
}
