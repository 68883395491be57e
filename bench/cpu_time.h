#pragma once
// CPU time of the calling thread, for benchmarks that set two pieces of work
// against each other in turns: the machine is shared, and wall time counts
// what other processes do meanwhile.

#include <time.h>

namespace bench {

inline double ThreadCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace bench
