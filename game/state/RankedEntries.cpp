#include "game/state/RankedEntries.h"

#include <tuple>

#include "runtime/reflect/Describe.h"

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

// A group is described as nine int32 values in a row, as a fixed array of them would be: the
// same layout, so slots store it the same way.
template <>
struct ValueDescriber<RankedSumRecord> {
  static PropertyDescriptor* Make(PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags) {
    PropertyDescriptor* d = ValueDescriber<int32_t>::Make(owner, name, offset, flags);
    d->elementCount = static_cast<int32_t>(std::tuple_size_v<RankedSumRecord>);
    return d;
  }
};
static_assert(sizeof(RankedSumRecord) == sizeof(int32_t[9]));

GW_DESCRIBE_STRUCT(RankedEntry, d) {
  d.Member("OwnerValue", &RankedEntry::OwnerValue)
      .Member("FirstGroup", &RankedEntry::FirstGroup)
      .Member("SecondGroup", &RankedEntry::SecondGroup);
}

GW_DESCRIBE_STRUCT(RankedPair, d) { d.Member("First", &RankedPair::First).Member("Second", &RankedPair::Second); }
