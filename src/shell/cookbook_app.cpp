#include "shell/cookbook_app.h"

#include <malloc.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "accessories/calculator_window.h"
#include "accessories/calendar_picker.h"
#include "accessories/calendar_window.h"
#include "base/cp437.h"
#include "exchange/beerjson_commands.h"
#include "exchange/beerxml_commands.h"
#include "exchange/exchange_commands.h"
#include "exchange/progress_count.h"
#include "input/log_date_input_line.h"
#include "io/errors.h"
#include "log/log_commands.h"
#include "recipes/commands.h"
#include "recipes/editor_dialogs.h"
#include "recipes/recipe_commands.h"
#include "recipes/recipe_list.h"
#include "recipes/write_failure.h"
#include "shell/backup.h"
#include "shell/data_dir.h"
#include "shell/fatal.h"
#include "shell/history_file.h"
#include "shell/menus.h"
#include "shell/rescue_files.h"
#include "store/recipe_listing.h"
#include "tools/recipe_figures_window.h"
#include "tools/scale_recipe_dialog.h"
#include "ui/controls/button.h"
#include "ui/controls/static_text.h"
#include "ui/core/desktop.h"
#include "ui/core/dialog.h"
#include "ui/dialogs/chdir_dialog.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/help_window.h"
#include "ui/dialogs/message_box.h"

