/*
 * Takes a queued task from running its body through firing its event to recycling its block.
 */
#include "core/TaskBlock.h"

void ExecuteTask(TaskBlock* task, uint32_t executingThreadWord) {
  task->RunBody(executingThreadWord);
  task->dispatched = false;
  TaskCompletionEvent* event = task->completionEvent;
  if (event) event->Owner()->FireCompletionEvent(event, executingThreadWord);
  task->completionEvent = nullptr;
  if (event) event->Release();
  // Must come before recycling, which overwrites the block's first bytes with a free-list link.
  task->~TaskBlock();
  TaskBlockCache::ForThisThread().RecycleBlock(task);
}
