#pragma once
// The frame's worker task: calls {function, argument} on a worker thread; waitable. Its thread
// word is the manager's worker-tick priority: the fallback word when the configured class is the
// high-priority (1024) or background (2048) class and the manager has no threads of it, else the
// base word or-ed with the class; the thread index is then any worker (255).
#include "core/TaskBlock.h"

class WorkerTickTask final : public TaskBlock {
 public:
  static constexpr bool kHasCompletionEvent = true;

  void SetCall(void (*function)(void* argument), void* argument) {
    payload.call.function = function;
    payload.call.argument = argument;
  }
  void RunBody(uint32_t executingThreadWord) override {
    (void)executingThreadWord;
    if (payload.call.function) payload.call.function(payload.call.argument);
  }
  static uint32_t TargetThreadWord(const TaskBlock& task, const TaskManagerInterface& manager) {
    (void)task;
    const WorkerTickPriority priority = manager.GetWorkerTickPriority();
    const uint32_t cls = priority.priorityClass;
    uint32_t word;
    if ((cls == kHighPriorityWorkerClass && manager.GetWorkerCount(kHighPriorityWorkerClass) == 0) ||
        (cls == kBackgroundWorkerClass && manager.GetWorkerCount(kBackgroundWorkerClass) == 0)) {
      word = priority.fallbackWord;
    } else {
      word = priority.baseWord | cls;
    }
    return (word & ~kTaskThreadIndexMask) | kAnyWorkerThread;
  }
};
