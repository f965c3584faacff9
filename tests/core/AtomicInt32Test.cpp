/*
 * Pins down the atomic integer's contract: read-modify-write calls return the old value, a failed
 * compare-exchange reports the current one, and concurrent changes add up exactly.
 */
#include "core/AtomicInt32.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(AtomicInt32Test, ChangesAnswerTheValueBeforeThem) {
  AtomicInt32 value{5};
  // The value goes 5, 8, -2, 7, and each call returns the number before its own step.
  EXPECT_EQ(value.FetchAdd(3, MemoryOrder::Relaxed), 5);
  EXPECT_EQ(value.FetchSub(10, MemoryOrder::AcqRel), 8);
  EXPECT_EQ(value.Exchange(7, MemoryOrder::SeqCst), -2);
  EXPECT_EQ(value.Load(MemoryOrder::Relaxed), 7);
}

TEST(AtomicInt32Test, CompareExchangeFailsOnAnotherValueAndHandsItBack) {
  AtomicInt32 value{4};
  int32_t expected = 3;
  EXPECT_FALSE(value.CompareExchangeWeak(expected, 9, MemoryOrder::AcqRel, MemoryOrder::Relaxed));
  // The failed call overwrote expected with 4, which is what lets the retry loop below match and
  // store 9.
  EXPECT_EQ(expected, 4);
  EXPECT_EQ(value.Load(MemoryOrder::Relaxed), 4);
  // A weak exchange may fail spuriously: retry as its callers do.
  while (!value.CompareExchangeWeak(expected, 9, MemoryOrder::AcqRel, MemoryOrder::Relaxed)) {
  }
  EXPECT_EQ(value.Load(MemoryOrder::Relaxed), 9);
}

TEST(AtomicInt32Test, ConcurrentAddsAndSubtractsLoseNoChange) {
  AtomicInt32 value{0};
  constexpr int kThreads = 4;
  constexpr int kRounds = 20000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&value, t] {
      for (int i = 0; i < kRounds; ++i) {
        if (t % 2 == 0) value.FetchAdd(3, MemoryOrder::Relaxed);
        else value.FetchSub(1, MemoryOrder::AcqRel);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  // Two threads add 3 and two subtract 1, each 20000 times: 120000 - 40000 = 80000. A lost update
  // would change the sum.
  EXPECT_EQ(value.Load(MemoryOrder::Relaxed), kRounds * 2 * 3 - kRounds * 2);
}
