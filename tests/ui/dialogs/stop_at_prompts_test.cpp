// A stop signal while the program waits for the brewer at any of its
// prompts: the prompt gives up as if cancelled, the program's stop hook
// runs once, and the run ends instead of waiting (or spinning) for ever.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "ui/dialogs/chdir_dialog.h"
#include "ui/dialogs/device_prompt.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/printer.h"
#include "ui/script.h"

namespace ui {
namespace {

// Counts the hook calls rather than setting a flag, so that a hook run twice for one signal shows
// up as 2. The fields are atomic, so a test may read them while another thread is still running
// the program.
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
  io::PosixFileSystem files;
  struct Case {
    const char* name;
    std::function<Command(Program&, HistoryStore&)> prompt;
  };
  const Case cases[] = {
      {"printer not ready",
       [](Program& p, HistoryStore&) {
         // Turns the prompt's own answer type into a command, so that one expected value,
         // CmdCancel, serves all the cases. Anything but Retry counts as a cancel.
         return DevicePrompt(p, "Printer not ready.") == DeviceAnswer::Retry ? CmdOK : CmdCancel;
       }},
      {"message box",
       [](Program& p, HistoryStore&) {
         return MessageBox(p, "Save changes?", kMfConfirmation | kMfYesNoCancel);
       }},
      {"file dialog",
       [&dir, &files](Program& p, HistoryStore& history) {
         FileDialog d(files, "*.ZEX", "Open file", "~N~ame", kFdOpenButton, 100, history, dir);
         return p.ExecView(d);
       }},
      {"directory dialog",
       [&dir, &files](Program& p, HistoryStore& history) {
         ChDirDialog d(files, 0, 101, history, dir);
         return p.ExecView(d);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HistoryStore history;
    // No prompt has returned while this is -1. The check before the signal relies on it: a prompt
    // that came back by itself would otherwise pass for one that the signal ended.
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

// The program's print job waits for its command at a safe point too: a
// stop signal while the command runs ends the job and reaps the command.
TEST(StopAtPromptsTest, AStopSignalWhileTheCommandPrintsEndsTheJob) {
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / ("zymo_stop_print_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path pidFile = dir / "pid";
  // The shell writes its process id to a side file and renames it, so the killer thread cannot see
  // the file before the number is in it. The exec keeps that id for the sleep, so it names the
  // very process that the job has to reap.
  const std::string printer = "|echo $$ > '" + pidFile.string() + ".part'; mv '" +
                              pidFile.string() + ".part' '" + pidFile.string() +
                              "'; exec sleep 1000";
  auto backend = std::make_unique<HeadlessBackend>();
  // The app takes ownership of the backend, so this pointer is good only while the app lives. The
  // thread using it is joined before the app goes out of scope.
  HeadlessBackend* device = backend.get();
  StoppingApp app(std::move(backend));
  std::thread killer([&] {
    // Waits at most 2000 times 5 ms, about 10 seconds, then signals anyway, so a command that did
    // not start cannot leave Finish waiting for the signal.
    for (int i = 0; i < 2000 && !fs::exists(pidFile); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    device->Signal(SIGTERM);
  });
  PrintJob job = ProgramPrintJob(app, printer.c_str(), dir.string() + "/");
  job.WriteLine("Pale Ale");
  EXPECT_FALSE(job.Finish());
  killer.join();
  EXPECT_EQ(app.StopSignal(), SIGTERM);
  EXPECT_EQ(app.stops, 1);
  std::ifstream in(pidFile);
  int pid = 0;
  ASSERT_TRUE(in >> pid);
  // Signal 0 delivers nothing and only asks whether the process exists. A zombie still exists, so
  // -1 means that it was waited for and not merely killed.
  EXPECT_EQ(::kill(pid, 0), -1) << "the command is reaped";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ui
