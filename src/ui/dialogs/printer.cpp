#include "ui/dialogs/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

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

// How often a wait on a device or a print command looks for a stop signal.
constexpr int kStopCheckMs = 100;
// How long a print command told to stop may take before it is killed.
constexpr int kEndGraceMs = 500;
// A write or wait given up because the program is stopping.
constexpr int kStopped = -1;

std::string ErrnoText(const std::string& what, int err) {
  const char* text = io::ErrnoText(err);
  return what + ": " + (text != nullptr ? text : std::strerror(err));
}

// A reader that went away must not end the program with SIGPIPE: the
// write fails with EPIPE instead.
class SigpipeIgnored {
 public:
  SigpipeIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous_);
  }
  ~SigpipeIgnored() { ::sigaction(SIGPIPE, &previous_, nullptr); }
  SigpipeIgnored(const SigpipeIgnored&) = delete;
  SigpipeIgnored& operator=(const SigpipeIgnored&) = delete;

 private:
  struct sigaction previous_ {};
};

bool StopAsked(const std::function<bool()>& stop) {
  return stop && stop();
}

// Writes `bytes` to the non-blocking `fd`; 0, an errno, or kStopped when
// the program began to stop while the reader kept it waiting.
int WriteAll(int fd, const std::string& bytes, const std::function<bool()>& stop) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n >= 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    if (StopAsked(stop)) return kStopped;
    pollfd p{fd, POLLOUT, 0};
    ::poll(&p, 1, kStopCheckMs);
  }
  return 0;
}

// Waits at most `timeoutMs` (negative: as long as it takes) for the child
// to end and reaps it; true once it is reaped. `pidFd` (-1 when the kernel
// has none) wakes the wait the moment the child ends.
bool Reap(pid_t pid, int pidFd, int timeoutMs, int* status) {
  for (int waited = 0;; waited += kStopCheckMs) {
    pid_t r = ::waitpid(pid, status, WNOHANG);
    if (r == pid) return true;
    if (r < 0 && errno != EINTR) return true;  // not ours to wait for any more
    if (timeoutMs >= 0 && waited >= timeoutMs) return false;
    if (pidFd >= 0) {
      pollfd p{pidFd, POLLIN, 0};
      ::poll(&p, 1, kStopCheckMs);
    } else {
      ::poll(nullptr, 0, kStopCheckMs);
    }
  }
}

// The command and whatever it started run in a process group of their
// own: all of it is told to end, killed if it does not, and reaped, so
// nothing is left writing on to the printer after the program is gone.
void EndCommand(pid_t pid, int pidFd) {
  ::kill(-pid, SIGTERM);
  ::kill(pid, SIGTERM);
  int status = 0;
  if (!Reap(pid, pidFd, kEndGraceMs, &status)) {
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    Reap(pid, pidFd, -1, &status);
  }
  // Those of the group that outlived the shell.
  ::kill(-pid, SIGKILL);
}

int OpenPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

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
    return {PrinterTarget::Kind::File, dataDir + "ZYMO.PRN"};
  }
  if (value[0] == '|') return {PrinterTarget::Kind::Pipe, value.substr(1)};
  return {PrinterTarget::Kind::File, value};
}

PrintJob::PrintJob(PrinterTarget target, RetryQuestion retry, io::FileSystem* files)
    : target_(std::move(target)), retry_(std::move(retry)), files_(files) {}

void PrintJob::Write(std::string_view text) {
  text_.append(text);
}

void PrintJob::WriteLine(std::string_view text) {
  text_.append(text);
  text_.append("\r\n");
}

bool PrintJob::RawDevice() const {
  struct stat st;
  return target_.kind == PrinterTarget::Kind::File &&
         ::stat(target_.destination.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

bool PrintJob::Device() const {
  // Anything there that is no file: a device or a FIFO, also through a
  // link (the system's names for a printer often are links), since it is
  // written as it is and never made, emptied or removed.
  struct stat st;
  return ::stat(target_.destination.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

std::string PrintJob::AppendToFile(const std::string& bytes) const {
  io::PosixFileSystem posix;
  io::FileSystem& fs = files_ != nullptr ? *files_ : posix;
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
  // Cut back to the file as it was: no part of the job stays.
  if (existed && sized) file->Truncate(before);
  file.reset();
  if (!existed) fs.Remove(path);
  return problem;
}

std::string PrintJob::WriteToDevice(const std::string& bytes, bool* stopped) const {
  // As it is: never created, emptied or removed. Not blocking, so that a
  // FIFO nobody reads is a printer not ready instead of a hang.
  const std::string& path = target_.destination;
  int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return ErrnoText(path, errno);
  // A file put in the device's place since it was looked at would be
  // written over from its start: it is left alone.
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISREG(st.st_mode)) {
    ::close(fd);
    return path + ": not a device";
  }
  SigpipeIgnored sigpipe;
  const int err = WriteAll(fd, bytes, stop_);
  ::close(fd);
  if (err == kStopped) *stopped = true;
  if (err > 0) return ErrnoText(path, err);
  return "";
}

std::string PrintJob::RunCommand(const std::string& bytes, bool* stopped) const {
  // The command is the user's own printer setting: running it is the job.
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return ErrnoText("pipe", errno);
  pid_t pid = ::fork();
  if (pid < 0) {
    const int err = errno;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return ErrnoText("fork", err);
  }
  if (pid == 0) {
    ::setpgid(0, 0);
    ::dup2(pipeFds[0], STDIN_FILENO);
    int devNull = ::open("/dev/null", O_WRONLY);
    if (devNull >= 0) {
      ::dup2(devNull, STDOUT_FILENO);
      ::dup2(devNull, STDERR_FILENO);
    }
    ::execl("/bin/sh", "sh", "-c", target_.destination.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Both sides, so the group exists whichever runs first.
  ::setpgid(pid, pid);
  ::close(pipeFds[0]);
  const int pidFd = OpenPidFd(pid);
  ::fcntl(pipeFds[1], F_SETFL, ::fcntl(pipeFds[1], F_GETFL) | O_NONBLOCK);
  int err = 0;
  {
    SigpipeIgnored sigpipe;
    err = WriteAll(pipeFds[1], bytes, stop_);
    ::close(pipeFds[1]);
  }
  int status = 0;
  while (err != kStopped && !Reap(pid, pidFd, kStopCheckMs, &status))
    if (StopAsked(stop_)) err = kStopped;
  if (err == kStopped) {
    EndCommand(pid, pidFd);
    *stopped = true;
  }
  if (pidFd >= 0) ::close(pidFd);
  if (err == kStopped) return "printing stopped";
  if (err != 0) return "the printer command did not take the report";
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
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
  return problem.rfind(kWriteFailure, 0) == 0;
}

PrintJob ProgramPrintJob(Program& program, const std::string& dataDir) {
  PrinterTarget target = ResolvePrinter(std::getenv("ZYMO_PRINTER"), dataDir);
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
