// Counter and random generators.
#include "runtime/platform/PerformanceCounter.h"
#include "runtime/platform/Random.h"

#include <gtest/gtest.h>

TEST(PlatformServicesTest, RandIsTheFifteenBitLinearCongruentialGenerator) {
  PlatformSrand(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int value : expected) EXPECT_EQ(PlatformRand(), value);
  PlatformSrand(0);
  EXPECT_EQ(PlatformRand(), 38);
  EXPECT_EQ(PlatformRand(), 7719);
}

TEST(PlatformServicesTest, RuntimeGeneratorRepeatsForTheSameSeed) {
  SeedRuntimeRandom(0);
  const uint32_t a = RuntimeRandomUInt32(), b = RuntimeRandomUInt32();
  EXPECT_NE(a, b);
  SeedRuntimeRandom(0);
  EXPECT_EQ(RuntimeRandomUInt32(), a);
  const double f = RuntimeRandomFraction();
  EXPECT_GE(f, 0.0);
  EXPECT_LT(f, 1.0);
}

TEST(PlatformServicesTest, VirtualCounterAdvancesByStepAndOneCountPerRead) {
  const uint64_t real = QueryPerformanceCounter();
  EXPECT_LT(real, QueryPerformanceCounter());
  UseVirtualPerformanceCounter();
  const uint64_t first = QueryPerformanceCounter();
  EXPECT_EQ(QueryPerformanceCounter(), first + 1);
  AdvanceVirtualPerformanceCounter(125000000);
  EXPECT_EQ(QueryPerformanceCounter(), first + 2 + 125000000);
  UseRealPerformanceCounter();
}

