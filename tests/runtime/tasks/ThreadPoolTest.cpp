/*
 * Checks a thread pool's life cycle: work is refused before Create and after Destroy, a second
 * Create fails while the pool runs, and queued work runs off the calling thread.
 */
#include "runtime/tasks/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

TEST(ThreadPoolTest, QueuedWorkRunsOnThePoolsThreadsAndDestroyFinishesIt) {
  ThreadPool pool;
  EXPECT_FALSE(pool.Queue([] {}));  // not running yet
  ASSERT_TRUE(pool.Create(4, 65536, 1));
  EXPECT_FALSE(pool.Create(4, 65536, 1));
  EXPECT_EQ(pool.ThreadCount(), 4);
  EXPECT_GE(pool.StackBytes(), 65536u);
  std::atomic<int> done{0};
  std::mutex lock;
  std::set<std::thread::id> threads;
  for (int i = 0; i < 200; ++i)
    ASSERT_TRUE(pool.Queue([&] {
      {
        // std::set allows no concurrent inserts, so the tasks share this lock; the atomic counter
        // needs none.
        std::lock_guard guard(lock);
        threads.insert(std::this_thread::get_id());
      }
      ++done;
    }));
  // Destroy has to return after the last of the 200 tasks: they refer to locals of this function,
  // and the checks below read those without the lock.
  pool.Destroy();
  EXPECT_EQ(done, 200);
  EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
  EXPECT_EQ(pool.ThreadCount(), 0);
  EXPECT_FALSE(pool.Queue([] {}));
}
