/*
 * Fills the flag table and the keyed value table through their Add functions, then follows the
 * bucket chains by hand to check that the hash layout agrees with the element count and with what
 * Find returns. The chain walk is a template, so both table types pass through the same check at
 * each size.
 */
#include "game/state/SaveFlagTable.h"

#include <gtest/gtest.h>

namespace {

TEST(SaveFlagTableTest, AddingAKeyTwiceKeepsOneElementAndResetsItsFlag) {
  SaveFlagTable table;
  bool present = true;
  // present starts as true, so the false expected next can only have been written by this call.
  const int32_t first = AddSaveFlagValue(table, 11, true, &present);
  EXPECT_FALSE(present);
  EXPECT_EQ(AddSaveFlagEntry(table, 11, &present), first);
  EXPECT_TRUE(present);
  EXPECT_EQ(table.Num(), 1);
  EXPECT_FALSE(*table.Find(11));
  AddSaveFlagValue(table, 11, true);
  EXPECT_TRUE(*table.Find(11));
}

// Every chain of a table ends at -1 and holds exactly the elements of its bucket.
template <class Table>
void ExpectChainsCoverEveryElement(const Table& table) {
  int32_t linked = 0;
  for (int32_t bucket = 0; bucket < table.GetBucketCount(); ++bucket) {
    const int32_t* heads = table.GetBucketHeads();
    for (int32_t at = heads ? heads[bucket] : -1; at != -1; at = table[at].next) {
      // Masking selects the bucket because the bucket counts here are powers of two: with 16
      // buckets, key 21 gives 21 & 15 = 5.
      EXPECT_EQ(table[at].key & (table.GetBucketCount() - 1), bucket);
      ++linked;
    }
  }
  EXPECT_EQ(linked, table.Num());
}

TEST(SaveFlagTableTest, BucketCountsFollowTheElementCount) {
  const struct {
    int32_t elements;
    int32_t buckets;
  } cases[] = {{1, 1}, {3, 1}, {4, 16}, {20, 32}};
  for (const auto& c : cases) {
    SaveFlagTable flags;
    KeyedFlagValueTable values;
    for (int32_t key = 0; key < c.elements; ++key) {
      // The largest key is 19 * 7 = 133, which fits a uint8_t, so no key wraps onto another and
      // the tables hold exactly c.elements entries.
      AddSaveFlagValue(flags, static_cast<uint8_t>(key * 7), true);
      AddKeyedFlagValue(values, static_cast<uint8_t>(key * 7), key);
    }
    EXPECT_EQ(flags.GetBucketCount(), c.buckets) << c.elements;
    EXPECT_EQ(values.GetBucketCount(), c.buckets) << c.elements;
    ExpectChainsCoverEveryElement(flags);
    ExpectChainsCoverEveryElement(values);
    EXPECT_EQ(*values.Find(static_cast<uint8_t>((c.elements - 1) * 7)), c.elements - 1);
  }
}

TEST(SaveFlagTableTest, WithoutAManagerEveryFlagReadsFalse) {
  EXPECT_FALSE(GetSaveFlag(nullptr, 11));
  EXPECT_EQ(CountSetSaveFlags(nullptr), 0);
}

} // namespace
