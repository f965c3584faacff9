/*
 * Turns the rows of the spawn-group table into groups held in four lists. CreateSpawnPools makes a
 * component of the requested class and, when it is a SpawnPools, has LoadGroups append one group
 * with one plan for each accepted row. A component that is only a PlainGameComponent leaves here
 * with empty lists.
 */
#include "game/library/SpawnPools.h"

#include "core/WideText.h"
#include "game/library/SpawnGroupRow.h"
#include "game/library/SpawnPlan.h"
#include "runtime/assets/DataClassLoader.h"
#include "runtime/assets/DataTable.h"
#include "runtime/assets/DataTableRowStructs.h"
#include "runtime/log/Checks.h"
#include "runtime/log/Log.h"
#include "runtime/object/ClassRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"

GW_DESCRIBE_STRUCT(SpawnGroupRow, d) {
  d.Member("RowIndex", &SpawnGroupRow::RowIndex)
      .Member("ActorClass", &SpawnGroupRow::ActorClass)
      .Member("Marked", &SpawnGroupRow::Marked)
      .Member("Excluded", &SpawnGroupRow::Excluded)
      .Member("Cap", &SpawnGroupRow::Cap)
      .Member("Base", &SpawnGroupRow::Base)
      .Member("LevelWeight", &SpawnGroupRow::LevelWeight)
      .Member("PickWeight", &SpawnGroupRow::PickWeight);
}
// Row indices start at 1: index 1 gives Lists[0], 4 gives Lists[3], and 0 or 5 gives null.
DynamicArray<SpawnGroup>* PlainGameComponent::ListOf(int32_t rowIndex) {
  return rowIndex >= 1 && rowIndex <= 4 ? &Lists[rowIndex - 1] : nullptr;
}

// Groups are appended and the lists are not cleared first, so a second call would add every
// accepted row again.
void SpawnPools::LoadGroups() {
  DataTable* table = LoadDataTable(WideText(kSpawnGroupTablePath), StructOf<SpawnGroupRow>());
  DynamicArray<SpawnGroupRow*> rows;
  CollectTableRows(table, u"SpawnPools", rows);
  for (const SpawnGroupRow* row : rows) {
    DynamicArray<SpawnGroup>* list = ListOf(row->RowIndex);
    // A class name, or the object path of a data-defined class ("/Data/characters/Creature.Creature").
    const WideText className(row->ActorClass.ToString());
    // A row without a class name keeps a null class; a leading slash means a path to load, and
    // other names are looked up among the known classes.
    ClassRecord* actorClass = row->ActorClass.IsNone()        ? nullptr
                              : className.View().starts_with(u"/") ? LoadDataClass(className.View())
                                                                   : FindClassByName(row->ActorClass);
    // A null class is refused only if the row named one.
    if (!list || (!row->ActorClass.IsNone() && !actorClass)) {
      GW_LOG(LogTemp, Warning, "spawn group of row %d, class '%s': left out", row->RowIndex,
             row->ActorClass.ToNarrowString().c_str());
      continue;
    }
    // The group keeps just a weak pointer to the plan; the plan's owner is this component.
    auto* plan = CreateObject<SpawnPlan>(this);
    plan->ActorClass = actorClass;
    plan->Marked = row->Marked;
    plan->Excluded = row->Excluded;
    // This reference points into the list's storage, so it must not be kept across another add to
    // the same list.
    SpawnGroup& group = (*list)[list->AddDefaulted()];
    group.Plans.Add(plan);
    group.Cap = row->Cap;
    group.Base = row->Base;
    group.LevelWeight = row->LevelWeight;
    group.PickWeight = row->PickWeight;
  }
}

PlainGameComponent* CreateSpawnPools(ObjectBase* owner, ClassRecord* poolsClass) {
  if (!poolsClass) return nullptr;
  GW_ENSURE(ClassDerivesFrom(poolsClass, PlainGameComponent::StaticClass()), nullptr, "%s is no spawn pools class",
            poolsClass->name.ToNarrowString().c_str());
  // The cast relies on the class check above.
  auto* pools = static_cast<PlainGameComponent*>(CreateObject(poolsClass, owner));
  if (auto* table = CastObject<SpawnPools>(pools)) table->LoadGroups();
  return pools;
}

GW_DESCRIBE_CLASS(PlainGameComponent, d) { (void)d; }
GW_DESCRIBE_CLASS(SpawnPools, d) { (void)d; }

// The data check reads the spawn-group table with its row struct.
static const bool gSpawnGroupsRegistered = RegisterDataTableRowStruct(kSpawnGroupTablePath, &StructOf<SpawnGroupRow>);
