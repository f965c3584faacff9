#pragma once
// Text-array helpers and the process-wide cyclic counter of the actor and widget code.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"

// The texts one after another, the separator (when not empty) before every text but the first,
// also before an empty one: A, "", B joined by S is "ASSB".
WideText JoinTexts(const DynamicArray<WideText>& texts, const WideText& separator);
// destination = copies of the count texts of source, room made for count + extra elements; all
// three of count, extra and hint 0 frees the storage.
void CopyTextArray(DynamicArray<WideText>& destination, const WideText* source, int32_t count, int32_t extra,
                   int32_t hint);
// One counter for the process, from 0: answers 0 when the limit is below it, else the counter,
// and the counter becomes the answer + 1; so calls with limit L answer 0, 1, ..., L, 0, 1, ...
int32_t NextCyclicIndex(int32_t limit);
