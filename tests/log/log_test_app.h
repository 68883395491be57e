#pragma once
// A bare application with the brewer's state for the log windows: tables on
// a temporary data directory, a fixed clock (10 May 1992, 09:05:03), the
// Cookbook, and the two ways into the log: CmdOpenLog runs the shell's Open
// Log, kCmdRecipeLog (infoLong = recipe ID) the recipe window's Open Log.
// Between script actions a test seeds and reads the tables directly.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../ui/script.h"
#include "log/log_commands.h"
#include "log/log_entry_window.h"
#include "recipes/commands.h"
#include "recipes/recipe_commands.h"
#include "recipes/cookbook.h"
#include "store/engine/memo_stream.h"
#include "store/tables.h"
#include "ui/core/desktop.h"
#include "ui/editor/editor_services.h"
#include "ui/controls/history_store.h"
#include "ui/core/program.h"
#include "ui/controls/static_text.h"

namespace logbook::test {

inline constexpr ui::Command kCmdRecipeLog = 250;
// Opens the recipe window of the stored recipe named by `recipeToOpen`.
inline constexpr ui::Command kCmdOpenRecipe = 251;

class LogTestApp : public ui::Program {
 public:
  LogTestApp(std::unique_ptr<ui::Backend> backend, const std::string& dataDir)
      : ui::Program(std::move(backend)),
        clock_(store::ClockReading{1992, 5, 10, 9 * 3600 + 5 * 60 + 3}),
        engine_(files_, clock_, store::DateSettings{store::kDateAmerican, true}),
        tables_(engine_, files_, dataDir),
        editor_(files_),
        cookbook_(*this, tables_, history_, editor_) {
    engine_.SetFatalHandler([this](int number, const std::string& message) {
      fatal = number;
      ADD_FAILURE() << "engine halted: " << number << " " << message;
    });
    Initialize();
    tables_.OpenTables();
    DisableCommands(recipes::Cookbook::WindowCommands());
    DisableCommand(recipes::CmdHopWorksheet);
    DisableCommand(recipes::CmdBeerLabels);
    cookbook_.openRecipeLog = [this](int32_t id) { OpenRecipeLog(cookbook_, id); };
  }

  ~LogTestApp() override {
    // The windows go while the Cookbook and the tables they use still exist.
    if (auto* desktop = GetDesktop()) {
      std::vector<ui::View*> windows(desktop->Children().begin(), desktop->Children().end());
      for (ui::View* view : windows)
        if (view != desktop->GetBackground()) desktop->Remove(view).reset();
    }
    tables_.CloseTables();
  }

  void HandleCommand(ui::Event& ev) override {
    ui::Program::HandleCommand(ev);
    if (ev.what != ui::kEvCommand) return;
    if (ev.message.command == recipes::CmdOpenLog) {
      ClearEvent(ev);
      OpenLog(cookbook_);
    } else if (ev.message.command == kCmdOpenRecipe) {
      ClearEvent(ev);
      recipes::OpenEditor(cookbook_, 'S', recipeToOpen, true);
    } else if (ev.message.command == kCmdRecipeLog) {
      int32_t id = static_cast<int32_t>(ev.message.infoLong);
      ClearEvent(ev);
      cookbook_.openRecipeLog(id);
    }
  }

  recipes::Cookbook& Book() { return cookbook_; }
  store::Tables& Tables() { return tables_; }
  store::Engine& Engine() { return engine_; }

  std::vector<LogEntryWindow*> LogWindows() const {
    std::vector<LogEntryWindow*> found;
    for (ui::View* v : GetDesktop()->Children())
      if (auto* w = dynamic_cast<LogEntryWindow*>(v)) found.push_back(w);
    return found;
  }

