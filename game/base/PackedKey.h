#pragma once
// Which of the four packed level keys a name is; the level travel code and the catalogue's
// status targets pick one of four values with it.
#include <cstdint>

#include "runtime/object/NameValue.h"

// The four names (our choice), in the order of their answers 0 to 3.
inline constexpr const char16_t* PackedKeyNames[4] = {u"Bronze", u"Silver", u"Gold", u"Platinum"};

// 0, 1, 2 or 3 for the first to fourth name; 0 for any other name.
int32_t ComparePackedKey(NameValue name);
