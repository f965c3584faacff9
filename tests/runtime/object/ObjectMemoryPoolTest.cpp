// The object pool hands out the lowest free cell, so whatever order a burst was freed in, what
// is made next lies in address order.
#include "runtime/object/ObjectMemoryPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// A cell size no class of the program uses, so other objects do not take cells in between.
constexpr size_t kSize = 2040;
constexpr size_t kAlignment = 8;
// Enough cells to fill several slabs of that size.
constexpr size_t kCells = 120;

std::vector<void*> AllocateCells(size_t count) {
  std::vector<void*> cells;
  for (size_t i = 0; i < count; ++i) cells.push_back(ObjectMemoryPool::Get().Allocate(kSize, kAlignment));
  return cells;
}

void FreeCells(const std::vector<void*>& cells) {
  for (void* cell : cells) ObjectMemoryPool::Get().Free(cell, kSize, kAlignment);
}

TEST(ObjectMemoryPoolTest, CellsFreedInAnyOrderAreHandedOutAgainInTheOrderOfAFreshPool) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "freed cells wait in a quarantine under the address sanitizer";
#endif
  const std::vector<void*> first = AllocateCells(kCells);
  // Cells in one slab lie in address order; the slab changes at most every few cells.
  for (size_t i = 1; i < first.size(); ++i) {
    const bool sameSlab = (reinterpret_cast<uintptr_t>(first[i]) >> ObjectMemoryPool::kSlabBits) ==
                          (reinterpret_cast<uintptr_t>(first[i - 1]) >> ObjectMemoryPool::kSlabBits);
    if (sameSlab) EXPECT_LT(first[i - 1], first[i]) << i;
  }
  struct Order {
    std::string name;
    std::vector<void*> cells;
  };
  std::vector<void*> newestFirst(first.rbegin(), first.rend());
  // An owner after the three it owns, the owned newest first: what a collection frees.
  std::vector<void*> zigzag;
  for (size_t i = 0; i + 4 <= first.size(); i += 4) zigzag.insert(zigzag.end(), {first[i + 3], first[i + 2], first[i + 1], first[i]});
  std::vector<void*> shuffled = first;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
  const Order orders[] = {{"as made", first}, {"newest first", newestFirst}, {"zigzag", zigzag}, {"shuffled", shuffled}};
  for (const Order& order : orders) {
    SCOPED_TRACE(order.name);
    FreeCells(order.cells);
    EXPECT_EQ(AllocateCells(kCells), first);
  }
  // A cell freed in an older slab is taken before one further on.
  ObjectMemoryPool::Get().Free(first[kCells - 1], kSize, kAlignment);
  ObjectMemoryPool::Get().Free(first[1], kSize, kAlignment);
  EXPECT_EQ(ObjectMemoryPool::Get().Allocate(kSize, kAlignment), first[1]);
  EXPECT_EQ(ObjectMemoryPool::Get().Allocate(kSize, kAlignment), first[kCells - 1]);
  FreeCells(first);
}

TEST(ObjectMemoryPoolTest, EveryCellHasItsOwnSlotRecordAndOtherAddressesHaveNone) {
  const std::vector<void*> cells = AllocateCells(kCells);
  std::vector<int32_t*> records;
  for (void* cell : cells) {
    int32_t* record = ObjectMemoryPool::Get().FindSlotRecord(cell);
    ASSERT_NE(record, nullptr);
    // An address inside the cell finds the same record.
    EXPECT_EQ(ObjectMemoryPool::Get().FindSlotRecord(static_cast<char*>(cell) + kSize - 1), record);
    records.push_back(record);
  }
  std::sort(records.begin(), records.end());
  EXPECT_EQ(std::adjacent_find(records.begin(), records.end()), records.end());
  int onStack = 0;
  EXPECT_EQ(ObjectMemoryPool::Get().FindSlotRecord(&onStack), nullptr);
  std::vector<char> heap(64);
  EXPECT_EQ(ObjectMemoryPool::Get().FindSlotRecord(heap.data()), nullptr);
  FreeCells(cells);
}

}  // namespace