namespace shell {
namespace {

// The calendar from a date field: it starts on the field's day (today when
// the field holds none), and the day picked replaces the field's text.
void PickDateInto(ui::Program& app, input::LogDateInputLine& line,
                  const accessories::CalendarDate& today) {
  std::optional<accessories::CalendarDate> start;
  int year = 0, month = 0, day = 0;
  if (line.ShownDay(year, month, day)) start = accessories::CalendarDate{year, month, day};
  if (std::optional<accessories::CalendarDate> picked = accessories::PickDate(app, today, start))
    line.TakeDay(picked->year, picked->month, picked->day);
}

using namespace recipes;

constexpr uint16_t kHcAbout = 4;
constexpr uint16_t kHcOpenFile = 14;
constexpr uint16_t kHcBackup = 65;
constexpr uint16_t kHcChangeDir = 56;
// Both lists live in the one history_ store, so the two numbers must differ or file names and
// directories would mix.
constexpr uint8_t kFileHistory = 100;
constexpr uint8_t kDirectoryHistory = 101;
constexpr const char* kHelpFileName = "ZYMOHELP.HLP";

// Appends the help colors behind the standard table, so the standard entries keep their indexes
// and the help entries start at standard.size().
std::vector<uint8_t> BuildPalette(ui::ScreenKind kind) {
  ui::Palette standard = ui::StandardAppPalette(kind);
  std::vector<uint8_t> table(standard.begin(), standard.end());
  auto help = ui::HelpColors(kind);
  table.insert(table.end(), help.begin(), help.end());
  return table;
}

}  // namespace

CookbookApp::CookbookApp(std::unique_ptr<ui::Backend> backend, std::string dataDir,
                         io::FileSystem& files, store::Engine& engine)
    : ui::Program(std::move(backend)),
      dataDir_(std::move(dataDir)),
      files_(files),
      tables_(engine, files, dataDir_),
      editor_(files),
      cookbook_(*this, tables_, history_, editor_) {
  Initialize();
  // A start that rebuilds a large index shows how far it is once it has
  // taken long enough to be noticed.
  constexpr std::chrono::milliseconds kQuietStart{500};
  exchange::ProgressThrottle rebuilding(nullptr, kQuietStart);
  bool shown = false;
  tables_.OpenTables([&](const std::string& file, uint32_t done, uint32_t total) {
    if (!rebuilding.Due()) return;
    shown = true;
    ShowMessage("Rebuilding " + file + ": " + exchange::GroupedCount(done) + " of " +
                exchange::GroupedCount(total) + " records...");
  });
  if (shown) HideMessage();
  // The history file also keeps the list's order: read before the list is built.
  const std::string historyPath = dataDir_ + kHistoryFileName;
  Remembered remembered;
  if (int err = LoadHistory(files_, historyPath, history_, &remembered); err != 0)
    FatalTextFileError(historyPath, err);
  if (remembered.sortByName) cookbook_.sortOrder = recipes::kByName;
  BuildRecipeList(cookbook_);
  DisableCommands(Cookbook::WindowCommands());
  DisableCommand(CmdHopWorksheet);
  DisableCommand(CmdBeerLabels);
  DisableCommand(CmdRecipeFigures);  // until a recipe window is selected
  DisableCommand(CmdScaleRecipe);
  editor_.saveUtf8 = base::LocaleUsesUtf8();
  // Long paragraphs stay readable: every editor wraps until the brewer says not.
  editor_.wordWrap = true;
  editor_.messageFn = [this](int code, ui::EditorMessageArgs& args) {
    return recipes::EditorMessage(cookbook_, code, args);
  };
  cookbook_.openRecipeLog = [this](int32_t recipeId) {
    logbook::OpenRecipeLog(cookbook_, recipeId);
  };
  // A failed exchange file is told and given up; the windows stay.
  cookbook_.fatalFileError = [this](const std::string& path, int code) {
    recipes::ShowWriteFailure(cookbook_, code, path);
  };
  cookbook_.showMessage = [this](const std::string& text) { ShowMessage(text); };
  cookbook_.hideMessage = [this] { HideMessage(); };
  clipboard_ = OpenEditor(EditorKind::kClipboard, "", false);
}

CookbookApp::~CookbookApp() {
  ShutDown();
}

void CookbookApp::RunSession() {
  ShowAbout();
  if (std::vector<std::string> rescued = FindRescueFiles(files_, dataDir_);
      !rescued.empty() && !Stopping())
    ui::MessageBox(*this, RescueMessage(files_, dataDir_, rescued),
                   ui::kMfInformation | ui::kMfOKButton);
  ShowRepairNotes();
  Run();
  // While the screen is still there to tell what fails.
  ShutDown();
}

void CookbookApp::ShowRepairNotes() {
  if (Stopping()) return;
  const std::vector<std::string> notes = tables_.TakeNotes();
  if (notes.empty()) return;
  std::string text;
  for (const std::string& note : notes) {
    if (!text.empty()) text += '\n';
    text += note;
  }
  ui::MessageBox(*this, text, ui::kMfInformation | ui::kMfOKButton);
}

void CookbookApp::Idle() {
  ui::Program::Idle();
  // An index the engine met damaged and rebuilt in the middle of some
  // operation is told once that operation, and any dialog of it, is over.
  if (ModalView() == this) ShowRepairNotes();
  // Save to File said where the text went only once the save was over.
  if (ModalView() == this) {
    const std::string saved = recipes::TakeSavedNote(cookbook_);
    if (!saved.empty()) ui::MessageBox(*this, saved, ui::kMfInformation | ui::kMfOKButton);
  }
}

ui::Command CookbookApp::AskOnFailure(const std::string& text) {
  // Only a brewer at the screen can answer: after a stop signal nobody is.
  if (Stopping()) return ui::CmdNo;
  ui::Dialog box({10, 6, 70, 17}, "Error");
  box.options |= ui::kOfCentered;
  box.Insert(std::make_unique<ui::StaticText>(ui::Rect{3, 2, 57, 7}, text));
  auto* retry = box.Insert(
      std::make_unique<ui::Button>(ui::Rect{10, 8, 22, 10}, "~R~etry", ui::CmdYes, ui::kBfDefault));
  box.Insert(std::make_unique<ui::Button>(ui::Rect{24, 8, 47, 10}, "~Q~uit without saving",
                                          ui::CmdNo, ui::kBfNormal));
  retry->Select();
  return ExecView(box);
}

bool CookbookApp::Valid(ui::Command command) {
  if (command != ui::CmdQuit) return ui::Program::Valid(command);
  for (;;) {
    const int failures = cookbook_.failuresShown;
    if (ui::Program::Valid(command)) return true;
    // Refused by the brewer (Cancel, Esc in the details): back to work.
    if (Stopping() || cookbook_.failuresShown == failures) return false;
    // A save the disk refused: asking "Save?" again and again would keep
    // the brewer in a program that cannot store, and No would lose the text.
    switch (
        AskOnFailure("The changes could not all be saved.\n\nRetry the saves, or quit and "
                     "keep the unsaved texts in rescue files in the data directory?")) {
      case ui::CmdYes:
        continue;
      case ui::CmdNo:
        if (QuitWithoutSaving()) return true;
        continue;
      default:
        return false;
    }
  }
}

bool CookbookApp::QuitWithoutSaving() {
  ui::Desktop* desktop = GetDesktop();
  if (desktop == nullptr) return true;
  const std::vector<RescueText> texts = CollectRescueTexts(*desktop);
  const std::vector<std::string> written = WriteRescueFiles(files_, dataDir_, texts);
  rescued_.insert(rescued_.end(), written.begin(), written.end());
  if (written.size() < texts.size()) {
    const size_t lost = texts.size() - written.size();
    // Only an answer of the brewer's lets those texts go.
    return AskOnFailure(std::to_string(lost) + (lost == 1 ? " unsaved text" : " unsaved texts") +
                        " could not be kept in a rescue file either.\n"
                        "Retry, or quit and lose " +
                        (lost == 1 ? "it" : "them") + "?") == ui::CmdNo;
  }
  if (!written.empty())
    ui::MessageBox(*this, RescueMessage(files_, dataDir_, written),
                   ui::kMfInformation | ui::kMfOKButton);
  return true;
}

void CookbookApp::ShutDown() {
  if (shutDown_) return;
  shutDown_ = true;
  // A history that cannot be saved keeps the file as it was (it is written
  // beside it and renamed), so leaving without it loses only this run's
  // new entries.
  const std::string historyPath = dataDir_ + kHistoryFileName;
  for (;;) {
    const int err = SaveHistory(files_, historyPath, history_,
                                Remembered{cookbook_.sortOrder == recipes::kByName});
    if (err == 0) break;
    const std::string text = "Error # " + std::to_string(err) + " (" + io::ErrorText(err) +
                             ")\n\n" + kHistoryFileName +
                             " could not be written: this run's new input history entries are "
                             "not kept.";
    if (AskOnFailure(text) != ui::CmdYes) break;
  }
  // The windows go before the tables they may still write to.
  if (auto* desktop = GetDesktop()) {
    std::vector<ui::View*> windows(desktop->Children().begin(), desktop->Children().end());
    for (ui::View* view : windows)
      if (view != desktop->GetBackground()) desktop->Remove(view).reset();
  }
  if (tables_.CloseTables() != 0 && !Stopping()) {
    store::Engine& engine = tables_.GetEngine();
    ui::MessageBoxRect(*this, {10, 5, 70, 16},
                       recipes::WriteFailureText(engine.ErrorNumber(), engine.ErrorMessage()) +
                           "\n\nThe next start rebuilds what closing could not finish.",
                       ui::kMfError | ui::kMfOKButton);
  }
}

// Writes the unsaved texts of the desktop's windows to rescue files and keeps the result in
// rescued_. The windows and tables stay as they are, so the normal destruction order still
// applies.
void CookbookApp::OnStopSignal(int) {
  // Between two operations: the tables are whole, and the windows hold
  // what the brewer has not saved. ShutDown closes the tables.
  if (auto* desktop = GetDesktop())
    rescued_ = WriteRescueFiles(files_, dataDir_, CollectRescueTexts(*desktop));
}

// Takes the top row of the extent: from (0,0)-(80,25) it makes (0,0)-(80,1). BuildStatusLine takes
// the bottom row in the same way, (0,24)-(80,25).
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
  // The three tables are built on the first call and live until the program ends, so a palette
  // that refers to them instead of holding a copy stays valid.
  static const std::vector<uint8_t> color = BuildPalette(ui::ScreenKind::Color);
  static const std::vector<uint8_t> blackWhite = BuildPalette(ui::ScreenKind::BlackWhite);
  static const std::vector<uint8_t> mono = BuildPalette(ui::ScreenKind::Monochrome);
  switch (GetBackend().Kind()) {
    case ui::ScreenKind::Color:
      return color;
    case ui::ScreenKind::BlackWhite:
      return blackWhite;
    case ui::ScreenKind::Monochrome:
      return mono;
  }
  return color;
}

