// Frame-task create / dispatch / recycle through the per-thread block caches, against the same
// work with blocks from one mutex-guarded free list, on 1, 4 and 8 threads. Each iteration
// creates a batch of tasks, then dispatches each: a batch of 64 stays within a thread's current
// and spare bundles; one of 96 also passes a bundle through the global stack every iteration
// (and so from thread to thread); both managers run a dispatched task at once on the dispatching thread, so
// the figures are those of the block handling and the counters, not of a queue.
#include "core/TaskBlock.h"
#include "core/TaskBlockCache.h"

#include <benchmark/benchmark.h>

#include <mutex>
#include <new>

namespace {
constexpr int kMaxBatch = 96;

class InlineManager final : public TaskManagerInterface {
 public:
  void QueueTask(TaskBlock* task, uint32_t, int32_t) override { ExecuteTask(task, kAnyWorkerThread); }
  void WaitForEvents(std::span<TaskCompletionEvent* const>, uint32_t) override {}
  void RequestReturn(uint32_t) override {}
  int32_t GetWorkerCount(uint32_t) const override { return 0; }
  uint32_t GetRenderThreadWord() const override { return 0; }
  WorkerTickPriority GetWorkerTickPriority() const override { return {}; }
  TaskCompletionEvent* CreateCompletionEvent() override { return new TaskCompletionEvent(this); }
  void DestroyCompletionEvent(TaskCompletionEvent* event) override { delete event; }
  void FireCompletionEvent(TaskCompletionEvent* event, uint32_t word) override { event->ReleaseSubsequents(word, *this); }
};
InlineManager gManager;

class BenchTask final : public TaskBlock {
 public:
  void RunBody(uint32_t) override { benchmark::DoNotOptimize(++*counter); }
  int* counter = nullptr;
};

void FrameTasks(benchmark::State& state) {
  SetActiveTaskManager(&gManager);
  int counter = 0;
  BenchTask* tasks[kMaxBatch];
  const int batch = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i) {
      BenchTask*& task = tasks[i];
      task = CreateTask<BenchTask>().task;
      task->counter = &counter;
    }
    for (int i = 0; i < batch; ++i) DispatchTask(tasks[i], {}, 255, true);
  }
  state.SetItemsProcessed(state.iterations() * batch);
}

// The baseline: one free list of 256-byte blocks under a mutex, refilled 32 blocks at a time.
struct MutexFreeList {
  std::mutex mutex;
  void* head = nullptr;

  void* Take() {
    std::lock_guard<std::mutex> lock(mutex);
    if (head == nullptr) {
      auto* memory = static_cast<unsigned char*>(
          ::operator new(TaskBlockCache::kBundleBytes, std::align_val_t{TaskBlockCache::kBlockSize}));
      for (int i = TaskBlockCache::kBlocksPerBundle - 1; i >= 0; --i) {
        void* block = memory + i * TaskBlockCache::kBlockSize;
        *static_cast<void**>(block) = head;
        head = block;
      }
    }
    void* block = head;
    head = *static_cast<void**>(block);
    return block;
  }
  void Give(void* block) {
    std::lock_guard<std::mutex> lock(mutex);
    *static_cast<void**>(block) = head;
    head = block;
  }
};
MutexFreeList gFreeList;

// Runs a ready task and gives its block back to the mutex-guarded list.
class MutexListManager final : public TaskManagerInterface {
 public:
  void QueueTask(TaskBlock* task, uint32_t, int32_t) override {
    task->RunBody(kAnyWorkerThread);
    task->dispatched = false;
    task->~TaskBlock();
    gFreeList.Give(task);
  }
  void WaitForEvents(std::span<TaskCompletionEvent* const>, uint32_t) override {}
  void RequestReturn(uint32_t) override {}
  int32_t GetWorkerCount(uint32_t) const override { return 0; }
  uint32_t GetRenderThreadWord() const override { return 0; }
  WorkerTickPriority GetWorkerTickPriority() const override { return {}; }
  TaskCompletionEvent* CreateCompletionEvent() override { return nullptr; }
  void DestroyCompletionEvent(TaskCompletionEvent*) override {}
  void FireCompletionEvent(TaskCompletionEvent*, uint32_t) override {}
};
MutexListManager gMutexListManager;

void MutexFreeListTasks(benchmark::State& state) {
  SetActiveTaskManager(&gMutexListManager);
  int counter = 0;
  BenchTask* tasks[kMaxBatch];
  const int batch = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i) {
      BenchTask*& task = tasks[i];
      task = new (gFreeList.Take()) BenchTask();
      task->threadWord = kAnyWorkerThread;
      task->pendingCount.store(1, std::memory_order_relaxed);
      task->counter = &counter;
    }
    for (int i = 0; i < batch; ++i) DispatchTask(tasks[i], {}, 255, true);
  }
  state.SetItemsProcessed(state.iterations() * batch);
}
}  // namespace

BENCHMARK(FrameTasks)->Arg(64)->Arg(96)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();
BENCHMARK(MutexFreeListTasks)->Arg(64)->Arg(96)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();
