#pragma once
// SpawnSpec: what a spawn point makes: an actor of its class (none: nothing is made, the spawn
// is only counted), and the settings the made objects take. A marked spec is served by the
// points of the first spawn tag; an excluded one keeps its group out of the level's pool.
#include <cstdint>

#include "runtime/object/ObjectBase.h"

struct ClassRecord;
class Actor;

class SpawnSpec : public ObjectBase {
  GW_CLASS(SpawnSpec, ObjectBase)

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

// Makes the spawn of the spec at the point: the spec's actor at the point's place, counted on the
// point when it is a counter actor. Answers the made actor, or null (no class, or no world).
Actor* PickRandomListEntries(ObjectBase* point, ObjectBase* spec);
bool IsMarkedSpawnSpec(const ObjectBase* spec);
bool IsExcludedSpawnSpec(const ObjectBase* spec);
