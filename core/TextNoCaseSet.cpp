/*
 * Stores keys as copies and clears by assigning a new, empty set.
 */
#include "core/TextNoCaseSet.h"

int32_t TextNoCaseSet::Add(const WideText& key, bool* found) {
  return HashedSlotTable::Add(TextNoCaseSetElement{WideText(key)}, found);
}

void TextNoCaseSet::Destroy() { *this = TextNoCaseSet(); }
