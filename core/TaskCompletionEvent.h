#pragma once
// The completion event of a waitable frame task: an atomic reference count and the list of tasks
// registered behind it (its subsequents). The task holds one reference; whoever wants to wait
// takes another before dispatching the task and releases it after the wait. The task manager
// that made it destroys it when the count reaches 0 and fires it after the task's body: the list
// is closed, and each task on it loses one prerequisite.
#include "core/ClosableLockFreeList.h"
#include "core/TaskManagerInterface.h"

#include <atomic>
#include <cstdint>

class TaskCompletionEvent {
 public:
  explicit TaskCompletionEvent(TaskManagerInterface* owner) : owner_(owner) {}
  TaskCompletionEvent(const TaskCompletionEvent&) = delete;
  TaskCompletionEvent& operator=(const TaskCompletionEvent&) = delete;

  void AddRef() { refCount_.fetch_add(1, std::memory_order_relaxed); }
  // At 0 the owning manager destroys the event.
  void Release() {
    if (refCount_.fetch_sub(1, std::memory_order_acq_rel) == 1) owner_->DestroyCompletionEvent(this);
  }
  int32_t RefCount() const { return refCount_.load(std::memory_order_acquire); }

  // True once fired.
  bool IsComplete() const { return subsequents_.IsClosed(); }
  ClosableLockFreeList& Subsequents() { return subsequents_; }
  TaskManagerInterface* Owner() const { return owner_; }

  // The firing step for the manager: closes the list and releases one prerequisite of each task
  // on it, queueing those that become ready on the manager with the executing thread as hint.
  void ReleaseSubsequents(uint32_t executingThreadWord, TaskManagerInterface& manager);

 private:
  std::atomic<int32_t> refCount_{1};
  TaskManagerInterface* owner_;
  ClosableLockFreeList subsequents_;
};

class TaskBlock;

// Registers the task behind the event. False when the event has fired already (the link taken
// for it, if any, is given back): the prerequisite is complete.
bool AddSubsequent(TaskCompletionEvent* event, TaskBlock* task);

// Waits until the event has fired; threadWord names the calling thread (255: the manager finds
// it out). The event's count is held for the wait.
void WaitForTaskEvent(TaskManagerInterface& manager, TaskCompletionEvent* event, uint32_t threadWord);
