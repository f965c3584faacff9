#pragma once
// CooldownActor: StartCooldown locks the actor for CooldownTime seconds; a start while locked
// changes nothing, so at most one cooldown timer runs.
#include <cstdint>

#include "runtime/world/Actor.h"
#include "runtime/world/TimerHandle.h"

class CooldownActor : public Actor {
  GW_CLASS(CooldownActor, Actor)

 public:
  CooldownActor();

  float CooldownTime = 1.0f;  // our default
  uint8_t CooldownLocked = 0;
  TimerHandle CooldownTimer;

  void StartCooldown();
  void ClearCooldown();
};
