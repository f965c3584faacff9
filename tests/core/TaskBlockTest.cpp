/*
 * Tests the life of a task: creation with its pending count and optional completion event,
 * dispatch, queueing, execution and the firing of the event. A task is queued when its pending
 * count reaches zero; the count holds one for each prerequisite and one that dispatch gives up.
 * The fake manager only collects queued tasks, so a test decides when each runs by taking the
 * queue and executing it. A fired event releases the tasks registered behind it and refuses later
 * ones. Events are reference counted, with one reference owned by the task and others by callers.
 */
#include "core/TaskBlock.h"

#include "FakeTaskManager.h"
#include "core/BeginFrameMarkerTask.h"
#include "core/EndFrameMarkerTask.h"
#include "core/ExitFlushTask.h"
#include "core/RenderFrameStartTask.h"
#include "core/WorkerTickTask.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {
class TaskBlockTest : public testing::Test {
 protected:
  FakeTaskManager manager;
  std::atomic<int> runs{0};

  // A waitable task that has run: its event has fired. The caller holds one reference.
  TaskCompletionEvent* FiredEvent() {
    auto handle = CreateTask<WaitableCountingTask>();
    handle.task->runs = &runs;
    // Taken before dispatch: execution releases the task's own reference, and without this one the
    // event could be gone before the check below.
    TaskCompletionEvent* event = handle.TakeEventReference();
    DispatchTask(handle);
    RunQueued();
    EXPECT_TRUE(event->IsComplete());
    return event;
  }
  // The event stays open until the caller dispatches and executes the task returned through the
  // pointer. The caller also owns the returned event reference.
  TaskCompletionEvent* OpenEvent(WaitableCountingTask** task) {
    auto handle = CreateTask<WaitableCountingTask>();
    handle.task->runs = &runs;
    *task = handle.task;
    return handle.TakeEventReference();
  }
  void RunQueued() {
    // The queue is taken once, so tasks that become ready while these run stay queued for a later
    // call.
    for (auto& queued : manager.TakeQueued()) ExecuteTask(queued.task, kAnyWorkerThread);
  }
};

std::atomic<int> gBodyRuns{0};
void CountBody() { gBodyRuns.fetch_add(1); }
}  // namespace

TEST_F(TaskBlockTest, CreationSetsTheCountersAndGivesWaitableTypesAnEvent) {
  TaskCompletionEvent* a = FiredEvent();
  TaskCompletionEvent* b = FiredEvent();
  TaskCompletionEvent* const prerequisites[] = {a, b};
  auto handle = CreateTask<WorkerTickTask>(prerequisites, 2);
  EXPECT_EQ(handle.task->threadWord, kAnyWorkerThread);
  // Two prerequisites plus the count held until dispatch. Fired prerequisites are counted as well
  // and come off at dispatch.
  EXPECT_EQ(handle.task->pendingCount.load(), 3);
  EXPECT_FALSE(handle.task->dispatched);
  ASSERT_NE(handle.task->GetCompletionEvent(), nullptr);
  EXPECT_EQ(handle.task->GetCompletionEvent()->RefCount(), 1);
  // The handle points at the caller's array instead of copying it, so the array must outlive the
  // dispatch.
  EXPECT_EQ(handle.prerequisites.data(), prerequisites);
  EXPECT_EQ(handle.callerThreadHint, 2);

  auto marker = CreateTask<BeginFrameMarkerTask>();
  EXPECT_EQ(marker.task->GetCompletionEvent(), nullptr);
  EXPECT_EQ(marker.task->pendingCount.load(), 1);
  EXPECT_EQ(marker.callerThreadHint, 255);

  DispatchTask(handle);
  BeginFrameMarkerTask::SetBody(&CountBody);
  DispatchTask(marker);
  RunQueued();
  a->Release();
  b->Release();
}

