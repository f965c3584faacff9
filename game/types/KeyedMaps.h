#pragma once
// The keyed maps of the game's records by key width: byte keys hash as themselves, 64-bit keys
// as the sum of their two 32-bit halves (the whole key is compared). Both follow KeyedMap's
// bucket rule, copy (emptied and reserved for the source's count, then filled in slot order)
// and move.
#include <cstdint>

#include "core/KeyedMap.h"
#include "game/base/KeyedMapTraits.h"

struct SixtyFourBitKeyTraits {
  static uint32_t Hash(uint64_t key) { return static_cast<uint32_t>(key >> 32) + static_cast<uint32_t>(key); }
  static bool Equal(uint64_t a, uint64_t b) { return a == b; }
};

template <typename V>
using ByteKeyedMap = KeyedMap<uint8_t, V, ByteKeyTraits>;
template <typename V>
using SixtyFourBitKeyedMap = KeyedMap<uint64_t, V, SixtyFourBitKeyTraits>;
