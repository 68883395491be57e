#pragma once
// A CookbookApp running headless on a fresh data directory, driven by the
// script. The engine halts into `fatal` instead of ending the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "shell/cookbook_app.h"
#include "store/engine/engine.h"
#include "ui/script.h"

namespace shell::test {

namespace fs = std::filesystem;

class AppTest : public ::testing::Test {
 protected:
  AppTest() {
    dir_ = fs::temp_directory_path() /
           ("zymo_app_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    engine_.SetFatalHandler([this](int number, const std::string& message) {
      fatal_ = number;
      fatalMessage_ = message;
    });
  }
  ~AppTest() override {
    script_.reset();
    fs::remove_all(dir_);
  }

  std::string DataDir() const { return dir_.string() + "/"; }
  void InstallHelpFile() { fs::copy_file(ZYMO_HELP_FILE, dir_ / "ZYMOHELP.HLP"); }

  // Starts the program: the about box is the first thing on screen.
  void Start() {
    script_ = std::make_unique<ui::test::Script>(
        [this](std::unique_ptr<ui::Backend> b) -> std::unique_ptr<ui::Program> {
          return std::make_unique<CookbookApp>(std::move(b), DataDir(), files_, engine_);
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

  fs::path dir_;
  store::PosixFileSystem files_;
  store::FixedDateClock clock_{store::ClockReading{2026, 12, 20, 43200}};
  store::Engine engine_{files_, clock_, store::DateSettings{store::kDateAmerican, true}};
  int fatal_ = 0;
  std::string fatalMessage_;
  std::unique_ptr<ui::test::Script> script_;
};

}  // namespace shell::test
