#pragma once
// A random index below n (n >= 1): the game generator's range mapped onto 0..1, times n,
// truncated and never past the last.
#include <algorithm>
#include <cstdint>

#include "runtime/platform/Random.h"

inline int32_t RandomIndexBelow(int32_t n) {
  return std::min(static_cast<int32_t>(PlatformRandFraction() * static_cast<float>(n)), n - 1);
}
