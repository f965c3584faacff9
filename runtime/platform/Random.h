#pragma once
// The program's random generators.
// PlatformRand/PlatformSrand: the program's C-library-style rand, the classic linear
// congruential generator (state = state * 214013 + 2531011, result = (state >> 16) & 0x7FFF),
// so results are 0..32767 on every platform. Game code uses this, never the C library's own.
// The runtime's own generator is a separate stream, seeded on its own.
#include <cstdint>

constexpr int kPlatformRandMax = 32767;

void PlatformSrand(uint32_t seed);
int PlatformRand();
// PlatformRand() / kPlatformRandMax: 0..1 inclusive.
float PlatformRandFraction();

void SeedRuntimeRandom(uint32_t seed);
uint32_t RuntimeRandomUInt32();
// 0 <= value < 1.
double RuntimeRandomFraction();

// The generators' whole states, so a caller that seeds one for itself can hand the stream back
// where it found it: PlatformSrand(PlatformRandState()) and SetRuntimeRandomState(RuntimeRandomState())
// continue each sequence unchanged.
uint32_t PlatformRandState();
uint64_t RuntimeRandomState();
void SetRuntimeRandomState(uint64_t state);
