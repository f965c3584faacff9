/*
 * Writes 1 into a byte of the player character when its root component begins to overlap the box,
 * and 0 when that overlap ends. Both handlers go through SetFlag, which drops other actors and
 * parts; the work is event-driven, so ticking is off.
 */
#include "game/library/PartsActorI.h"

#include "game/central/CentralAccess.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/ShapeComponent.h"

PartsActorI::PartsActorI() {
  primaryTick.canEverTick = false;
  Volume = CreateDefaultSubobject<BoxVolume>(NameValue("Volume"));
  AssignRootComponent(Volume);
  Volume->SetBoxExtent(Vector3(kZoneFlagHalfSize, kZoneFlagHalfSize, kZoneFlagHalfSize));
  Volume->SetResponseToAllChannels(CollisionResponse::Overlap);
  AddWeakMember(Volume->onBeginOverlap, this, &PartsActorI::OnEnter);
  AddWeakMember(Volume->onEndOverlap, this, &PartsActorI::OnLeave);
}

void PartsActorI::SetFlag(Actor* other, ShapeComponent* otherPart, uint8_t value) {
  // A character can carry several shapes, each with its own overlap events. Counting the root
  // alone keeps another part's exit from clearing the byte early.
  if (!other || static_cast<PlacedComponent*>(otherPart) != other->GetRootComponent()) return;
  if (!IsPlayerControlled(other)) return;
  if (uint8_t* flag = GetPlayerCharacterZoneByte(other)) *flag = value;
}

void PartsActorI::OnEnter(ShapeComponent*, Actor* other, ShapeComponent* otherPart) { SetFlag(other, otherPart, 1); }

void PartsActorI::OnLeave(ShapeComponent*, Actor* other, ShapeComponent* otherPart) { SetFlag(other, otherPart, 0); }

GW_DESCRIBE_CLASS(PartsActorI, d) { (void)d; }
