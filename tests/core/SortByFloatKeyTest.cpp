// The shared range-stack sort.
#include "core/SortByFloatKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct Keyed {
  float key;
  int id;
};

TEST(SortByFloatKeyTest, OrdersEveryShapeAndLosesNothing) {
  const int sizes[] = {0, 1, 2, 8, 9, 33, 1000, 5000};
  for (int n : sizes) {
    for (int shape = 0; shape < 5; ++shape) {
      // Sized once and never grown, because items holds pointers into it.
      std::vector<Keyed> storage(n);
      for (int i = 0; i < n; ++i) {
        float key = 0.0f;
        switch (shape) {
          case 0: key = float(i); break;                        // sorted
          case 1: key = float(n - i); break;                    // reversed
          case 2: key = 3.0f; break;                            // all equal
          // For n = 8 the keys are 0 1 2 3 4 3 2 1.
          case 3: key = float(i < n / 2 ? i : n - i); break;    // organ pipe
          // At most 97 different keys, so 5000 items give about 50 of each.
          case 4: key = float((i * 7919) % 97); break;          // many repeats
        }
        storage[i] = {key, i};
      }
      DynamicArray<Keyed*> items;
      for (Keyed& k : storage) items.Add(&k);
      SortByFloatKey(items, &Keyed::key);
      ASSERT_EQ(items.Num(), n);
      // Checks the order of keys only; items with equal keys may come out in any order.
      for (int i = 1; i < n; ++i) ASSERT_LE(items[i - 1]->key, items[i]->key) << n << " shape " << shape;
      std::vector<int> ids;
      for (Keyed* k : items) ids.push_back(k->id);
      // Sorted ids must be exactly 0..n-1, which exposes a pointer that was lost or duplicated
      // even when the keys look right.
      std::sort(ids.begin(), ids.end());
      for (int i = 0; i < n; ++i) ASSERT_EQ(ids[i], i);
    }
  }
}

}  // namespace
