/*
 * Sorts generated records of several sizes and key patterns and checks that the keys come out in
 * ascending order with no record lost, doubled or torn apart; the order among equal keys is left
 * open.
 */
#include "game/characters/CharacterUnitRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

TEST(SortRecordsByKey, SortsByTheKeyAndKeepsEveryRecordWhateverTheShape) {
  // The fixed seed gives the same keys on each run, so a failing count and shape can be repeated.
  std::mt19937 random(7);
  for (int32_t count : {0, 1, 2, 8, 9, 33, 1000, 20000}) {
    for (int shape = 0; shape < 4; ++shape) {  // random, few distinct keys, ascending, descending
      std::vector<KeyedRecord24> records(static_cast<size_t>(count));
      for (int32_t i = 0; i < count; ++i) {
        int32_t key = shape == 0 ? static_cast<int32_t>(random()) : shape == 1 ? static_cast<int32_t>(random() % 3) - 1
                      : shape == 2 ? i : -i;
        // Head is the index and Tail its complement, so a record pieced together from two others
        // shows up.
        records[static_cast<size_t>(i)] = {static_cast<uint64_t>(i), key, 0u, ~static_cast<uint64_t>(i)};
      }
      SortRecordsByKey(records.data(), count);
      EXPECT_TRUE(std::is_sorted(records.begin(), records.end(),
                                 [](const KeyedRecord24& a, const KeyedRecord24& b) { return a.Key < b.Key; }))
          << count << " shape " << shape;
      std::vector<uint64_t> heads;
      for (const KeyedRecord24& r : records) {
        EXPECT_EQ(r.Tail, ~r.Head);  // records move whole
        heads.push_back(r.Head);
      }
      std::sort(heads.begin(), heads.end());
      for (int32_t i = 0; i < count; ++i) ASSERT_EQ(heads[static_cast<size_t>(i)], static_cast<uint64_t>(i));
    }
  }
}

}  // namespace
