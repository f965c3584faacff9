#pragma once
// The one growth rule of every growable array (dynamic arrays, text storage, slot arrays), fed
// with the item size of each instance.
#include <cstddef>
#include <cstdint>

// The capacity an array of itemSize-byte items gets when it needs room for needed items and holds
// oldCapacity: 4 for a first allocation of up to 4 items, else needed + 3 * needed / 8 + 16,
// rounded up to the allocator's size class and clamped to the largest int32 on overflow.
// The growth is refused (a fatal error) when its byte size does not fit the address space.
int32_t CalculateArrayGrowth(int32_t needed, int32_t oldCapacity, std::size_t itemSize);

// The bytes of count items of itemSize bytes; a size that would wrap is refused with a fatal
// error rather than allocating a short block.
std::size_t CheckedArrayBytes(std::size_t count, std::size_t itemSize);
