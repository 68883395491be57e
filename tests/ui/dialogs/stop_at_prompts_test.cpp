// A stop signal while the program waits for the brewer at any of its
// prompts: the prompt gives up as if cancelled, the program's stop hook
// runs once, and the run ends instead of waiting (or spinning) for ever.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

#include "ui/dialogs/chdir_dialog.h"
#include "ui/dialogs/device_prompt.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/message_box.h"
#include "ui/script.h"

namespace ui {
namespace {

class StoppingApp : public Program {
 public:
  explicit StoppingApp(std::unique_ptr<Backend> backend) : Program(std::move(backend)) {
    Initialize();
  }
  void OnStopSignal(int signal) override {
    ++stops;
    seen = signal;
  }
  std::atomic<int> stops{0};
  std::atomic<int> seen{0};
};

TEST(StopAtPromptsTest, AStopSignalEndsEveryPromptAsCancelled) {
  const std::string dir = std::filesystem::temp_directory_path().string();
  struct Case {
    const char* name;
    std::function<Command(Program&, HistoryStore&)> prompt;
  };
  const Case cases[] = {
      {"printer not ready",
       [](Program& p, HistoryStore&) {
         return DevicePrompt(p, "Printer not ready.") == DeviceAnswer::Retry ? CmdOK : CmdCancel;
       }},
      {"message box",
       [](Program& p, HistoryStore&) {
         return MessageBox(p, "Save changes?", kMfConfirmation | kMfYesNoCancel);
       }},
      {"file dialog",
       [&dir](Program& p, HistoryStore& history) {
         FileDialog d("*.ZEX", "Open file", "~N~ame", kFdOpenButton, 100, history, dir);
         return p.ExecView(d);
       }},
      {"directory dialog",
       [&dir](Program& p, HistoryStore& history) {
         ChDirDialog d(0, 101, history, dir);
         return p.ExecView(d);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HistoryStore history;
    std::atomic<int> result{-1};
    test::Script s(
        [](std::unique_ptr<Backend> b) { return std::make_unique<StoppingApp>(std::move(b)); },
        {80, 25}, [&](Program& p) { result = c.prompt(p, history); });
    ASSERT_EQ(result, -1) << "the prompt is up";
    s.Device().Signal(SIGTERM);
    s.Settle();
    EXPECT_TRUE(s.Finished());
    EXPECT_EQ(result, CmdCancel);
    EXPECT_EQ(s.App().StopSignal(), SIGTERM);
    EXPECT_EQ(s.As<StoppingApp>().stops, 1);
    EXPECT_EQ(s.As<StoppingApp>().seen, SIGTERM);
  }
}

}  // namespace
}  // namespace ui
