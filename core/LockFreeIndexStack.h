#pragma once
// A lock-free LIFO of link indices of the global link table (TaskLinkTable.h). The head is one
// 64-bit word on its own cache line: bits 0-25 the top link index (0 = empty), bits 26-63 a change
// tag that grows by one (0x4000000 in the word) on every successful update, so a head read before
// an index was popped and pushed again is refused by the compare-exchange. A tag that would wrap
// calls the fatal routine. The stack owns no memory; pushed links belong to it until popped.
#include <atomic>
#include <cstdint>

class LockFreeIndexStack {
 public:
  static constexpr uint64_t kIndexMask = (uint64_t{1} << 26) - 1;
  static constexpr int kTagShift = 26;
  static constexpr uint64_t kTagIncrement = uint64_t{1} << kTagShift;
  static constexpr uint64_t kMaxTag = ~uint64_t{0} >> kTagShift;

  constexpr LockFreeIndexStack() = default;
  // Starts from a given head word (a test starts the tag near its end).
  explicit constexpr LockFreeIndexStack(uint64_t headWord) : head_(headWord) {}
  LockFreeIndexStack(const LockFreeIndexStack&) = delete;
  LockFreeIndexStack& operator=(const LockFreeIndexStack&) = delete;

  // The top index, its link's next cleared; 0 when empty (the head is then not written).
  uint32_t Pop();
  // Pushes an index whose link the caller owns.
  void Push(uint32_t index);
  // Takes a link from the pool for the pointer and pushes it.
  void PushPayload(void* payload);
  // Pops a link, gives it back to the pool and answers its pointer; null when empty.
  void* PopPayload();

  uint64_t HeadWord() const { return head_.load(std::memory_order_acquire); }
  bool IsEmpty() const { return (HeadWord() & kIndexMask) == 0; }

 private:
  alignas(64) std::atomic<uint64_t> head_{0};
};
