#pragma once
// A task manager for core tests: it records queued tasks instead of running them, so a test
// decides which thread executes what. Events are real (fire releases the subsequents).
#include "core/TaskBlock.h"
#include "core/TaskCompletionEvent.h"
#include "core/TaskManagerInterface.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class FakeTaskManager final : public TaskManagerInterface {
 public:
  struct Queued {
    TaskBlock* task;
    uint32_t threadWord;
    int32_t hint;
  };

  FakeTaskManager() { SetActiveTaskManager(this); }
  ~FakeTaskManager() override {
    if (GetActiveTaskManager() == this) SetActiveTaskManager(nullptr);
  }

  void QueueTask(TaskBlock* task, uint32_t threadWord, int32_t hint) override {
    std::lock_guard<std::mutex> lock(mutex);
    queued.push_back({task, threadWord, hint});
  }
  void WaitForEvents(std::span<TaskCompletionEvent* const> events, uint32_t) override {
    // Tests wait only for events that some other thread of theirs fires.
    for (TaskCompletionEvent* event : events) {
      while (!event->IsComplete()) std::this_thread::yield();
    }
  }
  void RequestReturn(uint32_t threadWord) override { returnRequests.push_back(threadWord); }
  int32_t GetWorkerCount(uint32_t workerClass) const override {
    if (workerClass == kHighPriorityWorkerClass) return highWorkers;
    if (workerClass == kBackgroundWorkerClass) return backgroundWorkers;
    return normalWorkers;
  }
  uint32_t GetRenderThreadWord() const override { return renderWord; }
  WorkerTickPriority GetWorkerTickPriority() const override { return tickPriority; }
  TaskCompletionEvent* CreateCompletionEvent() override {
    ++eventsCreated;
    return new TaskCompletionEvent(this);
  }
  void DestroyCompletionEvent(TaskCompletionEvent* event) override {
    ++eventsDestroyed;
    delete event;
  }
  void FireCompletionEvent(TaskCompletionEvent* event, uint32_t executingThreadWord) override {
    event->ReleaseSubsequents(executingThreadWord, *this);
  }

  std::vector<Queued> TakeQueued() {
    std::lock_guard<std::mutex> lock(mutex);
    return std::exchange(queued, {});
  }

  std::mutex mutex;
  std::vector<Queued> queued;
  std::vector<uint32_t> returnRequests;
  int32_t normalWorkers = 4;
  int32_t highWorkers = 1;
  int32_t backgroundWorkers = 0;
  uint32_t renderWord = 7;
  WorkerTickPriority tickPriority{kHighPriorityWorkerClass, 0x200, 0x200};
  std::atomic<int> eventsCreated{0};
  std::atomic<int> eventsDestroyed{0};
};

// A task whose body counts its runs; no event.
class CountingTask final : public TaskBlock {
 public:
  void RunBody(uint32_t) override {
    if (runs) runs->fetch_add(1);
  }
  std::atomic<int>* runs = nullptr;
};

// A waitable task with a counting body.
class WaitableCountingTask final : public TaskBlock {
 public:
  static constexpr bool kHasCompletionEvent = true;
  void RunBody(uint32_t) override {
    if (runs) runs->fetch_add(1);
  }
  std::atomic<int>* runs = nullptr;
};
