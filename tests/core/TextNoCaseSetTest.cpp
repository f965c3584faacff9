/*
 * Exercises a set of texts compared without case, and reads the bucket heads and next links
 * directly to check the layout behind the public calls. An element's index is its slot, a bucket
 * head holds the index of the first element in its chain, and -1 ends a chain. The tests follow a
 * set through first adds, rehashes, emptying, destruction and copying, and expect an element to
 * keep its index while the buckets are rebuilt around it.
 */
#include "core/TextNoCaseSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

WideText Key(int i) { return WideText::FromUtf8("Key_" + std::to_string(i)); }

std::vector<int32_t> Chain(const TextNoCaseSet& set, int32_t bucket) {
  std::vector<int32_t> out;
  for (int32_t i = set.GetBucketHeads()[bucket]; i != -1; i = set[i].next) out.push_back(i);
  return out;
}

TEST(TextNoCaseSetTest, AddingACaseVariantKeepsTheIndexTakesTheSpellingAndFreesTheSlot) {
  TextNoCaseSet set;
  bool found = true;
  EXPECT_EQ(set.Add(WideText(u"Alpha"), &found), 0);
  EXPECT_FALSE(found);
  EXPECT_EQ(set.Add(WideText(u"ALPHA"), &found), 0);
  EXPECT_TRUE(found);
  EXPECT_EQ(set.Num(), 1);
  EXPECT_EQ(set.GetKey(0).View(), u"ALPHA");
  // Five letters and the terminator make 6.
  EXPECT_EQ(set.GetKey(0).Capacity(), 6);  // the stored key is an exact copy

  EXPECT_EQ(set.Add(WideText(u"Beta")), 1);  // takes the slot the variant gave back
  // Three adds but two slots: ALPHA took slot 1 and gave it back, so Beta lands there. A slot lost
  // on the re-add would make this 3.
  EXPECT_EQ(set.GetElements().GetSlotCount(), 2);
  EXPECT_EQ(set.Find(u"alpha"), 0);
  EXPECT_EQ(set.Find(u"BETA"), 1);
  EXPECT_EQ(set.Find(u"Gamma"), -1);
}

TEST(TextNoCaseSetTest, BucketCountsFollowTheElementCount) {
  struct Case {
    int32_t elements;
    int32_t buckets;
  };
  // The counts sit at the steps of elements / 2 + 8 rounded up to a power of two, with one bucket
  // below four elements: 17 gives 16 and stays at 16, while 18 gives 17 and moves to 32.
  const std::vector<Case> cases = {{1, 1},   {3, 1},   {4, 16},  {17, 16},  {18, 32},
                                   {49, 32}, {50, 64}, {113, 64}, {114, 128}, {1000, 512}};
  // One set grows through all the cases, so they must stay in ascending order.
  TextNoCaseSet set;
  EXPECT_EQ(set.GetBucketCount(), 0);
  int32_t added = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(TextNoCaseSet::BucketCountFor(c.elements), c.buckets) << c.elements;
    while (added < c.elements) set.Add(Key(added++));
    EXPECT_EQ(set.GetBucketCount(), c.buckets) << c.elements;
    EXPECT_EQ(set.BucketsOnHeap(), c.buckets > 1);
  }
}

// Every key is found again in any letter case after many rehashes, and sits in the bucket that
// its case variants hash to.
TEST(TextNoCaseSetTest, EveryKeyIsFoundInAnyCaseInItsOwnBucket) {
  TextNoCaseSet set;
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(set.Add(Key(i)), i);
  for (int i = 0; i < 1000; ++i) {
    const std::u16string upper = u"KEY_" + std::u16string(Key(i).View().substr(4));
    ASSERT_EQ(set.Find(upper.c_str()), i);
    // The mask can pick the bucket because the count is a power of two.
    EXPECT_EQ(static_cast<uint32_t>(set[i].bucket),
              HashWideTextNoCase(upper.c_str()) & (set.GetBucketCount() - 1));
  }
  EXPECT_EQ(set.Find(u"Key_1000"), -1);
  EXPECT_EQ(set.Find(nullptr), -1);
}

TEST(TextNoCaseSetTest, ChainsListLaterElementsFirst) {
  TextNoCaseSet set;
  for (int i = 0; i < 3; ++i) set.Add(Key(i));
  EXPECT_EQ(Chain(set, 0), (std::vector<int32_t>{2, 1, 0}));  // one bucket, pushed at the head

  set.Add(Key(3));  // rehashed into 16 buckets in index order
  for (int32_t b = 0; b < set.GetBucketCount(); ++b) {
    const std::vector<int32_t> chain = Chain(set, b);
    for (std::size_t k = 1; k < chain.size(); ++k) EXPECT_GT(chain[k - 1], chain[k]);
  }
}

TEST(TextNoCaseSetTest, EmptyKeepsOrResizesTheBucketsAndTheSetStaysUsable) {
  TextNoCaseSet set;
  for (int i = 0; i < 20; ++i) set.Add(Key(i));
  ASSERT_EQ(set.GetBucketCount(), 32);

  set.Empty();
  EXPECT_EQ(set.Num(), 0);
  EXPECT_EQ(set.GetBucketCount(), 32);  // no count expected: the heads are cleared in place
  EXPECT_EQ(set.Find(u"Key_3"), -1);
  EXPECT_EQ(set.Add(Key(3)), 0);
  EXPECT_EQ(set.Find(u"key_3"), 0);

  // 5 / 2 + 8 is 10, which rounds up to 16 buckets, while the slots get exactly the 5 asked for.
  set.Empty(5);
  EXPECT_EQ(set.GetBucketCount(), 16);
  EXPECT_EQ(set.GetElements().GetSlotCapacity(), 5);

  set.Destroy();
  EXPECT_EQ(set.Num(), 0);
  EXPECT_EQ(set.GetBucketCount(), 0);
  EXPECT_FALSE(set.BucketsOnHeap());
  EXPECT_EQ(set.Add(WideText(u"after")), 0);
}

TEST(TextNoCaseSetTest, CopiesHoldTheSameKeysDenselyAndSelfCopyChangesNothing) {
  TextNoCaseSet set;
  for (int i = 0; i < 6; ++i) set.Add(Key(i));
  // Respells the key at index 2, so the copy has to carry the stored spelling and not the first
  // one.
  set.Add(WideText(u"KEY_2"));
  TextNoCaseSet copy(set);
  EXPECT_EQ(copy.Num(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(copy.GetKey(i).View(), set.GetKey(i).View());
  // An assignment that emptied its destination before reading the source would lose all six keys
  // here.
  copy = copy;
  EXPECT_EQ(copy.Num(), 6);
  EXPECT_EQ(copy.Find(u"key_2"), 2);
}

}  // namespace
