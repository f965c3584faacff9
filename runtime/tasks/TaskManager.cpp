/*
 * Sends each task, by its thread word, to the queue of a worker class or a named thread, or runs
 * it on the queuing thread when nothing would drain that queue. Each queue is guarded by its
 * owner's mutex, and tasks are popped under that mutex but executed after it is released, since a
 * running task may queue more. Thread-local values let a call find out which of the manager's
 * threads it runs on. A wait is itself a task: a trigger placed behind the events sets a flag when
 * it runs, and a named thread keeps running its own queue until then.
 */
#include "runtime/tasks/TaskManager.h"

#include "core/TaskBlock.h"
#include "core/TaskCompletionEvent.h"
#include "core/TaskFatalError.h"
#include "runtime/log/Checks.h"

#include <algorithm>
#include <cassert>

namespace {
// Internal: the task runs at once on the thread that queues it (waits of threads that have no
// queue of their own use it to be woken by whichever thread fires the last event).
constexpr uint32_t kRunOnQueuingThread = 0x1000;

// The task system's fatal errors (a change tag about to wrap, the link table full) go through
// the runtime's checks, so they also reach the log.
void ReportTaskFatal(const char* message) {
  ReportCheckFailure("task system", __FILE__, __LINE__, message);
  StopOnCheckFailure();
}

// The manager is kept beside the index so that a thread of one TaskManager is not taken for a
// thread of another. CallerWord, ProcessNamed and WaitForEvents compare it with this before they
// use the index.
thread_local TaskManager* tNamedManager = nullptr;
thread_local uint32_t tNamedIndex = kAnyWorkerThread;
thread_local TaskManager* tWorkerManager = nullptr;
thread_local uint32_t tWorkerWord = kAnyWorkerThread;
}  // namespace

// Queued behind the events a wait is for; running it ends the wait.
class WaitTriggerTask final : public TaskBlock {
 public:
  void RunBody(uint32_t executingThreadWord) override {
    (void)executingThreadWord;
    // The two kinds of waiter sleep on different condition variables, so the flag must be set
    // under the mutex of the one in use. Set without it, the flag could change between the
    // waiter's check and its sleep, and the wake would be lost.
    if (signalCondition) {
      manager->SignalWaiters(done);
    } else {
      // Usually the waiter runs this itself; but if another thread attached and detached the
      // waiter's index meanwhile, it runs elsewhere, and the waiter must be woken.
      std::lock_guard<std::mutex> lock(namedThread->mutex);
      *done = true;
      namedQueue->wake.notify_all();
    }
  }
  TaskManager* manager = nullptr;
  // Points to a local variable of the waiting call. Once the flag is true and the mutex is
  // released, that call may return, so nothing may touch it afterwards.
  bool* done = nullptr;
  bool signalCondition = false;
  TaskManager::NamedThread* namedThread = nullptr;
  TaskManager::Queue* namedQueue = nullptr;
};

void TaskManager::Queue::Push(TaskBlock* task, uint32_t threadWord) {
  ((threadWord & kHighTaskPriorityBit) ? high : normal).push_back(task);
}

// The queue must not be empty: callers check Empty first under the same mutex. Normal tasks come
// out only while no high-priority task is left.
TaskBlock* TaskManager::Queue::Pop() {
  std::deque<TaskBlock*>& from = high.empty() ? normal : high;
  TaskBlock* task = from.front();
  from.pop_front();
  return task;
}

// The order of workers_ (normal, high priority, background) is also relied on by Start, ClassFor
// and GetWorkerCount.
TaskManager::TaskManager() {
  SetTaskFatalHandler(&ReportTaskFatal);
  workers_[0].executingWord = kAnyWorkerThread;
  workers_[1].executingWord = kAnyWorkerThread | kHighPriorityWorkerClass;
  workers_[2].executingWord = kAnyWorkerThread | kBackgroundWorkerClass;
}

// Destroying a std::thread that is still joinable terminates the process, so the threads have to
// be joined before the members go.
TaskManager::~TaskManager() { Shutdown(); }

