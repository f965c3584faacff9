#pragma once
// CounterActorBase: a level actor the rules serve while populating a level: a switch candidate,
// a spawn point or an optional spawn point, told apart by its tags. Switching turns it on; a
// spawn made at it is counted on it.
#include <cstdint>

#include "game/library/SwitchableActorInfo.h"
#include "runtime/world/Actor.h"

class CounterActorBase : public Actor, public SwitchableActorInfo {
  GW_CLASS(CounterActorBase, Actor)

 public:
  int32_t SwitchCount = 0;
  uint8_t ActiveByte = 0;
  float TimerFloat = 0.0f;
  int32_t SpawnsMade = 0;

  void SwitchOn() override { ++SwitchCount; }
};
