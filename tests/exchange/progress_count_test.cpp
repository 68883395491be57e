/*
 * Checks how a running count is worded and how often it is drawn. The timed tests pass in a clock
 * that reads a local variable, so they never wait and do not depend on the speed of the machine.
 */
#include "exchange/progress_count.h"

#include <gtest/gtest.h>

#include <vector>

#include "cookbook_fixture.h"

namespace exchange::test {
namespace {

using std::chrono::milliseconds;
using TimePoint = std::chrono::steady_clock::time_point;

TEST(GroupedCount, PutsACommaBetweenThousands) {
  EXPECT_EQ(GroupedCount(0), "0");
  EXPECT_EQ(GroupedCount(999), "999");
  EXPECT_EQ(GroupedCount(1200), "1,200");
  EXPECT_EQ(GroupedCount(1234567), "1,234,567");
}

class ProgressCountTest : public CookbookFixture {};

TEST_F(ProgressCountTest, IsShownOnlyOnceTheIntervalHasPassed) {
  std::vector<std::string> shown;
  cookbook_->showMessage = [&shown](const std::string& text) { shown.push_back(text); };
  TimePoint now{};
  ProgressCount progress(*cookbook_, "Importing", 5000, [&now] { return now; });
  // Records faster than the interval draw nothing.
  for (int i = 0; i < 1199; ++i) {
    // Moves the clock at i = 0, 100 and so on to 1100: 12 times 10 ms, 120 ms in all, still short
    // of the interval.
    if (i % 100 == 0) now += milliseconds(10);
    progress.Step();
  }
  EXPECT_TRUE(shown.empty());
  now += kProgressInterval;
  progress.Step();
  EXPECT_EQ(shown, std::vector<std::string>{"Importing 1,200 of 5,000 recipes..."});
  // The clock has not moved since the last message, so this step is counted but not drawn.
  progress.Step();
  EXPECT_EQ(shown.size(), 1u);
  // A total of 0 stands for an unknown one: the message leaves out the "of" part.
  ProgressCount unknown(*cookbook_, "Exporting", 0, [&now] { return now; });
  now += kProgressInterval;
  unknown.Step();
  EXPECT_EQ(shown.back(), "Exporting 1 recipe...");
}

// The start's index rebuild stays quiet for its first half second, then
// redraws at the same pace as every other count.
TEST(ProgressThrottle, IsDueAfterItsFirstWaitThenEveryInterval) {
  TimePoint now{};
  ProgressThrottle throttle([&now] { return now; }, milliseconds(500));
  struct Step {
    milliseconds after;
    bool due;
  };
  // Reaching the wait exactly is enough: 499 + 1 = 500 ms is due. The next wait runs from the last
  // answer that was due, and refused calls in between do not restart it.
  const Step steps[] = {{milliseconds(0), false},  {milliseconds(499), false},
                        {milliseconds(1), true},   {milliseconds(1), false},
                        {kProgressInterval, true}, {kProgressInterval - milliseconds(1), false},
                        {milliseconds(1), true}};
  int at = 0;
  for (const Step& step : steps) {
    now += step.after;
    EXPECT_EQ(throttle.Due(), step.due) << "step " << at++;
  }
}

}  // namespace
}  // namespace exchange::test
