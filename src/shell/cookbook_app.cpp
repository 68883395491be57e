#include "shell/cookbook_app.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "recipes/commands.h"
#include "shell/fatal.h"
#include "shell/history_file.h"
#include "shell/menus.h"
#include "ui/desktop.h"

namespace shell {
namespace {

using namespace recipes;

// The help viewer's colours, appended after the framework's 63 entries:
// frame passive, frame active, frame icons, scroll bar page, scroll bar
// controls, text, cross reference, selected cross reference.
constexpr std::array<uint8_t, 8> kHelpColor{0x37, 0x3F, 0x3A, 0x31, 0x31, 0x30, 0x3E, 0x1F};
constexpr std::array<uint8_t, 8> kHelpMono{0x07, 0x0F, 0x07, 0x07, 0x07, 0x07, 0x0F, 0x70};

std::vector<uint8_t> BuildPalette(ui::ScreenKind kind) {
  ui::Palette standard = ui::StandardAppPalette(kind);
  std::vector<uint8_t> table(standard.begin(), standard.end());
  const auto& help = kind == ui::ScreenKind::Color ? kHelpColor : kHelpMono;
  table.insert(table.end(), help.begin(), help.end());
  return table;
}

}  // namespace

ui::CommandSet CookbookApp::WindowCommands() {
  ui::CommandSet set;
  for (ui::Command c : {ui::CmdCut, ui::CmdCopy, ui::CmdPaste, ui::CmdUndo, ui::CmdClear,
                        ui::CmdSaveToFile, ui::CmdFind, ui::CmdReplace, ui::CmdSearchAgain,
                        CmdSave, CmdPrint, CmdTile, CmdCascade})
    set.Enable(c);
  return set;
}

CookbookApp::CookbookApp(std::unique_ptr<ui::Backend> backend, std::string dataDir)
    : ui::Program(std::move(backend)), dataDir_(std::move(dataDir)) {
  Initialize();
  for (int n = 1; n <= 9; ++n) windowNumbers_.insert(n);
  DisableCommands(WindowCommands());
  DisableCommand(CmdHopWorksheet);
  DisableCommand(CmdBeerLabels);
  std::string historyPath = dataDir_ + kHistoryFileName;
  if (int err = LoadHistory(historyPath, history_); err != 0) FatalTextFileError(historyPath, err);
}

CookbookApp::~CookbookApp() {
  std::string historyPath = dataDir_ + kHistoryFileName;
  if (int err = SaveHistory(historyPath, history_); err != 0) FatalTextFileError(historyPath, err);
}

void CookbookApp::RunSession() {
  ShowAbout();
  Run();
}

std::unique_ptr<ui::MenuBar> CookbookApp::BuildMenuBar(const ui::Rect& extent) {
  ui::Rect r = extent;
  r.b.y = r.a.y + 1;
  return std::make_unique<ui::MenuBar>(r, MainMenu());
}

std::unique_ptr<ui::StatusLine> CookbookApp::BuildStatusLine(const ui::Rect& extent) {
  ui::Rect r = extent;
  r.a.y = r.b.y - 1;
  return std::make_unique<ui::StatusLine>(r, MainStatusLine());
}

ui::Palette CookbookApp::AppPalette() const {
  static const std::vector<uint8_t> color = BuildPalette(ui::ScreenKind::Color);
  static const std::vector<uint8_t> blackWhite = BuildPalette(ui::ScreenKind::BlackWhite);
  static const std::vector<uint8_t> mono = BuildPalette(ui::ScreenKind::Monochrome);
  switch (GetBackend().Kind()) {
    case ui::ScreenKind::Color: return color;
    case ui::ScreenKind::BlackWhite: return blackWhite;
    case ui::ScreenKind::Monochrome: return mono;
  }
  return color;
}

int CookbookApp::TakeWindowNumber() {
  if (windowNumbers_.empty()) return 0;
  int n = *windowNumbers_.begin();
  windowNumbers_.erase(windowNumbers_.begin());
  return n;
}

void CookbookApp::ReturnWindowNumber(int number) {
  if (number != 0) windowNumbers_.insert(number);
}

void CookbookApp::WindowOpened() {
  ++openWindowCount_;
  EnableCommands(WindowCommands());
}

void CookbookApp::WindowClosed(int number) {
  if (--openWindowCount_ == 0) {
    DisableCommands(WindowCommands());
    EnableCommand(CmdPack);
  }
  ReturnWindowNumber(number);
}

void CookbookApp::NextEvent(ui::Event& ev) { ui::Program::NextEvent(ev); }

void CookbookApp::HandleCommand(ui::Event& ev) {
  ui::Program::HandleCommand(ev);
  if (ev.what != ui::kEvCommand) return;
  switch (ev.message.command) {
    case CmdAbout: ShowAbout(); break;
    case CmdChangeDir: ChangeDir(); break;
    case CmdDosShell: DosShell(); break;
    case CmdTile: Tile(); break;
    case CmdCascade: Cascade(); break;
    // Commands of the brewer's windows and dialogs that are not here yet pass
    // through untouched.
    default: return;
  }
  ClearEvent(ev);
}

void CookbookApp::Tile() {
  if (auto* desktop = GetDesktop()) desktop->Tile(desktop->GetExtent());
}

void CookbookApp::Cascade() {
  if (auto* desktop = GetDesktop()) desktop->Cascade(desktop->GetExtent());
}

void CookbookApp::DosShell() {
  ui::Backend& backend = GetBackend();
  backend.Suspend();
  std::fputs("Type EXIT to return to ZYMO...\n", stdout);
  std::fflush(stdout);
  // The interpreter is run directly, without a command line: nothing the user
  // or the environment supplies is parsed as a command.
  const char* program = std::getenv("COMSPEC");
  if (program == nullptr || *program == '\0') program = std::getenv("SHELL");
  if (program == nullptr || *program == '\0') program = "/bin/sh";
  pid_t pid = ::fork();
  if (pid == 0) {
    ::execl(program, program, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (pid > 0) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  backend.Resume();
  Redraw();
}

void CookbookApp::ShowAbout() {}
void CookbookApp::ChangeDir() {}
void CookbookApp::ReportOutOfMemory() {}

}  // namespace shell
