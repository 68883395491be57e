#include "ui/terminal/terminal_restore.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <exception>
#include <mutex>

namespace ui {
namespace {

// The signals that end the program by default and leave the terminal in
// whatever mode it was; the first three are the stop signals, which the
// program acts on itself between its operations.
constexpr std::array<int, 9> kSignals{SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                      SIGABRT, SIGBUS,  SIGFPE, SIGILL};
constexpr size_t kStopSignals = 3;
// Room for the handler when the fault was a stack overflow.
constexpr size_t kAltStackSize = size_t{64} * 1024;

std::atomic<TerminalRestore*> gActive{nullptr};
std::terminate_handler gPreviousTerminate = nullptr;
std::array<struct sigaction, kSignals.size()> gPreviousActions{};
// Static storage: the stack must outlive every handler, static destructors included.
alignas(16) char gAltStack[kAltStackSize];
stack_t gPreviousAltStack{};

bool IsStop(int signal) {
  for (size_t i = 0; i < kStopSignals; ++i)
    if (kSignals[i] == signal) return true;
  return false;
}

void RaiseWithDefaultAction(int signal) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(signal, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
  _exit(128 + signal);  // only if the default action did not end the process
}

void OnSignal(int signal) {
  int savedErrno = errno;
  TerminalRestore* active = gActive.load();
  if (active && IsStop(signal)) {
    // Nothing but the record: the tables may be half way through a write.
    active->RecordStop(signal);
    errno = savedErrno;
    return;
  }
  if (active) active->UnwindFromSignal();
  errno = savedErrno;
  RaiseWithDefaultAction(signal);
}

void OnTerminate() {
  if (TerminalRestore* active = gActive.load()) active->UnwindFromSignal();
  if (gPreviousTerminate) gPreviousTerminate();
  std::abort();
}

// exit() without the destructor (a halt elsewhere in the program) still
// leaves the terminal as it found it.
void OnExit() {
  if (TerminalRestore* active = gActive.load()) active->Unwind();
}

// Keeps the handlers from running while the list of steps changes.
class SignalBlock {
 public:
  SignalBlock() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kSignals) sigaddset(&set, s);
    pthread_sigmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalBlock() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  SignalBlock(const SignalBlock&) = delete;
  SignalBlock& operator=(const SignalBlock&) = delete;

 private:
  sigset_t old_;
};

void InstallHandlers() {
  stack_t alt{};
  alt.ss_sp = gAltStack;
  alt.ss_size = kAltStackSize;
  sigaltstack(&alt, &gPreviousAltStack);

  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  // Restarted calls keep pipes and child waits working after a stop is
  // recorded; a wait on the terminal also watches the wake pipe.
  sa.sa_flags = SA_ONSTACK | SA_RESTART;
  sigemptyset(&sa.sa_mask);
  for (int s : kSignals) sigaddset(&sa.sa_mask, s);
  for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &sa, &gPreviousActions[i]);
  gPreviousTerminate = std::set_terminate(OnTerminate);

  static std::once_flag atExit;
  std::call_once(atExit, [] { std::atexit(OnExit); });
}

void RemoveHandlers() {
  for (size_t i = 0; i < kSignals.size(); ++i)
    sigaction(kSignals[i], &gPreviousActions[i], nullptr);
  std::set_terminate(gPreviousTerminate);
  gPreviousTerminate = nullptr;
  sigaltstack(&gPreviousAltStack, nullptr);
}

}  // namespace

std::unique_ptr<TerminalRestore> TerminalRestore::Create(int ttyFd) {
  std::unique_ptr<TerminalRestore> restore(new TerminalRestore(ttyFd));
  TerminalRestore* expected = nullptr;
  if (!gActive.compare_exchange_strong(expected, restore.get())) {
    // The one already active keeps the terminal, its handlers and its modes.
    restore->steps_.clear();
    restore->signalStepCount_ = 0;
    return nullptr;
  }
  restore->active_ = true;
  // Without the pipe a stop is still recorded; a wait on the terminal then
  // notices it when the signal interrupts it.
  if (pipe2(restore->wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
    restore->wakePipe_[0] = -1;
    restore->wakePipe_[1] = -1;
  }
  InstallHandlers();
  return restore;
}

TerminalRestore::TerminalRestore(int ttyFd) : fd_(ttyFd) {
  haveSaved_ = tcgetattr(fd_, &saved_) == 0;
  if (haveSaved_) {
    steps_.push_back(Step{{}, {}, true});
    signalSteps_[0].ttyModes = true;
    signalStepCount_ = 1;
  }
}

TerminalRestore::~TerminalRestore() {
  if (!active_) return;
  Unwind();
  SignalBlock block;
  RemoveHandlers();
  gActive.store(nullptr);
  for (int& fd : wakePipe_)
    if (fd >= 0) close(fd);
}

void TerminalRestore::Push(std::string resetBytes, std::function<void()> undo) {
  SignalBlock block;
  // A step beyond the fatal path's room, or one whose bytes would not fit,
  // stays a normal-path step only; a partial reset sequence is worse than none.
  if (signalStepCount_ == steps_.size() && signalStepCount_ < kSignalSteps &&
      resetBytes.size() <= kSignalStepBytes) {
    SignalStep& step = signalSteps_[signalStepCount_];
    resetBytes.copy(step.bytes.data(), resetBytes.size());
    step.length = resetBytes.size();
    step.ttyModes = false;
    ++signalStepCount_;
  }
  steps_.push_back(Step{std::move(resetBytes), std::move(undo), false});
}

void TerminalRestore::Unwind() {
  SignalBlock block;
  while (!steps_.empty()) {
    Step step = std::move(steps_.back());
    steps_.pop_back();
    if (signalStepCount_ > steps_.size()) signalStepCount_ = steps_.size();
    if (step.undo) {
      step.undo();
    } else {
      WriteAll(step.bytes.data(), step.bytes.size());
    }
    if (step.ttyModes && haveSaved_) tcsetattr(fd_, TCSADRAIN, &saved_);
  }
}

void TerminalRestore::UnwindFromSignal() {
  if (fatalDone_.exchange(true)) return;
  for (size_t i = signalStepCount_; i-- > 0;) {
    const SignalStep& step = signalSteps_[i];
    WriteAll(step.bytes.data(), step.length);
    if (step.ttyModes && haveSaved_) tcsetattr(fd_, TCSANOW, &saved_);
  }
}

void TerminalRestore::RecordStop(int signal) {
  if (stopSignal_ != 0) return;
  stopSignal_ = signal;
  if (wakePipe_[1] >= 0) {
    char byte = static_cast<char>(signal);
    // The pipe is non-blocking; a full one already wakes every wait.
    ssize_t ignored = write(wakePipe_[1], &byte, 1);
    (void)ignored;
  }
}

void TerminalRestore::WriteAll(const char* bytes, size_t size) const {
  const char* p = bytes;
  size_t left = size;
  while (left > 0) {
    ssize_t n = write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a hung-up terminal: nothing more can be done
    p += n;
    left -= static_cast<size_t>(n);
  }
}

void RestoreTerminalNow() {
  if (TerminalRestore* active = gActive.load()) active->Unwind();
}

}  // namespace ui
