/*
 * Drives the task manager with real threads and checks where tasks run, in which order, and that
 * waits end. A test starts the manager with chosen worker counts, launches probe tasks with a
 * target thread word and optional prerequisites, and waits on their completion events. The test's
 * own thread takes the game thread's index, so tasks sent there run only while it waits or
 * processes its queue. Every event reference a test takes has to be released once.
 */
#include "runtime/tasks/TaskManager.h"

#include "core/BeginFrameMarkerTask.h"
#include "core/ExitFlushTask.h"
#include "core/LockFreeIndexStack.h"
#include "core/TaskBlock.h"
#include "core/WorkerTickTask.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {
// A waitable task with any body, sent to the thread word it is given.
class ProbeTask final : public TaskBlock {
 public:
  static constexpr bool kHasCompletionEvent = true;
  // The word is read from the task object itself, so the target must be set before dispatch. The
  // cast is valid only for a ProbeTask.
  static uint32_t TargetThreadWord(const TaskBlock& task, const TaskManagerInterface&) {
    return static_cast<const ProbeTask&>(task).target;
  }
  void RunBody(uint32_t executingThreadWord) override {
    // A probe without a body is allowed and simply completes.
    if (body) body(executingThreadWord);
  }
  uint32_t target = kAnyWorkerThread;
  std::function<void(uint32_t)> body;
};

// Owns one manager per test and holds the steps for launching a probe and waiting for it.
class TaskManagerTest : public testing::Test {
 protected:
  // The counts are set before Start, which also gives the calling thread the game thread's index.
  // The first count is for normal workers, the second for high priority ones.
  void StartWith(TaskWorkerCounts counts) {
    manager.SetWorkerCounts(counts);
    manager.Start(kGameThreadIndex);
  }
  // Also runs after a test that shut the manager down itself or never started it, so Shutdown has
  // to accept both.
  void TearDown() override { manager.Shutdown(); }

  // Dispatches a probe; the answer is the caller's reference to its event.
  TaskCompletionEvent* Launch(uint32_t target, std::function<void(uint32_t)> body, TaskPrerequisites prerequisites = {}) {
    TaskHandle<ProbeTask> handle = CreateTask<ProbeTask>(prerequisites);
    handle.task->target = target;
    handle.task->body = std::move(body);
    // The target, the body and this reference all come before the dispatch. A task may run to its
    // end inside DispatchTask and its block may be reused, so the handle must not be touched
    // afterwards.
    TaskCompletionEvent* event = handle.TakeEventReference();
    DispatchTask(handle);
    return event;
  }
  // Uses up the caller's reference, so the event must not be used after this call unless another
  // reference is held. The thread word chooses which queue a named thread serves while it waits.
  void WaitAndRelease(TaskCompletionEvent* event, uint32_t threadWord = kAnyWorkerThread) {
    WaitForTaskEvent(manager, event, threadWord);
    EXPECT_TRUE(event->IsComplete());
    event->Release();
  }

  TaskManager manager;
  // Taken when the fixture is built, on the same thread that later runs the test body and calls
  // StartWith.
  const std::thread::id gameThread = std::this_thread::get_id();
};

// The marker task takes a plain function pointer, so the record has to be global. The lock is
// needed because the markers run on the render thread while the test thread owns the list's
// checks.
std::mutex gMarkerMutex;
std::vector<std::thread::id> gMarkerThreads;
void RecordMarkerThread() {
  std::lock_guard<std::mutex> lock(gMarkerMutex);
  gMarkerThreads.push_back(std::this_thread::get_id());
}
}  // namespace

