/*
 * Checks the element layout, lookup and replacement of a hash map with eight-byte keys. Elements
 * sit in numbered slots and are grouped by bucket, so the tests follow both the slot index that an
 * add returns and the bucket stored in the element. Replacing a value must keep its slot, and a
 * copy must find the same keys.
 */
#include "core/EightByteKeyMap.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>

#include "core/WideText.h"

namespace {

// Shaped like an interned name: two 32-bit words.
struct NameKey {
  uint32_t index;
  uint32_t number;
};

TEST(EightByteKeyMapTest, GameSizedElementsAre96BytesWithTheLinksAtTheEnd) {
  using Element = EightByteKeyMapElement<NameKey, std::array<unsigned char, 80>>;
  EXPECT_EQ(sizeof(Element), 96u);
  EXPECT_EQ(offsetof(Element, next), 88u);
  EXPECT_EQ(offsetof(Element, bucket), 92u);
}

TEST(EightByteKeyMapTest, KeysWithEqualHalfSumsShareABucketAndAreToldApart) {
  EightByteKeyMap<NameKey, int> map;
  for (uint32_t i = 0; i < 10; ++i) map.Add({i, 100 + i}, static_cast<int>(i));
  const NameKey a{7, 3}, b{3, 7};  // both sum to 10
  map.Add(a, 1000);
  map.Add(b, 2000);
  EXPECT_EQ(map[map.FindIndex(a)].bucket, map[map.FindIndex(b)].bucket);
  EXPECT_EQ(*map.Find(a), 1000);
  EXPECT_EQ(*map.Find(b), 2000);
  // {5, 5} also sums to 10, so its half sum matches two stored keys and only a comparison of the
  // whole key can reject it.
  EXPECT_EQ(map.Find(NameKey{5, 5}), nullptr);
  EXPECT_EQ(map.GetBucketCount(), 16);
}

TEST(EightByteKeyMapTest, AddingAnExistingKeyReplacesTheValueInPlace) {
  EightByteKeyMap<uint64_t, WideText> map;
  bool found = true;
  EXPECT_EQ(map.Add(42, WideText(u"first"), &found), 0);
  EXPECT_FALSE(found);
  // The low halves are all zero, so these keys differ only in their high halves.
  for (uint64_t k = 100; k < 140; ++k) map.Add(k << 32, WideText(u"filler"));
  EXPECT_EQ(map.Add(42, WideText(u"second"), &found), 0);
  EXPECT_TRUE(found);
  EXPECT_EQ(map.Num(), 41);
  EXPECT_EQ(map.Find(42)->View(), u"second");
  EXPECT_EQ(map.Add(7, WideText(u"reuses")), 41);  // the replaced add's slot came back
  EXPECT_EQ(map.GetElements().GetSlotCount(), 42);

  EightByteKeyMap<uint64_t, WideText> copy(map);
  EXPECT_EQ(copy.Find(uint64_t{139} << 32)->View(), u"filler");
  EXPECT_EQ(copy.Num(), 42);
}

}  // namespace
