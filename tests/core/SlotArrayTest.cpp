/*
 * Tests an array whose elements keep their index for life: removing one leaves a hole, and the
 * holes form a free list that is used up before the array grows. Allocation bits tell live slots
 * from holes for lookups and iteration. The tests cover reuse order, removal while iterating, and
 * elements that own memory.
 */
#include "core/SlotArray.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/WideText.h"

namespace {

template <typename T>
std::vector<int32_t> Indexes(SlotArray<T>& slots) {
  std::vector<int32_t> out;
  for (auto it = SlotArrayIterator<T>::Begin(slots); it; it.Next()) out.push_back(it.GetIndex());
  return out;
}

TEST(SlotArrayTest, FreedSlotsAreReusedMostRecentFirstBeforeAppending) {
  SlotArray<int> slots;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(slots.Emplace(i * 10), i);
  slots.RemoveAt(1);
  slots.RemoveAt(2);
  EXPECT_EQ(slots.Num(), 2);
  EXPECT_EQ(slots.GetSlotCount(), 4);
  EXPECT_EQ(slots.GetFreeCount(), 2);
  // Slot 2 was freed last and heads the list, with slot 1 behind it, so the next two elements land
  // in 2 and then 1.
  EXPECT_EQ(slots.GetFirstFree(), 2);
  // Weak references and handles ask about any index they hold: out of range is just not allocated.
  for (int32_t index : {1, -1, 4, 5, 1 << 20}) EXPECT_FALSE(slots.IsAllocated(index)) << index;

  EXPECT_EQ(slots.Emplace(21), 2);
  EXPECT_EQ(slots.Emplace(11), 1);
  EXPECT_EQ(slots.GetFirstFree(), -1);
  EXPECT_EQ(slots.Emplace(40), 4);  // free list empty: appended
  EXPECT_EQ(slots.Num(), 5);
  EXPECT_EQ(slots[1], 11);
  EXPECT_EQ(slots[2], 21);
}

TEST(SlotArrayTest, IterationVisitsAllocatedSlotsInIndexOrderAndAllowsRemovingTheCurrent) {
  SlotArray<int> slots;
  for (int i = 0; i < 40; ++i) slots.Emplace(i);
  for (int i = 0; i < 40; i += 3) slots.RemoveAt(i);
  std::vector<int32_t> expected;
  for (int i = 0; i < 40; ++i) {
    if (i % 3 != 0) expected.push_back(i);
  }
  EXPECT_EQ(Indexes(slots), expected);

  for (auto it = SlotArrayIterator<int>::Begin(slots); it; it.Next()) {
    // Next() must still find the following live slot after the current one has become a hole.
    if (*it % 2 == 0) slots.RemoveAt(it.GetIndex());
  }
  int sum = 0;
  for (int value : slots) sum += value;
  int expectedSum = 0;
  // Each value equals its index, so the odd survivors add up to 400 for all odd numbers below 40
  // minus 147 for the multiples of 3, which is 253.
  for (int i : expected) expectedSum += i % 2 != 0 ? i : 0;
  EXPECT_EQ(sum, expectedSum);
}

// Texts are not plain bytes: growth must move them, and the owner must free them.
TEST(SlotArrayTest, ElementsThatOwnStorageSurviveGrowthCopyAndReset) {
  SlotArray<WideText> slots;
  for (int i = 0; i < 30; ++i) slots.Emplace(WideText::FromUtf8("text " + std::to_string(i)));
  slots.RemoveAt(5);
  EXPECT_EQ(slots[29].ToUtf8(), "text 29");

  SlotArray<WideText> copy(slots);  // same indexes, same free list
  EXPECT_FALSE(copy.IsAllocated(5));
  EXPECT_EQ(copy[6].ToUtf8(), "text 6");
  // The copied free list offers slot 5; the original array keeps its own hole there.
  EXPECT_EQ(copy.Emplace(WideText(u"again")), 5);

  slots.ResetTo(10);
  EXPECT_EQ(slots.Num(), 0);
  EXPECT_EQ(slots.GetSlotCount(), 0);
  // The 30 old slots are dropped and room for exactly 10 remains, while the allocation bits have
  // room for 32.
  EXPECT_EQ(slots.GetSlotCapacity(), 10);
  EXPECT_EQ(slots.GetFirstFree(), -1);
  EXPECT_EQ(slots.GetAllocationBits().Capacity(), 32);
  // The old free list is forgotten too: the first element goes to 0, not to 5.
  EXPECT_EQ(slots.Emplace(WideText(u"fresh")), 0);
}

}  // namespace
