/*
 * Compacts a byte list in place and widens bytes into a float list.
 */
#include "game/state/ByteValueList.h"

#include <cstring>

int32_t RemoveByteValue(DynamicArray<uint8_t>& bytes, uint8_t value) {
  uint8_t* data = bytes.GetData();
  const int32_t count = bytes.Num();
  int32_t kept = 0;
  int32_t at = 0;
  while (at < count) {
    while (at < count && data[at] == value) ++at;
    const int32_t runStart = at;
    while (at < count && data[at] != value) ++at;
    const int32_t run = at - runStart;
    // Removing 5 from {5,1,2,5,3} moves {1,2} to 0, then {3} to 2. Source and target may overlap,
    // hence memmove; a leading run already in place is skipped.
    if (run > 0 && runStart != kept) std::memmove(data + kept, data + runStart, static_cast<size_t>(run));
    kept += run;
  }
  const int32_t removed = count - kept;
  bytes.SetNum(kept);
  return removed;
}

void AppendBytesAsFloats(DynamicArray<float>& floats, const DynamicArray<uint8_t>& bytes) {
  floats.Reserve(floats.Num() + bytes.Num());
  for (uint8_t byte : bytes) floats.Add(static_cast<float>(byte));
}
