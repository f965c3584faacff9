#pragma once
// The task manager under the frame tasks (core/TaskBlock.h): worker threads in three classes,
// named threads (render, game) with a main and a local queue each, queues addressed by the
// thread word (core/TaskThreadWord.h), waits on completion events, return requests, and the
// completion events themselves.
//
// - Start (index) starts the worker threads, attaches the calling thread as that named thread
//   (the game thread calls Start (kGameThreadIndex)) and makes this the active manager.
// - A task for a worker class without threads goes to the normal workers; with no workers at
//   all (threading off, or after Shutdown) it runs at once on the queuing thread.
// - A task for a named thread no thread is attached to (never started, or stopped) also runs at
//   once on the queuing thread, so nothing waits forever on a thread that is gone.
// - A named thread runs its queue inside ProcessThreadUntilIdle, ProcessThreadUntilRequestReturn
//   and while it waits for events (only the queue the wait's thread word names: 258 = game
//   thread, local queue; 255 = the caller's main queue). Other threads block while they wait.
// - StartNamedThread (kRenderThreadIndex) runs a thread that processes that thread's main queue
//   until a return request (the ExitFlushTask's body) or StopNamedThread.
// Tasks of one queue run in order, high-priority ones (kHighTaskPriorityBit) first.
//
// The frame loop's use: GetTaskManager().Start (kGameThreadIndex) in pre-initialisation;
// with -render-thread, StartNamedThread (kRenderThreadIndex), and IsNamedThreadRunning
// (kRenderThreadIndex) is the render-thread-running flag, GetRenderThreadWord () the render
// thread word. The exit flush: an ExitFlushTask with SetTargetThread (0), dispatched, then
// WaitForTaskEvent (manager, event, kGameThreadIndex | kLocalQueueBit) (258); a render thread
// that has already stopped runs it on the game thread, so the wait cannot hang. Shutdown at exit.
// Tasks queued to the game thread run when it waits or calls ProcessThreadUntilIdle.
#include "core/TaskManagerInterface.h"
#include "core/TaskThreadWord.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// Worker threads per class.
struct TaskWorkerCounts {
  int32_t normal = 0;
  int32_t highPriority = 0;
  int32_t background = 0;
};

class TaskManager final : public TaskManagerInterface {
 public:
  TaskManager();
  ~TaskManager() override;  // Shutdown
  TaskManager(const TaskManager&) = delete;
  TaskManager& operator=(const TaskManager&) = delete;

  // Our choice: normal workers = hardware threads - 2, within 1..8 (the game and render threads
  // keep theirs); one high-priority worker, so the frame's worker tick never queues behind long
  // normal work; no background workers (background tasks go to the normal workers).
  static TaskWorkerCounts DefaultWorkerCounts();
  // Our choice for the worker tick: the high-priority class, high task priority within it, and
  // the same priority on the normal workers as fallback.
  static WorkerTickPriority DefaultWorkerTickPriority();

  // Before Start.
  void SetWorkerCounts(const TaskWorkerCounts& counts);
  void SetWorkerTickPriority(const WorkerTickPriority& priority);

  // Starts the workers and attaches the calling thread as the named thread callingThreadIndex.
  // A second Start does nothing.
  void Start(uint32_t callingThreadIndex);
  // Stops the named threads it started and the workers (each finishes its queue first), detaches
  // the threads attached here, and stops being the active manager. Tasks queued later run on the
  // queuing thread.
  void Shutdown();
  bool IsStarted() const { return started_.load(std::memory_order_acquire); }

  // Named threads.
  bool StartNamedThread(uint32_t index);  // false when that index already has a thread
  void StopNamedThread(uint32_t index);   // return request, then join
  bool IsNamedThreadRunning(uint32_t index) const;
  // The calling thread becomes / stops being a named thread. Detaching runs what is left in its
  // queues on the calling thread.
  void AttachToThread(uint32_t index);
  void DetachFromThread();
  // The calling named thread runs the queue the word names: until it is empty, or until a return
  // request for that queue (after the task that made it). The word's index must be the caller's.
  void ProcessThreadUntilIdle(uint32_t threadWord);
  void ProcessThreadUntilRequestReturn(uint32_t threadWord);

  // TaskManagerInterface.
  void QueueTask(TaskBlock* task, uint32_t threadWord, int32_t callerThreadHint) override;
  void WaitForEvents(std::span<TaskCompletionEvent* const> events, uint32_t threadWord) override;
  void RequestReturn(uint32_t threadWord) override;
  int32_t GetWorkerCount(uint32_t workerClass) const override;
  uint32_t GetRenderThreadWord() const override { return kRenderThreadIndex; }
  WorkerTickPriority GetWorkerTickPriority() const override { return tickPriority_; }
  TaskCompletionEvent* CreateCompletionEvent() override;
  void DestroyCompletionEvent(TaskCompletionEvent* event) override;
  void FireCompletionEvent(TaskCompletionEvent* event, uint32_t executingThreadWord) override;

 private:
  struct Queue {
    std::deque<TaskBlock*> high;
    std::deque<TaskBlock*> normal;
    std::condition_variable wake;
    bool returnRequested = false;
    bool Empty() const { return high.empty() && normal.empty(); }
    void Push(TaskBlock* task, uint32_t threadWord);
    TaskBlock* Pop();
  };
  struct NamedThread {
    mutable std::mutex mutex;
    Queue queues[2];  // main, local
    bool attached = false;
    std::thread owned;  // when started by StartNamedThread
  };
  struct WorkerClass {
    std::mutex mutex;
    Queue queue;
    std::vector<std::thread> threads;
    std::atomic<int32_t> count{0};
    bool stopping = false;
    uint32_t executingWord = kAnyWorkerThread;
  };
  enum class Wait { kFlag, kCondition };
  friend class WaitTriggerTask;

  WorkerClass& ClassFor(uint32_t threadWord);
  void RunWorker(WorkerClass& worker);
  void ProcessNamed(uint32_t threadWord, bool untilReturn);
  void ExecuteHere(TaskBlock* task);
  uint32_t CallerWord() const;
  void SignalWaiters(bool* done);

  std::atomic<bool> started_{false};
  std::mutex startMutex_;
  TaskWorkerCounts counts_ = DefaultWorkerCounts();
  WorkerTickPriority tickPriority_ = DefaultWorkerTickPriority();
  NamedThread named_[kNamedThreadCount];
  WorkerClass workers_[3];  // normal, high priority, background
  // Waits of threads that are not named threads block here.
  std::mutex waitMutex_;
  std::condition_variable waitDone_;
};

// The process-wide task manager, made on first use.
TaskManager& GetTaskManager();
