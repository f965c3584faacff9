#pragma once
// LevelCell: one square of the level grid. A cell is free while its label is empty.
#include <cstdint>

#include "core/WideText.h"
#include "runtime/math/Rotation.h"
#include "runtime/math/Vector3.h"

struct LevelCell {
  int32_t Index = 0;   // position in the grid's cell array (row-major)
  int32_t Column = 0;
  int32_t Row = 0;
  Vector3 Corner;      // the grid origin + (column, row) x cell size, at the origin's height
  WideText Label;

  bool IsFree() const { return Label.IsEmpty(); }
};
