/*
 * Turns a needed item count into a capacity with spare room, and ends the process when a byte size
 * would wrap.
 */
#include "core/ArrayGrowth.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "core/Memory.h"

int32_t CalculateArrayGrowth(int32_t needed, int32_t oldCapacity, std::size_t itemSize) {
  assert(needed >= 0 && itemSize > 0);
  const int64_t n = needed;
  // Worked out in 64 bits because 3 * n can pass the int32 range; n = 8 gives 8 + 3 + 16 = 27
  // before rounding.
  const int64_t items = (oldCapacity == 0 && n <= 4) ? 4 : n + 3 * n / 8 + 16;
  const std::size_t bytes = RoundUpAllocationSize(CheckedArrayBytes(static_cast<std::size_t>(items), itemSize));
  const std::size_t capacity = bytes / itemSize;
  constexpr auto kLargest = static_cast<std::size_t>(std::numeric_limits<int32_t>::max());
  if (capacity < static_cast<std::size_t>(n) || capacity > kLargest) {
    return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(capacity);
}

std::size_t CheckedArrayBytes(std::size_t count, std::size_t itemSize) {
  // Dividing the limit tests for a wrap without causing one.
  if (itemSize != 0 && count > std::numeric_limits<std::size_t>::max() / itemSize) {
    std::fprintf(stderr, "Fatal: an array of %zu items of %zu bytes does not fit in memory\n", count, itemSize);
    std::fflush(stderr);
    // _Exit runs no exit handlers, hence the explicit flush above.
    std::_Exit(1);
  }
  return count * itemSize;
}
