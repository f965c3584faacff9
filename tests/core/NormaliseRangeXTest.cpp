/*
 * Checks that X maps to (X - min) / (max - min) without clamping, so 5 in 10..20 gives -0.5, and
 * that an empty range gives 0.
 */
#include "core/NormaliseRangeX.h"

#include <gtest/gtest.h>

namespace {

struct TwoFloats {
  float X = 0;
  float Y = 0;
};

TEST(NormaliseRangeXTest, XBecomesItsFractionOfTheRangeAndYIsKept) {
  const TwoFloats v = NormaliseRangeX(TwoFloats{15.0f, 7.0f}, 10.0f, 20.0f);
  EXPECT_FLOAT_EQ(v.X, 0.5f);
  EXPECT_FLOAT_EQ(v.Y, 7.0f);
  EXPECT_FLOAT_EQ(NormaliseRangeX(TwoFloats{5.0f, 1.0f}, 10.0f, 20.0f).X, -0.5f);
  EXPECT_FLOAT_EQ(NormaliseRangeX(TwoFloats{5.0f, 1.0f}, 10.0f, 10.0f).X, 0.0f);
}

}  // namespace
