/*
 * Answers from the hardware thread count unless a forced value is set; clearing that value returns
 * to asking the machine.
 */
#include "runtime/platform/Threading.h"

#include <atomic>
#include <thread>

namespace {
// -1: ask the machine; 0 / 1: forced.
std::atomic<int> gForced{-1};
}  // namespace

bool IsThreadingSupported() {
  const int forced = gForced.load(std::memory_order_relaxed);
  if (forced >= 0) return forced == 1;
  // hardware_concurrency may return 0 when the count is unknown, which then reads as unsupported.
  return std::thread::hardware_concurrency() > 1;
}

void ForceThreadingSupport(bool supported) { gForced.store(supported ? 1 : 0, std::memory_order_relaxed); }
void ClearForcedThreadingSupport() { gForced.store(-1, std::memory_order_relaxed); }
