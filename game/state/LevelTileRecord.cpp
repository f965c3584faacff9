/*
 * Describes LevelTileRecord to the reflection system field by field and, during static
 * initialisation, registers it as the row type for the level-piece table's path.
 */
#include "game/state/LevelTileRecord.h"

#include "game/state/LevelCellGrid.h"
#include "runtime/assets/DataTableRowStructs.h"
#include "runtime/reflect/Describe.h"

GW_DESCRIBE_STRUCT(LevelTileRecord, d) {
  // Position is not described: it belongs to one placement on the grid, not to a table row, so
  // code that works from this description does not see it.
  d.Member("FootprintX", &LevelTileRecord::FootprintX)
      .Member("FootprintY", &LevelTileRecord::FootprintY)
      .Member("Folder", &LevelTileRecord::Folder)
      .Member("BaseText", &LevelTileRecord::BaseText)
      .Member("SecondToLastName", &LevelTileRecord::SecondToLastName)
      .Member("FirstPieceName", &LevelTileRecord::FirstPieceName)
      .Member("ChosenName", &LevelTileRecord::ChosenName)
      .Member("InstanceText", &LevelTileRecord::InstanceText)
      .Member("RowName", &LevelTileRecord::RowName)
      .Member("SideTokens", &LevelTileRecord::SideTokens);
}

// The data check reads the level-piece table with its row struct.
static const bool gPieceTableRegistered = RegisterDataTableRowStruct(LevelGridText::PieceTablePath, &StructOf<LevelTileRecord>);
