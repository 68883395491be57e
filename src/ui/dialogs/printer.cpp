#include "ui/dialogs/printer.h"

#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "base/cp437.h"
#include "io/errors.h"
#include "ui/core/program.h"
#include "ui/dialogs/device_prompt.h"
#include "ui/dialogs/message_box.h"

namespace ui {
namespace {

std::string ErrnoText(const std::string& what, int err) {
  const char* text = io::ErrnoText(err);
  return what + ": " + (text != nullptr ? text : std::strerror(err));
}

bool StopAsked(const std::function<bool()>& stop) {
  return stop && stop();
}

// Shared by Problem, which writes it, and IsWriteFailure, which looks for it; the two must keep
// agreeing.
constexpr const char* kWriteFailure = "Error # ";

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "Error # 1004 (No space left on device) writing ZYMO.PRN", as the program
// tells every failed write.
std::string Problem(int number, const std::string& text, const std::string& path) {
  return kWriteFailure + std::to_string(number) + " (" + text + ") writing " + BaseName(path);
}

// "ZYMO.PRN" gives "", "/ZYMO.PRN" gives "/" and "/var/ZYMO.PRN" gives "/var".
std::string Directory(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool OnPath(const std::string& program, io::FileSystem* files) {
  io::PosixFileSystem posix;
  io::FileSystem& fs = files != nullptr ? *files : posix;
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string_view rest(path);
  while (true) {
    auto colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + program;
    if (fs.CheckAccess(candidate, io::kMayRun) == 0) return true;
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

PrinterTarget ResolvePrinter(const char* setting, const std::string& dataDir,
                             io::FileSystem* files) {
  std::string value = setting ? setting : "";
  if (value.empty()) {
    if (OnPath("lp", files)) return {PrinterTarget::Kind::Pipe, "lp"};
    return {PrinterTarget::Kind::File, dataDir + "ZYMO.PRN"};
  }
  if (value[0] == '|') return {PrinterTarget::Kind::Pipe, value.substr(1)};
  return {PrinterTarget::Kind::File, value};
}

PrintJob::PrintJob(PrinterTarget target, RetryQuestion retry, io::FileSystem* files)
    : target_(std::move(target)),
      retry_(std::move(retry)),
      files_(files),
      posix_(files == nullptr ? std::make_unique<io::PosixFileSystem>() : nullptr) {}

void PrintJob::Write(std::string_view text) {
  text_.append(text);
}

void PrintJob::WriteLine(std::string_view text) {
  text_.append(text);
  text_.append("\r\n");
}

io::FileSystem& PrintJob::Files() const {
  return files_ != nullptr ? *files_ : *posix_;
}

bool PrintJob::RawDevice() const {
  io::NodeStatus status;
  return target_.kind == PrinterTarget::Kind::File &&
         Files().Stat(target_.destination, &status) == 0 &&
         status.kind == io::NodeKind::kCharDevice;
}

bool PrintJob::Device() const {
  // Anything there that is no file: a device or a FIFO, also through a
  // link (the system's names for a printer often are links), since it is
  // written as it is and never made, emptied or removed.
  io::NodeStatus status;
  return Files().Stat(target_.destination, &status) == 0 && status.kind != io::NodeKind::kFile;
}

std::string PrintJob::AppendToFile(const std::string& bytes) const {
  io::FileSystem& fs = Files();
  const std::string& path = target_.destination;
  // A file made for printing is never reached through a link: the job
  // would land wherever the link points.
  if (fs.IsLink(path)) return Problem(io::kErrAccessDenied, "Is a symbolic link", path);
  const bool existed = fs.Exists(path);
  std::unique_ptr<io::File> file;
  int rc = fs.Open(path, existed ? io::OpenMode::kReadWriteOwn : io::OpenMode::kCreate, &file);
  // Not there at all: as a printer that is not ready, it may come.
  if (rc != 0) return path + ": " + io::DescribeError(rc);
  uint64_t before = 0;
  bool sized = false;
  rc = file->Size(&before);
  if (rc == 0) {
    sized = true;
    rc = file->Write(before, bytes.data(), bytes.size());
  }
  if (rc == 0) rc = file->Sync();
  // The name too: a file made by an earlier job may not be committed yet.
  if (rc == 0) rc = fs.SyncDir(Directory(path));
  if (rc == 0) return "";
  // Told before the cut back, whose own calls would change the cause.
  std::string problem = Problem(rc, io::ErrorText(rc), path);
  // Cut back to the file as it was: no part of the job stays. The problem
  // told is the job's; a cut back that fails too can add nothing to it.
  if (existed && sized) (void)file->Truncate(before);
  file.reset();
  if (!existed) (void)fs.Remove(path);
  return problem;
}

std::string PrintJob::WriteToDevice(const std::string& bytes, bool* stopped) const {
  // As it is: never created, emptied or removed.
  const std::string& path = target_.destination;
  const io::Delivery delivery = Files().WriteToDevice(path, bytes, stop_);
  if (delivery.notDevice) return path + ": not a device";
  if (delivery.stopped) *stopped = true;
  if (delivery.error != 0) return ErrnoText(path, delivery.error);
  return "";
}

std::string PrintJob::RunCommand(const std::string& bytes, bool* stopped) const {
  // The command is the user's own printer setting: running it is the job.
  const io::Delivery delivery = Files().RunCommand(target_.destination, bytes, stop_);
  if (delivery.step != nullptr) return ErrnoText(delivery.step, delivery.error);
  if (delivery.stopped) {
    *stopped = true;
    return "printing stopped";
  }
  if (delivery.error != 0) return "the printer command did not take the report";
  if (!WIFEXITED(delivery.status) || WEXITSTATUS(delivery.status) != 0)
    return "the printer command '" + target_.destination + "' failed";
  return "";
}

std::string PrintJob::Deliver(const std::string& bytes, bool* stopped) const {
  if (target_.kind == PrinterTarget::Kind::Pipe) return RunCommand(bytes, stopped);
  if (Device()) return WriteToDevice(bytes, stopped);
  return AppendToFile(bytes);
}

bool PrintJob::Finish() {
  // A file or command gets UTF-8; line and page ends stay control characters.
  std::string bytes = RawDevice() ? text_ : base::Cp437TextToUtf8(text_);
  while (!StopAsked(stop_)) {
    bool stopped = false;
    std::string problem = Deliver(bytes, &stopped);
    if (problem.empty()) return true;
    if (stopped || !retry_ || !retry_(problem)) return false;
  }
  return false;
}

bool IsWriteFailure(const std::string& problem) {
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  return problem.rfind(kWriteFailure, 0) == 0;
}

PrintJob ProgramPrintJob(Program& program, const char* setting, const std::string& dataDir) {
  PrinterTarget target = ResolvePrinter(setting, dataDir);
  PrintJob job(std::move(target), [&program](const std::string& problem) {
    if (!IsWriteFailure(problem))
      return DevicePrompt(program, "Printer not ready.") == DeviceAnswer::Retry;
    MessageBox(program, problem + "\nNothing was printed.", kMfError | kMfOKButton);
    return false;
  });
  job.SetStopCheck([&program] { return program.SafePoint(); });
  return job;
}

}  // namespace ui
