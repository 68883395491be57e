#pragma once
// A CookbookApp running headless on the shared fixture's scratch data
// directory (20 December 2026, noon), driven by the script. The engine halts
// into fatal_ instead of ending or failing the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "shell/cookbook_app.h"
#include "support/fault_file_system.h"
#include "support/tables_fixture.h"
#include "ui/script.h"

namespace shell::test {

namespace fs = std::filesystem;

class AppTest : public test_support::TablesTest {
 protected:
  AppTest() : TablesTest(test_support::kWinterNoon) { haltsFail_ = false; }
  ~AppTest() override { script_.reset(); }

  void InstallHelpFile() { fs::copy_file(ZYMO_HELP_FILE, dir_ / "ZYMOHELP.HLP"); }

  // Starts the program: the about box is the first thing on screen.
  void Start() {
    script_ = std::make_unique<ui::test::Script>(
        [this](std::unique_ptr<ui::Backend> b) -> std::unique_ptr<ui::Program> {
          return std::make_unique<CookbookApp>(std::move(b), DataDir(), faults_, *engine_);
        },
        ui::Point{80, 25}, [](ui::Program& app) { static_cast<CookbookApp&>(app).RunSession(); });
  }
  // Starts and closes the about box.
  void StartPastAbout() {
    Start();
    script_->Press("Enter");
  }
  // Ends the program the way the user does, and waits until it has shut down.
  void Quit() {
    script_->Press("Alt+X");
    script_.reset();
  }

  ui::test::Script& S() { return *script_; }
  CookbookApp& App() { return script_->As<CookbookApp>(); }

  // The application's file system: the fixture's real one through the fault
  // double, so a test can fail the application's own file operations (the
  // history, help and editors' files); the engine keeps the real one.
  test_support::FaultFileSystem faults_{files_};
  std::unique_ptr<ui::test::Script> script_;
};

}  // namespace shell::test
