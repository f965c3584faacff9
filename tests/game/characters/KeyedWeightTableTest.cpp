/*
 * Checks how the keyed float map inserts, replaces and rehashes, and how the weight table refills
 * itself with its defaults.
 */
#include "game/characters/KeyedWeightTable.h"

#include <gtest/gtest.h>

TEST(KeyedWeightTable, AddReplacesAnExistingKeyAndTheFourthElementRaisesTheBuckets) {
  KeyedFloatMap map;
  // Starts as true so that the first insertion has to write false itself; an untouched flag would
  // fail the check.
  bool present = true;
  AddKeyedFlagValue(map, 7, 1.0f, &present);
  EXPECT_FALSE(present);
  EXPECT_EQ(map.GetBucketCount(), 1);
  const int32_t index = AddKeyedFlagValue(map, 7, 2.5f, &present);
  EXPECT_TRUE(present);
  EXPECT_EQ(map.Num(), 1);
  EXPECT_EQ(map[index].value, 2.5f);
  AddKeyedFlagValue(map, 1, 0.0f);
  AddKeyedFlagValue(map, 200, 0.0f);
  EXPECT_EQ(map.GetBucketCount(), 1);
  AddKeyedFlagValue(map, 33, 3.0f);
  EXPECT_EQ(map.GetBucketCount(), 16);
  // Keys 1 and 33 share bucket 1 of 16: both stay reachable.
  ASSERT_NE(map.Find(33), nullptr);
  EXPECT_EQ(*map.Find(33), 3.0f);
  ASSERT_NE(map.Find(1), nullptr);
  EXPECT_EQ(*map.Find(7), 2.5f);
}

TEST(KeyedWeightTable, DefaultsGiveHalfForKindsZeroToTenButNineAndNothingForEleven) {
  KeyedWeightTable table;
  // A foreign key and changed settings go in first, so SetDefaults must clear the map and not
  // merge into it.
  AddKeyedFlagValue(table.Weights, 42, 9.0f);
  table.WeightStep = 3.0f;
  table.WeightMode = 0;
  table.SetDefaults();
  EXPECT_EQ(table.Weights.Num(), 11) << "the old entries are gone";
  EXPECT_FLOAT_EQ(table.WeightStep, 0.1f);
  EXPECT_EQ(table.WeightMode, 1);
  for (int key = 0; key <= 10; ++key) {
    const float* weight = table.Find(static_cast<uint8_t>(key));
    ASSERT_NE(weight, nullptr) << key;
    // Key 9 is present with weight 0, which differs from key 11, where Find returns null.
    EXPECT_EQ(*weight, key == 9 ? 0.0f : 0.5f) << key;
  }
  EXPECT_EQ(table.Find(11), nullptr);
  EXPECT_EQ(table.Find(42), nullptr);
}
