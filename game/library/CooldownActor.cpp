/*
 * Runs a one-shot cooldown: StartCooldown sets CooldownLocked and starts a timer, and the timer's
 * callback, ClearCooldown, lifts the lock again.
 */
#include "game/library/CooldownActor.h"

#include "runtime/reflect/Describe.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/World.h"

CooldownActor::CooldownActor() { primaryTick.canEverTick = false; }

void CooldownActor::StartCooldown() {
  World* world = GetWorld();
  // Without a world the lock is not taken, since no timer could lift it.
  if (CooldownLocked || !world) return;
  CooldownLocked = 1;
  world->GetTimerService().StartTimer(CooldownTimer, TimerCallable::Weak(this, &CooldownActor::ClearCooldown),
                                      CooldownTime, false, -1.0f);
}

void CooldownActor::ClearCooldown() { CooldownLocked = 0; }

GW_DESCRIBE_CLASS(CooldownActor, d) {
  d.Member("CooldownTime", &CooldownActor::CooldownTime).Member("CooldownLocked", &CooldownActor::CooldownLocked);
  d.Function("StartCooldown", &CooldownActor::StartCooldown, {});
}
