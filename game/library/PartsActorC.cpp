/*
 * Keeps a list of the characters inside a box and damages them at random intervals. OnEnter and
 * OnLeave maintain the list and the timer, while OnHitTimer draws the next period and then deals
 * the damage. The list holds weak pointers, so an entry can expire in place until OnLeave prunes
 * it; CountOccupants, not the array's size, therefore tells whether anyone is inside.
 */
#include "game/library/PartsActorC.h"

#include "game/central/CentralAccess.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/DamageEvent.h"
#include "runtime/world/ShapeComponent.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/World.h"

PartsActorC::PartsActorC() {
  primaryTick.canEverTick = false;
  Volume = CreateDefaultSubobject<BoxVolume>(NameValue("Volume"));
  AssignRootComponent(Volume);
  Volume->SetBoxExtent(Vector3(kDamageZoneHalfSize, kDamageZoneHalfSize, kDamageZoneHalfSize));
  Volume->SetResponseToAllChannels(CollisionResponse::Overlap);
  // Bound at once, so that a character already standing in the zone when it is placed counts.
  AddWeakMember(Volume->onBeginOverlap, this, &PartsActorC::OnEnter);
  AddWeakMember(Volume->onEndOverlap, this, &PartsActorC::OnLeave);
}

void PartsActorC::OnStartPlay() {
  Actor::OnStartPlay();
  NotBefore = 0.0;
}

void PartsActorC::OnEndPlay(EndPlayReason reason) {
  // The timer repeats, so it is stopped here rather than left to run on after the zone's play has
  // ended.
  if (World* world = GetWorld()) world->GetTimerService().StopTimer(HitTimer);
  Actor::OnEndPlay(reason);
}

void PartsActorC::StartHitTimer() {
  World* world = GetWorld();
  if (!world) return;
  // With the default periods 2 and 5, a fraction of 0.5 gives 0.5 * 3 + 2 = 3.5 seconds.
  const float period = PlatformRandFraction() * (MaxPeriod - MinPeriod) + MinPeriod;
  // The callback captures a weak pointer, so a call that comes after the zone is gone finds null
  // and does nothing.
  WeakObjectPtr<PartsActorC> self(this);
  world->GetTimerService().StartTimer(
      HitTimer, TimerCallable(this, [self] {
        if (PartsActorC* zone = self.Get()) zone->OnHitTimer();
      }),
      period, true, -1.0f);
}

int32_t PartsActorC::CountOccupants() const {
  int32_t n = 0;
  for (const WeakObjectPtr<Actor>& occupant : Occupants) n += occupant ? 1 : 0;
  return n;
}

void PartsActorC::OnEnter(ShapeComponent*, Actor* other, ShapeComponent* otherPart) {
  if (!other || !IsGameCharacterObject(other)) return;
  // Only the root component counts as entering; other shapes of the same character that touch the
  // box are ignored.
  if (static_cast<PlacedComponent*>(otherPart) != other->GetRootComponent()) return;
  if (CountOccupants() == 0 && GetWorld()) StartHitTimer();
  const bool player = IsPlayerControlled(other);
  if (AcceptAll || player) {
    // A second entry for the same character would make it take the damage twice at each hit.
    bool known = false;
    for (const WeakObjectPtr<Actor>& occupant : Occupants) known = known || occupant.Get() == other;
    if (!known) Occupants.Add(WeakObjectPtr<Actor>(other));
  }
  if (player) OnPlayerEntered.Broadcast(other);
}

void PartsActorC::OnLeave(ShapeComponent*, Actor* other, ShapeComponent*) {
  if (!other || !IsGameCharacterObject(other)) return;
  if (IsPlayerControlled(other)) OnPlayerLeft.Broadcast(other);
  // Going backward keeps the indexes still to be visited valid after RemoveAt. Expired entries are
  // dropped in the same pass.
  for (int32_t i = Occupants.Num() - 1; i >= 0; --i)
    if (!Occupants[i] || Occupants[i].Get() == other) Occupants.RemoveAt(i);
  if (CountOccupants() == 0)
    if (World* world = GetWorld()) world->GetTimerService().StopTimer(HitTimer);
}

void PartsActorC::OnHitTimer() {
  // Done ahead of the early return, so a beat that hits nobody still draws a new random period for
  // the next one.
  StartHitTimer();
  World* world = GetWorld();
  if (!world || CountOccupants() == 0 || static_cast<double>(world->GetTimeSeconds()) <= NotBefore) return;
  // A hit may kill and remove an occupant: work on a copy, and skip the ones gone.
  const DynamicArray<WeakObjectPtr<Actor>> occupants = Occupants;
  DamageEvent event;
  event.damageTypeClass = DamageType;
  // Exemption is tested at the hit and not on entry, so a change of HitExempt also applies to
  // characters already inside.
  for (const WeakObjectPtr<Actor>& occupant : occupants)
    if (Actor* character = occupant.Get(); character && (HitExempt || IsNotExemptCharacter(character)))
      character->TakeDamage(DamageAmount, event, nullptr, this);
}

GW_DESCRIBE_CLASS(PartsActorC, d) {
  d.Member("DamageType", &PartsActorC::DamageType)
      .Member("DamageAmount", &PartsActorC::DamageAmount)
      .Member("MinPeriod", &PartsActorC::MinPeriod)
      .Member("MaxPeriod", &PartsActorC::MaxPeriod)
      .Member("AcceptAll", &PartsActorC::AcceptAll)
      .Member("HitExempt", &PartsActorC::HitExempt);
}
