#pragma once
// A pool of threads that run queued work in queue order, for work that may take long (file
// reads, decoding) and so does not belong on the task manager's workers. Threads are made with
// the given stack size (raised to the system minimum, and fourfold under a sanitizer, which needs
// the room) and priority (0 normal; n > 0 runs them n nice levels lower). Destroy runs what is
// queued, then joins. Queue and Destroy are safe from any thread.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <pthread.h>
#include <vector>

#include "core/StdFunction.h"

class ThreadPool {
 public:
  ThreadPool() = default;
  ~ThreadPool() { Destroy(); }
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // False when the pool already runs or no thread could be made (then none runs).
  bool Create(int threadCount, size_t stackBytes, int priority);
  // False (and the work dropped) when the pool does not run.
  bool Queue(std::function<void()> work);
  void Destroy();
  int ThreadCount() const;
  size_t StackBytes() const { return stackBytes_; }

 private:
  static void* ThreadMain(void* pool);
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> work_;
  std::vector<pthread_t> threads_;
  bool stopping_ = false;
  size_t stackBytes_ = 0;
  int priority_ = 0;
};

// The start-up's two pools: 0 (the general pool) and 1 (the background pool). They exist while
// the task system runs with threading support.
ThreadPool& GetThreadPool(int index);
