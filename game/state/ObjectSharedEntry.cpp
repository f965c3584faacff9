/*
 * Adds to a list by linear scan, comparing Object only and ignoring Value.
 */
#include "game/state/ObjectSharedEntry.h"

int32_t AddUniqueByObject(DynamicArray<ObjectSharedEntry>& entries, const ObjectSharedEntry& entry) {
  for (int32_t i = 0; i < entries.Num(); ++i)
    if (entries[i].Object == entry.Object) return i;
  return entries.Add(entry);
}