void CookbookApp::ReportOutOfMemory() {
  ui::MessageBox(*this, "Not enough memory for this operation.", ui::kMfError | ui::kMfOKButton);
}

// Help is caught while events are fetched, so it also works inside a modal dialog that fetches its
// events here. ShowHelp runs a modal view of its own and comes back into this method; helpInUse_
// keeps a second CmdHelp from opening help on top of help.
void CookbookApp::NextEvent(ui::Event& ev) {
  ui::Program::NextEvent(ev);
  if (ev.what == ui::kEvCommand && ev.message.command == ui::CmdHelp && !helpInUse_) {
    helpInUse_ = true;
    ShowHelp();
    helpInUse_ = false;
    ClearEvent(ev);
  }
}

void CookbookApp::ShowHelp() {
  uint16_t context = GetHelpCtx();
  // The data directory first, so a brewer's own help file wins; then the
  // one installed with the program.
  std::unique_ptr<io::File> in;
  for (const std::string& path : HelpFileCandidates(dataDir_, OwnExecutablePath(), kHelpFileName))
    if (files_.Open(path, io::OpenMode::kReadOnly, &in) == 0) break;
  if (!in) {
    ui::MessageBox(*this, "Could not open help file.", ui::kMfError | ui::kMfOKButton);
    return;
  }
  auto file = std::make_unique<ui::HelpFile>(*in);
  auto window = ValidView(std::make_unique<ui::HelpWindow>(std::move(file), context));
  // Run on the application itself, not the desktop, so that help shows in
  // front of an open menu or dialog.
  if (window) ui::Group::ExecView(*window);  // NOLINT(bugprone-parent-virtual-call): see above
}

