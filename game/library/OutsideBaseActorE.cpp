/*
 * Turns box overlaps into orders for NPC controllers. The constructor builds the volume,
 * OnStartPlay subscribes to its begin-overlap event, and an overlap must then pass the filters,
 * the controller lookup and the chance roll before an order goes out. AcceptsActor serves both
 * that handler and IsBlockedFor, which the class description also registers as a function.
 */
#include "game/library/OutsideBaseActorE.h"

#include <algorithm>

#include "game/central/CentralAccess.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/Character.h"
#include "runtime/world/PlainRoot.h"

OutsideBaseActorE::OutsideBaseActorE() {
  primaryTick.canEverTick = false;
  AssignRootComponent(CreateDefaultSubobject<PlainRoot>(NameValue("LureRoot")));
  Volume = CreateDefaultSubobject<BoxVolume>(NameValue("LureVolume"));
  Volume->AttachInConstructor(GetRootComponent());
  Volume->SetBoxExtent(Vector3(kVolumeWidth, kVolumeWidth, kVolumeHeight));
}

bool OutsideBaseActorE::AcceptsActor(const Actor* other) const {
  if (!other) return false;
  switch (AcceptMode) {
    case 0:
      return true;
    case 1:
      return IsPlayerCharacterAltObject(other);
    default:
      // Mode 2 names a player character kind this game does not have: it accepts nobody.
      return false;
  }
}

// Null is ruled out first because AcceptsActor also refuses null, which would report an enabled
// lure as blocked.
bool OutsideBaseActorE::IsBlockedFor(Actor* other) const {
  if (other && !AcceptsActor(other)) return true;
  return Disabled != 0;
}

void OutsideBaseActorE::OnStartPlay() {
  Super::OnStartPlay();
  AddWeakMember(Volume->onBeginOverlap, this, &OutsideBaseActorE::OnVolumeBeginOverlap);
}

void OutsideBaseActorE::OnVolumeBeginOverlap(ShapeComponent*, Actor* other, ShapeComponent*) {
  if (Disabled || !AcceptsActor(other) || !CastObject<Character>(other)) return;
  ObjectBase* controller = GetIdleNpcControllerOf(other);
  if (!controller) return;
  // The cast truncates: a fraction of 0.379 gives 37.9 and so roll 37, which passes a Chance of 38
  // but not one of 37. A Chance of 0 passes no roll.
  const int32_t roll = static_cast<int32_t>(std::min(PlatformRandFraction() * kChanceScale, 100.0f));
  if (roll < Chance) SendNpcControllerToActor(controller, this, kLureRadius, LureTime);
}

GW_DESCRIBE_CLASS(OutsideBaseActorE, d) {
  d.Member("Count", &OutsideBaseActorE::Count)
      .Member("Chance", &OutsideBaseActorE::Chance)
      .Member("AcceptMode", &OutsideBaseActorE::AcceptMode)
      .Member("LureTime", &OutsideBaseActorE::LureTime)
      .Member("Disabled", &OutsideBaseActorE::Disabled);
  d.Function("IsBlockedFor", &OutsideBaseActorE::IsBlockedFor, {"Other"});
}
