#pragma once
// A backend is the device under the framework: it shows a ScreenBuffer and
// delivers raw key, mouse and resize events. Two exist: the ncursesw terminal
// (ui/terminal/) and the headless one for tests (ui/headless_backend.h).
// The application's event source derives double clicks and mouse auto-repeat
// from the raw events and NowMs(), so both backends behave the same.

#include <cstdint>
#include <optional>

#include "ui/screen/event.h"
#include "ui/screen/screen_buffer.h"

namespace ui {

enum class ScreenKind : uint8_t { Color, BlackWhite, Monochrome };

class Backend {
 public:
  virtual ~Backend() = default;

  // Current screen size in cells (at least 80 x 25 on a real terminal).
  virtual Point Size() const = 0;
  virtual ScreenKind Kind() const = 0;

  // Makes the device show `screen`. Sends only the cells that changed since the
  // previous call, unless Resume() or a resize asked for a full redraw.
  virtual void Present(const ScreenBuffer& screen) = 0;

  // Waits at most timeoutMs (negative: until something arrives) and returns a
  // key, mouse or kEvResize event, or nothing on timeout. Mouse events carry
  // absolute cells; doubleClick is left false (the event source sets it).
  virtual std::optional<Event> Poll(int timeoutMs) = 0;

  // Monotonic milliseconds; the headless backend's clock moves only when told.
  virtual int64_t NowMs() const = 0;

  virtual void Beep() = 0;

  // Returns the device to its normal mode for a child process, and back.
  // After Resume() the next Present() redraws every cell.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;

  // A stop signal (SIGINT, SIGTERM, SIGHUP) that has arrived, 0 while none.
  // Poll() returns early once one has. The program acts on it between its
  // operations (Program::SafePoint); nothing acts on it where it arrives.
  virtual int PendingSignal() const { return 0; }

  // True once the device is gone for good (a test script ended, the terminal
  // hung up): the application's loops then unwind without asking anyone.
  virtual bool Closed() const { return false; }
};

}  // namespace ui
