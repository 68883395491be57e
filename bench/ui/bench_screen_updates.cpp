// What a terminal receives per keystroke, and what a keystroke costs, for the
// two interactions users repeat most: typing into an input line and moving a
// window. The screen goes to a fake terminal that counts the bytes a real one
// would be sent for the changed cells (cursor moves, colour changes, UTF-8
// characters), so the figures can be set against a full repaint of the
// screen, the floor of a backend that does not track changes.
#include <benchmark/benchmark.h>

#include <memory>

#include "base/cp437.h"
#include "ui/controls/input_line.h"
#include "ui/core/desktop.h"
#include "ui/core/program.h"
#include "ui/core/window.h"

namespace ui {
namespace {

// Counts bytes as an ANSI terminal would get them: a cursor move before a cell
// that does not follow the previous one, an SGR sequence when the attribute
// changes, then the character in UTF-8.
class CountingBackend : public Backend {
 public:
  Point Size() const override { return {80, 25}; }
  ScreenKind Kind() const override { return ScreenKind::Color; }
  void Present(const ScreenBuffer& screen) override {
    bool full = shown_.Width() != screen.Width();
    int lastX = -2, lastY = -1;
    int lastAttr = -1;
    long bytes = 0;
    for (int y = 0; y < screen.Height(); ++y) {
      for (int x = 0; x < screen.Width(); ++x) {
        const Cell& c = screen.At(x, y);
        if (!full && shown_.At(x, y) == c) continue;
        if (!(y == lastY && x == lastX + 1))
          bytes += std::snprintf(nullptr, 0, "\x1b[%d;%dH", y + 1, x + 1);
        if (c.attr != lastAttr) {
          bytes += std::snprintf(nullptr, 0, "\x1b[0;%d;%dm", 30 + (c.attr & 7),
                                 40 + ((c.attr >> 4) & 7));
          if (c.attr & 8) bytes += 4;  // ";1" bright and its separator
          lastAttr = c.attr;
        }
        std::string u;
        base::AppendUtf8(u, base::Cp437ToUnicode(c.ch));
        bytes += static_cast<long>(u.size());
        lastX = x;
        lastY = y;
      }
    }
    shown_ = screen;
    lastBytes = bytes;
    totalBytes += bytes;
  }
  std::optional<Event> Poll(int) override { return std::nullopt; }
  int64_t NowMs() const override { return 0; }
  void Beep() override {}
  void Suspend() override {}
  void Resume() override {}

  long lastBytes = 0;
  long totalBytes = 0;

 private:
  static int Digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }
  static int Utf8Length(char32_t cp) {
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
  }

  ScreenBuffer shown_;
};

struct Fixture {
  Fixture() {
    auto b = std::make_unique<CountingBackend>();
    device = b.get();
    app = std::make_unique<Program>(std::move(b));
    app->Initialize();
    // Three overlapping windows, as on a busy desktop.
    for (int i = 0; i < 3; ++i)
      front = app->GetDesktop()->Insert(
          std::make_unique<Window>(Rect(i * 4, i * 2, 50 + i * 4, 15 + i * 2), "Window", i + 1));
    app->Flush();
  }
  long FullRepaintBytes() {
    CountingBackend fresh;
    fresh.Present(app->GetScreen());
    return fresh.lastBytes;
  }
  CountingBackend* device;
  std::unique_ptr<Program> app;
  Window* front = nullptr;
};

void Report(benchmark::State& state, Fixture& f, long bytesBefore) {
  double perKey = static_cast<double>(f.device->totalBytes - bytesBefore) /
                  static_cast<double>(state.iterations());
  state.counters["bytes_per_key"] = perKey;
  state.counters["full_repaint_bytes"] = static_cast<double>(f.FullRepaintBytes());
  state.counters["share_of_full_repaint"] = perKey / static_cast<double>(f.FullRepaintBytes());
}

// Typing a character and taking it back again, alternately, into an input
// line in the front window: every keystroke redraws the line and moves the
// cursor.
void BM_TypeIntoInputLine(benchmark::State& state) {
  Fixture f;
  auto* line = f.front->Insert(std::make_unique<InputLine>(Rect(2, 2, 40, 3), 60));
  line->SetText("India Pale Ale, dry hopped");
  f.app->Flush();
  long before = f.device->totalBytes;
  KeyEvent ch{Key::Char, 'x', kNoMod};
  KeyEvent back{Key::Backspace, 0, kNoMod};
  bool type = true;
  for (auto _ : state) {
    Event ev = Event::Key(type ? ch : back);
    type = !type;
    f.app->HandleEvent(ev);
    f.app->Idle();
    f.app->Flush();
  }
  Report(state, f, before);
}
BENCHMARK(BM_TypeIntoInputLine);

// Moving the front window one cell right and back, as the keyboard size/move
// mode does per arrow key: the window and what it uncovers are redrawn.
void BM_MoveWindow(benchmark::State& state) {
  Fixture f;
  long before = f.device->totalBytes;
  int dx = 1;
  for (auto _ : state) {
    Point o = f.front->Origin();
    f.front->MoveTo(o.x + dx, o.y);
    dx = -dx;
    f.app->Idle();
    f.app->Flush();
  }
  Report(state, f, before);
}
BENCHMARK(BM_MoveWindow);

// The reference: redrawing the whole view tree every time.
void BM_FullRedraw(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    f.app->Redraw();
    f.app->Flush();
  }
  state.counters["full_repaint_bytes"] = static_cast<double>(f.FullRepaintBytes());
}
BENCHMARK(BM_FullRedraw);

}  // namespace
}  // namespace ui

BENCHMARK_MAIN();