  // --- seeding and reading the tables ---
  void AddRecipe(int32_t id, const std::string& name, double gallons = 5) {
    engine_.Select(store::kRecipeArea);
    engine_.ClearRecord();
    tables_.recipe.ID_RCP = id;
    tables_.recipe.NAM_RCP = name;
    tables_.recipe.QTY_RCP = gallons;
    engine_.Append();
  }
  void AddLog(int32_t id, int32_t recipeId, const std::string& started,
              const std::string& bottled = "  /  /    ", double sg = 0, double fg = 0,
              double ibu = 0, const std::vector<std::string>& notes = {}) {
    engine_.Select(store::kLogArea);
    engine_.ClearRecord();
    store::LogRecord& log = tables_.log;
    log.ID_LOG = id;
    log.ID_RCP = recipeId;
    log.DTE_ST = started;
    log.DTE_END = bottled;
    log.ST_GRAV = sg;
    log.END_GRAV = fg;
    log.QTY_HOP_IBU = ibu;
    if (!notes.empty()) {
      store::MemoStream memo;
      engine_.AssignMemo(memo, log.TXT_LOG);
      memo.Rewrite();
      for (const auto& line : notes) memo.WriteLine(line);
      memo.Close();
    }
    engine_.Append();
  }
  void AddHop(int32_t logId, const std::string& name, double aau, double oz, int32_t boil) {
    engine_.Select(store::kHopArea);
    engine_.ClearRecord();
    tables_.hop.ID_LOG = logId;
    tables_.hop.NAM_HOP = name;
    tables_.hop.QTY_AAU = aau;
    tables_.hop.QTY_OZ = oz;
    tables_.hop.TME_BOIL = boil;
    engine_.Append();
  }
  // Positions the log table on entry `id`; false when there is none.
  bool FindLog(int32_t id) {
    engine_.Select(store::kLogArea);
    engine_.GoTop();
    engine_.SET_ORDER_TO(1);
    engine_.FIND(store::IdKey(id));
    return engine_.Found();
  }
  // The stored lines of the notes of entry `id`, without the final empty one.
  std::vector<std::string> Notes(int32_t id) {
    std::vector<std::string> lines;
    if (!FindLog(id)) return lines;
    store::MemoStream memo;
    engine_.AssignMemo(memo, tables_.log.TXT_LOG);
    memo.Reset();
    std::string line;
    memo.ReadLine(&line);
    while (!memo.Eof()) {
      lines.push_back(line);
      memo.ReadLine(&line);
    }
    memo.Close();
    return lines;
  }
  // Live (not deleted) records of a table, in record order, as ID_LOG values.
  std::vector<int32_t> LiveIds(int area) {
    std::vector<int32_t> ids;
    engine_.Select(area);
    for (uint32_t r = 1; r <= engine_.RecCount(); ++r) {
      engine_.GO(r);
      bool deleted = area == store::kLogArea ? tables_.log.deleted : tables_.hop.deleted;
      int32_t id = area == store::kLogArea ? tables_.log.ID_LOG : tables_.hop.ID_LOG;
      if (!deleted) ids.push_back(id);
    }
    return ids;
  }

  int fatal = 0;
  std::string recipeToOpen;

 private:
  store::PosixFileSystem files_;
  store::FixedDateClock clock_;
  store::Engine engine_;
  store::Tables tables_;
  ui::HistoryStore history_;
  ui::EditorServices editor_;
  recipes::Cookbook cookbook_;
};

// A temporary data directory per test, removed afterwards.
class LogScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zymo_log_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    script_.reset();
    std::filesystem::remove_all(dir_);
  }
  ui::test::Script& Start() {
    std::string dataDir = dir_.string() + "/";
    script_ = std::make_unique<ui::test::Script>([dataDir](std::unique_ptr<ui::Backend> b) {
      return std::make_unique<LogTestApp>(std::move(b), dataDir);
    });
    return *script_;
  }
  // Stops the application (as at the end of a run) and starts it again.
  ui::test::Script& Restart() {
    script_.reset();
    return Start();
  }
  LogTestApp& App() { return script_->As<LogTestApp>(); }
  ui::test::Script& S() { return *script_; }
  void Command(ui::Command command, long info = 0) {
    ui::Event ev = ui::Event::CommandEvent(command);
    ev.message.infoLong = info;
    script_->Post(ev);
  }
  bool OnScreen(const std::string& text) const {
    return script_->Screen().find(text) != std::string::npos;
  }
  // The text of the message box now running (empty when none).
  std::string BoxText() const {
    auto* box = dynamic_cast<ui::Group*>(script_->App().ModalView());
    if (!box || box == &script_->App()) return {};
    for (ui::View* v : box->Children())
      if (auto* t = dynamic_cast<ui::StaticText*>(v)) return t->GetText();
    return {};
  }
  bool Said(const std::string& text) const { return BoxText().find(text) != std::string::npos; }
  LogEntryWindow* Window() {
    auto windows = App().LogWindows();
    return windows.empty() ? nullptr : windows.back();
  }

  std::filesystem::path dir_;
  std::unique_ptr<ui::test::Script> script_;
};

}  // namespace logbook::test
