#include "core/InlineAllocation.h"

#include <gtest/gtest.h>

namespace {

TEST(InlineAllocationTest, MovesKeptElementsBetweenInlineRoomAndHeap) {
  InlineAllocation<int32_t, 1> heads;
  heads.GetData()[0] = 7;
  heads.Resize(1, 1);
  EXPECT_FALSE(heads.IsOnHeap());

  heads.Resize(1, 16);  // beyond the inline room: a heap block with the kept element
  ASSERT_TRUE(heads.IsOnHeap());
  EXPECT_EQ(heads.GetData()[0], 7);
  for (int32_t i = 0; i < 16; ++i) heads.GetData()[i] = i + 100;

  heads.Resize(16, 64);  // heap to a larger heap block keeps the contents
  EXPECT_EQ(heads.GetData()[15], 115);

  heads.Resize(1, 1);  // back inline: the kept element returns, the block is freed
  EXPECT_FALSE(heads.IsOnHeap());
  EXPECT_EQ(heads.GetData()[0], 100);
}

TEST(InlineAllocationTest, MoveTakesTheHeapBlockAndTheInlineRoom) {
  InlineAllocation<uint32_t, 4> words;
  words.Resize(0, 8);
  words.GetData()[5] = 55;
  InlineAllocation<uint32_t, 4> moved(std::move(words));
  EXPECT_FALSE(words.IsOnHeap());  // NOLINT: moved-from is inline
  EXPECT_EQ(moved.GetData()[5], 55u);

  InlineAllocation<uint32_t, 4> inlineOnly;
  inlineOnly.GetData()[3] = 3;
  moved = std::move(inlineOnly);
  EXPECT_FALSE(moved.IsOnHeap());
  EXPECT_EQ(moved.GetData()[3], 3u);
}

}  // namespace
