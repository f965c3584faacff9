#pragma once
// What the frame tasks ask of the task manager. Core declares it; the runtime's TaskManager
// (runtime/tasks/TaskManager.h) implements it and makes itself the active manager when started.
// Thread words are described in TaskThreadWord.h.
#include <cstdint>
#include <span>

class TaskBlock;
class TaskCompletionEvent;

// How a WorkerTickTask picks its thread word: priorityClass is 0, kHighPriorityWorkerClass or
// kBackgroundWorkerClass; fallbackWord is used when the class has no worker threads.
struct WorkerTickPriority {
  uint32_t priorityClass = 0;
  uint32_t baseWord = 0;
  uint32_t fallbackWord = 0;
};

class TaskManagerInterface {
 public:
  virtual ~TaskManagerInterface() = default;

  // Queues a ready task (its pending counter reached 0) for the thread the word names. The hint
  // names the calling thread when known (255 = unknown). The manager calls ExecuteTask for it.
  virtual void QueueTask(TaskBlock* task, uint32_t threadWord, int32_t callerThreadHint) = 0;
  // Returns once every event has fired. threadWord names the calling thread (255: find it out);
  // a named thread runs the tasks of that queue while it waits.
  virtual void WaitForEvents(std::span<TaskCompletionEvent* const> events, uint32_t threadWord) = 0;
  // Makes the named thread's processing loop for that queue return after its current task.
  virtual void RequestReturn(uint32_t threadWord) = 0;
  // Worker threads of a class (0 normal, kHighPriorityWorkerClass, kBackgroundWorkerClass).
  virtual int32_t GetWorkerCount(uint32_t workerClass) const = 0;
  virtual uint32_t GetRenderThreadWord() const = 0;
  virtual WorkerTickPriority GetWorkerTickPriority() const = 0;

  // Completion events: made with one reference (the task's); destroyed when the last reference is
  // released; fired once, after the task's body, releasing the tasks registered behind it.
  virtual TaskCompletionEvent* CreateCompletionEvent() = 0;
  virtual void DestroyCompletionEvent(TaskCompletionEvent* event) = 0;
  virtual void FireCompletionEvent(TaskCompletionEvent* event, uint32_t executingThreadWord) = 0;
};

// The manager that CreateTask, DispatchTask and ExecuteTask use; null until one is set.
TaskManagerInterface* GetActiveTaskManager();
void SetActiveTaskManager(TaskManagerInterface* manager);
