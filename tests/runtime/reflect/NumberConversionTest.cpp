/*
 * Checks the conversions from double to int32_t and int64_t against a table of edge values. The
 * fraction is dropped toward zero, values outside the target range stop at its nearest end, and
 * NaN becomes 0.
 */
#include "runtime/reflect/NumberConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(NumberConversionTest, SignedTruncationSaturatesAtBothEndsOfEachRange) {
  constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
  const double nan = std::nan("");
  struct Case {
    double in;
    int32_t to32;
    int64_t to64;
  };
  // The fraction goes before the range is judged: 2147483647.9 becomes 2147483647 and fits, while
  // 2147483648.0 is one too large for 32 bits but fits in 64. The double 9223372036854775808.0 is
  // one above the int64_t maximum, so it is clamped.
  const Case cases[] = {
      {nan, 0, 0},
      {-2.75, -2, -2},
      {2147483647.9, kMax32, 2147483647},
      {2147483648.0, kMax32, 2147483648ll},
      {-2147483648.9, kMin32, -2147483648ll},  // still truncates into range
      {-2147483649.0, kMin32, -2147483649ll},
      {9223372036854775808.0, kMax32, kMax64},
      {-9223372036854775808.0, kMin32, kMin64},
      {1e300, kMax32, kMax64},
      {-1e300, kMin32, kMin64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(SaturatingTruncToInt32(c.in), c.to32);
    EXPECT_EQ(SaturatingTruncToInt64(c.in), c.to64);
  }
}
