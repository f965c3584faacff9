#pragma once
// Frame tasks: small pieces of work the frame loop hands to other threads, each living in a
// 256-byte block from the calling thread's TaskBlockCache. A task starts with a pending counter of
// its prerequisites plus one; DispatchTask registers it behind its open prerequisites and takes
// the one away (unlock), and whoever brings the counter to 0 queues it on the active task
// manager. ExecuteTask runs its body, fires its completion event, destroys it and recycles the
// block into the cache of the executing thread. Creating and recycling allocate nothing once the
// caches hold bundles.
//
// Use (the frame loop's worker tick, waited for on the game thread):
//   TaskHandle<WorkerTickTask> handle = CreateTask<WorkerTickTask>({}, kGameThreadIndex);
//   handle.task->SetCall(&RunWorkerTickTask, &payload);
//   TaskCompletionEvent* done = handle.TakeEventReference();   // before dispatching
//   DispatchTask(handle);                                       // unlock: queued now
//   ...
//   WaitForTaskEvent(*GetActiveTaskManager(), done, kAnyWorkerThread);
//   done->Release();
// A task type derives from TaskBlock, overrides RunBody, may declare kHasCompletionEvent and a
// static TargetThreadWord (task, manager), and must fit the block.
#include "core/TaskBlockCache.h"
#include "core/TaskCompletionEvent.h"
#include "core/TaskManagerInterface.h"
#include "core/TaskThreadWord.h"

#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

using TaskPrerequisites = std::span<TaskCompletionEvent* const>;

// The payload area shared by the task types (each uses one member).
union TaskPayload {
  struct Call {
    void (*function)(void* argument);
    void* argument;
  } call;
  int32_t threadWord;
};

class TaskBlock {
 public:
  static constexpr size_t kBlockSize = TaskBlockCache::kBlockSize;
  static constexpr bool kHasCompletionEvent = false;

  TaskBlock() = default;
  TaskBlock(const TaskBlock&) = delete;
  TaskBlock& operator=(const TaskBlock&) = delete;
  virtual ~TaskBlock() = default;

  // The task's work, on the thread that runs it. The base type does nothing.
  virtual void RunBody(uint32_t executingThreadWord) { (void)executingThreadWord; }
  // The dispatch's target rule; the base keeps the word already set on the task.
  static uint32_t TargetThreadWord(const TaskBlock& task, const TaskManagerInterface& manager) {
    (void)manager;
    return task.threadWord;
  }

  // Takes count away from the pending counter; the caller that brings it to 0 queues the task.
  void ReleasePending(int32_t count, int32_t callerThreadHint, TaskManagerInterface& manager) {
    if (count <= 0) return;
    if (pendingCount.fetch_sub(count, std::memory_order_acq_rel) == count) {
      manager.QueueTask(this, threadWord, callerThreadHint);
    }
  }

  TaskCompletionEvent* GetCompletionEvent() const { return completionEvent; }

  uint32_t threadWord = kAnyWorkerThread;
  std::atomic<int32_t> pendingCount{1};
  TaskPayload payload{};
  bool dispatched = false;
  TaskCompletionEvent* completionEvent = nullptr;
};

// What CreateTask answers.
template <class T>
struct TaskHandle {
  T* task = nullptr;
  TaskPrerequisites prerequisites;
  int32_t callerThreadHint = static_cast<int32_t>(kAnyWorkerThread);

  // One more reference to the task's completion event, for the caller's wait; take it before
  // dispatching (the task may be gone as soon as it is dispatched). Null for types without one.
  TaskCompletionEvent* TakeEventReference() const {
    TaskCompletionEvent* event = task->GetCompletionEvent();
    if (event) event->AddRef();
    return event;
  }
};

// Constructs a task of type T in a block of the calling thread's cache: thread word 255, pending
// = prerequisites + 1, not dispatched, a new completion event for waitable types. The caller
// fills the payload, then dispatches. The prerequisites must outlive the dispatch.
template <class T, class... Args>
TaskHandle<T> CreateTask(TaskPrerequisites prerequisites = {},
                         int32_t callerThreadHint = static_cast<int32_t>(kAnyWorkerThread), Args&&... args) {
  static_assert(std::is_base_of_v<TaskBlock, T>, "a task type derives from TaskBlock");
  static_assert(sizeof(T) <= TaskBlock::kBlockSize && alignof(T) <= TaskBlock::kBlockSize, "a task fits its block");
  void* block = TaskBlockCache::ForThisThread().TakeBlock();
  T* task = new (block) T(std::forward<Args>(args)...);
  task->threadWord = kAnyWorkerThread;
  task->pendingCount.store(static_cast<int32_t>(prerequisites.size()) + 1, std::memory_order_relaxed);
  task->dispatched = false;
  if constexpr (T::kHasCompletionEvent) {
    TaskManagerInterface* manager = GetActiveTaskManager();
    assert(manager && "a waitable task needs an active task manager");
    task->completionEvent = manager->CreateCompletionEvent();
  }
  return TaskHandle<T>{task, prerequisites, callerThreadHint};
}

// Sets the dispatched flag and the target thread word (T's rule), registers the task behind each
// prerequisite, then takes away the failed registrations (complete prerequisites) and, with
// unlock, the creation's one; the task is queued when that brings the counter to 0. Without
// unlock the task stays held until someone else releases the last one.
template <class T>
void DispatchTask(T* task, TaskPrerequisites prerequisites, int32_t callerThreadHint, bool unlock) {
  TaskManagerInterface* manager = GetActiveTaskManager();
  assert(manager && "dispatch needs an active task manager");
  task->dispatched = true;
  task->threadWord = T::TargetThreadWord(*task, *manager);
  int32_t complete = 0;
  for (TaskCompletionEvent* event : prerequisites) {
    if (!AddSubsequent(event, task)) ++complete;
  }
  task->ReleasePending(complete + (unlock ? 1 : 0), callerThreadHint, *manager);
}

template <class T>
void DispatchTask(const TaskHandle<T>& handle, bool unlock = true) {
  DispatchTask(handle.task, handle.prerequisites, handle.callerThreadHint, unlock);
}

// Runs a queued task on the calling thread: body, dispatched flag cleared, completion event fired
// and released, task destroyed, block recycled into the calling thread's cache. For the task
// manager (and tests that play one).
void ExecuteTask(TaskBlock* task, uint32_t executingThreadWord);
