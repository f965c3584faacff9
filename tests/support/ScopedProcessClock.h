#pragma once
// ScopedProcessClock: the process clock (GetProcessSeconds) comes back to where it stood when
// the guard was made, so a test that sets or advances the clock leaves the later tests theirs.
#include "runtime/engine/FrameTiming.h"

class ScopedProcessClock {
 public:
  ScopedProcessClock() : seconds_(GetProcessSeconds()) {}
  explicit ScopedProcessClock(double seconds) : ScopedProcessClock() { SetProcessSeconds(seconds); }
  ~ScopedProcessClock() { SetProcessSeconds(seconds_); }
  ScopedProcessClock(const ScopedProcessClock&) = delete;
  ScopedProcessClock& operator=(const ScopedProcessClock&) = delete;

 private:
  double seconds_;
};
