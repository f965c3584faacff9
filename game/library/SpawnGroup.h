#pragma once
// One spawn group of a row: its candidate plans, the cap of its count (0 or less: none), its
// count at counter 0 and its growth per level, and its weight in a draw from all groups.
#include <cstdint>

#include "core/DynamicArray.h"
#include "runtime/object/WeakObjectPtr.h"

struct SpawnGroup {
  DynamicArray<WeakObjectPtr<ObjectBase>> Plans;
  int32_t Cap = 0;
  int32_t Base = 0;
  float LevelWeight = 0.0f;
  float PickWeight = 0.0f;
};
