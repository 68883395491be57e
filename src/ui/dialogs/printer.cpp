/*
 * Collects a report in memory and delivers it in one go to a file, a character device or a shell
 * command. ResolvePrinter picks the destination, Write and WriteLine gather text, and nothing
 * leaves the program before Finish. Finish converts the text and calls Deliver, which returns an
 * empty string for success or a problem text. That text also steers what follows: the question set
 * by ProgramPrintJob offers another try unless the text starts with kWriteFailure.
 */
#include "ui/dialogs/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "io/errors.h"
#include "ui/core/cp437.h"
#include "ui/dialogs/device_prompt.h"
#include "ui/dialogs/message_box.h"

namespace ui {
namespace {

// Reads errno, so it belongs right after the call that failed.
std::string ErrnoText(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  // write() may take only part of the bytes, so the loop goes on from where it stopped; a call
  // interrupted by a signal is repeated.
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Shared by Problem, which writes it, and IsWriteFailure, which looks for it; the two must keep
// agreeing.
constexpr const char* kWriteFailure = "Error # ";

// "Error # 1004 (Disk full) writing ZYMO.PRN", as the program tells every
// failed write.
std::string Problem(int number, const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return kWriteFailure + std::to_string(number) + " (" + io::ErrorText(number) + ") writing " +
         (slash == std::string::npos ? path : path.substr(slash + 1));
}

// "ZYMO.PRN" gives "", "/ZYMO.PRN" gives "/" and "/var/ZYMO.PRN" gives "/var".
std::string Directory(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string_view rest(path);
  while (true) {
    auto colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    // An empty entry in PATH stands for the current directory: "/usr/bin::/bin" tries /usr/bin/lp,
    // ./lp and /bin/lp.
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

PrinterTarget ResolvePrinter(const char* setting, const std::string& dataDir) {
  std::string value = setting ? setting : "";
  if (value.empty()) {
    if (OnPath("lp")) return {PrinterTarget::Kind::Pipe, "lp"};
    // Nothing is put between the two parts, so dataDir has to bring its own trailing slash.
    return {PrinterTarget::Kind::File, dataDir + "ZYMO.PRN"};
  }
  if (value[0] == '|') return {PrinterTarget::Kind::Pipe, value.substr(1)};
  return {PrinterTarget::Kind::File, value};
}

// files is borrowed and must outlive the job; null selects the POSIX file system when a file is
// written.
PrintJob::PrintJob(PrinterTarget target, RetryQuestion retry, io::FileSystem* files)
    : target_(std::move(target)), retry_(std::move(retry)), files_(files) {}

void PrintJob::Write(std::string_view text) {
  text_.append(text);
}

void PrintJob::WriteLine(std::string_view text) {
  text_.append(text);
  text_.append("\r\n");
}

// True only for an existing character device; a path that is not there yet counts as an ordinary
// file.
bool PrintJob::RawDevice() const {
  struct stat st;
  return target_.kind == PrinterTarget::Kind::File &&
         ::stat(target_.destination.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

std::string PrintJob::AppendToFile(const std::string& bytes) const {
  io::PosixFileSystem posix;
  io::FileSystem& fs = files_ != nullptr ? *files_ : posix;
  const std::string& path = target_.destination;
  // Noted before opening, which may create the file; it decides whether a failure cuts the file
  // back or removes it.
  const bool existed = fs.Exists(path);
  std::unique_ptr<io::File> file;
  int rc = fs.Open(path, existed ? io::OpenMode::kReadWrite : io::OpenMode::kCreate, &file);
  // Not there at all: as a printer that is not ready, it may come.
  if (rc != 0) return path + ": " + io::DescribeError(rc);
  uint64_t before = 0;
  // Until Size() succeeds, before is just 0, and cutting back to that would empty a file that had
  // content.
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
  // Cut back to the file as it was: no part of the job stays.
  if (existed && sized) file->Truncate(before);
  file.reset();
  if (!existed) fs.Remove(path);
  return Problem(rc, path);
}

std::string PrintJob::Deliver(const std::string& bytes) const {
  if (target_.kind == PrinterTarget::Kind::File && !RawDevice()) return AppendToFile(bytes);
  if (target_.kind == PrinterTarget::Kind::File) {
    int fd = ::open(target_.destination.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return ErrnoText(target_.destination.c_str());
    bool ok = WriteAll(fd, bytes);
    // The text is made before close(), which could change errno. An error from close() is reported
    // only when the writing itself went well.
    std::string problem = ok ? "" : ErrnoText(target_.destination.c_str());
    if (::close(fd) != 0 && problem.empty()) problem = ErrnoText(target_.destination.c_str());
    return problem;
  }
  // The command is the user's own printer setting: running it is the job.
  int pipeFds[2];
  // Both ends close on exec, while the copy made by dup2 stays open as standard input. A write end
  // left open in the command would keep it from ever seeing the end of its input.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return ErrnoText("pipe");
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return ErrnoText("fork");
  }
  if (pid == 0) {
    ::dup2(pipeFds[0], STDIN_FILENO);
    // Keeps the command's output off the terminal.
    int devNull = ::open("/dev/null", O_WRONLY);
    if (devNull >= 0) {
      ::dup2(devNull, STDOUT_FILENO);
      ::dup2(devNull, STDERR_FILENO);
    }
    ::execl("/bin/sh", "sh", "-c", target_.destination.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipeFds[0]);
  // A command that exits early must not kill us with SIGPIPE.
  struct sigaction ignore {
  }, previous{};
  // Set after the fork, since an ignored signal stays ignored across exec and the command would
  // inherit it. A closed pipe now shows up as a failed write.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &previous);
  bool ok = WriteAll(pipeFds[1], bytes);
  ::close(pipeFds[1]);
  ::sigaction(SIGPIPE, &previous, nullptr);
  // The write end is closed by now, so a command that reads to the end can finish; waiting with it
  // open could block both sides.
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Checked only after the wait, so the child is collected even when the writing failed.
  if (!ok) return "the printer command did not take the report";
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "the printer command '" + target_.destination + "' failed";
  return "";
}

bool PrintJob::Finish() {
  // A file or command gets UTF-8; line and page ends stay control characters.
  std::string bytes = RawDevice() ? text_ : Cp437TextToUtf8(text_);
  // Each try sends the whole job again. Without a retry question the first failure is final.
  while (true) {
    std::string problem = Deliver(bytes);
    if (problem.empty()) return true;
    if (!retry_ || !retry_(problem)) return false;
  }
}

bool IsWriteFailure(const std::string& problem) {
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  return problem.rfind(kWriteFailure, 0) == 0;
}

PrintJob ProgramPrintJob(Program& program, const std::string& dataDir) {
  PrinterTarget target = ResolvePrinter(std::getenv("ZYMO_PRINTER"), dataDir);
  // Holds the program by reference, so it must outlive the job. A write failure is told once and
  // ends the job; other problems, such as a file that cannot be opened, may be tried again as
  // often as the user wants.
  return PrintJob(std::move(target), [&program](const std::string& problem) {
    if (!IsWriteFailure(problem))
      return DevicePrompt(program, "Printer not ready.") == DeviceAnswer::Retry;
    MessageBox(program, problem + "\nNothing was printed.", kMfError | kMfOKButton);
    return false;
  });
}

}  // namespace ui
