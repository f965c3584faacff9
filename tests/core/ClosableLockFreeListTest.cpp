/*
 * Tests a lock-free list of task links that can be closed once. Its head is one 64-bit word
 * combining the first link's index, a closed bit and a change tag. Pushing asks a maker callback
 * for the link, telling it whether the list is closed; closing takes the whole chain. The tests
 * read HeadWord directly to see each change.
 */
#include "core/ClosableLockFreeList.h"

#include <gtest/gtest.h>

namespace {
constexpr uint64_t kTag = ClosableLockFreeList::kTagIncrement;
}

TEST(ClosableLockFreeListTest, PushesStepTheTagAndClosingHandsOverTheChain) {
  const uint32_t a = AllocateTaskLinkIndex();
  const uint32_t b = AllocateTaskLinkIndex();
  ClosableLockFreeList list;
  EXPECT_EQ(kTag, 0x8000000u);
  EXPECT_TRUE(list.PushIfOpen([&](bool closed) { return closed ? 0u : a; }));
  // One push gives tag 1 with a as the first link; the next gives tag 2 with b in front.
  EXPECT_EQ(list.HeadWord(), 1 * kTag + a);
  EXPECT_TRUE(list.PushIfOpen([&](bool closed) { return closed ? 0u : b; }));
  EXPECT_EQ(list.HeadWord(), 2 * kTag + b);
  EXPECT_FALSE(list.IsClosed());

  // The chain comes back newest first, b then a, ending in index 0. The caller now owns the links,
  // so the test frees them below.
  EXPECT_EQ(list.CloseAndTakeAll(), b);
  EXPECT_EQ(GetTaskLink(b).next.load(), a);
  EXPECT_EQ(GetTaskLink(a).next.load(), 0u);
  EXPECT_TRUE(list.IsClosed());
  // Closing counts as a change too: tag 3, the closed bit set and no link index left.
  EXPECT_EQ(list.HeadWord(), 3 * kTag + ClosableLockFreeList::kClosedBit);
  EXPECT_EQ(list.CloseAndTakeAll(), 0u) << "a list closes once";
  FreeTaskLinkIndex(a);
  FreeTaskLinkIndex(b);
}

TEST(ClosableLockFreeListTest, AClosedListAsksTheMakerWithClosedSetAndTakesNothing) {
  ClosableLockFreeList list;
  list.CloseAndTakeAll();
  const uint64_t head = list.HeadWord();
  int asked = 0;
  bool sawClosed = false;
  // The maker runs even on a closed list, so a caller learns of the closing there and can answer
  // 0.
  EXPECT_FALSE(list.PushIfOpen([&](bool closed) {
    ++asked;
    sawClosed = closed;
    return 0u;
  }));
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(sawClosed);
  EXPECT_EQ(list.HeadWord(), head);
}

TEST(ClosableLockFreeListTest, AListClosedDuringAPushRefusesTheRetry) {
  // The maker plays the thread that fires the event between the push's read and its
  // compare-exchange: the first answer is a link, the retry sees the closed list.
  const uint32_t link = AllocateTaskLinkIndex();
  ClosableLockFreeList list;
  int asked = 0;
  EXPECT_FALSE(list.PushIfOpen([&](bool closed) -> uint32_t {
    if (++asked == 1) {
      EXPECT_FALSE(closed);
      // Nothing was pushed yet, so the close returns 0. It still changes the head word, which
      // makes the pending compare-exchange fail.
      EXPECT_EQ(list.CloseAndTakeAll(), 0u);
      return link;
    }
    EXPECT_TRUE(closed);
    return 0;
  }));
  EXPECT_EQ(asked, 2);
  // The link from the first answer was not published, so it still belongs to the test and is freed
  // here.
  EXPECT_EQ(list.HeadWord() & ClosableLockFreeList::kIndexMask, 0u);
  FreeTaskLinkIndex(link);
}

TEST(ClosableLockFreeListDeathTest, ATagThatWouldWrapIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Starting at the largest tag makes the very next change overflow, whether it is a push or a
  // close.
  const uint64_t lastTag = ClosableLockFreeList::kMaxTag << ClosableLockFreeList::kTagShift;
  const uint32_t link = AllocateTaskLinkIndex();
  EXPECT_EXIT(
      {
        ClosableLockFreeList list(lastTag);
        list.PushIfOpen([&](bool) { return link; });
      },
      testing::ExitedWithCode(1), "change tag would wrap");
  EXPECT_EXIT(
      {
        ClosableLockFreeList list(lastTag);
        list.CloseAndTakeAll();
      },
      testing::ExitedWithCode(1), "change tag would wrap");
  FreeTaskLinkIndex(link);
}
