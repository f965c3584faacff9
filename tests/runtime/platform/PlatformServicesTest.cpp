// Counter and random generators.
#include "runtime/platform/PerformanceCounter.h"
#include "runtime/platform/Random.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/ScopedRandomSeeds.h"

TEST(PlatformServicesTest, RandIsTheFifteenBitLinearCongruentialGenerator) {
  const ScopedRandomSeeds seeds;
  PlatformSrand(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int value : expected) EXPECT_EQ(PlatformRand(), value);
  // Zero is a usable seed with its own sequence, not a state the generator gets stuck in.
  PlatformSrand(0);
  EXPECT_EQ(PlatformRand(), 38);
  EXPECT_EQ(PlatformRand(), 7719);
}

TEST(PlatformServicesTest, RuntimeGeneratorRepeatsForTheSameSeed) {
  const ScopedRandomSeeds seeds;
  SeedRuntimeRandom(0);
  const uint32_t a = RuntimeRandomUInt32(), b = RuntimeRandomUInt32();
  EXPECT_NE(a, b);
  SeedRuntimeRandom(0);
  EXPECT_EQ(RuntimeRandomUInt32(), a);
  const double f = RuntimeRandomFraction();
  EXPECT_GE(f, 0.0);
  EXPECT_LT(f, 1.0);
}

// A state taken in mid-stream and put back continues both sequences as if nothing had drawn in
// between; the runtime's state has grown past 32 bits by then, so a seed could not restore it.
TEST(PlatformServicesTest, AStateTakenAndPutBackContinuesEachSequence) {
  const ScopedRandomSeeds seeds(9, 9);
  for (int i = 0; i < 3; ++i) (void)PlatformRand(), (void)RuntimeRandomUInt32();
  const uint32_t platform = PlatformRandState();
  const uint64_t runtime = RuntimeRandomState();
  EXPECT_GT(runtime, 0xFFFFFFFFull);
  std::vector<uint64_t> first;
  // Each entry packs the platform draw into the high 32 bits and the runtime draw into the low 32,
  // so one comparison covers both streams.
  for (int i = 0; i < 4; ++i) first.push_back((uint64_t(PlatformRand()) << 32) | RuntimeRandomUInt32());
  // Seeding both with 5 moves them off course, so the match below has to come from the states put
  // back.
  PlatformSrand(5);
  SeedRuntimeRandom(5);
  // The platform seed is itself the whole state, so PlatformSrand also restores it; the runtime
  // state is 64 bits wide and goes through its own setter.
  PlatformSrand(platform);
  SetRuntimeRandomState(runtime);
  for (int i = 0; i < 4; ++i) EXPECT_EQ((uint64_t(PlatformRand()) << 32) | RuntimeRandomUInt32(), first[i]) << i;
}

TEST(PlatformServicesTest, TheSeedGuardHandsBothStreamsBackWhereTheyStood) {
  // The outer guard keeps this test's seeds from leaking out. The draws that follow move both
  // streams off 3 and 4, so a guard that put back only those seeds would fail.
  const ScopedRandomSeeds outer(3, 4);
  (void)PlatformRand(), (void)RuntimeRandomUInt32();
  const uint32_t platform = PlatformRandState();
  const uint64_t runtime = RuntimeRandomState();
  {
    const ScopedRandomSeeds inner(7, 8);
    EXPECT_EQ(PlatformRandState(), 7u);
    EXPECT_EQ(RuntimeRandomState(), 8u);
    (void)PlatformRand(), (void)RuntimeRandomUInt32();
  }
  EXPECT_EQ(PlatformRandState(), platform);
  EXPECT_EQ(RuntimeRandomState(), runtime);
}

TEST(PlatformServicesTest, VirtualCounterAdvancesByStepAndOneCountPerRead) {
  const uint64_t real = QueryPerformanceCounter();
  EXPECT_LT(real, QueryPerformanceCounter());
  UseVirtualPerformanceCounter();
  const uint64_t first = QueryPerformanceCounter();
  EXPECT_EQ(QueryPerformanceCounter(), first + 1);
  // Each read returns the count and then adds one: after reads of first and first + 1 the counter
  // stands at first + 2, and the step is added to that.
  AdvanceVirtualPerformanceCounter(125000000);
  EXPECT_EQ(QueryPerformanceCounter(), first + 2 + 125000000);
  // The choice of counter outlives the test, so the real one is put back for whatever runs next.
  UseRealPerformanceCounter();
}

