#pragma once
// The one clock: every "today" and "now" of the program comes from a
// DateClock handed down from main.cpp (the system's local time) or from a
// test (a fixed reading), so no window or table asks the system on its own
// and a test never depends on the day it runs.

#include <ctime>

namespace base {

// The local date and time to whole seconds.
struct ClockReading {
  int year = 1992;
  int month = 1;
  int day = 1;
  int secondsSinceMidnight = 0;
};

class DateClock {
 public:
  virtual ~DateClock() = default;
  virtual ClockReading Now() const = 0;
};

// The system's local time.
class SystemDateClock final : public DateClock {
 public:
  ClockReading Now() const override;
};

// A clock that always answers the same reading, for tests.
class FixedDateClock final : public DateClock {
 public:
  explicit FixedDateClock(ClockReading reading) : reading_(reading) {}
  ClockReading Now() const override { return reading_; }
  void Set(ClockReading reading) { reading_ = reading; }

 private:
  ClockReading reading_;
};

// A moment the system reported (a file's modification time) in local time.
ClockReading LocalReading(std::time_t moment);
// And back: the moment a local reading names (the dates an archive keeps).
std::time_t MomentOf(const ClockReading& reading);

}  // namespace base