TEST_F(TaskBlockTest, EachTypeIsDispatchedToItsThreadWord) {
  manager.renderWord = 0x107;
  std::vector<uint32_t> words;
  // An ASSERT inside a lambda leaves only the lambda, so a failure here does not stop the rest of
  // the test.
  const auto dispatchAndRecord = [&](auto handle) {
    DispatchTask(handle);
    auto queued = manager.TakeQueued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_TRUE(queued[0].task->dispatched);
    words.push_back(queued[0].threadWord);
    ExecuteTask(queued[0].task, kAnyWorkerThread);
  };
  BeginFrameMarkerTask::SetBody(&CountBody);
  EndFrameMarkerTask::SetBody(&CountBody);
  RenderFrameStartTask::SetBody(&CountBody);
  gBodyRuns = 0;
  dispatchAndRecord(CreateTask<BeginFrameMarkerTask>());
  dispatchAndRecord(CreateTask<EndFrameMarkerTask>());
  dispatchAndRecord(CreateTask<RenderFrameStartTask>());
  auto flush = CreateTask<ExitFlushTask>({}, 2);
  // The flush task goes to the thread set here, not to the render word that the three marker tasks
  // use.
  flush.task->SetTargetThread(0);
  dispatchAndRecord(flush);
  EXPECT_EQ(words, (std::vector<uint32_t>{0x107, 0x107, 0x107, 0}));
  EXPECT_EQ(gBodyRuns.load(), 3);
  EXPECT_EQ(manager.returnRequests, (std::vector<uint32_t>{0})) << "the flush's body is a return request";
}

TEST_F(TaskBlockTest, TheWorkerTickFallsBackWhenItsWorkerClassHasNoThreads) {
  struct Case {
    uint32_t priorityClass;
    int32_t highWorkers, backgroundWorkers;
    uint32_t expected;
  };
  // base 0x200, fallback 0x1300 (any index bits in it are replaced by 255)
  const Case cases[] = {
      {kHighPriorityWorkerClass, 1, 0, 0x200 | 0x400 | 0xFF},
      {kHighPriorityWorkerClass, 0, 3, 0x1300 | 0xFF},
      {kBackgroundWorkerClass, 0, 2, 0x200 | 0x800 | 0xFF},
      {kBackgroundWorkerClass, 2, 0, 0x1300 | 0xFF},
      {0, 0, 0, 0x200 | 0xFF},
  };
  for (const Case& c : cases) {
    // The fallback's low byte 0x12 must come out as 0xFF, so 0x1312 is expected as 0x13FF. The
    // high priority case with one worker gives 0x200 | 0x400 | 0xFF = 0x6FF. Workers of the other
    // class do not help, and class 0 needs none.
    manager.tickPriority = {c.priorityClass, 0x200, 0x1312};
    manager.highWorkers = c.highWorkers;
    manager.backgroundWorkers = c.backgroundWorkers;
    auto handle = CreateTask<WorkerTickTask>();
    // Without captures the lambda converts to a plain function pointer, and the counter travels as
    // its argument.
    handle.task->SetCall([](void* n) { static_cast<std::atomic<int>*>(n)->fetch_add(1); }, &runs);
    DispatchTask(handle);
    auto queued = manager.TakeQueued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].threadWord, c.expected) << "class " << c.priorityClass;
    ExecuteTask(queued[0].task, kAnyWorkerThread);
  }
  EXPECT_EQ(runs.load(), 5);
}

