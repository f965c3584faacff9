#pragma once
// PendingTileSpawn: one level piece queued to be streamed in.
#include <cstdint>

#include "core/WideText.h"
#include "runtime/math/Rotation.h"
#include "runtime/math/Vector3.h"

struct PendingTileSpawn {
  WideText Folder;
  WideText AssetName;
  int32_t SpawnSerial = 0;  // the piece's index + the grid's pass count
  Vector3 Position;
  int32_t PieceIndex = 0;   // the record's index in the grid's piece list
};
