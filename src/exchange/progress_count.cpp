/*
 * Counts records and passes the count to the cookbook's message callback at intervals. Step counts
 * on every call, but the text is built only when the throttle's deadline has passed.
 */
#include "exchange/progress_count.h"

#include <utility>

namespace exchange {

std::string GroupedCount(size_t n) {
  std::string digits = std::to_string(n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // The digits still to come, this one included, decide: in 1200 three are left at i = 1, which
    // gives 1,200.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// The deadline is worked out by calling clock_, so clock_ must stay declared before next_.
ProgressThrottle::ProgressThrottle(Clock clock, std::chrono::steady_clock::duration first)
    : clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })),
      next_(clock_() + first) {}

bool ProgressThrottle::Due() {
  const auto now = clock_();
  if (now < next_) return false;
  // Counted from now, not from the old deadline, so a long pause is not followed by a burst of
  // drawings.
  next_ = now + kProgressInterval;
  return true;
}

ProgressCount::ProgressCount(recipes::Cookbook& cookbook, std::string verb, size_t total,
                             Clock clock)
    : cookbook_(cookbook), verb_(std::move(verb)), total_(total), throttle_(std::move(clock)) {}

void ProgressCount::Step() {
  ++done_;
  if (!cookbook_.showMessage || !throttle_.Due()) return;
  cookbook_.showMessage(Text());
}

std::string ProgressCount::Text() const {
  std::string text = verb_ + " " + GroupedCount(done_);
  if (total_ > 0) text += " of " + GroupedCount(total_);
  return text + ((total_ > 0 ? total_ : done_) == 1 ? " recipe..." : " recipes...");
}

}  // namespace exchange