TEST_F(TaskBlockTest, AFiredPrerequisiteRefusesTheSubsequentGivesTheLinkBackAndTheTaskIsQueuedAtDispatch) {
  TaskCompletionEvent* fired = FiredEvent();
  TaskCompletionEvent* const prerequisites[] = {fired};
  // Both tasks are made first: taking a bundle from the global stack would move links.
  auto held = CreateTask<CountingTask>();
  auto handle = CreateTask<CountingTask>(prerequisites, 2);
  handle.task->runs = &runs;
  // Allocating and freeing at once reveals the index the pool will hand out next.
  const uint32_t probe = AllocateTaskLinkIndex();
  FreeTaskLinkIndex(probe);
  const int64_t inUse = CountTaskLinksInUse();

  EXPECT_FALSE(AddSubsequent(fired, held.task));
  EXPECT_EQ(CountTaskLinksInUse(), inUse);
  // The count alone would miss a link that was swapped for another one; getting the same index
  // shows that the refused link was returned on top.
  EXPECT_EQ(AllocateTaskLinkIndex(), probe) << "the pool's next index is still the one freed last";
  FreeTaskLinkIndex(probe);

  // Releases the count for the fired prerequisite together with the dispatch count, 2 - 2 = 0, so
  // the task is queued by this call.
  DispatchTask(handle);
  EXPECT_EQ(CountTaskLinksInUse(), inUse);
  auto queued = manager.TakeQueued();
  ASSERT_EQ(queued.size(), 1u) << "the only prerequisite is complete: queued at dispatch";
  EXPECT_EQ(queued[0].hint, 2);
  ExecuteTask(queued[0].task, kAnyWorkerThread);
  EXPECT_EQ(runs.load(), 2);  // FiredEvent's task and this one
  // Never attached to the event, held still has to run so that its block is recycled.
  DispatchTask(held);
  RunQueued();
  fired->Release();
}

TEST_F(TaskBlockTest, ATaskWaitsForItsOpenPrerequisitesAndTheLastOneToFireQueuesIt) {
  TaskCompletionEvent* fired = FiredEvent();
  WaitableCountingTask* first = nullptr;
  WaitableCountingTask* second = nullptr;
  TaskCompletionEvent* open1 = OpenEvent(&first);
  TaskCompletionEvent* open2 = OpenEvent(&second);
  TaskCompletionEvent* const prerequisites[] = {open1, fired, open2};
  auto handle = CreateTask<CountingTask>(prerequisites);
  handle.task->runs = &runs;
  DispatchTask(handle);
  EXPECT_TRUE(manager.TakeQueued().empty());
  // Created with 3 + 1 = 4; dispatch removed its own count and that of the fired event. Reading
  // the task is fine here because it cannot run before both open events fire.
  EXPECT_EQ(handle.task->pendingCount.load(), 2);

  DispatchTask(first, {}, 255, true);
  auto queued = manager.TakeQueued();
  ASSERT_EQ(queued.size(), 1u);
  ExecuteTask(queued[0].task, 0x42);  // fires open1
  EXPECT_TRUE(manager.TakeQueued().empty()) << "one prerequisite is still open";

  DispatchTask(second, {}, 255, true);
  queued = manager.TakeQueued();
  // Execution fires open2, which takes the last pending count and queues the waiting task from
  // inside this call.
  ExecuteTask(queued[0].task, 0x42);  // fires open2: the task is ready
  queued = manager.TakeQueued();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].task, handle.task);
  EXPECT_EQ(queued[0].hint, 0x42) << "queued with the firing thread as hint";
  ExecuteTask(queued[0].task, kAnyWorkerThread);
  for (TaskCompletionEvent* event : {fired, open1, open2}) event->Release();
  // Holds only if the three tasks and the three callers' references have all been released.
  EXPECT_EQ(manager.eventsCreated.load(), manager.eventsDestroyed.load());
}

TEST_F(TaskBlockTest, ATaskDispatchedWithoutUnlockStaysHeldUntilTheLastReleaseElsewhere) {
  auto handle = CreateTask<CountingTask>();
  handle.task->runs = &runs;
  // Passing false keeps the dispatch count, so pendingCount stays at 1 and the task is marked
  // dispatched without being queued.
  DispatchTask(handle, false);
  EXPECT_TRUE(manager.TakeQueued().empty());
  EXPECT_TRUE(handle.task->dispatched);
  // Drops the held count to zero, which queues the task just as a normal dispatch would.
  handle.task->ReleasePending(1, 255, manager);
  auto queued = manager.TakeQueued();
  ASSERT_EQ(queued.size(), 1u);
  ExecuteTask(queued[0].task, kAnyWorkerThread);
  EXPECT_EQ(runs.load(), 1);
}

