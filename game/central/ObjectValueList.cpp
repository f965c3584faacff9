/*
 * Keeps one float per object by linear search, comparing object pointers only, so references
 * through different interfaces share a pair.
 */
#include "game/central/ObjectValueList.h"

void ObjectValueList::Set(const InterfaceReference& reference, float value) {
  if (!reference.object) return;
  for (ObjectValuePair& pair : pairs) {
    if (pair.object == reference.object) {
      pair.value = value;
      return;
    }
  }
  pairs.Add(ObjectValuePair{value, reference.object});
}

void ObjectValueList::Remove(const InterfaceReference& reference) {
  if (!reference.object) return;
  for (int32_t i = 0; i < pairs.Num();) {
    // The next pair slides into slot i, so i stays put.
    if (pairs[i].object == reference.object) pairs.RemoveAt(i);  // the storage is kept
    else ++i;
  }
}
