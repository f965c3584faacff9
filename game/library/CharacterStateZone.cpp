/*
 * Sets a character's state from a box's overlap events: the constructor makes the box the root and
 * binds its begin and end events to the two handlers.
 */
#include "game/library/CharacterStateZone.h"

#include "game/central/CentralAccess.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/ShapeComponent.h"

CharacterStateZone::CharacterStateZone() {
  primaryTick.canEverTick = false;
  Volume = CreateDefaultSubobject<BoxVolume>(NameValue("Volume"));
  AssignRootComponent(Volume);
  Volume->SetBoxExtent(Vector3(kStateZoneHalfSize, kStateZoneHalfSize, kStateZoneHalfSize));
  // Overlapping on every channel lets characters walk into the box and raise the events; a
  // blocking response would stop them at its faces.
  Volume->SetResponseToAllChannels(CollisionResponse::Overlap);
  AddWeakMember(Volume->onBeginOverlap, this, &CharacterStateZone::OnEnter);
  AddWeakMember(Volume->onEndOverlap, this, &CharacterStateZone::OnLeave);
}

void CharacterStateZone::OnEnter(ShapeComponent*, Actor* other, ShapeComponent*) { SetGameCharacterState(other, 1); }

void CharacterStateZone::OnLeave(ShapeComponent*, Actor* other, ShapeComponent*) { SetGameCharacterState(other, 0); }

GW_DESCRIBE_CLASS(CharacterStateZone, d) { (void)d; }