TaskWorkerCounts TaskManager::DefaultWorkerCounts() {
  // hardware_concurrency may answer 0 when the number is unknown; 0 - 2 is then raised to 1. With
  // 4 hardware threads the result is 2, with 16 it is 14 cut to 8.
  const int32_t hardware = static_cast<int32_t>(std::thread::hardware_concurrency());
  return TaskWorkerCounts{std::clamp(hardware - 2, 1, 8), 1, 0};
}

WorkerTickPriority TaskManager::DefaultWorkerTickPriority() {
  return WorkerTickPriority{kHighPriorityWorkerClass, kHighTaskPriorityBit, kHighTaskPriorityBit};
}

void TaskManager::SetWorkerCounts(const TaskWorkerCounts& counts) {
  std::lock_guard<std::mutex> lock(startMutex_);
  assert(!IsStarted() && "worker counts are set before Start");
  counts_ = counts;
}

// GetWorkerTickPriority reads this value without a lock, so it must be settled before other
// threads ask for it.
void TaskManager::SetWorkerTickPriority(const WorkerTickPriority& priority) {
  std::lock_guard<std::mutex> lock(startMutex_);
  assert(!IsStarted() && "the worker-tick priority is set before Start");
  tickPriority_ = priority;
}

void TaskManager::Start(uint32_t callingThreadIndex) {
  std::lock_guard<std::mutex> lock(startMutex_);
  if (IsStarted()) return;
  const int32_t counts[3] = {counts_.normal, counts_.highPriority, counts_.background};
  for (int c = 0; c < 3; ++c) {
    WorkerClass& worker = workers_[c];
    const int32_t n = std::max(counts[c], 0);
    {
      std::lock_guard<std::mutex> workerLock(worker.mutex);
      worker.stopping = false;
      // The count is published before the threads exist. A task queued in between stays in the
      // queue until the first worker looks there.
      worker.count.store(n, std::memory_order_release);
    }
    for (int32_t i = 0; i < n; ++i) worker.threads.emplace_back([this, &worker] { RunWorker(worker); });
  }
  if (callingThreadIndex < kNamedThreadCount) AttachToThread(callingThreadIndex);
  SetActiveTaskManager(this);
  started_.store(true, std::memory_order_release);
}

// Joins threads while holding startMutex_, so a task that is still running must not call Start,
// Shutdown or the setters, and the caller must not be one of the threads joined.
void TaskManager::Shutdown() {
  std::lock_guard<std::mutex> lock(startMutex_);
  // Named threads first: what they queue for workers still runs; then the workers finish their
  // queues, and what they queue for the stopped named threads runs on them. A named thread may
  // have been started without Start.
  for (uint32_t i = 0; i < kNamedThreadCount; ++i) StopNamedThread(i);
  if (!IsStarted()) return;
  for (WorkerClass& worker : workers_) {
    {
      std::lock_guard<std::mutex> workerLock(worker.mutex);
      // Both values change under the mutex QueueTask holds when it checks them again, so no task
      // can enter the queue after the last worker has found it empty and left.
      worker.stopping = true;
      worker.count.store(0, std::memory_order_release);
    }
    worker.queue.wake.notify_all();
    for (std::thread& thread : worker.threads) thread.join();
    worker.threads.clear();
  }
  // Comes after the joins so that tasks the workers queued for the calling thread while finishing
  // still run here.
  DetachFromThread();
  if (GetActiveTaskManager() == this) SetActiveTaskManager(nullptr);
  started_.store(false, std::memory_order_release);
}

bool TaskManager::StartNamedThread(uint32_t index) {
  if (index >= kNamedThreadCount) return false;
  NamedThread& named = named_[index];
  {
    std::lock_guard<std::mutex> lock(named.mutex);
    if (named.attached) return false;
  }
  // Joined without the mutex, because the old thread may still be running leftover tasks that need
  // it. Another thread can attach in that gap, which is why attached is checked a second time
  // below.
  if (named.owned.joinable()) named.owned.join();  // a thread that returned earlier
  {
    std::lock_guard<std::mutex> lock(named.mutex);
    if (named.attached) return false;
    // Attached from now on, so tasks queued before the thread runs wait for it.
    named.attached = true;
    // A request left from before would end the new thread's loop at once.
    named.queues[0].returnRequested = false;
    named.queues[1].returnRequested = false;
  }
  named.owned = std::thread([this, index] {
    tNamedManager = this;
    tNamedIndex = index;
    ProcessThreadUntilRequestReturn(index);
    // The loop above serves only the main queue. Detaching runs what is left there and everything
    // in the local queue.
    DetachFromThread();
  });
  return true;
}

