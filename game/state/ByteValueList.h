#pragma once
// Byte lists of the game state: removing every byte of a value, and widening bytes to floats.
#include <cstdint>

#include "core/DynamicArray.h"

// Removes every byte equal to value in one pass (runs of other bytes move down as blocks);
// order is kept. Answers how many were removed.
int32_t RemoveByteValue(DynamicArray<uint8_t>& bytes, uint8_t value);

// Appends each byte as a float 0 to 255.
void AppendBytesAsFloats(DynamicArray<float>& floats, const DynamicArray<uint8_t>& bytes);
