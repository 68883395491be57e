// The editor per keystroke on texts of 20 KiB, 200 KiB and 2 MiB: typing in
// the middle, paging, searching forward. Each runs through the editor view
// (key handling, scrolling, the indicator, drawing the visible rows) on a
// headless application. The goal is that the cost does not grow with the
// size of the text: the figures for the three sizes should be about equal.
// The gap move alone (GapMove) is the one cost that may depend on a distance,
// and it is measured for a jump across half the text as the floor to compare
// typing in a new place against.
//
// BM_KeystrokeAgainstEchoFloor is a keystroke as the brewer sees it: typed
// into the middle of a 5,000-line text and sent to a terminal through the
// program's ncurses backend, with word wrap off and on (the program's
// default), against the ncurses echo floor (echo_floor.h) in turns.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "cpu_time.h"
#include "echo_floor.h"
#include "ui/core/program.h"
#include "ui/editor/editor_window.h"
#include "ui/screen/headless_backend.h"

namespace {

using namespace ui;

// A recipe-like text of about `bytes` bytes: 60-character lines, the word
// "Hallertau" once every 20 lines.
std::string MakeText(size_t bytes) {
  std::string text;
  text.reserve(bytes + 64);
  for (int line = 0; text.size() < bytes; ++line) {
    std::string l = line % 20 == 0 ? "Hallertau 1 oz at 60 minutes, then more grain and water"
                                   : "Pale malt 8 lb, crystal 1 lb, mash at 152 F for an hour";
    l.resize(58, ' ');
    text += l + "\r\n";
  }
  return text;
}

struct Rig {
  explicit Rig(size_t bytes) {
    auto b = std::make_unique<HeadlessBackend>(Point{80, 25});
    b->NonBlocking(true);
    app = std::make_unique<Program>(std::move(b));
    app->Initialize();
    auto w = std::make_unique<EditWindow>(Rect(0, 0, 80, 23), "", 1, services, 8u << 20);
    window = static_cast<EditWindow*>(app->InsertWindow(std::move(w)));
    editor = window->GetEditor();
    editor->LoadText(MakeText(bytes));
    editor->Model().MoveCursor(editor->Model().Length() / 2, false);
    editor->TrackCursor(true);
  }
  void Key(Key k, uint8_t ch = 0, uint8_t mods = kNoMod) {
    KeyEvent key;
    key.key = k;
    key.ch = ch;
    key.mods = mods;
    Event ev = Event::Key(key);
    app->HandleEvent(ev);
  }
  io::PosixFileSystem files;
  EditorServices services{files};
  std::unique_ptr<Program> app;
  EditWindow* window = nullptr;
  Editor* editor = nullptr;
};

void BM_TypeInTheMiddle(benchmark::State& state) {
  Rig rig(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    rig.Key(Key::Char, 'x');
    rig.Key(Key::Backspace);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

void BM_PageDownAndUp(benchmark::State& state) {
  Rig rig(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    rig.Key(Key::PageDown);
    rig.Key(Key::PageUp);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

void BM_SearchAgain(benchmark::State& state) {
  Rig rig(static_cast<size_t>(state.range(0)));
  rig.services.findText = "Hallertau";
  rig.services.options = 0;
  size_t middle = rig.editor->Model().Length() / 2;
  int found = 0;
  for (auto _ : state) {
    rig.editor->SearchAgain();
    // Keep searching near the middle so every size searches the same way.
    if (++found == 50) {
      state.PauseTiming();
      rig.editor->Model().MoveCursor(middle, false);
      rig.editor->TrackCursor(true);
      found = 0;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_GapMove(benchmark::State& state) {
  GapBuffer buf;
  std::string text = MakeText(static_cast<size_t>(state.range(0)));
  buf.Reserve(text.size() + 1024);
  buf.Insert(0, text);
  size_t a = text.size() / 4, b = a + text.size() / 2;
  bool flip = false;
  for (auto _ : state) {
    buf.MoveGap(flip ? a : b);
    flip = !flip;
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(b - a));
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(20 << 10)->Arg(200 << 10)->Arg(2 << 20);
}

// 5,000 lines of a recipe's notes: most of 58 characters, every fourth
// one a paragraph of 190 that wraps onto three rows of an 80-column window.
std::string FiveThousandLines() {
  std::string text;
  const std::string shortLine = "Pale malt 8 lb, crystal 1 lb, mash at 152 F for an hour   ";
  std::string note;
  while (note.size() < 190) note += "steeped the grains longer than planned, then boiled hard ";
  note.resize(190);
  for (int line = 0; line < 5000; ++line) text += (line % 4 == 3 ? note : shortLine) + "\r\n";
  return text;
}

// A keystroke and its Backspace in the middle of the 5,000 lines, each
// handled and presented to a pseudo-terminal through the program's ncurses
// backend, with word wrap off and on, against the echo floor: the three
// take turns (thread CPU time; the editor's wrap is switched, and the
// switch's redraw sent, outside the time). x_floor is the pair's time with
// wrap off over the floor's, x_floor_wrap the same with wrap on.
void BM_KeystrokeAgainstEchoFloor(benchmark::State& state) {
  bench::EchoFloor floor;
  bench::DrainedPty pty;
  std::string error;
  std::unique_ptr<TerminalBackend> backend = bench::StartTerminal(floor, pty, &error);
  if (!backend) {
    state.SkipWithError(error.c_str());
    return;
  }
  io::PosixFileSystem files;
  EditorServices services{files};
  Program app(std::move(backend));
  app.Initialize();
  auto* window = static_cast<EditWindow*>(app.InsertWindow(
      std::make_unique<EditWindow>(Rect(0, 0, 80, 23), "", 1, services, 8u << 20)));
  Editor* editor = window->GetEditor();
  const std::string text = FiveThousandLines();
  editor->LoadText(text);
  editor->Model().MoveCursor(editor->Model().Length() / 2, false);
  editor->TrackCursor(true);
  app.Flush();
  auto key = [&app](Key k, uint8_t ch) {
    KeyEvent typed;
    typed.key = k;
    typed.ch = ch;
    Event ev = Event::Key(typed);
    app.HandleEvent(ev);
    app.Flush();
  };
  double spent[3] = {};  // the floor, wrap off, wrap on
  int turn = 0;
  for (auto _ : state) {
    for (int k = 0; k < 3; ++k) {
      const int which = (turn + k) % 3;
      if (which == 0) {
        spent[0] += floor.Keystroke();
        continue;
      }
      editor->SetWordWrap(which == 2);
      app.Flush();
      const double start = bench::ThreadCpuSeconds();
      key(Key::Char, 'x');
      key(Key::Backspace, 0);
      spent[which] += bench::ThreadCpuSeconds() - start;
    }
    ++turn;
  }
  if (editor->Model().Length() != text.size()) state.SkipWithError("the text changed");
  state.counters["floor_us"] = spent[0] / turn / 2 * 1e6;
  state.counters["key_us"] = spent[1] / turn / 2 * 1e6;
  state.counters["wrap_key_us"] = spent[2] / turn / 2 * 1e6;
  state.counters["x_floor"] = spent[1] / spent[0];
  state.counters["x_floor_wrap"] = spent[2] / spent[0];
}

BENCHMARK(BM_TypeInTheMiddle)->Apply(Sizes);
BENCHMARK(BM_KeystrokeAgainstEchoFloor);
BENCHMARK(BM_PageDownAndUp)->Apply(Sizes);
BENCHMARK(BM_SearchAgain)->Apply(Sizes);
BENCHMARK(BM_GapMove)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
