#pragma once
// The global link table of the task system's lock-free lists, and the pool of its link indices.
// Links live in pages of 16384, allocated on first use and never freed, so a stale index read by
// a losing compare-exchange always points at valid memory. Index 0 means "no link"; indices fit
// the 26 index bits of the list head words.
#include <atomic>
#include <cstdint>

struct TaskLink {
  void* payload = nullptr;
  // Atomic because a thread that lost a race may still read it while the new owner writes it.
  std::atomic<uint32_t> next{0};
};

inline constexpr uint32_t kTaskLinkPageSize = 16384;
inline constexpr uint32_t kTaskLinkIndexBits = 26;
inline constexpr uint32_t kMaxTaskLinkIndex = (1u << kTaskLinkIndexBits) - 1;
inline constexpr uint32_t kTaskLinkPageCount = (kMaxTaskLinkIndex / kTaskLinkPageSize) + 1;

namespace task_link_detail {
extern std::atomic<TaskLink*> gPages[kTaskLinkPageCount];
}

// The link of an index that was allocated at least once (page index / 16384, entry index % 16384).
inline TaskLink& GetTaskLink(uint32_t index) {
  return task_link_detail::gPages[index / kTaskLinkPageSize].load(std::memory_order_acquire)
      [index % kTaskLinkPageSize];
}

// A free link index (never 0), its payload null and next 0. Takes a freed one first, else the next
// never-used index, allocating its page; the fatal routine runs when all 2^26 - 1 are in use.
uint32_t AllocateTaskLinkIndex();
// Gives an index back to the pool. The caller must no longer use the link.
void FreeTaskLinkIndex(uint32_t index);
// Indices currently allocated. Exact only while no other thread uses the pool (tests).
int64_t CountTaskLinksInUse();
