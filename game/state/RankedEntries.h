#pragma once
// Ranked entries: scored records in a pair of arrays, and the scoring over them. Each entry holds
// an 8-byte value of its owner, a first group of nine values and a second group whose last value
// is the entry's score. Nothing here allocates beyond the returned copies.
#include <array>
#include <cstdint>

#include "core/DynamicArray.h"

// Nine values, in the order of a group.
using RankedSumRecord = std::array<int32_t, 9>;

struct RankedEntry {
  uint64_t OwnerValue = 0;
  RankedSumRecord FirstGroup{};
  RankedSumRecord SecondGroup{};  // [8] is the score

  int32_t Score() const { return SecondGroup[8]; }
};

struct RankedPair {
  DynamicArray<RankedEntry> First;
  DynamicArray<RankedEntry> Second;
};

// The entry of the first (or second) array with the largest score, the first of equal scores.
// Only scores above -1 count: null for an empty array or one holding only scores of -1 or less.
const RankedEntry* FindHighestRanked(const RankedPair& pair, bool first);
// The second group of the first array's highest-ranked entry plus, value by value, that of the
// second array's; an array without a ranked entry adds zeros.
RankedSumRecord FindHighestRankedCopy(const RankedPair& pair);
// The first group summed value by value over all entries of the chosen array (zeros when empty).
RankedSumRecord SumRankedEntries(const RankedPair& pair, bool first);
