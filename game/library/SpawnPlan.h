#pragma once
// SpawnPlan: what a spawn point makes: an actor of its class (none: nothing is made, the spawn
// is only counted), and the settings the made objects take. A marked plan is served by the
// points of the first spawn tag; an excluded one keeps its group out of the level's pool.
#include <cstdint>

#include "runtime/object/ObjectBase.h"

struct ClassRecord;
class Actor;

class SpawnPlan : public ObjectBase {
  GW_CLASS(SpawnPlan, ObjectBase)

 public:
  ClassRecord* ActorClass = nullptr;
  uint8_t Marked = 0;
  uint8_t Excluded = 0;
  uint8_t FlagA = 0;
  uint8_t FlagB = 0;
  uint8_t FlagC = 0;
  int32_t Amount = 1;
  uint8_t Kind = 0;
  int32_t Choice = 0;
};

// Makes the spawn of the plan at the point: the plan's actor at the point's place, counted on the
// point when it is a counter actor. Answers the made actor, or null (no class, or no world).
Actor* PickRandomListEntries(ObjectBase* point, ObjectBase* plan);
bool IsMarkedSpawnPlan(const ObjectBase* plan);
bool IsExcludedSpawnPlan(const ObjectBase* plan);
