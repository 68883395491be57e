// The commands of a large book as the brewer meets them, on the book of
// 99,999 recipes and 99,999 brews of large_book.h (tables on disk, in the
// page cache):
//
// - BM_GetRecipeShownAgainstEchoFloor: F3 typed on the desktop, to the Get
//   Recipe dialog with its list presented to a pseudo-terminal through the
//   program's ncurses backend, against the ncurses echo of one character
//   (echo_floor.h), in turns, thread CPU time.
// - BM_MemoryAfterCommands: the resident set of one process after each
//   command of a session (start, F3, Open Log of all, Pack, BeerXML export
//   of every recipe), against the book's table files, on that book and on
//   one of 1,000 recipes and 1,000 brews.
//
// Started as `bench_commands --rss DIR`, it runs that session on DIR (which
// Pack changes: the benchmark hands it a copy) and prints one line a
// command: its name, VmRSS and VmHWM in KiB; nothing of the benchmark
// library runs in that process.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cpu_time.h"
#include "echo_floor.h"
#include "exchange/beerxml_commands.h"
#include "large_book.h"
#include "recipes/commands.h"
#include "run_self.h"
#include "shell/cookbook_app.h"
#include "ui/screen/headless_backend.h"

namespace {

namespace fs = std::filesystem;

// Another backend's screen, with the keys taken from a script. A key is
// handed over only once the program has presented what the last one did,
// as a brewer sees the screen before typing on; the thread CPU time of
// each hand-over is kept. With the script used up the backend says it
// closed, so that no loop waits for ever.
class ScriptedBackend final : public ui::Backend {
 public:
  explicit ScriptedBackend(std::unique_ptr<ui::Backend> screen) : screen_(std::move(screen)) {}

  void Queue(ui::Key key) {
    ui::KeyEvent typed;
    typed.key = key;
    keys_.push_back(ui::Event::Key(typed));
  }
  const std::vector<double>& HandedAt() const { return handedAt_; }
  void ClearTimes() { handedAt_.clear(); }
  long Presents() const { return presents_; }

  ui::Point Size() const override { return screen_->Size(); }
  ui::ScreenKind Kind() const override { return screen_->Kind(); }
  void Present(const ui::ScreenBuffer& screen) override {
    screen_->Present(screen);
    presented_ = true;
    ++presents_;
  }
  std::optional<ui::Event> Poll(int) override {
    if (keys_.empty() || !presented_) return std::nullopt;
    ui::Event ev = keys_.front();
    keys_.pop_front();
    presented_ = false;
    handedAt_.push_back(bench::ThreadCpuSeconds());
    return ev;
  }
  int64_t NowMs() const override { return screen_->NowMs(); }
  void Beep() override {}
  void Suspend() override {}
  void Resume() override {}
  bool Closed() const override { return keys_.empty(); }

 private:
  std::unique_ptr<ui::Backend> screen_;
  std::deque<ui::Event> keys_;
  std::vector<double> handedAt_;
  bool presented_ = true;
  long presents_ = 0;
};

// The next event as the program's loop takes it (the status line turns F3
// into Get Recipe), handled.
void TakeAndHandle(ui::Program& app) {
  ui::Event ev;
  app.GetEvent(ev);
  app.HandleEvent(ev);
}

// F3 on the desktop of a book of 99,999 recipes to the Get Recipe dialog
// shown, against one echoed character; shown_us is the thread CPU time
// from the key taken to the dialog's frame handed to the terminal (the
// moment the program asks for the next key), x_floor that over the echo,
// cells_f3_esc the cells sent to the terminal for the dialog and, after
// Esc (outside the time), for what it covered.
void BM_GetRecipeShownAgainstEchoFloor(benchmark::State& state) {
  const std::string dir = bench::Book(static_cast<int>(state.range(0)));
  bench::EchoFloor floor;
  bench::DrainedPty pty;
  std::string error;
  std::unique_ptr<ui::TerminalBackend> terminal = bench::StartTerminal(floor, pty, &error);
  if (!terminal) {
    state.SkipWithError(error.c_str());
    return;
  }
  const ui::TerminalBackend& sent = *terminal;
  auto owned = std::make_unique<ScriptedBackend>(std::move(terminal));
  ScriptedBackend& script = *owned;
  io::PosixFileSystem files;
  store::Engine engine(files, bench::Clock(), {store::kDateAmerican, true});
  shell::CookbookApp app(std::move(owned), dir, files, engine);
  app.Flush();
  double shown = 0;
  double echo = 0;
  int turn = 0;
  bool listed = true;
  uint64_t cells = 0;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      if ((turn + k) % 2 == 0) {
        echo += floor.Keystroke() / 2;
        continue;
      }
      script.ClearTimes();
      script.Queue(ui::Key::F3);
      script.Queue(ui::Key::Esc);
      const long presents = script.Presents();
      const uint64_t cellsBefore = sent.Stats().cellsSent;
      const double start = bench::ThreadCpuSeconds();
      TakeAndHandle(app);
      cells = sent.Stats().cellsSent - cellsBefore;
      // The key of F3, then Esc once the dialog was presented.
      if (script.HandedAt().size() != 2 || script.Presents() == presents) listed = false;
      if (listed) shown += script.HandedAt()[1] - start;
      app.Flush();
    }
    ++turn;
  }
  if (!listed) state.SkipWithError("F3 did not show the dialog");
  state.counters["shown_us"] = shown / turn * 1e6;
  state.counters["floor_us"] = echo / turn * 1e6;
  state.counters["x_floor"] = shown / echo;
  // What the terminal is sent to show the dialog and take it away again.
  state.counters["cells_f3_esc"] = static_cast<double>(cells);
}
BENCHMARK(BM_GetRecipeShownAgainstEchoFloor)->Arg(99999)->Unit(benchmark::kMicrosecond);

