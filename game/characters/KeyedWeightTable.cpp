/*
 * Fills the weight table; SetDefaults empties the map first, so keys above 10 added earlier do not
 * survive.
 */
#include "game/characters/KeyedWeightTable.h"

int32_t AddKeyedFlagValue(KeyedFloatMap& map, uint8_t key, float value, bool* wasPresent) {
  return map.Add(key, value, wasPresent);
}

void KeyedWeightTable::SetDefaults() {
  Weights.Empty();
  WeightStep = 0.1f;
  WeightMode = 1;
  for (uint8_t key = 0; key <= 10; ++key) AddKeyedFlagValue(Weights, key, key == 9 ? 0.0f : 0.5f);
}
