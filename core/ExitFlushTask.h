#pragma once
// The exit flush: runs on the thread its payload names and asks the task manager to return that
// thread's processing loop; waitable, so the game thread can wait until the thread has got there.
#include "core/TaskBlock.h"

class ExitFlushTask final : public TaskBlock {
 public:
  static constexpr bool kHasCompletionEvent = true;

  void SetTargetThread(int32_t threadWord) { payload.threadWord = threadWord; }
  void RunBody(uint32_t executingThreadWord) override {
    (void)executingThreadWord;
    if (TaskManagerInterface* manager = GetActiveTaskManager()) {
      manager->RequestReturn(static_cast<uint32_t>(payload.threadWord));
    }
  }
  static uint32_t TargetThreadWord(const TaskBlock& task, const TaskManagerInterface& manager) {
    (void)manager;
    return static_cast<uint32_t>(task.payload.threadWord);
  }
};