TEST_F(TaskManagerTest, WorkersRunAPrerequisiteChainInOrderAndAFanInAfterAllItsInputs) {
  StartWith({3, 1, 0});
  constexpr int kChain = 60;
  std::mutex mutex;
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  std::vector<TaskCompletionEvent*> events;
  for (int i = 0; i < kChain; ++i) {
    TaskCompletionEvent* previous[] = {i > 0 ? events.back() : nullptr};
    // The first task gets an empty list, so the null placeholder in the array is never passed on
    // as a prerequisite.
    const TaskPrerequisites prerequisites = i > 0 ? TaskPrerequisites(previous) : TaskPrerequisites();
    // The index is captured by value because the loop moves on before the task runs. The shared
    // vectors are captured by reference and outlive the tasks, since the fan-in is waited for
    // below.
    events.push_back(Launch(kAnyWorkerThread, [&, i](uint32_t) {
      std::lock_guard<std::mutex> lock(mutex);
      order.push_back(i);
      threads.push_back(std::this_thread::get_id());
    }, prerequisites));
  }
  bool fanInSawAll = false;
  // Depends on all 60 events, so it must find 60 entries in the list. A smaller number would mean
  // it started before one of its inputs had finished.
  TaskCompletionEvent* fanIn = Launch(kAnyWorkerThread, [&](uint32_t) {
    std::lock_guard<std::mutex> lock(mutex);
    fanInSawAll = order.size() == static_cast<size_t>(kChain);
  }, events);
  WaitAndRelease(fanIn);

  std::vector<int> expected(kChain);
  for (int i = 0; i < kChain; ++i) expected[i] = i;
  EXPECT_EQ(order, expected);
  EXPECT_TRUE(fanInSawAll);
  for (std::thread::id id : threads) EXPECT_NE(id, gameThread);
  // The references are kept until here because each event served as a prerequisite for the next
  // task and for the fan-in.
  for (TaskCompletionEvent* event : events) event->Release();
}

TEST_F(TaskManagerTest, TheGameThreadRunsItsOwnQueuedTasksWhileItWaits) {
  StartWith({2, 0, 0});
  std::thread::id ranOn;
  // The worker task needs a task on the game thread, which is waiting for the worker task.
  TaskCompletionEvent* worker = Launch(kAnyWorkerThread, [&](uint32_t) {
    TaskCompletionEvent* onGame = Launch(kGameThreadIndex, [&](uint32_t word) {
      ranOn = std::this_thread::get_id();
      EXPECT_EQ(word, kGameThreadIndex);
    });
    WaitAndRelease(onGame);
  });
  // This wait has to serve the game thread's queue. If it only blocked, the worker would wait for
  // the game thread and the game thread for the worker, and neither would go on.
  WaitAndRelease(worker);
  EXPECT_EQ(ranOn, gameThread);
}

TEST_F(TaskManagerTest, AWaitOnTheLocalQueueRunsOnlyThatQueue) {
  StartWith({2, 0, 0});
  int mainRuns = 0;
  bool localRan = false;
  // Queued before the local task, so it is already pending on the main queue throughout the wait
  // below.
  TaskCompletionEvent* onMain = Launch(kGameThreadIndex, [&](uint32_t) { ++mainRuns; });
  TaskCompletionEvent* worker = Launch(kAnyWorkerThread, [&](uint32_t) {
    WaitAndRelease(Launch(kGameThreadIndex | kLocalQueueBit, [&](uint32_t word) {
      localRan = true;
      // The word given to the body includes the queue bit, so a task can tell which of the
      // thread's two queues it came from.
      EXPECT_EQ(word, kGameThreadIndex | kLocalQueueBit);
    }));
  });
  WaitAndRelease(worker, kGameThreadIndex | kLocalQueueBit);  // 258
  EXPECT_TRUE(localRan);
  EXPECT_EQ(mainRuns, 0) << "the main queue waits for the game thread's own turn";
  manager.ProcessThreadUntilIdle(kGameThreadIndex);
  EXPECT_EQ(mainRuns, 1);
  // The task has already run, so this returns without waiting and gives the reference back.
  WaitAndRelease(onMain);
}

