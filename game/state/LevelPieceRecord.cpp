/*
 * Describes the fields of LevelPieceRecord by name to the reflection system and, during static
 * initialisation, registers the struct as the row type for the level-piece table's path.
 */
#include "game/state/LevelPieceRecord.h"

#include "game/state/LevelCellGrid.h"
#include "runtime/assets/DataTableRowStructs.h"
#include "runtime/reflect/Describe.h"

GW_DESCRIBE_STRUCT(LevelPieceRecord, d) {
  // The compiler does not compare a quoted name with the member pointer beside it, so renaming a
  // field means changing both.
  d.Member("FootprintX", &LevelPieceRecord::FootprintX)
      .Member("FootprintY", &LevelPieceRecord::FootprintY)
      .Member("Folder", &LevelPieceRecord::Folder)
      .Member("BaseText", &LevelPieceRecord::BaseText)
      .Member("SecondToLastName", &LevelPieceRecord::SecondToLastName)
      .Member("FirstPieceName", &LevelPieceRecord::FirstPieceName)
      .Member("ChosenName", &LevelPieceRecord::ChosenName)
      .Member("InstanceText", &LevelPieceRecord::InstanceText)
      .Member("RowName", &LevelPieceRecord::RowName)
      .Member("SideTokens", &LevelPieceRecord::SideTokens);
}

// The data check reads the level-piece table with its row struct.
static const bool gPieceTableRegistered = RegisterDataTableRowStruct(LevelGridText::PieceTablePath, &StructOf<LevelPieceRecord>);
