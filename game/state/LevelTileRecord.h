#pragma once
// LevelTileRecord: one row of the level-piece table (a kind of piece: one cell, a 2 x 2 or a
// 3 x 3 block), copied into the grid's piece map for every piece the layout places there.
#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "runtime/math/Rotation.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/NameValue.h"
#include "runtime/reflect/StructOperationsRecord.h"

struct LevelTileRecord {
  static constexpr StructConstructForm kConstructForm = StructConstructForm::ZeroFirst;
  float FootprintX = 0.0f;  // the piece's extent, used to centre pieces of the single-cell kind
  float FootprintY = 0.0f;
  WideText Folder;            // the data folder of the piece's level files
  WideText BaseText;          // the start of the name of the last piece (then its open sides)
  WideText SecondToLastName;  // the level file of the piece before the last
  WideText FirstPieceName;    // the level file of the first piece
  WideText ChosenName;        // written when the level is rebuilt
  WideText InstanceText;      // written when the piece is spawned
  NameValue RowName;          // the table row the piece came from (its kind)
  DynamicArray<WideText> SideTokens;  // one token per side on which the piece borders nothing
  Vector3 Position;

  bool operator==(const LevelTileRecord&) const = default;
};
