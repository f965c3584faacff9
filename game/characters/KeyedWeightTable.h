#pragma once
// Small maps from a one-byte key (a reflected enumeration value) to a float, on the program's one
// keyed map (add or replace in place, the shared bucket rule: one bucket below four elements, then
// the smallest power of two above n / 2 + 7), and the weight table of the main player's kinds.
#include <cstdint>

#include "core/KeyedMap.h"
#include "game/base/KeyedMapTraits.h"

using KeyedFloatMap = KeyedMap<uint8_t, float, ByteKeyTraits>;

// Adds the key with the value (an existing key takes it and stays one element); answers the
// element index.
int32_t AddKeyedFlagValue(KeyedFloatMap& map, uint8_t key, float value, bool* wasPresent = nullptr);

struct KeyedWeightTable {
  KeyedFloatMap Weights;
  float WeightStep = 0.1f;
  int32_t WeightMode = 1;

  // Empty map, step 0.1, mode 1, then keys 0 to 10 in order at 0.5, except key 9 at 0.0.
  void SetDefaults();
  // The key's weight; null when the key has no entry.
  const float* Find(uint8_t key) const { return Weights.Find(key); }
};
