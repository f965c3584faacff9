#include "game/state/RankedEntries.h"

namespace {

// The search starts below every counted score: only a strictly larger score replaces it.
constexpr int32_t kUnrankedScore = -1;

void AddInto(RankedSumRecord& sum, const RankedSumRecord& values) {
  for (size_t i = 0; i < sum.size(); ++i) sum[i] += values[i];
}

}  // namespace

const RankedEntry* FindHighestRanked(const RankedPair& pair, bool first) {
  const DynamicArray<RankedEntry>& entries = first ? pair.First : pair.Second;
  const RankedEntry* best = nullptr;
  int32_t bestScore = kUnrankedScore;
  for (const RankedEntry& entry : entries) {
    if (entry.Score() > bestScore) {
      best = &entry;
      bestScore = entry.Score();
    }
  }
  return best;
}

RankedSumRecord FindHighestRankedCopy(const RankedPair& pair) {
  RankedSumRecord sum{};
  // A side without a ranked entry would be read through a null entry: it counts as zeros.
  if (const RankedEntry* a = FindHighestRanked(pair, true)) AddInto(sum, a->SecondGroup);
  if (const RankedEntry* b = FindHighestRanked(pair, false)) AddInto(sum, b->SecondGroup);
  return sum;
}

RankedSumRecord SumRankedEntries(const RankedPair& pair, bool first) {
  RankedSumRecord sum{};
  for (const RankedEntry& entry : first ? pair.First : pair.Second) AddInto(sum, entry.FirstGroup);
  return sum;
}
