/*
 * Tests a stack of pool indices whose whole state is one 64-bit head word: the top index in the
 * low 26 bits and a change tag above them. The links come from a pool shared by the process, so a
 * test that takes links also gives them back. The first tests follow the head word step by step on
 * one thread, then eight threads compete for the same indices, and the last test drives the tag to
 * its limit, where the process exits.
 */
#include "core/LockFreeIndexStack.h"

#include "core/TaskLinkTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {
std::vector<uint32_t> AllocateLinks(size_t count) {
  std::vector<uint32_t> links(count);
  for (uint32_t& link : links) link = AllocateTaskLinkIndex();
  return links;
}
void FreeLinks(const std::vector<uint32_t>& links) {
  for (uint32_t link : links) FreeTaskLinkIndex(link);
}
constexpr uint64_t kTag = LockFreeIndexStack::kTagIncrement;
}  // namespace

TEST(LockFreeIndexStackTest, PushAndPopAreLastInFirstOutAndEachStepsTheTagByOne) {
  const std::vector<uint32_t> links = AllocateLinks(3);
  LockFreeIndexStack stack;
  EXPECT_EQ(stack.HeadWord(), 0u);
  stack.Push(links[0]);
  EXPECT_EQ(stack.HeadWord(), 1 * kTag + links[0]);
  stack.Push(links[1]);
  stack.Push(links[2]);
  EXPECT_EQ(stack.HeadWord(), 3 * kTag + links[2]);
  EXPECT_EQ(kTag, 0x4000000u);

  EXPECT_EQ(stack.Pop(), links[2]);
  // The pop adds a fourth step to the tag although the top index is links[1] again, so this head
  // differs from the one after the second push, 2 * kTag + links[1].
  EXPECT_EQ(stack.HeadWord(), 4 * kTag + links[1]);
  EXPECT_EQ(GetTaskLink(links[2]).next.load(), 0u) << "a popped link's next is cleared";
  EXPECT_EQ(stack.Pop(), links[1]);
  EXPECT_EQ(stack.Pop(), links[0]);
  EXPECT_EQ(stack.HeadWord(), 6 * kTag);
  FreeLinks(links);
}

TEST(LockFreeIndexStackTest, PopFromAnEmptyStackAnswersZeroAndLeavesTheHeadAlone) {
  const uint64_t head = 12345 * kTag;  // empty, with a tag from earlier use
  LockFreeIndexStack stack(head);
  EXPECT_EQ(stack.Pop(), 0u);
  EXPECT_EQ(stack.PopPayload(), nullptr);
  // Index 0 stands for empty, and a pop that finds it does not step the tag.
  EXPECT_EQ(stack.HeadWord(), head);
}

TEST(LockFreeIndexStackTest, PayloadsRoundTripAndTheirLinksGoBackToThePool) {
  LockFreeIndexStack stack;
  int a = 0, b = 0;
  const int64_t inUse = CountTaskLinksInUse();
  stack.PushPayload(&a);
  stack.PushPayload(&b);
  // Each payload occupies one link until it is popped. The pool is shared, so the counts are
  // compared with a baseline.
  EXPECT_EQ(CountTaskLinksInUse(), inUse + 2);
  EXPECT_EQ(stack.PopPayload(), &b);
  EXPECT_EQ(stack.PopPayload(), &a);
  EXPECT_EQ(CountTaskLinksInUse(), inUse);
  EXPECT_TRUE(stack.IsEmpty());
}

TEST(LockFreeIndexStackTest, EightThreadsPoppingAndPushingLoseAndDuplicateNothing) {
  constexpr size_t kLinks = 4000;
  constexpr int kThreads = 8;
  constexpr int kRounds = 20000;
  const std::vector<uint32_t> links = AllocateLinks(kLinks);
  // Indices serve directly as subscripts of holder, hence top + 1 entries.
  const uint32_t top = *std::max_element(links.begin(), links.end());
  // Which thread holds an index right now: a second holder means the stack handed it out twice.
  std::unique_ptr<std::atomic<int>[]> holder(new std::atomic<int>[top + 1]);
  for (uint32_t i = 0; i <= top; ++i) holder[i].store(0);

  LockFreeIndexStack stack;
  for (uint32_t link : links) stack.Push(link);
  std::atomic<int> duplicates{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 1; t <= kThreads; ++t) {
    // t is copied because the loop goes on changing it. Ids start at 1 so that 0 in holder can
    // mean "held by nobody".
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      std::vector<uint32_t> held;
      for (int round = 0; round < kRounds; ++round) {
        // Hold up to a few indices at a time so the stack's order keeps changing.
        if (held.size() < 4 && (round % 3 != 2)) {
          if (const uint32_t index = stack.Pop()) {
            if (holder[index].exchange(t) != 0) duplicates.fetch_add(1);
            held.push_back(index);
          }
        } else if (!held.empty()) {
          const uint32_t index = held.back();
          held.pop_back();
          // Cleared before the push: another thread may pop the index as soon as it is pushed, and
          // would then count a false duplicate.
          holder[index].store(0);
          stack.Push(index);
        }
      }
      // Whatever is still held must go back, or the final drain would report it as lost.
      for (uint32_t index : held) {
        holder[index].store(0);
        stack.Push(index);
      }
    });
  }
  go.store(true);
  for (std::thread& thread : threads) thread.join();

  EXPECT_EQ(duplicates.load(), 0);
  std::vector<uint32_t> left;
  while (const uint32_t index = stack.Pop()) left.push_back(index);
  std::vector<uint32_t> expected = links;
  std::sort(expected.begin(), expected.end());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, expected) << "every index comes back exactly once";
  FreeLinks(links);
}

TEST(LockFreeIndexStackDeathTest, ATagThatWouldWrapIsFatal) {
  // In this style the child process runs the test again from its start, so it allocates its own
  // link.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const uint32_t link = AllocateTaskLinkIndex();
  // The highest tag over index 0, which is an empty stack.
  const uint64_t lastTag = LockFreeIndexStack::kMaxTag << LockFreeIndexStack::kTagShift;
  EXPECT_EXIT(
      {
        LockFreeIndexStack stack(lastTag);
        stack.Push(link);
      },
      testing::ExitedWithCode(1), "change tag would wrap");
  EXPECT_EXIT(
      {
        LockFreeIndexStack stack(lastTag | link);
        stack.Pop();
      },
      testing::ExitedWithCode(1), "change tag would wrap");
  // One step before the end still works.
  LockFreeIndexStack stack(lastTag - LockFreeIndexStack::kTagIncrement);
  stack.Push(link);
  EXPECT_EQ(stack.HeadWord(), lastTag | link);
  // The link is freed without a pop, since a pop at the last tag would be fatal.
  FreeTaskLinkIndex(link);
}
