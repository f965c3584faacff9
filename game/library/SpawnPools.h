#pragma once
// SpawnPools: the spawn groups of the four row indices, read from the spawn-group table: each
// row of it is a group of one spawn plan, made inside the pools.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/library/SpawnGroup.h"
#include "runtime/object/ObjectBase.h"

struct ClassRecord;

inline constexpr char16_t kSpawnGroupTablePath[] = u"/Data/tables/SpawnGroups.SpawnGroups";

class SpawnPools : public ObjectBase {
  GW_CLASS(SpawnPools, ObjectBase)

 public:
  DynamicArray<SpawnGroup> Lists[4];

  // The list of the row index 1 to 4; null for other indices.
  DynamicArray<SpawnGroup>* ListOf(int32_t rowIndex);
  // Fills the lists from the table (nothing when it does not load); a row of another index, or
  // naming a class that is not known, is left out with a warning.
  void LoadGroups();
};

// A new pools object of the class, made inside the owner and filled, when the class derives
// from SpawnPools; null otherwise.
SpawnPools* CreateSpawnPools(ObjectBase* owner, ClassRecord* poolsClass);