TEST_F(TaskBlockTest, ExecutionFiresTheEventReleasesTheTasksReferenceAndKeepsTheCallers) {
  auto handle = CreateTask<WaitableCountingTask>();
  handle.task->runs = &runs;
  TaskCompletionEvent* event = handle.TakeEventReference();
  // One reference for the task and one for this test.
  EXPECT_EQ(event->RefCount(), 2);
  DispatchTask(handle);
  EXPECT_FALSE(event->IsComplete());
  RunQueued();
  EXPECT_TRUE(event->IsComplete());
  // The task's reference went with its execution; the event itself survives on the caller's.
  EXPECT_EQ(event->RefCount(), 1);
  EXPECT_EQ(manager.eventsDestroyed.load(), 0);
  WaitForTaskEvent(manager, event, kAnyWorkerThread);  // already fired: returns
  EXPECT_EQ(event->RefCount(), 1);
  event->Release();
  EXPECT_EQ(manager.eventsDestroyed.load(), 1);
}

TEST_F(TaskBlockTest, SubsequentsRacingTheFireAreEachEitherRefusedOrReleasedOnce) {
  // Per round: one thread fires an event while another registers tasks behind it. Each task
  // must end up either refused (AddSubsequent false) or queued by the fire, never both or
  // neither, and every link taken comes back.
  constexpr int kRounds = 300;
  constexpr int kTasks = 16;
  // Links held by the global stack's bundles move as threads come and go; count the rest.
  const auto linksOutsideSpareBundles = [] {
    // Each bundle on the global stack occupies a link as its payload. Popping them all frees those
    // links for the count, and the bundles are pushed back afterwards.
    std::vector<void*> bundles;
    while (void* bundle = GetSpareBundleStack().PopPayload()) bundles.push_back(bundle);
    const int64_t links = CountTaskLinksInUse();
    for (void* bundle : bundles) GetSpareBundleStack().PushPayload(bundle);
    return links;
  };
  const int64_t inUse = linksOutsideSpareBundles();
  for (int round = 0; round < kRounds; ++round) {
    WaitableCountingTask* source = nullptr;
    TaskCompletionEvent* event = OpenEvent(&source);
    std::vector<CountingTask*> tasks;
    for (int i = 0; i < kTasks; ++i) {
      CountingTask* task = CreateTask<CountingTask>().task;
      task->runs = &runs;
      // These tasks are never dispatched, so this single count stands for the event: one release
      // by the fire brings it to zero and queues the task.
      task->pendingCount = 1;
      tasks.push_back(task);
    }
    DispatchTask(source, {}, 255, true);
    auto queued = manager.TakeQueued();
    ASSERT_EQ(queued.size(), 1u);
    // A plain int is enough: the adder thread alone writes it, and it is read after the join.
    int refused = 0;
    std::thread adder([&] {
      for (CountingTask* task : tasks) {
        if (!AddSubsequent(event, task)) ++refused;
      }
    });
    // Runs alongside the adder, so the event may fire before, between or after the registrations.
    std::thread firer([&] { ExecuteTask(queued[0].task, kAnyWorkerThread); });
    adder.join();
    firer.join();
    auto released = manager.TakeQueued();
    // A task both refused and queued makes the sum exceed 16, and one that got neither leaves it
    // short.
    EXPECT_EQ(static_cast<int>(released.size()) + refused, kTasks);
    for (auto& r : released) ExecuteTask(r.task, kAnyWorkerThread);
    for (int i = 0; i < kTasks; ++i) {
      // The refused ones were never queued; run them by hand.
      bool wasReleased = false;
      // Compares addresses only, because the released tasks have already run and their blocks may
      // not be read as tasks any more.
      for (auto& r : released) wasReleased |= (r.task == tasks[i]);
      if (!wasReleased) ExecuteTask(tasks[i], kAnyWorkerThread);
    }
    event->Release();
  }
  // A link kept by a refused or released registration would show up here, added up over all 300
  // rounds.
  EXPECT_EQ(linksOutsideSpareBundles(), inUse);
}
