#pragma once
// A handle to a timer of a TimerService. Empty (id 0) until StartTimer fills it; a handle whose
// timer has ended or was stopped no longer finds anything.
#include <cstdint>

struct TimerHandle {
  uint64_t id = 0;

  bool IsValid() const { return id != 0; }
  void Invalidate() { id = 0; }
  friend bool operator==(TimerHandle a, TimerHandle b) { return a.id == b.id; }
  friend bool operator!=(TimerHandle a, TimerHandle b) { return a.id != b.id; }
};
