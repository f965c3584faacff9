/*
 * Joins and copies text arrays, hands out cycling indices and hashes 64-bit keys; only the index
 * counter keeps state between calls.
 */
#include "game/framework/FrameworkTexts.h"

#include "game/framework/FrameworkMaps.h"

WideText JoinTexts(const DynamicArray<WideText>& texts, const WideText& separator) {
  WideText out;
  for (int32_t i = 0; i < texts.Num(); ++i) {
    if (i > 0 && !separator.IsEmpty()) out += separator.View();
    out += texts[i].View();
  }
  return out;
}

void CopyTextArray(DynamicArray<WideText>& destination, const WideText* source, int32_t count, int32_t extra,
                   int32_t hint) {
  // The hint only steers the growth of the storage: the room is made exactly here.
  (void)hint;
  // The destination is emptied before the source is read, so source must not point into it.
  destination.Empty(count + extra);
  for (int32_t i = 0; i < count; ++i) destination.Add(WideText(source[i].View()));
}

namespace {
// Game thread only, like every caller.
int32_t gCyclicCounter = 0;
}  // namespace

// Callers share the counter: at 5, a call with limit 2 answers 0 and restarts the cycle for
// everyone.
int32_t NextCyclicIndex(int32_t limit) {
  const int32_t answer = limit < gCyclicCounter ? 0 : gCyclicCounter;
  gCyclicCounter = answer + 1;
  return answer;
}

uint32_t PointerHash(uint64_t key) {
  // Only key bits 4 to 35 count; keys differing elsewhere collide and need the equality test.
  uint32_t a = static_cast<uint32_t>(key >> 4);
  uint32_t b = 0x9e3779b9u;
  uint32_t c = 0;
  b = (b - a) ^ (a << 8);
  c = (c - a - b) ^ (b >> 13);
  a = (a - b - c) ^ (c >> 12);
  b = (b - c - a) ^ (a << 16);
  c = (c - a - b) ^ (b >> 5);
  a = (a - b - c) ^ (c >> 3);
  b = (b - c - a) ^ (a << 10);
  c = (c - a - b) ^ (b >> 15);
  return c;
}