// The request takes effect after the task now running. Tasks still queued are run by the thread's
// DetachFromThread, so they are done when the join returns.
void TaskManager::StopNamedThread(uint32_t index) {
  if (index >= kNamedThreadCount) return;
  NamedThread& named = named_[index];
  if (!named.owned.joinable()) return;
  RequestReturn(index);
  named.owned.join();
}

bool TaskManager::IsNamedThreadRunning(uint32_t index) const {
  if (index >= kNamedThreadCount) return false;
  const NamedThread& named = named_[index];
  std::lock_guard<std::mutex> lock(named.mutex);
  return named.attached;
}

void TaskManager::AttachToThread(uint32_t index) {
  assert(index < kNamedThreadCount);
  assert((tNamedManager == nullptr || (tNamedManager == this && tNamedIndex == index)) &&
         "a thread is one named thread at a time");
  NamedThread& named = named_[index];
  {
    std::lock_guard<std::mutex> lock(named.mutex);
    named.attached = true;
  }
  tNamedManager = this;
  tNamedIndex = index;
}

void TaskManager::DetachFromThread() {
  if (tNamedManager != this) return;
  const uint32_t index = tNamedIndex;
  NamedThread& named = named_[index];
  std::vector<std::pair<TaskBlock*, uint32_t>> left;
  {
    std::lock_guard<std::mutex> lock(named.mutex);
    // Cleared in the same locked section that empties the queues, so QueueTask cannot add a task
    // that nobody would pop. The tasks run after the unlock because they may queue to this index
    // themselves.
    named.attached = false;
    for (uint32_t q = 0; q < 2; ++q) {
      Queue& queue = named.queues[q];
      while (!queue.Empty()) left.emplace_back(queue.Pop(), index | (q ? kLocalQueueBit : 0));
      queue.returnRequested = false;
    }
  }
  // Tasks queued for this thread from now on run on their queuing thread.
  for (auto& [task, word] : left) ExecuteTask(task, word);
  // Reset only after the leftover tasks, so that while they run CallerWord still gives this
  // thread's index.
  tNamedManager = nullptr;
  tNamedIndex = kAnyWorkerThread;
}

void TaskManager::ProcessThreadUntilIdle(uint32_t threadWord) { ProcessNamed(threadWord, false); }

void TaskManager::ProcessThreadUntilRequestReturn(uint32_t threadWord) { ProcessNamed(threadWord, true); }

void TaskManager::ProcessNamed(uint32_t threadWord, bool untilReturn) {
  if (tNamedManager != this) {
    assert(false && "only a named thread processes its queues");
    return;
  }
  const uint32_t index = tNamedIndex;
  assert((TaskThreadIndex(threadWord) == kAnyWorkerThread || TaskThreadIndex(threadWord) == index) &&
         "a named thread processes only its own queues");
  // Word 258 picks queues[1], the local queue; 255 picks queues[0] of whichever named thread
  // calls.
  const uint32_t local = threadWord & kLocalQueueBit;
  NamedThread& named = named_[index];
  Queue& queue = named.queues[local ? 1 : 0];
  for (;;) {
    TaskBlock* task = nullptr;
    {
      std::unique_lock<std::mutex> lock(named.mutex);
      // Looked at before the queue, so a request wins over waiting tasks, which stay for a later
      // call. Clearing it makes one request end one loop.
      if (queue.returnRequested) {
        queue.returnRequested = false;
        return;
      }
      if (queue.Empty()) {
        if (!untilReturn) return;
        queue.wake.wait(lock, [&] { return !queue.Empty() || queue.returnRequested; });
        continue;
      }
      task = queue.Pop();
    }
    ExecuteTask(task, index | local);
  }
}

