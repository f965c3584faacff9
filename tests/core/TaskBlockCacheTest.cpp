/*
 * Tests the per-thread cache that supplies and takes back task blocks in bundles of 32. Creating a
 * task takes a block from the current thread's bundle, and executing it recycles the block into
 * the cache of the thread that ran it. A full bundle is first kept as that thread's spare and
 * moves to the global stack when the next one fills or the thread exits. Each test sets the global
 * stack's contents aside and works on fresh threads, so that counts start from a known state.
 */
#include "core/TaskBlockCache.h"

#include "FakeTaskManager.h"
#include "core/TaskBlock.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace {
// Empties the global stack of spare bundles for the test and puts them back afterwards, so the
// test sees exactly what it pushes.
class SpareBundlesSetAside {
 public:
  SpareBundlesSetAside() {
    while (void* bundle = GetSpareBundleStack().PopPayload()) kept_.push_back(bundle);
  }
  // Bundles the test left on the stack are collected as well, so both old and new ones are
  // available to later tests. Declared first in each test, this object is destroyed last.
  ~SpareBundlesSetAside() {
    while (void* bundle = GetSpareBundleStack().PopPayload()) kept_.push_back(bundle);
    for (void* bundle : kept_) GetSpareBundleStack().PushPayload(bundle);
  }

 private:
  std::vector<void*> kept_;
};

int ChainLength(void* block) {
  int n = 0;
  for (; block != nullptr; block = NextFreeTaskBlock(block)) ++n;
  return n;
}

// Runs f on a new thread, whose cache starts empty.
template <class F>
void OnFreshThread(F f) {
  // join() returns after the thread's thread-local objects are destroyed, so what the cache does
  // at thread exit is visible to the caller.
  std::thread(f).join();
}
}  // namespace

TEST(TaskBlockCacheTest, TheThirtyThirdTaskTakesASecondBundle) {
  SpareBundlesSetAside aside;
  FakeTaskManager manager;
  OnFreshThread([] {
    std::set<void*> blocks;
    std::vector<CountingTask*> tasks;
    for (int i = 0; i < 32; ++i) tasks.push_back(CreateTask<CountingTask>().task);
    TaskBlockCache& cache = TaskBlockCache::ForThisThread();
    // The 32 tasks used up the first bundle exactly; the next one is fetched on demand, not in
    // advance.
    EXPECT_EQ(cache.freeCount, 0);
    EXPECT_EQ(cache.currentBundle, nullptr);
    // The first bundle is one allocation, handed out in address order.
    for (int i = 1; i < 32; ++i) {
      EXPECT_EQ(reinterpret_cast<char*>(tasks[i]) - reinterpret_cast<char*>(tasks[i - 1]), 256);
    }

    tasks.push_back(CreateTask<CountingTask>().task);
    // A new bundle of 32 minus the block just handed out.
    EXPECT_EQ(cache.freeCount, 31);
    EXPECT_NE(cache.currentBundle, nullptr);
    for (CountingTask* task : tasks) blocks.insert(task);
    EXPECT_EQ(blocks.size(), 33u);
    // Give the blocks back so nothing is lost.
    for (CountingTask* task : tasks) {
      // These tasks are never executed, so the destructor call and the recycling are done by hand,
      // in that order.
      task->~CountingTask();
      cache.RecycleBlock(task);
    }
  });
}

TEST(TaskBlockCacheTest, ASecondBundleComesFromTheGlobalStackBeforeAnyAllocation) {
  SpareBundlesSetAside aside;
  FakeTaskManager manager;
  // One thread leaves two full bundles behind at exit: they go to the global stack.
  OnFreshThread([] {
    std::vector<CountingTask*> tasks;
    // 64 tasks are two whole bundles, and executing them here recycles the blocks into this
    // thread's cache.
    for (int i = 0; i < 64; ++i) tasks.push_back(CreateTask<CountingTask>().task);
    for (CountingTask* task : tasks) ExecuteTask(task, kAnyWorkerThread);
  });
  ASSERT_FALSE(GetSpareBundleStack().IsEmpty());
  // The head word carries a change tag, so a successful pop alters it whatever index ends up on
  // top.
  const uint64_t before = GetSpareBundleStack().HeadWord();
  OnFreshThread([] {
    CreateTask<CountingTask>();  // first bundle
    TaskBlockCache& cache = TaskBlockCache::ForThisThread();
    // 31 would be left after a fresh allocation too; the head word comparison below tells where
    // the bundle came from.
    EXPECT_EQ(cache.freeCount, 31);
  });
  EXPECT_NE(GetSpareBundleStack().HeadWord(), before) << "the fresh thread took a spare bundle";
}

