#pragma once
// Conversions between numbers that stay defined for every input: float-to-integer conversions
// saturate at the target's range (NaN gives 0) instead of being undefined, and decimal text
// that overflows clamps to the range of the kind that asked.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "core/WideText.h"

int64_t SaturatingTruncToInt64(double v);
uint64_t SaturatingTruncToUInt64(double v);
int32_t SaturatingTruncToInt32(double v);
// Rounds to float; finite values beyond the float range become the largest float of that sign.
float ClampToFloat(double v);

// The leading decimal integer of a text, as the C library's text-to-int reads it (leading
// white space, an optional sign, digits; anything else ends it; no digits gives 0). Values
// outside [lowest, highest] clamp to it and set overflowed.
int64_t ParseDecimalInteger(std::u16string_view text, int64_t lowest, int64_t highest, bool* overflowed = nullptr);
// The same for an unsigned 64-bit result; a leading '-' negates modulo 2^64 as strtoull does,
// a value beyond 2^64 - 1 clamps to highest.
uint64_t ParseDecimalUnsigned(std::u16string_view text, uint64_t highest, bool* overflowed = nullptr);
// The leading decimal floating-point number of a text, as the C library's text-to-double;
// an overflowing number becomes the largest finite double of its sign.
double ParseDecimalDouble(std::u16string_view text);

// Fixed-format decimal texts of the export operations.
WideText SignedToText(int64_t v);
WideText UnsignedToText(uint64_t v);
WideText DoubleToText(double v);  // "%f"

WideText WidenAscii(const std::string& text);