TaskManager::WorkerClass& TaskManager::ClassFor(uint32_t threadWord) {
  const uint32_t cls = threadWord & kWorkerClassMask;
  WorkerClass* chosen = &workers_[0];
  if (cls == kHighPriorityWorkerClass) chosen = &workers_[1];
  if (cls == kBackgroundWorkerClass) chosen = &workers_[2];
  // Falls back to the normal workers even when they have no threads either; QueueTask then runs
  // the task itself.
  if (chosen->count.load(std::memory_order_acquire) == 0) chosen = &workers_[0];
  return *chosen;
}

void TaskManager::RunWorker(WorkerClass& worker) {
  tWorkerManager = this;
  tWorkerWord = worker.executingWord;
  for (;;) {
    TaskBlock* task = nullptr;
    {
      std::unique_lock<std::mutex> lock(worker.mutex);
      worker.queue.wake.wait(lock, [&] { return !worker.queue.Empty() || worker.stopping; });
      if (worker.queue.Empty()) break;  // stopping, and the queue is done
      task = worker.queue.Pop();
    }
    ExecuteTask(task, worker.executingWord);
  }
  tWorkerManager = nullptr;
}

// A thread the manager does not know gets the same word as a normal worker.
uint32_t TaskManager::CallerWord() const {
  if (tNamedManager == this) return tNamedIndex;
  if (tWorkerManager == this) return tWorkerWord;
  return kAnyWorkerThread;
}

void TaskManager::ExecuteHere(TaskBlock* task) { ExecuteTask(task, CallerWord()); }

void TaskManager::QueueTask(TaskBlock* task, uint32_t threadWord, int32_t callerThreadHint) {
  // The hint is not needed: the manager knows its own threads.
  (void)callerThreadHint;
  if (threadWord & kRunOnQueuingThread) {
    ExecuteHere(task);
    return;
  }
  const uint32_t index = TaskThreadIndex(threadWord);
  if (index == kAnyWorkerThread) {
    WorkerClass& worker = ClassFor(threadWord);
    // A cheap first look without the lock. Shutdown may start right after it, so the count is
    // tested again under the mutex.
    if (worker.count.load(std::memory_order_acquire) > 0) {
      std::lock_guard<std::mutex> lock(worker.mutex);
      if (!worker.stopping && worker.count.load(std::memory_order_relaxed) > 0) {
        worker.queue.Push(task, threadWord);
        worker.queue.wake.notify_one();
        return;
      }
    }
  } else if (index < kNamedThreadCount) {
    NamedThread& named = named_[index];
    std::lock_guard<std::mutex> lock(named.mutex);
    if (named.attached) {
      Queue& queue = named.queues[(threadWord & kLocalQueueBit) ? 1 : 0];
      queue.Push(task, threadWord);
      queue.wake.notify_all();
      return;
    }
  } else {
    assert(false && "no thread has this index");
  }
  // No thread to take it: run it now rather than let a waiter wait forever.
  ExecuteHere(task);
}

void TaskManager::RequestReturn(uint32_t threadWord) {
  uint32_t index = TaskThreadIndex(threadWord);
  // A word without a thread index means the calling named thread itself.
  if (index == kAnyWorkerThread && tNamedManager == this) index = tNamedIndex;
  if (index >= kNamedThreadCount) return;  // workers have no processing loop to return
  NamedThread& named = named_[index];
  std::lock_guard<std::mutex> lock(named.mutex);
  // A flag set now would stay behind and end the first loop after a later AttachToThread.
  if (!named.attached) return;  // no loop to return
  Queue& queue = named.queues[(threadWord & kLocalQueueBit) ? 1 : 0];
  queue.returnRequested = true;
  queue.wake.notify_all();
}

void TaskManager::SignalWaiters(bool* done) {
  std::lock_guard<std::mutex> lock(waitMutex_);
  *done = true;
  // Waits of several threads share this condition variable and each tests its own flag, so all of
  // them have to be woken.
  waitDone_.notify_all();
}

