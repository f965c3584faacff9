#pragma once
// The rules data's own check, for the data checker: the rules table loads with rows Row1 to Row4
// in playable form (a level of at least two pieces and no more than the grid's cells, a score
// divisor other than 0, a chance from 0 to 1, a switch cap not below 0), every piece name of a
// row names a row of the level-piece table, the piece table has the three kinds, each with a
// plain folder name under data/ and its first and second-to-last piece named, and the level files
// every laid-out level can ask for are shipped (the start, the gate, an exit for every set of
// sides it can join, a plain variant of each kind). Appends one line per problem, naming the table's file; true when there
// was none. tool=check-data runs it.
#include <string>
#include <vector>

#include "core/DynamicArray.h"
#include "game/state/LevelTileRecord.h"

bool CheckRulesData(std::vector<std::string>& problems);

class DataTable;
// The level-piece table's part of it (the three kinds, their folders, piece names and level
// files), which the layout tool reports too.
void CheckLevelPieceRows(const DataTable& pieces, std::vector<std::string>& problems);

// The exit (last) piece of a kind's row with each set of open sides it can have: every set but
// all four open. BuildPieceName of each names a level file the walk can ask for.
DynamicArray<LevelTileRecord> ExitSideSets(const LevelTileRecord& piece);