TEST_F(TaskManagerTest, TheRenderThreadRunsRenderTasksUntilTheExitFlushReturnsIt) {
  StartWith({1, 0, 0});
  // The list is global and may hold entries from an earlier run in the same process. It is cleared
  // before the render thread starts, so no lock is needed yet.
  gMarkerThreads.clear();
  BeginFrameMarkerTask::SetBody(&RecordMarkerThread);
  ASSERT_TRUE(manager.StartNamedThread(kRenderThreadIndex));
  EXPECT_FALSE(manager.StartNamedThread(kRenderThreadIndex)) << "one thread per index";
  EXPECT_TRUE(manager.IsNamedThreadRunning(kRenderThreadIndex));
  for (int i = 0; i < 3; ++i) DispatchTask(CreateTask<BeginFrameMarkerTask>({}, 255));

  // The exit flush as the engine shutdown does it: to thread 0, waited for with 258.
  TaskHandle<ExitFlushTask> flush = CreateTask<ExitFlushTask>({}, 2);
  flush.task->SetTargetThread(0);
  TaskCompletionEvent* flushed = flush.TakeEventReference();
  DispatchTask(flush);
  // The flush was dispatched after the three markers. Once it has completed and the thread is
  // joined, the list can no longer grow and the count of 3 is final.
  WaitAndRelease(flushed, kGameThreadIndex | kLocalQueueBit);
  manager.StopNamedThread(kRenderThreadIndex);  // joins the returned thread
  EXPECT_FALSE(manager.IsNamedThreadRunning(kRenderThreadIndex));

  std::lock_guard<std::mutex> lock(gMarkerMutex);
  ASSERT_EQ(gMarkerThreads.size(), 3u) << "tasks queued before the flush ran before it";
  for (std::thread::id id : gMarkerThreads) EXPECT_NE(id, gameThread);
}

TEST_F(TaskManagerTest, TasksForAStoppedNamedThreadRunOnTheQueuingThreadSoNothingHangs) {
  StartWith({1, 0, 0});
  ASSERT_TRUE(manager.StartNamedThread(kRenderThreadIndex));
  manager.StopNamedThread(kRenderThreadIndex);
  std::thread::id ranOn;
  TaskCompletionEvent* render = Launch(kRenderThreadIndex, [&](uint32_t) { ranOn = std::this_thread::get_id(); });
  // Complete before any wait: the body ran inside Launch, on this thread. Code that queues work
  // for a named thread must therefore be ready for it to run before the call returns.
  EXPECT_TRUE(render->IsComplete());
  EXPECT_EQ(ranOn, gameThread);
  render->Release();

  TaskHandle<ExitFlushTask> flush = CreateTask<ExitFlushTask>({}, 2);
  flush.task->SetTargetThread(0);
  TaskCompletionEvent* flushed = flush.TakeEventReference();
  DispatchTask(flush);
  // With no render thread to return, the flush must still complete, or a shutdown that waits for
  // it would never finish.
  WaitAndRelease(flushed, kGameThreadIndex | kLocalQueueBit);
  // A later start is not returned by the flush that found no thread.
  ASSERT_TRUE(manager.StartNamedThread(kRenderThreadIndex));
  TaskCompletionEvent* later = Launch(kRenderThreadIndex, [&](uint32_t) { ranOn = std::this_thread::get_id(); });
  WaitAndRelease(later);
  // The first task left the game thread's id in this variable, so a different id proves that the
  // later task ran on the new render thread.
  EXPECT_NE(ranOn, gameThread);
}

TEST_F(TaskManagerTest, AProcessingLoopReturnsAfterTheTaskThatRequestsIt) {
  StartWith({2, 0, 0});
  // Plain integers are enough, because both counting tasks run on the game thread, which is also
  // the thread that reads them.
  int before = 0, after = 0;
  // A worker sends the game thread a task, the exit flush for the game thread, then another.
  TaskCompletionEvent* worker = Launch(kAnyWorkerThread, [&](uint32_t) {
    Launch(kGameThreadIndex, [&](uint32_t) { ++before; })->Release();
    TaskHandle<ExitFlushTask> flush = CreateTask<ExitFlushTask>();
    flush.task->SetTargetThread(kGameThreadIndex);
    DispatchTask(flush);
    Launch(kGameThreadIndex, [&](uint32_t) { ++after; })->Release();
  });
  // Blocks until the flush has run, even if the worker has not queued anything yet. The first task
  // was queued ahead of the flush, so it has been counted by then.
  manager.ProcessThreadUntilRequestReturn(kGameThreadIndex);
  EXPECT_EQ(before, 1);
  // The worker may still be queuing its third task, and an idle pass on a still empty queue would
  // miss it. That task can run in this wait or in the pass below, so its counter is read only
  // after both.
  WaitAndRelease(worker);
  manager.ProcessThreadUntilIdle(kGameThreadIndex);
  EXPECT_EQ(after, 1);
}

