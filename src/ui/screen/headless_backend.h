#pragma once
// HeadlessBackend: the screen kept in memory and events taken from a queue,
// for tests and benchmarks. The clock moves only when the queue says so
// (QueueClock), so double clicks and auto-repeat are deterministic.
//
// Two ways to use it:
//  - Threaded (tests/ui/script.h): the application runs on its own thread; a
//    blocking Poll with an empty queue reports "idle" and waits for more
//    events. WaitIdle() on the test thread returns once the application has
//    handled everything queued and sits waiting, so the test may then read
//    the screen and the application's state without racing it.
//  - Direct (benchmarks): NonBlocking(true) makes Poll return nothing at once
//    when the queue is empty.
// Present() copies the buffer and counts the cells that differ from the last
// copy: the cells a terminal would have to be sent.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "ui/screen/backend.h"

namespace ui {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(Point size = {80, 25}, ScreenKind kind = ScreenKind::Color);

  // --- Backend ---
  Point Size() const override;
  ScreenKind Kind() const override { return kind_; }
  void Present(const ScreenBuffer& screen) override;
  std::optional<Event> Poll(int timeoutMs) override;
  int64_t NowMs() const override;
  void Beep() override;
  void Suspend() override;
  void Resume() override;
  bool Closed() const override;
  int PendingSignal() const override;

  // --- Script side (any thread) ---
  void QueueEvent(const Event& ev);
  void QueueKey(const KeyEvent& key) { QueueEvent(Event::Key(key)); }
  // Mouse event at an absolute cell; `what` is kEvMouseDown/Up/Move.
  void QueueMouse(uint16_t what, Point where, uint8_t buttons, uint8_t mods = kNoMod);
  // Moves the clock forward by `ms` when the application reaches this point.
  void QueueClock(int ms);
  // The screen changes size when the application reaches this point.
  void QueueResize(Point size);
  // A stop signal arrives now, as a kill would deliver it: recorded (the
  // first only), a waiting Poll returns. May be called from any thread,
  // also from inside the application's own operations.
  void Signal(int number);
  // Waits until the queue is empty and the application waits for input (or
  // has stopped polling for good, see SetFinished). False on timeout.
  bool WaitIdle(int timeoutMs = 10000);
  // Makes every later Poll return nothing and Closed() true.
  void Close();
  void NonBlocking(bool on);
  // Tells waiters that the application will not poll again.
  void SetFinished();
  bool Finished() const;

  // --- Screen as last presented ---
  std::string Row(int y) const;  // UTF-8
  uint8_t Attr(int x, int y) const;
  uint8_t Char(int x, int y) const;
  Point CursorPos() const;
  CursorShape Cursor() const;
  ScreenBuffer Snapshot() const;

  // --- Counters ---
  long Presents() const;
  long ChangedCells() const;      // total over all presents
  long LastChangedCells() const;  // of the last present
  int Beeps() const;
  void ResetCounters();

 private:
  struct Item {
    enum Type { kEvent, kClock, kResize } type = kEvent;
    Event ev;
    int ms = 0;
    Point size;
  };

  mutable std::mutex mu_;
  std::condition_variable cv_;
  std::deque<Item> queue_;
  Point size_;
  ScreenKind kind_;
  ScreenBuffer shown_;
  bool fullRedraw_ = true;
  int64_t now_ = 1000;
  bool closed_ = false;
  int signal_ = 0;
  bool nonBlocking_ = false;
  bool waiting_ = false;
  bool finished_ = false;
  long presents_ = 0;
  long changed_ = 0;
  long lastChanged_ = 0;
  int beeps_ = 0;
};

}  // namespace ui
