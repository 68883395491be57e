#include "ui/terminal/terminal_restore.h"

#include <errno.h>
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
// whatever mode it was; the first three are the polite ones, which also run
// the application's hook.
constexpr std::array<int, 9> kSignals{SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                      SIGABRT, SIGBUS,  SIGFPE, SIGILL};
constexpr size_t kPoliteSignals = 3;
// Room for the handler when the fault was a stack overflow.
constexpr size_t kAltStackSize = 64 * 1024;

std::atomic<TerminalRestore*> gActive{nullptr};
std::terminate_handler gPreviousTerminate = nullptr;
std::array<struct sigaction, kSignals.size()> gPreviousActions{};
// Static storage: the stack must outlive every handler, static destructors included.
alignas(16) char gAltStack[kAltStackSize];
stack_t gPreviousAltStack{};

bool IsPolite(int signal) {
  for (size_t i = 0; i < kPoliteSignals; ++i)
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
  if (TerminalRestore* active = gActive.load()) {
    active->UnwindFromSignal();
    if (IsPolite(signal)) active->RunSignalHook(signal);
  }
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
  sa.sa_flags = SA_ONSTACK;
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
    return nullptr;
  }
  restore->active_ = true;
  InstallHandlers();
  return restore;
}

TerminalRestore::TerminalRestore(int ttyFd) : fd_(ttyFd) {
  haveSaved_ = tcgetattr(fd_, &saved_) == 0;
  if (haveSaved_) steps_.push_back(Step{{}, {}, true});
}

TerminalRestore::~TerminalRestore() {
  if (!active_) return;
  Unwind();
  SignalBlock block;
  RemoveHandlers();
  gActive.store(nullptr);
}

void TerminalRestore::Push(std::string resetBytes, std::function<void()> undo) {
  SignalBlock block;
  steps_.push_back(Step{std::move(resetBytes), std::move(undo), false});
}

void TerminalRestore::Unwind() {
  SignalBlock block;
  while (!steps_.empty()) {
    Step step = std::move(steps_.back());
    steps_.pop_back();
    if (step.undo) {
      step.undo();
    } else {
      WriteAll(step.bytes);
    }
    if (step.ttyModes && haveSaved_) tcsetattr(fd_, TCSADRAIN, &saved_);
  }
}

void TerminalRestore::SetSignalHook(std::function<void(int)> hook) {
  SignalBlock block;
  hook_ = std::move(hook);
}

void TerminalRestore::UnwindFromSignal() {
  if (fatalDone_.exchange(true)) return;
  for (size_t i = steps_.size(); i-- > 0;) {
    WriteAll(steps_[i].bytes);
    if (steps_[i].ttyModes && haveSaved_) tcsetattr(fd_, TCSANOW, &saved_);
  }
}

void TerminalRestore::RunSignalHook(int signal) {
  if (hookDone_.exchange(true)) return;
  if (hook_) hook_(signal);
}

void TerminalRestore::WriteAll(const std::string& bytes) const {
  const char* p = bytes.data();
  size_t left = bytes.size();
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
