#pragma once
// ScopedRandomSeeds: seeds both of the program's random generators for one test and hands each
// stream back where it stood when the guard goes. A test whose outcome rests on the draws sees
// the same draws in whatever order the tests run; a test that seeds a generator for its own
// sake leaves the later tests the stream they would have had without it.
#include <cstdint>

#include "runtime/platform/Random.h"

class ScopedRandomSeeds {
 public:
  ScopedRandomSeeds(uint32_t platformSeed, uint32_t runtimeSeed) : ScopedRandomSeeds() {
    PlatformSrand(platformSeed);
    SeedRuntimeRandom(runtimeSeed);
  }
  // Only remembers the streams: for a test that seeds as it goes.
  ScopedRandomSeeds() : platform_(PlatformRandState()), runtime_(RuntimeRandomState()) {}
  ~ScopedRandomSeeds() {
    PlatformSrand(platform_);
    SetRuntimeRandomState(runtime_);
  }
  ScopedRandomSeeds(const ScopedRandomSeeds&) = delete;
  ScopedRandomSeeds& operator=(const ScopedRandomSeeds&) = delete;

 private:
  uint32_t platform_;
  uint64_t runtime_;
};
