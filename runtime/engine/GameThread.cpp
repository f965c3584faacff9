/*
 * Stores one thread id that any thread can compare itself with.
 */
#include "runtime/engine/GameThread.h"

#include "runtime/platform/ThreadId.h"

#include <atomic>

namespace {
std::atomic<bool> gRecorded{false};
std::atomic<uint32_t> gGameThreadId{0};
}  // namespace

void RecordGameThread() {
  gGameThreadId.store(GetCurrentThreadId(), std::memory_order_relaxed);
  // Released after the id is stored: a thread that acquires true here also sees the id.
  gRecorded.store(true, std::memory_order_release);
}
bool IsGameThreadRecorded() { return gRecorded.load(std::memory_order_acquire); }
uint32_t GetGameThreadId() { return gGameThreadId.load(std::memory_order_relaxed); }
bool IsInGameThread() { return !IsGameThreadRecorded() || GetCurrentThreadId() == GetGameThreadId(); }
