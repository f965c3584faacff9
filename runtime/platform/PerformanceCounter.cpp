/*
 * Answers time reads from the monotonic clock or, in virtual mode, from an atomic count that moves
 * only when it is read or advanced.
 */
#include "runtime/platform/PerformanceCounter.h"

#include <atomic>
#include <time.h>

namespace {

std::atomic<bool> gVirtual{false};
std::atomic<uint64_t> gVirtualCounts{0};

uint64_t RealCounts() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

}  // namespace

uint64_t QueryPerformanceCounter() {
  // fetch_add returns the old count, so adding 1 gives concurrent readers distinct values: from
  // 100, two reads give 101 and 102.
  if (gVirtual.load(std::memory_order_acquire)) return gVirtualCounts.fetch_add(1, std::memory_order_relaxed) + 1;
  return RealCounts();
}

void UseVirtualPerformanceCounter() {
  if (gVirtual.load(std::memory_order_acquire)) return;
  // Stored before the mode is published, so a reader that sees virtual mode does not count from an
  // older start.
  gVirtualCounts.store(RealCounts(), std::memory_order_relaxed);
  gVirtual.store(true, std::memory_order_release);
}

bool IsPerformanceCounterVirtual() { return gVirtual.load(std::memory_order_acquire); }

void AdvanceVirtualPerformanceCounter(uint64_t counts) {
  if (gVirtual.load(std::memory_order_acquire)) gVirtualCounts.fetch_add(counts, std::memory_order_relaxed);
}

void UseRealPerformanceCounter() { gVirtual.store(false, std::memory_order_release); }
