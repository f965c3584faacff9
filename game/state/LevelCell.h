#pragma once
// LevelCell: one square of the level grid. A cell is free while its label is empty.
// LevelCellLayout: a whole layout as one value {cell size, columns, rows, cells}: the cell grid's
// own record, registered so the runtime can make, copy and destroy layouts (a copy holds exactly
// the source's cells).
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "runtime/math/Rotation.h"
#include "runtime/math/Vector3.h"

struct LevelCell {
  // -1 until the grid places the cell; the corner starts at the origin rather than unset.
  int32_t Index = -1;  // position in the grid's cell array (row-major)
  int32_t Column = -1;
  int32_t Row = -1;
  Vector3 Corner;      // the grid origin + (column, row) x cell size, at the origin's height
  WideText Label;

  bool IsFree() const { return Label.IsEmpty(); }
};

struct LevelCellLayout {
  float CellSize = 1000.0f;
  int32_t Columns = 20;
  int32_t Rows = 20;
  DynamicArray<LevelCell> Cells;  // the cell at (column, row) is element row x Columns + column

  LevelCell* CellAt(int32_t column, int32_t row) {
    if (column < 0 || column >= Columns || row < 0 || row >= Rows) return nullptr;
    const int32_t index = row * Columns + column;
    return Cells.IsValidIndex(index) ? &Cells[index] : nullptr;
  }
};
