#pragma once
// Parts of the population of a laid-out level: the random switch of candidates, the number of
// copies a spawn group adds to the spawn pool, and the debug unlock of every mode.
#include <cstdint>

#include "core/DynamicArray.h"

class ObjectBase;
class RunRules;

// What a level actor that the rules switch offers: its switch operation. Counter actors carry it
// beside their class.
class SwitchableActorInfo {
 public:
  virtual ~SwitchableActorInfo() = default;
  virtual void SwitchOn() = 0;
};

// One spawn group of a row: its candidate specs, the cap of its count (0 or less: none), its
// count at counter 0 and its growth per level, and its weight in a draw from all groups.
struct SpawnGroup {
  DynamicArray<ObjectBase*> Specs;
  int32_t Cap = 0;
  int32_t Base = 0;
  float LevelWeight = 0.0f;
  float PickWeight = 0.0f;
};

// The fixed factor of a group's growth with the counter (our choice).
inline constexpr float kSpawnGrowthFactor = 1.0f;

// Base + R (R: counter x LevelWeight x the factor + 0.5, rounded to nearest and halved), capped
// by a positive Cap; below 1 adds nothing.
int32_t SpawnGroupCopies(const SpawnGroup& group, int32_t counter);
// Switches RowSwitchCount random candidates (all of them when there are fewer) and empties the
// list; SwitchedCount = the number switched.
void SwitchRandomCandidates(RunRules* rules);
// The debug unlock: every row at level 23 in both counters, and seen.
void UnlockAllModes(RunRules* rules);
