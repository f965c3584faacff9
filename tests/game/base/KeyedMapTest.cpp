/*
 * Checks the hashed map shared by several key types: texts compared without case, small integers
 * and names. Pairs live in slots and are linked into bucket chains by index, with -1 as the end;
 * removed slots go to a free list that is used up before the storage grows. The tests read slots,
 * heads and links directly, because callers hold on to the returned indices and these must survive
 * re-adds and rehashes. Nested maps are used to check that copies are deep.
 */
#include "game/base/NameGroupMap.h"
#include "game/state/StringKeyedMap.h"
#include "game/state/SaveFlagTable.h"

#include <gtest/gtest.h>

namespace {

using TextIntMap = KeyedMap<WideText, int32_t, TextNoCaseKeyTraits>;

TEST(KeyedMapTest, ReAddingAKeyInOtherCaseReplacesTextAndValueInTheFirstSlot) {
  TextIntMap map;
  bool found = true;
  const int32_t first = map.Add(WideText(u"Level"), 1, &found);
  EXPECT_FALSE(found);
  map.Add(u"Other", 2);
  const int32_t again = map.Add(u"LEVEL", 3, &found);
  EXPECT_TRUE(found);
  EXPECT_EQ(again, first);
  EXPECT_EQ(map.Num(), 2);
  EXPECT_EQ(map[first].key, u"LEVEL");
  EXPECT_EQ(map[first].value, 3);
  EXPECT_EQ(map.FindIndex(u"level"), first);
  // The slot taken for the replacing pair went back to the free list and is reused next.
  EXPECT_EQ(map.GetElements().GetFreeCount(), 1);
  // Index 2 is the slot that the LEVEL pair took and gave back, so three keys fill three slots.
  EXPECT_EQ(map.Add(u"Third", 4), 2);
  EXPECT_EQ(map.GetElements().GetSlotCount(), 3);
}

TEST(KeyedMapTest, BucketCountFollowsTheElementCount) {
  struct Case {
    int elements;
    int buckets;
  };
  // Two or three neighbours stand at a step of elements / 2 + 8 rounded up to a power of two: 49
  // gives 32 and stays at 32, while 50 gives 33 and moves to 64.
  for (Case c : {Case{1, 1}, Case{3, 1}, Case{4, 16}, Case{17, 16}, Case{18, 32}, Case{20, 32}, Case{49, 32},
                 Case{50, 64}}) {
    SaveFlagTable table;
    for (int k = 0; k < c.elements; ++k) AddSaveFlagEntry(table, static_cast<uint8_t>(k));
    EXPECT_EQ(table.GetBucketCount(), c.buckets) << c.elements << " elements";
    EXPECT_EQ(table.BucketsOnHeap(), c.buckets > 1);
    // Every element is reachable through its bucket and every chain ends at -1.
    int reached = 0;
    for (int b = 0; b < table.GetBucketCount(); ++b) {
      for (int32_t i = table.GetBucketHeads()[b]; i != -1; i = table[i].next) {
        EXPECT_EQ(table[i].bucket, b);
        ++reached;
      }
    }
    // An element missing from its chain, or linked twice, would make the walk differ from the
    // number added.
    EXPECT_EQ(reached, c.elements);
  }
}

TEST(KeyedMapTest, AChainListsItsElementsFromTheHighestIndexDown) {
  SaveFlagTable table;
  // Multiples of 16 have their low four bits clear, and four elements already ask for 16 buckets.
  for (uint8_t k : {0, 16, 32, 48}) AddSaveFlagEntry(table, k); // all in bucket 0 of 16
  ASSERT_EQ(table.GetBucketCount(), 16);
  std::vector<int32_t> chain;
  for (int32_t i = table.GetBucketHeads()[0]; i != -1; i = table[i].next) chain.push_back(i);
  EXPECT_EQ(chain, (std::vector<int32_t>{3, 2, 1, 0}));
}

TEST(KeyedMapTest, RemovedSlotIsReusedBeforeTheStorageGrows) {
  TextIntMap map;
  for (int i = 0; i < 6; ++i) map.Add(WideText::FromUtf8("key" + std::to_string(i)), i);
  EXPECT_TRUE(map.Remove(u"KEY2"));
  EXPECT_FALSE(map.Contains(u"key2"));
  EXPECT_EQ(map.Add(u"new", 9), 2);
  EXPECT_EQ(map.GetElements().GetSlotCount(), 6);
  // The other pairs keep their values, although a neighbour was unlinked and its slot filled
  // again.
  for (int i : {0, 1, 3, 4, 5}) EXPECT_EQ(*map.Find(WideText::FromUtf8("key" + std::to_string(i))), i);
}

TEST(KeyedMapTest, NameKeysWithTheSameWordSumShareABucketButStayApart) {
  NameTextMap map;
  const NameValue first(u"SumKeyFirst", 0);
  const NameValue b(u"SumKeySecond", 0);
  // The number made below is the distance between the two indices, so the second name has to be
  // the later entry.
  ASSERT_GT(b.GetIndex(), first.GetIndex());
  // Same entry as the first name, with the number that makes both words sum alike.
  const NameValue a = first.WithNumber(static_cast<int32_t>(b.GetIndex() - first.GetIndex()));
  // With indices 100 and 107 the number would be 7, and 100 + 7 equals 107 + 0.
  ASSERT_EQ(a.GetHash(), b.GetHash());
  // Five fillers and the two names make 7 pairs and so 16 buckets; in a one-bucket map the shared
  // bucket would prove nothing.
  for (int i = 0; i < 5; ++i) map.Add(NameValue(u"Filler", i), u"filler");
  map.Add(a, u"a");
  map.Add(b, u"b");
  EXPECT_EQ(map[map.FindIndex(a)].bucket, map[map.FindIndex(b)].bucket);
  EXPECT_EQ(*map.Find(a), u"a");
  EXPECT_EQ(*map.Find(b), u"b");
}

TEST(KeyedMapTest, EmptyKeepsTheBucketTableWithEveryHeadCleared) {
  TextIntMap map;
  for (int i = 0; i < 8; ++i) map.Add(WideText::FromUtf8(std::to_string(i)), i);
  map.Empty(0);
  EXPECT_EQ(map.Num(), 0);
  // Eight pairs had given 8 / 2 + 8 = 12, rounded up to 16, and emptying with 0 does not shrink
  // that.
  EXPECT_EQ(map.GetBucketCount(), 16);
  for (int b = 0; b < 16; ++b) EXPECT_EQ(map.GetBucketHeads()[b], -1);
  EXPECT_EQ(map.FindIndex(u"3"), -1);
  EXPECT_EQ(map.GetElements().GetFirstFree(), -1);
  EXPECT_EQ(map.Add(u"x", 1), 0);
}

TEST(KeyedMapTest, CopyAssignmentIsDeepAndSelfCopyChangesNothing) {
  NameGroupMap outer;
  outer.FindOrAdd(NameValue("Actor")).Add(NameValue("Value"), u"text");
  NameGroupMap copy;
  copy = outer;
  // Changes the inner map of the copy only; with shared inner storage the outer map would read
  // "changed" too.
  copy.FindOrAdd(NameValue("Actor")).Add(NameValue("Value"), u"changed");
  EXPECT_EQ(*outer.Find(NameValue("Actor"))->Find(NameValue("Value")), u"text");
  const NameGroupMap& self = outer;
  outer = self;
  EXPECT_EQ(outer.Num(), 1);
  // Both maps have the one key Actor, so they differ only if the comparison goes into the inner
  // maps.
  EXPECT_FALSE(outer == copy);
}

TEST(KeyedMapTest, AnEmptyMapHoldsNoStorage) {
  StringKeyedMap map;
  EXPECT_EQ(map.Num(), 0);
  EXPECT_EQ(map.GetElements().GetSlotCapacity(), 0);
  EXPECT_EQ(map.GetBucketCount(), 0);
  EXPECT_EQ(map.GetElements().GetFirstFree(), -1);
  EXPECT_EQ(map.GetElements().GetFreeCount(), 0);
  EXPECT_EQ(map.FindIndex(u"any"), -1);
}

} // namespace
