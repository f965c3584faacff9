/*
 * Shows a run marker when the first player's character overlaps the box. The constructor binds
 * OnEnter, which filters the arrival, requires run rules and passes on the level's name as cut by
 * CutSubLevelName. Nothing is remembered between overlaps, so each one that passes the tests shows
 * the marker again.
 */
#include "game/library/SubLevelMarkerZone.h"

#include "core/WideText.h"
#include "game/central/CentralAccess.h"
#include "game/library/SubLevelExitZone.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/Level.h"
#include "runtime/world/World.h"

SubLevelMarkerZone::SubLevelMarkerZone() {
  primaryTick.canEverTick = false;
  Volume = CreateDefaultSubobject<BoxVolume>(NameValue("Volume"));
  AssignRootComponent(Volume);
  Volume->SetBoxExtent(Vector3(kMarkerZoneHalfSize, kMarkerZoneHalfSize, kMarkerZoneHalfSize));
  Volume->SetResponseToAllChannels(CollisionResponse::Overlap);
  AddWeakMember(Volume->onBeginOverlap, this, &SubLevelMarkerZone::OnEnter);
}

void SubLevelMarkerZone::OnEnter(ShapeComponent*, Actor* other, ShapeComponent*) {
  if (!IsGameCharacterObject(other) || IsUntargetedPlayerCharacter(other) || !IsControlledByFirstPlayer(other)) return;
  World* world = GetWorld();
  RunRules* rules = AsRunRules(world ? world->GetRulesObject() : nullptr);
  if (!rules) return;
  const Level* level = GetLevel();
  // Without a level, or without the marker in its name, the rules receive an empty name.
  ShowRunMarker(rules, WideText(CutSubLevelName(level ? level->GetName().ToString() : std::u16string())));
}

GW_DESCRIBE_CLASS(SubLevelMarkerZone, d) { (void)d; }
