/*
 * Keeps the exit request in process-wide atomic flags that one thread can set while another polls,
 * without a lock. A run failure has its own flag and requests no exit.
 */
#include "runtime/platform/ExitRequest.h"

#include <atomic>

namespace {
std::atomic<bool> gRequested{false};
std::atomic<bool> gForced{false};
std::atomic<bool> gRunFailed{false};
}  // namespace

void RequestExit(bool forced) {
  // Stored before the request, so a thread that sees the request also sees that it was forced.
  if (forced) gForced.store(true, std::memory_order_release);
  gRequested.store(true, std::memory_order_release);
}
bool IsExitRequested() { return gRequested.load(std::memory_order_acquire); }
bool IsExitForced() { return gForced.load(std::memory_order_acquire); }
void ReportRunFailure() { gRunFailed.store(true, std::memory_order_release); }
bool HasRunFailed() { return gRunFailed.load(std::memory_order_acquire); }
void ResetExitRequest() {
  gRunFailed.store(false, std::memory_order_release);
  gRequested.store(false, std::memory_order_release);
  gForced.store(false, std::memory_order_release);
}
