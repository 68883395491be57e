#pragma once
// A benchmark's set-up step that must not fail: a book half made would
// measure something else, so the run ends there with the error number.

#include <cstdio>
#include <cstdlib>

inline void SetUpStep(int rc, const char* file, int line) {
  if (rc == 0) return;
  std::fprintf(stderr, "%s:%d: a set-up step failed with error %d\n", file, line, rc);
  std::abort();
}
#define SET_UP(call) SetUpStep((call), __FILE__, __LINE__)