TEST(TaskBlockCacheTest, RecyclingOnAWorkerMakesTheFirstFullBundleTheSpareAndPushesItWhenTheNextFills) {
  SpareBundlesSetAside aside;
  FakeTaskManager manager;
  std::atomic<int> runs{0};
  std::vector<CountingTask*> tasks;
  // 65 = 2 * 32 + 1: two full bundles plus the block that forces the first one out. The tasks are
  // created on this thread but recycled on another.
  for (int i = 0; i < 65; ++i) {
    CountingTask* task = CreateTask<CountingTask>().task;
    task->runs = &runs;
    tasks.push_back(task);
  }
  OnFreshThread([&] {
    TaskBlockCache& cache = TaskBlockCache::ForThisThread();
    for (int i = 0; i < 32; ++i) ExecuteTask(tasks[i], kAnyWorkerThread);
    EXPECT_EQ(cache.freeCount, 32);
    EXPECT_EQ(cache.spareBundle, nullptr);
    EXPECT_EQ(cache.currentBundle, tasks[31]) << "blocks are linked at the front";

    ExecuteTask(tasks[32], kAnyWorkerThread);
    EXPECT_EQ(cache.spareBundle, tasks[31]) << "the full bundle became the spare";
    EXPECT_EQ(ChainLength(cache.spareBundle), 32);
    EXPECT_EQ(cache.freeCount, 1);
    // A full bundle stays with its thread as long as the spare place is free.
    EXPECT_TRUE(GetSpareBundleStack().IsEmpty());

    for (int i = 33; i < 64; ++i) ExecuteTask(tasks[i], kAnyWorkerThread);
    // Both places are now full. Nothing moves until another block arrives.
    EXPECT_EQ(cache.freeCount, 32);
    EXPECT_EQ(cache.spareBundle, tasks[31]);
    EXPECT_TRUE(GetSpareBundleStack().IsEmpty());

    // The 65th block starts a new chain: the old spare is pushed, the full bundle becomes the
    // spare and the count restarts at 1.
    ExecuteTask(tasks[64], kAnyWorkerThread);
    EXPECT_EQ(cache.spareBundle, tasks[63]);
    EXPECT_EQ(cache.freeCount, 1);
    void* pushed = GetSpareBundleStack().PopPayload();
    EXPECT_EQ(pushed, tasks[31]) << "the old spare went to the global stack";
    EXPECT_EQ(ChainLength(pushed), 32);
    EXPECT_TRUE(GetSpareBundleStack().IsEmpty());
    // Popped just for inspection, so it goes back to the stack.
    GetSpareBundleStack().PushPayload(pushed);
  });
  EXPECT_EQ(runs.load(), 65);
}

TEST(TaskBlockCacheTest, AThreadHandsItsFullBundlesToTheGlobalStackAtExit) {
  SpareBundlesSetAside aside;
  FakeTaskManager manager;
  std::vector<CountingTask*> tasks;
  for (int i = 0; i < 70; ++i) tasks.push_back(CreateTask<CountingTask>().task);
  OnFreshThread([&] {
    // 70 recycled: one full bundle pushed on the way, a full spare and 6 in the current one.
    for (CountingTask* task : tasks) ExecuteTask(task, kAnyWorkerThread);
  });
  int bundles = 0;
  std::vector<void*> popped;
  while (void* bundle = GetSpareBundleStack().PopPayload()) {
    EXPECT_EQ(ChainLength(bundle), 32);
    popped.push_back(bundle);
    ++bundles;
  }
  EXPECT_EQ(bundles, 2) << "the pushed bundle and the spare; the partial one stays behind";
  // Pushed back after the loop, since pushing inside it would feed the loop the same bundle
  // forever.
  for (void* bundle : popped) GetSpareBundleStack().PushPayload(bundle);
}
