/*
 * Switches the movement mode of characters as they enter and leave a box volume. The constructor
 * builds the box, and start of play binds its two overlap lists to private relays. The relays pass
 * the other actor on to the virtual handlers, which both work through SetModeOf.
 */
#include "game/library/MovementModeZone.h"

#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/Character.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/ShapeComponent.h"

namespace {

void SetModeOf(Actor* other, MovementMode mode) {
  // An actor that is not a Character, or has no movement component, is left as it is.
  auto* character = CastObject<Character>(other);
  if (CharacterMovementComponent* movement = character ? character->GetCharacterMovement() : nullptr)
    movement->SetMovementMode(mode);
}

}  // namespace

MovementModeZone::MovementModeZone() {
  primaryTick.canEverTick = false;
  Volume = CreateDefaultSubobject<BoxVolume>(NameValue("Volume"));
  AssignRootComponent(Volume);
  Volume->SetBoxExtent(Vector3(kModeZoneHalfSize, kModeZoneHalfSize, kModeZoneHalfSize));
  Volume->SetResponseToAllChannels(CollisionResponse::Overlap);
}

void MovementModeZone::OnStartPlay() {
  Actor::OnStartPlay();
  // The bound relays call virtual handlers, so a subclass changes the effect by overriding OnEnter
  // or OnLeave without binding again.
  AddWeakMember(Volume->onBeginOverlap, this, &MovementModeZone::RelayEnter);
  AddWeakMember(Volume->onEndOverlap, this, &MovementModeZone::RelayLeave);
}

void MovementModeZone::RelayEnter(ShapeComponent*, Actor* other, ShapeComponent*) { OnEnter(other); }

void MovementModeZone::RelayLeave(ShapeComponent*, Actor* other, ShapeComponent*) { OnLeave(other); }

void MovementModeZone::OnEnter(Actor* other) { SetModeOf(other, MovementMode::Custom); }

// The mode held before entering is not remembered; leaving sets walking whatever it was.
void MovementModeZone::OnLeave(Actor* other) { SetModeOf(other, MovementMode::Walking); }

GW_DESCRIBE_CLASS(MovementModeZone, d) { (void)d; }