void CookbookApp::ShowAbout() {
  ui::Dialog about({17, 6, 61, 17}, "About");
  about.helpCtx = kHcAbout;
  // The project's version, major and minor only, as the box has always shown it.
  about.Insert(std::make_unique<ui::StaticText>(
      ui::Rect{18, 1, 26, 2},
      "ZYMO " + std::to_string(ZYMO_VERSION_MAJOR) + "." + std::to_string(ZYMO_VERSION_MINOR)));
  about.Insert(std::make_unique<ui::StaticText>(ui::Rect{4, 3, 39, 4},
                                                "A Brewer's cookbook and log program"));
  about.Insert(
      std::make_unique<ui::StaticText>(ui::Rect{2, 5, 41, 6}, "  (c) 2026 The ZYMO brewing team"));
  auto* ok = about.Insert(
      std::make_unique<ui::Button>(ui::Rect{19, 8, 25, 10}, "OK", ui::CmdOK, ui::kBfNormal));
  ok->Select();
  if (about.Valid(ui::CmdValid)) ExecView(about);
}

ui::Window* CookbookApp::OpenEditor(EditorKind kind, const std::string& name, bool visible) {
  return recipes::OpenEditor(cookbook_, kind, name, visible);
}

void CookbookApp::ChangeDir() {
  // Only the file dialogs start from the new directory: the data stays in DataDir.
  ui::ChDirDialog dialog(files_, ui::kCdHelpButton, kDirectoryHistory, history_);
  dialog.helpCtx = kHcChangeDir;
  if (dialog.Valid(ui::CmdValid)) ExecView(dialog);
}

// The old message goes first, so there is at most one. The desktop owns the window and message_
// only points to it. Flush brings it to the screen at once, since the long operation that calls
// this does not return to the event loop in between.
void CookbookApp::ShowMessage(const std::string& text) {
  HideMessage();
  auto* desktop = GetDesktop();
  auto window = std::make_unique<MessageWindow>(desktop->GetExtent(), text);
  message_ = window.get();
  desktop->Insert(std::move(window));
  Flush();
}

// Does nothing when no message is up, so callers need not check. The pointer is cleared after the
// delete, or the next call would delete the window again.
void CookbookApp::HideMessage() {
  if (message_ == nullptr) return;
  GetDesktop()->Delete(message_);
  message_ = nullptr;
  Flush();
}

