#pragma once
// The one growth rule of every growable array (dynamic arrays, text storage, slot arrays), fed
// with the item size of each instance.
#include <cstddef>
#include <cstdint>

// The capacity an array of itemSize-byte items gets when it needs room for needed items and holds
// oldCapacity: 4 for a first allocation of up to 4 items, else needed + 3 * needed / 8 + 16,
// rounded up to the allocator's size class and clamped to the largest int32 on overflow.
int32_t CalculateArrayGrowth(int32_t needed, int32_t oldCapacity, std::size_t itemSize);
