/*
 * Ties waiting tasks to an event: AddSubsequent lists a task while the list is open, and
 * ReleaseSubsequents closes it and takes one pending count off each listed task.
 */
#include "core/TaskCompletionEvent.h"

#include "core/TaskBlock.h"

void TaskCompletionEvent::ReleaseSubsequents(uint32_t executingThreadWord, TaskManagerInterface& manager) {
  uint32_t index = subsequents_.CloseAndTakeAll();
  while (index != 0) {
    TaskLink& link = GetTaskLink(index);
    auto* task = static_cast<TaskBlock*>(link.payload);
    // Read before the link is freed, because the pool chains free links through this same field
    // and another thread may reuse it at once.
    const uint32_t next = link.next.load(std::memory_order_relaxed);
    FreeTaskLinkIndex(index);
    task->ReleasePending(1, static_cast<int32_t>(executingThreadWord), manager);
    index = next;
  }
}

bool AddSubsequent(TaskCompletionEvent* event, TaskBlock* task) {
  uint32_t link = 0;  // taken once, kept across retries
  const bool pushed = event->Subsequents().PushIfOpen([&](bool closed) -> uint32_t {
    if (closed) return 0;
    if (link == 0) {
      link = AllocateTaskLinkIndex();
      GetTaskLink(link).payload = task;
    }
    return link;
  });
  // The list closed after an earlier try had taken a link, so it was never published and goes back
  // here.
  if (!pushed && link != 0) FreeTaskLinkIndex(link);
  return pushed;
}

void WaitForTaskEvent(TaskManagerInterface& manager, TaskCompletionEvent* event, uint32_t threadWord) {
  event->AddRef();
  TaskCompletionEvent* const events[1] = {event};
  manager.WaitForEvents(events, threadWord);
  event->Release();
}