void CookbookApp::HandleCommand(ui::Event& ev) {
  ui::Program::HandleCommand(ev);
  if (ev.what != ui::kEvCommand) return;
  switch (ev.message.command) {
    case CmdOpenFile:
      OpenFile();
      break;
    case CmdNewRecipe:
      OpenEditor(EditorKind::kFile, "", true);
      break;
    case CmdGetTemplate:
      recipes::GetTemplate(cookbook_);
      break;
    case CmdGetRecipe:
      recipes::GetRecipe(cookbook_);
      break;
    case CmdDelete:
      recipes::DeleteFromList(cookbook_);
      break;
    case CmdSortOrder:
      recipes::ChooseSortOrder(cookbook_);
      break;
    case CmdAbout:
      ShowAbout();
      break;
    case CmdChangeDir:
      ChangeDir();
      break;
    case CmdDosShell:
      DosShell();
      break;
    case CmdBackup:
      BackUpBook();
      break;
    case ui::CmdWordWrap:
      editor_.wordWrap = !editor_.wordWrap;
      ui::Message(GetDesktop(), ui::kEvBroadcast, ui::CmdWordWrap);
      break;
    case CmdCalculator:
      InsertWindow(std::make_unique<accessories::CalculatorWindow>());
      break;
    case CmdCalendar: {
      const base::ClockReading now = cookbook_.Engine().Clock().Now();
      const accessories::CalendarDate today{now.year, now.month, now.day};
      // From a date field: a day picked there goes into that field.
      if (auto* line = static_cast<input::LogDateInputLine*>(ev.message.infoPtr)) {
        PickDateInto(*this, *line, today);
        break;
      }
      InsertWindow(std::make_unique<accessories::CalendarWindow>(today));
      break;
    }
    case CmdShowClipboard:
      ShowClipboard();
      break;
    case CmdTile:
      GetDesktop()->Tile(GetDesktop()->GetExtent());
      break;
    case CmdCascade:
      GetDesktop()->Cascade(GetDesktop()->GetExtent());
      break;
    case CmdPack:
      PackDatabase();
      break;
    case CmdOpenLog:
      logbook::OpenLog(cookbook_);
      break;
    case CmdExport:
      exchange::ExportCommand(cookbook_);
      break;
    case CmdImport:
      exchange::ImportCommand(cookbook_);
      break;
    case CmdExportBeerXml:
      exchange::ExportBeerXmlCommand(cookbook_);
      break;
    case CmdImportBeerXml:
      exchange::ImportBeerXmlCommand(cookbook_);
      break;
    case CmdExportBeerJson:
      exchange::ExportBeerJsonCommand(cookbook_);
      break;
    case CmdImportBeerJson:
      exchange::ImportBeerJsonCommand(cookbook_);
      break;
    case CmdRecipeFigures:
      // Enabled only while a recipe window is selected: that is the one.
      if (auto* recipe = dynamic_cast<recipes::RecipeWindow*>(GetDesktop()->Current()))
        tools::ShowRecipeFigures(cookbook_, *recipe);
      break;
    case CmdScaleRecipe:
      if (auto* recipe = dynamic_cast<recipes::RecipeWindow*>(GetDesktop()->Current()))
        tools::RunScaleRecipe(cookbook_, *recipe);
      break;
    // Commands of the windows and dialogs that none of them took.
    default:
      return;
  }
  // The commands that walk a whole book (Pack, Open Log of every brew, the
  // exports and imports) free what they held when they end, but the
  // allocator keeps it for the process: given back, a large book leaves the
  // program as lean after them as before.
  switch (ev.message.command) {
    case CmdPack:
    case CmdOpenLog:
    case CmdExport:
    case CmdImport:
    case CmdExportBeerXml:
    case CmdImportBeerXml:
    case CmdExportBeerJson:
    case CmdImportBeerJson:
    case CmdBackup:
      malloc_trim(0);
      break;
    default:
      break;
  }
  ClearEvent(ev);
}

void CookbookApp::OpenFile() {
  ui::FileDialog dialog(files_, "*.*", "Open file", "~N~ame", ui::kFdOpenButton | ui::kFdHelpButton,
                        kFileHistory, history_);
  dialog.helpCtx = kHcOpenFile;
  if (!dialog.Valid(ui::CmdValid)) return;
  if (ExecView(dialog) == ui::CmdCancel) return;
  std::string path = dialog.FileName();
  OpenEditor(EditorKind::kFile, path, true);
}

