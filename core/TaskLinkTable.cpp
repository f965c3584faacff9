#include "core/TaskLinkTable.h"

#include "core/LockFreeIndexStack.h"
#include "core/TaskFatalError.h"

#include <mutex>

namespace task_link_detail {
std::atomic<TaskLink*> gPages[kTaskLinkPageCount];
}

namespace {
using task_link_detail::gPages;

// Freed indices, chained through their own links.
LockFreeIndexStack gFreeLinks;
// The next index never handed out (index 0 stays unused).
std::atomic<uint32_t> gNextFresh{1};
std::atomic<int64_t> gFreed{0};
std::mutex gPageMutex;

void EnsurePage(uint32_t index) {
  std::atomic<TaskLink*>& page = gPages[index / kTaskLinkPageSize];
  if (page.load(std::memory_order_acquire) != nullptr) return;
  std::lock_guard<std::mutex> lock(gPageMutex);
  // Pages are never freed: a stale index must stay readable for the rest of the process.
  if (page.load(std::memory_order_relaxed) == nullptr) page.store(new TaskLink[kTaskLinkPageSize], std::memory_order_release);
}
}  // namespace

uint32_t AllocateTaskLinkIndex() {
  if (const uint32_t index = gFreeLinks.Pop()) {
    gFreed.fetch_sub(1, std::memory_order_relaxed);
    return index;
  }
  const uint32_t index = gNextFresh.fetch_add(1, std::memory_order_relaxed);
  if (index > kMaxTaskLinkIndex) TaskFatalError("task link table: all link indices are in use");
  EnsurePage(index);
  return index;
}

void FreeTaskLinkIndex(uint32_t index) {
  GetTaskLink(index).payload = nullptr;
  gFreed.fetch_add(1, std::memory_order_relaxed);
  gFreeLinks.Push(index);
}

int64_t CountTaskLinksInUse() {
  const int64_t handedOut = static_cast<int64_t>(gNextFresh.load(std::memory_order_relaxed)) - 1;
  return handedOut - gFreed.load(std::memory_order_relaxed);
}
