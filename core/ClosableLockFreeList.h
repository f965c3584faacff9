#pragma once
// A lock-free list of links of the global link table that can be closed once: the subsequents
// list of a TaskCompletionEvent. Head word: bits 0-25 the top link index (0 = none), bit 26 the
// closed flag, bits 27-63 a change tag that grows by one (0x8000000 in the word) on every
// successful update. A closed list accepts no more links. The list owns no memory.
#include "core/TaskFatalError.h"
#include "core/TaskLinkTable.h"

#include <atomic>
#include <cstdint>

class ClosableLockFreeList {
 public:
  static constexpr uint64_t kIndexMask = (uint64_t{1} << 26) - 1;
  static constexpr uint64_t kClosedBit = uint64_t{1} << 26;
  static constexpr int kTagShift = 27;
  static constexpr uint64_t kTagIncrement = uint64_t{1} << kTagShift;
  static constexpr uint64_t kMaxTag = ~uint64_t{0} >> kTagShift;

  constexpr ClosableLockFreeList() = default;
  explicit constexpr ClosableLockFreeList(uint64_t headWord) : head_(headWord) {}
  ClosableLockFreeList(const ClosableLockFreeList&) = delete;
  ClosableLockFreeList& operator=(const ClosableLockFreeList&) = delete;

  // Pushes the link that makeLink(closed) answers; makeLink answers 0 to refuse (it must refuse
  // when told the list is closed). It is asked again after every lost race and may refuse then.
  // True when the link was pushed.
  template <class LinkMaker>
  bool PushIfOpen(LinkMaker&& makeLink);

  // Closes the list and answers the top index of the links it held (0 when none), chained through
  // their next indices; the caller now owns them. 0 when the list was already closed.
  uint32_t CloseAndTakeAll();

  bool IsClosed() const { return (HeadWord() & kClosedBit) != 0; }
  uint64_t HeadWord() const { return head_.load(std::memory_order_acquire); }

  static uint64_t NextTag(uint64_t head) {
    const uint64_t tag = head >> kTagShift;
    if (tag == kMaxTag) TaskFatalError("closable lock-free list: change tag would wrap");
    return (tag + 1) << kTagShift;
  }

 private:
  alignas(64) std::atomic<uint64_t> head_{0};
};

template <class LinkMaker>
bool ClosableLockFreeList::PushIfOpen(LinkMaker&& makeLink) {
  uint64_t head = head_.load(std::memory_order_acquire);
  for (;;) {
    const uint32_t index = makeLink((head & kClosedBit) != 0);
    if (index == 0) return false;
    const uint64_t newHead = NextTag(head) | (head & kClosedBit) | index;
    GetTaskLink(index).next.store(static_cast<uint32_t>(head & kIndexMask), std::memory_order_relaxed);
    if (head_.compare_exchange_weak(head, newHead, std::memory_order_acq_rel, std::memory_order_acquire)) return true;
  }
}

inline uint32_t ClosableLockFreeList::CloseAndTakeAll() {
  uint64_t head = head_.load(std::memory_order_acquire);
  for (;;) {
    if (head & kClosedBit) return 0;
    const uint64_t newHead = NextTag(head) | kClosedBit;
    if (head_.compare_exchange_weak(head, newHead, std::memory_order_acq_rel, std::memory_order_acquire)) {
      return static_cast<uint32_t>(head & kIndexMask);
    }
  }
}