// --- memory after each command --------------------------------------------

// This process's VmRSS and VmHWM in KiB.
std::pair<long, long> ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  long rss = -1;
  long hwm = -1;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) rss = std::atol(line.c_str() + 6);
    if (line.rfind("VmHWM:", 0) == 0) hwm = std::atol(line.c_str() + 6);
  }
  return {rss, hwm};
}

// The line of `command`, then the high-water mark set back to what is
// resident now, so that the next line's is that command's own peak.
void Report(const char* command) {
  const auto [rss, hwm] = ResidentKiB();
  std::printf("%s %ld %ld\n", command, rss, hwm);
  std::fflush(stdout);
  std::ofstream("/proc/self/clear_refs") << "5";
}

// The measured session on `dir`, each command with the keys that close
// what it shows.
int RunSession(const std::string& dir) {
  io::PosixFileSystem files;
  store::Engine engine(files, bench::Clock(), {store::kDateAmerican, true});
  auto owned = std::make_unique<ScriptedBackend>(std::make_unique<ui::HeadlessBackend>());
  ScriptedBackend& script = *owned;
  {
    shell::CookbookApp app(std::move(owned), dir, files, engine);
    app.Flush();
    Report("start");
    script.Queue(ui::Key::F3);
    script.Queue(ui::Key::Esc);
    TakeAndHandle(app);
    app.Flush();
    Report("get_recipe");
    auto command = [&app, &script](ui::Command which) {
      script.Queue(ui::Key::Esc);
      ui::Event ev = ui::Event::CommandEvent(which);
      app.HandleEvent(ev);
      app.Flush();
    };
    command(recipes::CmdOpenLog);
    Report("open_log_all");
    command(recipes::CmdPack);
    Report("pack");
    int written = 0;
    if (exchange::ExportBeerXml(app.GetCookbook(), dir + "EXPORT.XML", files, &written) != 0 ||
        written <= 0)
      return 1;
    app.Flush();
    Report("export_beerxml");
    if (app.Stopping()) return 1;
  }
  return 0;
}

// The table files of the book, in bytes: what a command may need in memory
// at most twice.
uint64_t TableBytes(const std::string& dir) {
  uint64_t bytes = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".DBF" || ext == ".DBT") bytes += entry.file_size();
  }
  return bytes;
}

// The session run by a process of its own on `dir`; its lines by command.
std::map<std::string, std::pair<long, long>> SessionKiB(const std::string& dir) {
  std::map<std::string, std::pair<long, long>> lines;
  std::string text;
  if (!bench::RunSelf({"--rss", dir}, &text)) return lines;
  std::istringstream in(text);
  std::string name;
  long rss = 0;
  long hwm = 0;
  while (in >> name >> rss >> hwm) lines[name] = {rss, hwm};
  return lines;
}

// x_<command> is the resident set after the command over the table files,
// peak_x_<command> the most resident during it over them (the process's
// high-water mark, set back after each command).
void BM_MemoryAfterCommands(benchmark::State& state) {
  const std::string book = bench::Book(static_cast<int>(state.range(0)));
  const std::string copy = bench::BenchDir() + "/zymo_session_copy/";
  double tables = 0;
  std::map<std::string, std::pair<long, long>> lines;
  for (auto _ : state) {
    fs::remove_all(copy);
    fs::create_directories(copy);
    for (const auto& entry : fs::directory_iterator(book))
      if (entry.is_regular_file())
        fs::copy_file(entry.path(), copy + entry.path().filename().string());
    tables = static_cast<double>(TableBytes(copy));
    lines = SessionKiB(copy);
  }
  fs::remove_all(copy);
  if (lines.size() != 5) {
    state.SkipWithError("the session did not run through");
    return;
  }
  state.counters["tables_mb"] = tables / (1 << 20);
  for (const auto& [command, kib] : lines) {
    state.counters["x_" + command] = static_cast<double>(kib.first) * 1024 / tables;
    state.counters["peak_x_" + command] = static_cast<double>(kib.second) * 1024 / tables;
  }
  state.counters["rss_after_start_mb"] = static_cast<double>(lines["start"].first) / 1024;
}
BENCHMARK(BM_MemoryAfterCommands)
    ->Arg(1000)
    ->Arg(99999)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--rss") == 0) return RunSession(argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
