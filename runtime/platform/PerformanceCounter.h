#pragma once
// The performance counter: monotonic nanoseconds. Normally real; with a fixed frame step
// (-fixed-dt) it is virtual: it starts from one real reading, advances by the fixed step at every
// frame and by one count at every read, so two readings always differ and anything timed through
// it follows the fixed step. Thread-safe.
#include <cstdint>

uint64_t QueryPerformanceCounter();
// Our counter counts nanoseconds.
constexpr double kSecondsPerCount = 1e-9;
inline double GetSecondsPerCount() { return kSecondsPerCount; }

// Switches the counter to virtual mode (from one real reading); later calls keep the first start.
void UseVirtualPerformanceCounter();
bool IsPerformanceCounterVirtual();
// Advances the virtual counter; nothing happens while the counter is real.
void AdvanceVirtualPerformanceCounter(uint64_t counts);
// Back to the real counter (tests).
void UseRealPerformanceCounter();