TEST_F(TaskManagerTest, WithoutWorkersWorkerTasksRunAtOnceOnTheQueuingThread) {
  StartWith({0, 0, 0});
  EXPECT_EQ(manager.GetWorkerCount(0), 0);
  std::thread::id ranOn;
  // The tick takes a function pointer and a data pointer instead of a capturing lambda. The
  // payload may live on the stack because the call ends before this function does.
  struct Payload {
    std::thread::id* ranOn;
  } payload{&ranOn};
  TaskHandle<WorkerTickTask> tick = CreateTask<WorkerTickTask>({}, 2);
  tick.task->SetCall([](void* p) { *static_cast<Payload*>(p)->ranOn = std::this_thread::get_id(); }, &payload);
  TaskCompletionEvent* done = tick.TakeEventReference();
  DispatchTask(tick);
  // Checked before the wait, so it shows that the dispatch itself ran the task. With no workers, a
  // task left in a queue would never be picked up.
  EXPECT_TRUE(done->IsComplete());
  WaitAndRelease(done);
  EXPECT_EQ(ranOn, gameThread);
}

TEST_F(TaskManagerTest, TheWorkerTickGoesToTheHighPriorityWorkerOrFallsBackToTheNormalOnes) {
  // With one high priority worker the expected word carries that class. With none it is the plain
  // worker word, because a task bound to an absent class would have nobody to run it.
  const struct {
    TaskWorkerCounts counts;
    uint32_t executingWord;
  } cases[] = {
      {{2, 1, 0}, kAnyWorkerThread | kHighPriorityWorkerClass},
      {{2, 0, 0}, kAnyWorkerThread},
  };
  for (const auto& c : cases) {
    // Each case needs its own counts, which are set before a start. The fixture's manager stays
    // unstarted here, so the local one is the only manager running when DispatchTask is called.
    TaskManager local;
    local.SetWorkerCounts(c.counts);
    local.Start(kNamedThreadCount);  // no named thread: this thread only waits
    TaskHandle<ProbeTask> probe = CreateTask<ProbeTask>();
    // Borrows the tick's own choice of target for a probe, whose body can report the word it was
    // run with.
    probe.task->target = WorkerTickTask::TargetThreadWord(*probe.task, local);
    uint32_t ranWith = 0;
    probe.task->body = [&](uint32_t word) { ranWith = word; };
    TaskCompletionEvent* done = probe.TakeEventReference();
    DispatchTask(probe);
    WaitForTaskEvent(local, done, kAnyWorkerThread);
    done->Release();
    EXPECT_EQ(ranWith, c.executingWord);
    local.Shutdown();
  }
}

TEST_F(TaskManagerTest, AThreadThatIsNoNamedThreadBlocksUntilTheEventFires) {
  StartWith({2, 0, 0});
  std::atomic<int> runs{0};
  // This thread never attaches to the manager, so it has no queue to serve and can only sleep
  // until a worker completes the event. Each round waits before the next launch, which repeats the
  // sleep and wake-up 50 times.
  std::thread other([&] {
    for (int i = 0; i < 50; ++i) {
      WaitAndRelease(Launch(kAnyWorkerThread, [&](uint32_t) { runs.fetch_add(1); }));
    }
  });
  other.join();
  EXPECT_EQ(runs.load(), 50);
}

