// The child processes and devices of io::PosixFileSystem: the print job's
// device or command, and the interpreter of the DOS shell.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "io/file.h"

namespace io {
namespace {

// How often a wait on a device or a child looks for a stop.
constexpr int kStopCheckMs = 100;
// How long a print command told to stop may take before it is killed.
constexpr int kEndGraceMs = 500;
// A write or wait given up because the program is stopping.
constexpr int kStopped = -1;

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

bool StopAsked(const StopCheck& stop) {
  return stop && stop();
}

// Writes `bytes` to the non-blocking `fd`; 0, an errno, or kStopped when
// the program began to stop while the reader kept it waiting.
int WriteAll(int fd, std::string_view bytes, const StopCheck& stop) {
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

// Until the interpreter ends, or `stop` asks the program to end: then it
// is hung up on as a terminal would do, killed if it stays, and reaped, so
// the program ends within a second instead of waiting for a brewer who may
// be gone.
void WaitForInterpreter(pid_t pid, const StopCheck& stop) {
  constexpr int kStepMs = 50;
  constexpr int kGraceMs = 500;
  int status = 0;
  int graceLeft = -1;
  for (;;) {
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == pid || (ended < 0 && errno != EINTR)) break;
    if (graceLeft < 0 && StopAsked(stop)) {
      ::kill(pid, SIGHUP);
      ::kill(pid, SIGCONT);
      graceLeft = kGraceMs;
    } else if (graceLeft == 0) {
      ::kill(pid, SIGKILL);
    }
    if (graceLeft > 0) graceLeft = graceLeft > kStepMs ? graceLeft - kStepMs : 0;
    ::poll(nullptr, 0, kStepMs);
  }
  // An interpreter with job control made its own group the terminal's
  // foreground; one that was killed could not give the terminal back.
  if (::isatty(STDIN_FILENO) && ::tcgetpgrp(STDIN_FILENO) != ::getpgrp()) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction oldTtou {};
    ::sigaction(SIGTTOU, &ignore, &oldTtou);
    ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
    ::sigaction(SIGTTOU, &oldTtou, nullptr);
  }
}

}  // namespace

Delivery PosixFileSystem::WriteToDevice(const std::string& path, std::string_view bytes,
                                        const StopCheck& stop) {
  Delivery delivery;
  // Not blocking, so that a FIFO nobody reads is a printer not ready
  // instead of a hang.
  int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    delivery.error = errno;
    return delivery;
  }
  // A file put in the device's place since it was looked at would be
  // written over from its start: it is left alone.
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISREG(st.st_mode)) {
    ::close(fd);
    delivery.notDevice = true;
    return delivery;
  }
  SigpipeIgnored sigpipe;
  const int err = WriteAll(fd, bytes, stop);
  ::close(fd);
  if (err == kStopped) delivery.stopped = true;
  if (err > 0) delivery.error = err;
  return delivery;
}

Delivery PosixFileSystem::RunCommand(const std::string& commandLine, std::string_view bytes,
                                     const StopCheck& stop) {
  Delivery delivery;
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    delivery.error = errno;
    delivery.step = "pipe";
    return delivery;
  }
  pid_t pid = ::fork();
  if (pid < 0) {
    delivery.error = errno;
    delivery.step = "fork";
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return delivery;
  }
  if (pid == 0) {
    ::setpgid(0, 0);
    ::dup2(pipeFds[0], STDIN_FILENO);
    int devNull = ::open("/dev/null", O_WRONLY);
    if (devNull >= 0) {
      ::dup2(devNull, STDOUT_FILENO);
      ::dup2(devNull, STDERR_FILENO);
    }
    ::execl("/bin/sh", "sh", "-c", commandLine.c_str(), static_cast<char*>(nullptr));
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
    err = WriteAll(pipeFds[1], bytes, stop);
    ::close(pipeFds[1]);
  }
  int status = 0;
  while (err != kStopped && !Reap(pid, pidFd, kStopCheckMs, &status))
    if (StopAsked(stop)) err = kStopped;
  if (err == kStopped) {
    EndCommand(pid, pidFd);
    delivery.stopped = true;
  } else {
    delivery.error = err;
  }
  if (pidFd >= 0) ::close(pidFd);
  delivery.status = status;
  return delivery;
}

int PosixFileSystem::RunProgram(const std::string& program, const StopCheck& stop) {
  pid_t pid = ::fork();
  if (pid == 0) {
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (pid < 0) return errno;
  // Ctrl+C and Ctrl+\ typed for the interpreter reach this process too when
  // the interpreter keeps no job control of its own: they must end the
  // child, never the program waiting for it with unsaved windows.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction oldInt {
  }, oldQuit{};
  ::sigaction(SIGINT, &ignore, &oldInt);
  ::sigaction(SIGQUIT, &ignore, &oldQuit);
  WaitForInterpreter(pid, stop);
  ::sigaction(SIGINT, &oldInt, nullptr);
  ::sigaction(SIGQUIT, &oldQuit, nullptr);
  return 0;
}

}  // namespace io
