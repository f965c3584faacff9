#pragma once
// BaseForCounterPartActor: a part of a level's counter; the rules switch every one of them once
// the level's start places are ready.
#include <cstdint>

#include "game/library/SwitchableActorInfo.h"
#include "runtime/world/Actor.h"

class BaseForCounterPartActor : public Actor, public SwitchableActorInfo {
  GW_CLASS(BaseForCounterPartActor, Actor)

 public:
  int32_t SwitchCount = 0;
  void SwitchOn() override { ++SwitchCount; }
};
