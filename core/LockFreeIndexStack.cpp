/*
 * Threads share the stack by swapping one head word; a failed compare-exchange reloads the head
 * and the loop retries. The payload calls add taking and returning a pool link.
 */
#include "core/LockFreeIndexStack.h"

#include "core/TaskFatalError.h"
#include "core/TaskLinkTable.h"

namespace {
// Leaves the index bits zero so an index can be ORed in: 0x4000005 (tag 1, index 5) gives
// 0x8000000.
uint64_t NextTag(uint64_t head) {
  const uint64_t tag = head >> LockFreeIndexStack::kTagShift;
  if (tag == LockFreeIndexStack::kMaxTag) TaskFatalError("lock-free index stack: change tag would wrap");
  return (tag + 1) << LockFreeIndexStack::kTagShift;
}
}  // namespace

uint32_t LockFreeIndexStack::Pop() {
  uint64_t head = head_.load(std::memory_order_acquire);
  for (;;) {
    const uint32_t top = static_cast<uint32_t>(head & kIndexMask);
    if (top == 0) return 0;
    TaskLink& link = GetTaskLink(top);
    // Another thread may pop this link first, making next stale; the tag has then changed and the
    // exchange fails.
    const uint64_t next = link.next.load(std::memory_order_relaxed);
    const uint64_t newHead = NextTag(head) | next;
    if (head_.compare_exchange_weak(head, newHead, std::memory_order_acq_rel, std::memory_order_acquire)) {
      link.next.store(0, std::memory_order_relaxed);
      return top;
    }
  }
}

void LockFreeIndexStack::Push(uint32_t index) {
  TaskLink& link = GetTaskLink(index);
  uint64_t head = head_.load(std::memory_order_acquire);
  for (;;) {
    const uint64_t newHead = NextTag(head) | index;
    // Must precede the exchange, which publishes the link to other threads.
    link.next.store(static_cast<uint32_t>(head & kIndexMask), std::memory_order_relaxed);
    if (head_.compare_exchange_weak(head, newHead, std::memory_order_acq_rel, std::memory_order_acquire)) return;
  }
}

void LockFreeIndexStack::PushPayload(void* payload) {
  const uint32_t index = AllocateTaskLinkIndex();
  GetTaskLink(index).payload = payload;
  Push(index);
}

void* LockFreeIndexStack::PopPayload() {
  const uint32_t index = Pop();
  if (index == 0) return nullptr;
  TaskLink& link = GetTaskLink(index);
  void* payload = link.payload;
  // Cleared before the index is freed, since another thread may then take the link.
  link.payload = nullptr;
  FreeTaskLinkIndex(index);
  return payload;
}
