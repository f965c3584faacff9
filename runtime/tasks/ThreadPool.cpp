/*
 * Runs queued functions on a fixed set of pthreads that share one deque, one mutex and one
 * condition variable. Create starts the threads, Queue hands work to whichever wakes, and Destroy
 * lets them empty the deque before it joins them.
 */
#include "runtime/tasks/ThreadPool.h"

#include <climits>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr size_t kStackFactor = 4;
#else
constexpr size_t kStackFactor = 1;
#endif
}  // namespace

bool ThreadPool::Create(int threadCount, size_t stackBytes, int priority) {
  std::lock_guard guard(mutex_);
  if (!threads_.empty() || threadCount <= 0) return false;
  stopping_ = false;
  stackBytes_ = stackBytes * kStackFactor;
  // pthread_attr_setstacksize refuses a size below this minimum and would leave the default in
  // place.
  if (stackBytes_ < static_cast<size_t>(PTHREAD_STACK_MIN)) stackBytes_ = PTHREAD_STACK_MIN;
  priority_ = priority;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, stackBytes_);
  for (int i = 0; i < threadCount; ++i) {
    pthread_t thread;
    // New threads block on mutex_ in Run until Create is done. One that cannot be made is skipped,
    // so the pool may run with fewer than asked.
    if (pthread_create(&thread, &attributes, &ThreadPool::ThreadMain, this) == 0) threads_.push_back(thread);
  }
  pthread_attr_destroy(&attributes);
  return !threads_.empty();
}

void* ThreadPool::ThreadMain(void* pool) {
  static_cast<ThreadPool*>(pool)->Run();
  return nullptr;
}

void ThreadPool::Run() {
  int priority;
  {
    std::lock_guard guard(mutex_);
    priority = priority_;
  }
  if (priority > 0) {
    // Linux nice values belong to the thread; lowering them needs no privilege.
    const auto id = static_cast<id_t>(syscall(SYS_gettid));
    setpriority(PRIO_PROCESS, id, getpriority(PRIO_PROCESS, id) + priority);
  }
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !work_.empty(); });
      if (work_.empty()) return;  // stopping, and everything queued has run
      work = std::move(work_.front());
      work_.pop_front();
    }
    // Called without the lock, so other threads can take work meanwhile and the work itself may
    // call Queue.
    work();
  }
}

bool ThreadPool::Queue(std::function<void()> work) {
  {
    std::lock_guard guard(mutex_);
    if (threads_.empty() || stopping_) return false;
    work_.push_back(std::move(work));
  }
  wake_.notify_one();
  return true;
}

void ThreadPool::Destroy() {
  std::vector<pthread_t> threads;
  {
    std::lock_guard guard(mutex_);
    if (threads_.empty()) return;
    stopping_ = true;
    // Emptying threads_ under the lock makes later Queue calls fail and ensures each thread is
    // joined once.
    threads.swap(threads_);
  }
  wake_.notify_all();
  for (pthread_t thread : threads) pthread_join(thread, nullptr);
}

int ThreadPool::ThreadCount() const {
  std::lock_guard guard(mutex_);
  return static_cast<int>(threads_.size());
}

ThreadPool& GetThreadPool(int index) {
  // An index other than 1 gives pool 0.
  static ThreadPool pools[2];
  return pools[index == 1 ? 1 : 0];
}
