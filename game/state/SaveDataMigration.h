#pragma once
// Migration of save data stored in formats 0 to 2: what carries over is copied into fresh
// default data, then the player's progress is replayed through the stage table, which grants
// again the names, flags and levels each passed stage unlocks.
#include "runtime/object/NameValue.h"

#include <cstdint>

class GameStateManager;
class GameSaveData;

// The progress groups in replay order (S0 to S4), and the groups the track markers replay from.
NameValue MigrationGroupName(int index);
NameValue FirstTrackMarkerGroup();
NameValue SecondTrackMarkerGroup();

void MigrateSaveData(GameStateManager* manager, GameSaveData& target, const GameSaveData& source);

// Applies the actions of (group, stage) and of every earlier stage and group down to S0 (only
// for track 0), and answers the group at which the walk stopped.
NameValue MigrateProgressStep(GameStateManager* manager, GameSaveData& target, const GameSaveData& source,
                              NameValue group, int32_t stage, uint8_t track);
