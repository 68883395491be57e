#pragma once
// A headless application that runs one dialog of formatted input lines, the
// way the brewer's dialogs use them: a gravity line, a date line, a log date
// line, a name line, OK and Cancel. The dialog runs modally as soon as the
// application starts; the test types into it through the script.

#include <memory>
#include <string>
#include <vector>

#include "input/date_input_line.h"
#include "input/log_date_input_line.h"
#include "input/picture_input_line.h"
#include "store/engine/date_text.h"
#include "ui/controls/button.h"
#include "ui/core/dialog.h"
#include "ui/core/program.h"
#include "ui/script.h"

namespace input::test {

// Records the commands that reach the application.
class InputApp : public ui::Program {
 public:
  explicit InputApp(std::unique_ptr<ui::Backend> backend) : ui::Program(std::move(backend)) {
    Initialize();
  }
  void HandleCommand(ui::Event& ev) override {
    if (ev.what == ui::kEvCommand) received.push_back(ev.message.command);
    ui::Program::HandleCommand(ev);
  }
  std::vector<ui::Command> received;
};

// Screen cells of the lines: the dialog stands at the desktop's top left,
// the desktop one row below the menu bar, controls inside the frame.
inline constexpr int kLineX = 12;
inline constexpr int kGravityRow = 2;
inline constexpr int kDateRow = 4;
inline constexpr int kLogDateRow = 6;
inline constexpr int kNameRow = 8;

class InputDialog {
 public:
  explicit InputDialog(base::ClockReading today)
      : clock_(today),
        dates_(store::DateSettings{store::kDateAmerican, true}, clock_),
        script_(ui::test::Make<InputApp>(), {80, 25}, [this](ui::Program& app) { Run(app); }) {}

  ui::test::Script& S() { return script_; }
  InputApp& App() { return script_.As<InputApp>(); }
  base::FixedDateClock& Clock() { return clock_; }

  PictureInputLine* gravity = nullptr;
  DateInputLine* date = nullptr;
  LogDateInputLine* logDate = nullptr;
  PictureInputLine* name = nullptr;
  ui::Dialog* dialog = nullptr;
  bool ended = false;
  ui::Command result = 0;

  // Screen row of a line (its field starts at kLineX on screen).
  static int Row(int dialogRow) { return dialogRow + 1; }
  // Whether some screen row holds `text`.
  bool Shows(const std::string& text) { return script_.Screen().find(text) != std::string::npos; }
  int Beeps() { return script_.Device().Beeps(); }
  ui::View* Focused() { return dialog->Current(); }

 private:
  void Run(ui::Program& app) {
    auto d = std::make_unique<ui::Dialog>(ui::Rect{0, 0, 60, 14}, "Formatted input");
    gravity = d->Insert(std::make_unique<PictureInputLine>(
        ui::Rect{kLineX, kGravityRow, kLineX + 7, kGravityRow + 1}, 5, "[{1, }][.]*{#}"));
    date = d->Insert(std::make_unique<DateInputLine>(
        ui::Rect{kLineX, kDateRow, kLineX + 12, kDateRow + 1}, dates_));
    logDate = d->Insert(std::make_unique<LogDateInputLine>(
        ui::Rect{kLineX, kLogDateRow, kLineX + 12, kLogDateRow + 1}, dates_));
    name = d->Insert(std::make_unique<PictureInputLine>(
        ui::Rect{kLineX, kNameRow, kLineX + 30, kNameRow + 1}, 50, "*50@"));
    d->Insert(
        std::make_unique<ui::Button>(ui::Rect{10, 11, 20, 13}, "O~K~", ui::CmdOK, ui::kBfDefault));
    d->Insert(std::make_unique<ui::Button>(ui::Rect{22, 11, 34, 13}, "Cancel", ui::CmdCancel,
                                           ui::kBfNormal));
    gravity->Select();
    dialog = d.get();
    result = app.ExecView(*d);
    ended = true;
    app.Run();
  }

  base::FixedDateClock clock_;
  store::DateTexts dates_;
  ui::test::Script script_;
};

}  // namespace input::test
