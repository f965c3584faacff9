/*
 * Checks how the bit array grows from inline words to the heap, what it puts in unused words, and
 * how the iterator walks set bits. Storage is in 32-bit words, four of them inline. Most iteration
 * checks go through SetBits, which also verifies where the iterator ends.
 */
#include "core/BitArray.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/BitArrayIterator.h"

namespace {

// Collects the indexes of the set bits in visiting order, so a test can compare them with a plain
// list.
std::vector<int32_t> SetBits(const BitArray& bits) {
  std::vector<int32_t> out;
  BitArrayIterator it(bits);
  for (; it; it.Next()) out.push_back(it.GetIndex());
  EXPECT_EQ(it.GetIndex(), bits.Num());  // the end position is the bit count
  return out;
}

TEST(BitArrayTest, First128BitsStayInlineAndBit128MovesToZeroedHeapWords) {
  BitArray bits;
  EXPECT_EQ(bits.Capacity(), 0);
  for (int32_t i = 0; i < 128; ++i) EXPECT_EQ(bits.Add(i % 3 == 0), i);
  EXPECT_FALSE(bits.IsOnHeap());
  EXPECT_EQ(bits.Capacity(), 128);

  EXPECT_EQ(bits.Add(true), 128);
  EXPECT_TRUE(bits.IsOnHeap());
  // The division is in integers: 5 + 1 + 16 = 22 words, or 704 bits.
  EXPECT_EQ(bits.Capacity(), 22 * 32);  // 5 words needed: 5 + 15/8 + 16
  for (int32_t i = 0; i < 128; ++i) EXPECT_EQ(bits[i], i % 3 == 0) << i;
  EXPECT_TRUE(bits[128]);
  // Bit 128 is bit 0 of word 4 (128 / 32 = 4), so that word reads 1 and the spare words after it
  // must be zero.
  EXPECT_EQ(bits.Words()[4], 1u);
  for (int32_t w = 5; w < 22; ++w) EXPECT_EQ(bits.Words()[w], 0u) << w;
}

TEST(BitArrayTest, InitFillsWholeWordsAndSetsAnExactCapacity) {
  BitArray bits;
  bits.Init(true, 40);
  EXPECT_EQ(bits.Num(), 40);
  // 40 bits round up to two words, 64 bits, with none of the slack that Add reserves.
  EXPECT_EQ(bits.Capacity(), 64);
  // Only 8 bits of this word are within the count, yet all 32 are set.
  EXPECT_EQ(bits.Words()[1], 0xFFFFFFFFu);
  bits.Set(3, false);
  EXPECT_FALSE(bits[3]);

  bits.Init(false, 200);  // 7 words: on the heap
  // 200 bits need 7 words, 7 * 32 = 224, which is past the four inline ones.
  EXPECT_EQ(bits.Capacity(), 224);
  EXPECT_TRUE(bits.IsOnHeap());
  EXPECT_TRUE(SetBits(bits).empty());

  bits.Init(false, 0);
  EXPECT_EQ(bits.Num(), 0);
  EXPECT_EQ(bits.Capacity(), 0);
  EXPECT_FALSE(bits.IsOnHeap());
}

TEST(BitArrayTest, GrowingAfterInitZeroesTheNewWordsOnly) {
  BitArray bits;
  bits.Init(true, 64);
  EXPECT_EQ(bits.Add(false), 64);  // 3 words needed: 4 inline words, words 2 and 3 zeroed
  EXPECT_EQ(bits.Capacity(), 128);
  EXPECT_EQ(bits.Words()[1], 0xFFFFFFFFu);
  EXPECT_EQ(bits.Words()[2], 0u);
  EXPECT_EQ(bits.Words()[3], 0u);
}

TEST(BitArrayTest, CopiesAreIndependent) {
  BitArray bits;
  for (int32_t i = 0; i < 300; ++i) bits.Add(i % 7 == 0);
  BitArray copy(bits);
  bits.Set(7, false);
  EXPECT_TRUE(copy[7]);
  EXPECT_EQ(copy.Num(), 300);
  // The multiples of 7 below 300 run from 0 to 294, which makes 43. Bit 7 is among them because it
  // was cleared in the source only.
  EXPECT_EQ(SetBits(copy).size(), 43u);
  copy = bits;
  EXPECT_FALSE(copy[7]);
  BitArray moved(std::move(copy));
  EXPECT_EQ(moved.Num(), 300);
  EXPECT_EQ(copy.Num(), 0);  // NOLINT: moved-from is empty
}

TEST(BitArrayIteratorTest, EmptyArrayEndsAtOnceAtZero) {
  const BitArray bits;
  const BitArrayIterator it(bits);
  EXPECT_TRUE(it.AtEnd());
  EXPECT_EQ(it.GetIndex(), 0);
}

TEST(BitArrayIteratorTest, StepsThroughSetBitsAcrossWordsAndSkipsEmptyWords) {
  // Chosen for the edges: 31 and 32 straddle a word boundary, 127 and 128 the end of the inline
  // size, and 702 is the last bit. Words 5 to 8 are empty between 128 and 300.
  const std::vector<int32_t> set = {0, 1, 31, 32, 95, 127, 128, 300, 702};
  BitArray bits;
  for (int32_t i = 0; i < 703; ++i) bits.Add(false);
  for (int32_t i : set) bits.Set(i, true);
  EXPECT_EQ(SetBits(bits), set);

  BitArray sparse;
  // Bit 300 lies in word 9, so nine empty words must be skipped before the first hit.
  for (int32_t i = 0; i < 301; ++i) sparse.Add(i == 300);
  EXPECT_EQ(SetBits(sparse), (std::vector<int32_t>{300}));
}

// Init fills whole words, so bits past the count can be set: the iterator must stop at the count.
TEST(BitArrayIteratorTest, BitsPastTheCountAreNeverVisited) {
  BitArray bits;
  bits.Init(true, 40);
  const std::vector<int32_t> visited = SetBits(bits);
  ASSERT_EQ(visited.size(), 40u);
  EXPECT_EQ(visited.back(), 39);

  bits.Init(true, 0);  // the inline words still hold ones
  EXPECT_TRUE(BitArrayIterator(bits).AtEnd());
}

}  // namespace
