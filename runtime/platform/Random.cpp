/*
 * Runs two independent generators, each with its state in one atomic word, so concurrent draws
 * take separate steps of a sequence without a lock. Relaxed order is enough because no other data
 * is published through the states.
 */
#include "runtime/platform/Random.h"

#include <atomic>

namespace {

// Atomic so that a worker's call never races the game thread's; the sequence stays the LCG's.
std::atomic<uint32_t> gRandState{1};
std::atomic<uint64_t> gRuntimeState{0};

}  // namespace

void PlatformSrand(uint32_t seed) { gRandState.store(seed, std::memory_order_relaxed); }

int PlatformRand() {
  uint32_t state = gRandState.load(std::memory_order_relaxed);
  uint32_t next;
  // A failed exchange reloads state, so next is computed again from what another thread left. From
  // state 1, next is 2745024 and the result is 2745024 >> 16 = 41.
  do {
    next = state * 214013u + 2531011u;
  } while (!gRandState.compare_exchange_weak(state, next, std::memory_order_relaxed));
  return static_cast<int>((next >> 16) & 0x7FFF);
}

float PlatformRandFraction() { return static_cast<float>(PlatformRand()) / static_cast<float>(kPlatformRandMax); }

void SeedRuntimeRandom(uint32_t seed) { gRuntimeState.store(seed, std::memory_order_relaxed); }

// SplitMix64: every seed, 0 included, gives a full-quality stream.
uint32_t RuntimeRandomUInt32() {
  // fetch_add returns the state before the step, so the constant is added again to get the stepped
  // value that is mixed below.
  uint64_t z = gRuntimeState.fetch_add(0x9E3779B97F4A7C15ull, std::memory_order_relaxed) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

// The divisor is 2^32, so even the largest draw, 4294967295, stays below 1.
double RuntimeRandomFraction() { return RuntimeRandomUInt32() / 4294967296.0; }

uint32_t PlatformRandState() { return gRandState.load(std::memory_order_relaxed); }

uint64_t RuntimeRandomState() { return gRuntimeState.load(std::memory_order_relaxed); }

void SetRuntimeRandomState(uint64_t state) { gRuntimeState.store(state, std::memory_order_relaxed); }
