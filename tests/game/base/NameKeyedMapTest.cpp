/*
 * Checks the bucket counts and chain order of a map keyed by names. Adding grows the bucket table,
 * removing leaves it alone, and a separate resize call fits it to the elements still alive.
 * Lookups are repeated after a resize, because relinking must not lose a pair.
 */
#include "game/base/NameKeyedMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int32_t> Chain(const NameKeyedMap<float>& map, int32_t bucket) {
  std::vector<int32_t> chain;
  for (int32_t i = map.GetBucketHeads()[bucket]; i != -1; i = map[i].next) chain.push_back(i);
  return chain;
}

NameKeyedMap<float> MapOf(int count) {
  NameKeyedMap<float> map;
  // Numbers start at 1 while values start at 0, so the pair in slot i is Meter i + 1.
  for (int i = 0; i < count; ++i) map.Add(NameValue(u"Meter", i + 1), static_cast<float>(i));
  return map;
}

TEST(NameKeyedMapTest, BucketCountsFollowTheLiveElements) {
  NameKeyedMap<float> three = MapOf(3);
  EXPECT_EQ(three.GetBucketCount(), 1);
  EXPECT_EQ(Chain(three, 0), (std::vector<int32_t>{2, 1, 0}));

  NameKeyedMap<float> ten = MapOf(10);
  EXPECT_EQ(ten.GetBucketCount(), 16);  // 10 / 2 + 8 = 13, rounded up

  NameKeyedMap<float> shrinking = MapOf(17);
  ASSERT_EQ(shrinking.GetBucketCount(), 16);
  // Takes out the numbers 3 to 17 and leaves two pairs, few enough for a single bucket.
  for (int i = 2; i < 17; ++i) shrinking.Remove(NameValue(u"Meter", i + 1));
  EXPECT_EQ(shrinking.GetBucketCount(), 16);  // removals alone keep the buckets
  EXPECT_TRUE(ResizeKeyedMap(shrinking));
  EXPECT_EQ(shrinking.GetBucketCount(), 1);
  EXPECT_NE(shrinking.Find(NameValue(u"Meter", 1)), nullptr);
  EXPECT_NE(shrinking.Find(NameValue(u"Meter", 2)), nullptr);
  EXPECT_FALSE(ResizeKeyedMap(shrinking));  // already the wanted count
}

TEST(NameKeyedMapTest, AResizeTakesThePreferredCountForItsLiveElements) {
  // {elements added, elements kept, buckets after the resize}
  const struct {
    int added, kept, buckets;
  } cases[] = {{3, 3, 1}, {100, 100, 64}, {200, 100, 64}, {100, 4, 16}};
  // Only live elements count: 200 added give 108 and so 128 buckets, but the 100 kept give 58 and
  // so 64. The 4 kept in the last row give 10 and so 16.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.added << " -> " << c.kept);
    NameKeyedMap<float> map = MapOf(c.added);
    for (int i = c.kept; i < c.added; ++i) map.Remove(NameValue(u"Meter", i + 1));
    ResizeKeyedMap(map);
    EXPECT_EQ(map.GetBucketCount(), c.buckets);
    for (int i = 0; i < c.kept; ++i) EXPECT_NE(map.Find(NameValue(u"Meter", i + 1)), nullptr) << i;
  }
}

TEST(NameKeyedMapTest, KeysWithTheSameWordSumShareAChainInSlotOrderFromTheTop) {
  NameKeyedMap<float> map = MapOf(10);  // 16 buckets
  const NameValue base(u"Meter", 0);
  // Names of one entry whose numbers differ by 16 land in the same bucket.
  const int32_t a = map.Add(base.WithNumber(100), 1.0f);
  const int32_t b = map.Add(base.WithNumber(116), 2.0f);
  // Twelve pairs still ask for 16 buckets, as 12 / 2 + 8 is 14. With 32 buckets the numbers 100
  // and 116 would part.
  RehashKeyedMap(map);
  const int32_t bucket = map[a].bucket;
  EXPECT_EQ(map[b].bucket, bucket);
  // Meter 4 is in this chain too, since 100 - 4 is a multiple of 16, so the slots run 11, 10, 3.
  const std::vector<int32_t> chain = Chain(map, bucket);
  ASSERT_GE(chain.size(), 2u);
  for (size_t i = 1; i < chain.size(); ++i) EXPECT_GT(chain[i - 1], chain[i]);
  EXPECT_EQ(*map.Find(base.WithNumber(116)), 2.0f);
}

}  // namespace