TEST_F(TaskManagerTest, AWaitOnTheGameThreadEndsWhenAnotherThreadAttachedAndDetachedItsIndex) {
  StartWith({1, 0, 0});
  // Another thread borrows the game thread's index: tasks for the game thread now run on their
  // queuing thread, so the wait's own trigger runs on the worker and must wake the game thread.
  std::thread borrower([&] {
    manager.AttachToThread(kGameThreadIndex);
    manager.DetachFromThread();
  });
  borrower.join();
  // Holds the worker's task open so that the event cannot fire before the game thread waits on it.
  std::atomic<bool> gate{false};
  TaskCompletionEvent* worker = Launch(kAnyWorkerThread, [&](uint32_t) {
    while (!gate.load()) std::this_thread::yield();
  });
  std::thread opener([&] {
    // Gives the game thread time to enter the wait. If the gate opened earlier, the event could
    // already be complete and the wake-up from the worker would not be exercised.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    gate.store(true);
  });
  WaitAndRelease(worker, kGameThreadIndex);
  opener.join();
}

TEST_F(TaskManagerTest, ShutdownFinishesTheQueuedWork) {
  StartWith({3, 1, 0});
  std::atomic<int> runs{0};
  std::vector<TaskCompletionEvent*> events;
  for (int i = 0; i < 200; ++i) {
    // Odd indexes go to the high priority class and even ones to the normal workers, 100 each, so
    // Shutdown has to drain both kinds of queue.
    events.push_back(Launch(kAnyWorkerThread | ((i % 2) ? kHighPriorityWorkerClass : 0),
                            [&](uint32_t) { runs.fetch_add(1); }));
  }
  // Nothing waits on the events before this call, so the count of 200 depends on Shutdown alone.
  manager.Shutdown();
  EXPECT_EQ(runs.load(), 200);
  // The references are still held, so the events can be read and released after the manager has
  // stopped.
  for (TaskCompletionEvent* event : events) {
    EXPECT_TRUE(event->IsComplete());
    event->Release();
  }
}

TEST_F(TaskManagerTest, BlocksCreatedOnSomeThreadsAndRecycledOnOthersAreNeitherLostNorShared) {
  // Four threads create tasks that workers run: blocks migrate to the workers' caches and come
  // back through the global stack. A block handed out twice would run two tasks at once.
  StartWith({4, 1, 0});
  constexpr int kThreads = 4;
  constexpr int kPerThread = 3000;
  std::atomic<int> runs{0};
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([&] {
      std::vector<TaskCompletionEvent*> events;
      for (int i = 0; i < kPerThread; ++i) {
        TaskCompletionEvent* previous[] = {events.empty() ? nullptr : events.back()};
        // Every eighth task starts a new chain, so indexes 0 to 7 form one chain and 8 to 15 the
        // next. An empty list, as after a clear, also starts one, because there is no previous
        // event to depend on.
        const bool chained = !events.empty() && i % 8 != 0;
        events.push_back(Launch(kAnyWorkerThread, [&](uint32_t) { runs.fetch_add(1); },
                                chained ? TaskPrerequisites(previous) : TaskPrerequisites()));
        // Releasing in batches of 64 lets blocks be recycled while the other threads are still
        // creating tasks, which is the mix this test needs.
        if (events.size() == 64) {
          for (TaskCompletionEvent* event : events) WaitAndRelease(event);
          events.clear();
        }
      }
      // 3000 tasks make 46 full batches, or 2944, so the last 56 events are waited for and
      // released here.
      for (TaskCompletionEvent* event : events) WaitAndRelease(event);
    });
  }
  for (std::thread& producer : producers) producer.join();
  // Four threads with 3000 tasks each must give exactly 12000 runs. A lost task would leave the
  // total short.
  EXPECT_EQ(runs.load(), kThreads * kPerThread);
}

TEST(TaskManagerDeathTest, ATagOverflowStopsThroughTheRuntimesCheck) {
  // In this style the child process starts the test binary afresh and does not go on from a fork,
  // which matters when other threads may exist. It has to be set before the death check.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TaskManager manager;  // installs the handler
  // The stack starts with its tag already at the maximum, so the first push would need one more
  // and must stop the process. The check expects exit code 1 and the message on the error stream.
  EXPECT_EXIT(
      {
        LockFreeIndexStack stack(LockFreeIndexStack::kMaxTag << LockFreeIndexStack::kTagShift);
        stack.PushPayload(nullptr);
      },
      testing::ExitedWithCode(1), "Check failed: task system.*change tag would wrap");
}
