/*
 * Deals a character a set amount of damage in small steps over time, then removes itself.
 * OnStartPlay fixes the duration and registers with the owner, TickComponent deals the steps and
 * counts Remaining down, and OnEndPlay undoes the registration. Remaining shrinks while Interval
 * keeps the full duration, so the spacing of the steps stays even.
 */
#include "game/state/TunedComponentA.h"

#include "game/central/CentralAccess.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Controller.h"
#include "runtime/world/DamageEvent.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/World.h"

namespace {
// The controller that instigated the causer, as the damage intake expects it.
Actor* InstigatorControllerOf(Actor* causer) {
  // The causer's instigator is tried first, which covers something a pawn has set loose; failing
  // that, the causer may be the pawn itself. With neither, the damage carries no controller.
  auto* pawn = CastObject<Pawn>(causer ? causer->GetInstigator() : nullptr);
  if (!pawn) pawn = CastObject<Pawn>(causer);
  return pawn ? pawn->GetController() : nullptr;
}
}  // namespace

TunedComponentA::TunedComponentA() { componentTick.canEverTick = true; }

float TunedComponentA::GetDuration(TunedComponentA* component) {
  if (!component) return 0.0f;
  if (FloatCurve* curve = component->Curve.Get()) return curve->GetEndTime();
  return component->Remaining;
}

float TunedComponentA::WorldTime() const {
  World* world = GetWorld();
  return world ? world->GetTimeSeconds() : 0.0f;
}

void TunedComponentA::OnStartPlay() {
  Actor* owner = GetOwnerActor();
  if (IsGameCharacterObject(owner)) {
    AddCharacterAttachedObject(owner, this);
    if (OverlayTime > 0.0f) StartCharacterOverlayEffect(owner, OverlayTime, kOverlayValue);
  }
  if (FloatCurve* curve = Curve.Get()) Remaining = curve->GetEndTime();
  // Copied after the curve has had its say, so that it holds the whole duration.
  Interval = Remaining;
  LastDamageTime = WorldTime();
  Super::OnStartPlay();
}

void TunedComponentA::TickComponent(float deltaSeconds) {
  Super::TickComponent(deltaSeconds);
  // Tested before the time is taken off, so the component goes on the tick after Remaining reaches
  // 0. The return keeps the rest from running on a destroyed component.
  if (Remaining <= 0.0f) {
    SetComponentTickEnabled(false);
    DestroyComponent();
    return;
  }
  Actor* owner = GetOwnerActor();
  const float now = WorldTime();
  // The owner's health is read through its class test: a dead character takes no further steps.
  if (Damage > 0.0f && IsGameCharacterObject(owner) && !IsGameCharacterDead(owner) &&
      now - LastDamageTime > Interval * kStepFraction) {
    // With an Interval of 5 a step falls due about every 0.5 seconds, and a Damage of 50 takes 5
    // each time.
    LastDamageTime = now - kStepTimeOffset;
    Actor* causer = Causer.Get();
    owner->TakeDamage(Damage * kStepFraction, DamageEvent{}, InstigatorControllerOf(causer), causer);
  }
  Remaining -= deltaSeconds;
}

void TunedComponentA::OnEndPlay(EndPlayReason reason) {
  Actor* owner = GetOwnerActor();
  if (IsGameCharacterObject(owner)) {
    RemoveCharacterAttachedObject(owner, this);
    // Mirrors the test in OnStartPlay: if OverlayTime changed to 0 in between, the overlay would
    // not be stopped.
    if (OverlayTime > 0.0f) StopCharacterOverlayEffect(owner);
  }
  Super::OnEndPlay(reason);
}

GW_DESCRIBE_CLASS(TunedComponentA, d) {
  d.Member("Curve", &TunedComponentA::Curve)
      .Member("Remaining", &TunedComponentA::Remaining)
      .Member("Damage", &TunedComponentA::Damage)
      .Member("Causer", &TunedComponentA::Causer)
      .Member("OverlayTime", &TunedComponentA::OverlayTime)
      .Member("Interval", &TunedComponentA::Interval)
      .Member("LastDamageTime", &TunedComponentA::LastDamageTime);
  d.Function("GetDuration", &TunedComponentA::GetDuration, {"Component"});
}
