#pragma once
// SpawnGroupRow: one row of the spawn-group table: the row index (1 to 4) whose pool it joins,
// the class its one plan makes (by name; none: the spawn is only counted), the plan's marks, and
// the group's count and weights.
#include <cstdint>

#include "runtime/object/NameValue.h"

struct SpawnGroupRow {
  int32_t RowIndex = 0;
  NameValue ActorClass;
  uint8_t Marked = 0;
  uint8_t Excluded = 0;
  int32_t Cap = 0;
  int32_t Base = 0;
  float LevelWeight = 0.0f;
  float PickWeight = 0.0f;
};
