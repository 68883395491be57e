#pragma once
// ProgressCount: the count of a long operation shown in its message window
// ("Importing 1,200 of 5,000 recipes..."), redrawn at most a few times a
// second however fast the records go by, so that drawing never becomes the
// cost of the work.
//
// Each Step counts one record and looks at the clock; the text goes to
// cookbook.showMessage (nothing happens when it is empty) only once
// kProgressInterval has passed since the last drawing. A total of 0 means
// the total is not known and the count stands alone.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "recipes/cookbook.h"

namespace exchange {

inline constexpr std::chrono::milliseconds kProgressInterval{250};

// The one throttle of every progress message: Due is true once `first` has
// passed since construction, then again each time kProgressInterval has
// passed since it last was. The clock is the steady clock unless one is
// given (tests).
class ProgressThrottle {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  explicit ProgressThrottle(Clock clock = nullptr,
                            std::chrono::steady_clock::duration first = kProgressInterval);
  bool Due();

 private:
  Clock clock_;
  std::chrono::steady_clock::time_point next_;
};

class ProgressCount {
 public:
  using Clock = ProgressThrottle::Clock;

  // `verb` opens the text ("Importing"); the clock is the steady clock
  // unless one is given (tests).
  ProgressCount(recipes::Cookbook& cookbook, std::string verb, size_t total, Clock clock = nullptr);

  void Step();
  size_t Done() const { return done_; }
  // "Importing 1,200 of 5,000 recipes..." for the count so far.
  std::string Text() const;

 private:
  recipes::Cookbook& cookbook_;
  std::string verb_;
  size_t total_;
  // The operation's own opening message stands for the first interval.
  ProgressThrottle throttle_;
  size_t done_ = 0;
};

// 1234567 as "1,234,567".
std::string GroupedCount(size_t n);

}  // namespace exchange
