#pragma once
// PlainGameComponent: a component of four lists of spawn groups, one for each row index, which it
// releases with itself; it is never registered, so it neither ticks nor collides.
// SpawnPools: a PlainGameComponent whose lists are read from the spawn-group table: each row of
// it is a group of one spawn plan, made inside the pools.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/library/SpawnGroup.h"
#include "runtime/world/ActorComponent.h"

struct ClassRecord;

inline constexpr char16_t kSpawnGroupTablePath[] = u"/Data/tables/SpawnGroups.SpawnGroups";

class PlainGameComponent : public ActorComponent {
  GW_CLASS(PlainGameComponent, ActorComponent)

 public:
  DynamicArray<SpawnGroup> Lists[4];

  // The list of the row index 1 to 4; null for other indices.
  DynamicArray<SpawnGroup>* ListOf(int32_t rowIndex);
};

class SpawnPools : public PlainGameComponent {
  GW_CLASS(SpawnPools, PlainGameComponent)

 public:
  // Fills the lists from the table (nothing when it does not load); a row of another index, or
  // naming a class that is not known, is left out with a warning.
  void LoadGroups();
};

// A new pools object of the class, made inside the owner, when the class derives from
// PlainGameComponent (filled from the table when it is a SpawnPools); null otherwise.
PlainGameComponent* CreateSpawnPools(ObjectBase* owner, ClassRecord* poolsClass);
