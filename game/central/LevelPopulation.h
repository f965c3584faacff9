#pragma once
// The population of a laid-out level: its tagged actors sorted into the rules' lists, unfit start
// places hidden, random candidates switched, spawn points served from the row's spawn groups,
// optional spawns placed by chance, the start trigger sent to the level's start; and the debug
// unlock of every mode.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/library/SpawnGroup.h"
#include "game/library/SwitchableActorInfo.h"
#include "runtime/object/WeakObjectPtr.h"

class ObjectBase;
class RunRules;

// Our choices: the fixed factor of a group's growth with the counter and of a group's share in a
// draw from all groups; the chance and amount factor of an optional spawn; the level actors'
// tags; the start-place trace (from the place, a step along its root's up vector, down by a
// height).
inline constexpr float kSpawnGrowthFactor = 1.0f;
inline constexpr float kPickWeightFactor = 4.0f;
inline constexpr float kOptionalSpawnChance = 0.5f;
inline constexpr float kOptionalAmountFactor = 10.0f;
inline constexpr char kOpenStartTag[] = "AirStart";    // hidden when ground is below it
inline constexpr char kGroundStartTag[] = "StartPlace";  // hidden when no ground is below it
inline constexpr char kSwitchTag[] = "Switch";
inline constexpr char kMarkedSpawnTag[] = "MarkedSpawnPoint";  // served by marked plans
inline constexpr char kSpawnTag[] = "SpawnPoint";
inline constexpr char kOptionalSpawnTag[] = "OptionalSpawnPoint";
inline constexpr float kStartTraceStep = 50.0f;
inline constexpr float kStartTraceHeight = 300.0f;

// Base + R (R: counter x LevelWeight x the factor + 0.5, rounded to nearest and halved), capped
// by a positive Cap; below 1 adds nothing.
int32_t SpawnGroupCopies(const SpawnGroup& group, int32_t counter);
// Switches RowSwitchCount random candidates (all of them when there are fewer) and empties the
// list; SwitchedCount = the number switched.
void SwitchRandomCandidates(RunRules* rules);
void CollectLevelActors(RunRules* rules);
// Hides (and takes the collision from) the start places that do not fit the ground, then
// switches every counter part and empties that list.
void PrepareStartPlaces(RunRules* rules, const DynamicArray<WeakObjectPtr<ObjectBase>>& places);
// Serves the spawn points from the row's spawn groups: PlacedSpawns = the spawns made.
void PlaceSpawns(RunRules* rules);
// One plan drawn from the row's groups by their pick weights; null without a live first plan.
ObjectBase* PickWeightedPlan(RunRules* rules, uint8_t rowIndex);
void PlaceOptionalSpawns(RunRules* rules);
// A new level counter display of CounterDisplayIndex's class (a random one of the effect list's
// display classes when negative) at the grid's display transform, else at the default place.
void PlaceLevelCounterDisplay(RunRules* rules);
// Where a display stands when the level has no display transform (our choice: above the origin).
inline constexpr float kDefaultDisplayHeight = 200.0f;
// The debug unlock: every row at level 23 in both counters, and seen.
void UnlockAllModes(RunRules* rules);