void CookbookApp::BackUpBook() {
  ui::FileDialog dialog(files_, "*.tar", "Back Up Book", "~N~ame",
                        ui::kFdOKButton | ui::kFdHelpButton, kFileHistory, history_);
  dialog.helpCtx = kHcBackup;
  if (!dialog.Valid(ui::CmdValid)) return;
  if (ExecView(dialog) == ui::CmdCancel) return;
  const std::string target = dialog.FileName();
  // Between two commands nothing writes the tables, and this copy holds
  // the lock: the archive is a consistent book.
  ShowMessage("Backing up the book...");
  BackupResult result;
  std::string failed;
  const int rc = WriteBackup(files_, dataDir_, target,
                             base::MomentOf(cookbook_.Engine().Clock().Now()), &result, &failed);
  HideMessage();
  if (rc != 0) {
    const std::string what = failed == target ? "The backup " + target + " cannot be written"
                                              : failed + " cannot be read for the backup";
    ui::MessageBox(*this,
                   what + ": " + io::ErrorText(rc) + " (error " + std::to_string(rc) + "). " +
                       "An earlier file of that name is as it was.",
                   ui::kMfError | ui::kMfOKButton);
    return;
  }
  ui::MessageBox(*this,
                 "The book is backed up to " + target + ": " + std::to_string(result.files.size()) +
                     " files, " + exchange::GroupedCount(result.bytes) +
                     " bytes. To restore it: tar -xf " + target + " -C DIRECTORY",
                 ui::kMfInformation | ui::kMfOKButton);
}

void CookbookApp::ShowClipboard() {
  if (clipboard_ == nullptr) return;
  clipboard_->Select();
  clipboard_->Show();
}

void CookbookApp::PackDatabase() {
  ShowMessage("Reorganizing ZYMO database...");
  // A failed pack leaves every table whole (old or packed) and is told; a
  // stop signal ends it between two records, before the table it was on is
  // switched.
  exchange::ProgressThrottle packing;
  bool stopped = false;
  std::string message;
  int rc = tables_.PackTables(
      [&](uint32_t done, uint32_t total) {
        if (SafePoint()) return false;
        if (packing.Due()) {
          ShowMessage("Packing " + exchange::GroupedCount(done) + " of " +
                      exchange::GroupedCount(total) + " records...");
        }
        return true;
      },
      &stopped, &message);
  HideMessage();
  if (rc != 0) {
    recipes::ShowWriteFailure(cookbook_, rc, message);
    return;
  }
  // Stopped, the program is on its way out: nobody is there to read it.
  if (stopped) return;
  // What is left, the blank record of each table aside, so the brewer sees
  // the pack ended and what it kept.
  auto kept = [this](int area) {
    const uint32_t count = store::StoredRecords(tables_, area);
    return count > 0 ? count - 1 : 0;
  };
  const uint32_t recipes = kept(store::kRecipeArea);
  const uint32_t entries = kept(store::kLogArea);
  ui::MessageBox(*this,
                 "Database packed: " + exchange::GroupedCount(recipes) +
                     (recipes == 1 ? " recipe, " : " recipes, ") + exchange::GroupedCount(entries) +
                     (entries == 1 ? " log entry kept." : " log entries kept."),
                 ui::kMfInformation | ui::kMfOKButton);
}

void CookbookApp::DosShell() {
  ui::Backend& backend = GetBackend();
  backend.Suspend();
  std::fputs("Type exit to return to ZYMO...\n", stdout);
  std::fflush(stdout);
  // The interpreter runs without a command line: nothing is parsed as a command.
  const char* program = std::getenv("COMSPEC");
  if (program == nullptr || *program == '\0') program = std::getenv("SHELL");
  if (program == nullptr || *program == '\0') program = "/bin/sh";
  // Until it ends, or a stop signal (SIGTERM, a dropped connection) asks
  // the program to end: then the program ends within a second with its
  // rescue files instead of waiting for a brewer who may be gone.
  // A start that failed shows as the interpreter ending at once: the screen
  // comes back as it was, which is all the brewer needs to try again.
  (void)files_.RunProgram(program, [this] { return SafePoint(); });
  backend.Resume();
  Redraw();
}

}  // namespace shell