void TaskManager::WaitForEvents(std::span<TaskCompletionEvent* const> events, uint32_t threadWord) {
  const auto allComplete = [&] {
    return std::all_of(events.begin(), events.end(), [](TaskCompletionEvent* e) { return e->IsComplete(); });
  };
  // Also the way out for an empty list of events, for which all_of is true.
  if (allComplete()) return;

  const uint32_t index = TaskThreadIndex(threadWord);
  // A named thread that passes another thread's index is treated like any other thread: it blocks
  // without running its queues.
  const bool named = tNamedManager == this && (index == kAnyWorkerThread || index == tNamedIndex);
  const uint32_t local = (named && index != kAnyWorkerThread) ? (threadWord & kLocalQueueBit) : 0;
  const int32_t hint = static_cast<int32_t>(CallerWord());

  // A trigger task behind the events: on a named thread it comes through the waited queue; for
  // any other thread it runs on the thread that fires the last event and wakes the waiter.
  bool done = false;
  TaskHandle<WaitTriggerTask> handle = CreateTask<WaitTriggerTask>(events, hint);
  WaitTriggerTask* trigger = handle.task;
  trigger->manager = this;
  trigger->done = &done;
  trigger->signalCondition = !named;
  trigger->dispatched = true;
  // Everything the trigger needs is set before ReleasePending below, after which it may run at any
  // moment.
  trigger->threadWord = named ? (tNamedIndex | local) : kRunOnQueuingThread;
  if (named) {
    trigger->namedThread = &named_[tNamedIndex];
    trigger->namedQueue = &named_[tNamedIndex].queues[local ? 1 : 0];
  }
  int32_t complete = 0;
  for (TaskCompletionEvent* event : events) {
    if (!AddSubsequent(event, trigger)) ++complete;
  }
  // Events that were already complete will not release the trigger, so their share is released
  // here. The extra one is the hold that kept it from running while the loop was attaching it.
  // With three events, one of them complete, this releases 2 and the other two events release the
  // rest.
  trigger->ReleasePending(complete + 1, hint, *this);

  if (named) {
    NamedThread& thread = named_[tNamedIndex];
    Queue& queue = thread.queues[local ? 1 : 0];
    const uint32_t executing = tNamedIndex | local;
    for (;;) {
      TaskBlock* task = nullptr;
      {
        std::unique_lock<std::mutex> lock(thread.mutex);
        queue.wake.wait(lock, [&] { return done || !queue.Empty(); });
        // Tested before popping, so tasks queued behind the trigger stay for later. Those ahead of
        // it run inside this wait, so the caller must not hold a lock they need.
        if (done) break;
        task = queue.Pop();
      }
      // Must run unlocked: the trigger's RunBody takes this same mutex, which is not recursive.
      ExecuteTask(task, executing);
    }
  } else {
    std::unique_lock<std::mutex> lock(waitMutex_);
    waitDone_.wait(lock, [&] { return done; });
  }
}

// Gives the class's own count without the fallback of ClassFor, so 0 does not mean that its tasks
// have nowhere to run.
int32_t TaskManager::GetWorkerCount(uint32_t workerClass) const {
  if (workerClass == kHighPriorityWorkerClass) return workers_[1].count.load(std::memory_order_acquire);
  if (workerClass == kBackgroundWorkerClass) return workers_[2].count.load(std::memory_order_acquire);
  return workers_[0].count.load(std::memory_order_acquire);
}

TaskCompletionEvent* TaskManager::CreateCompletionEvent() { return new TaskCompletionEvent(this); }

void TaskManager::DestroyCompletionEvent(TaskCompletionEvent* event) { delete event; }

void TaskManager::FireCompletionEvent(TaskCompletionEvent* event, uint32_t executingThreadWord) {
  event->ReleaseSubsequents(executingThreadWord, *this);
}

// A function-local static is constructed once even when threads race to it, and its destructor
// runs Shutdown at process exit.
TaskManager& GetTaskManager() {
  static TaskManager manager;
  return manager;
}
