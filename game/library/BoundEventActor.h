#pragma once
// BoundEventActor: a small prop whose one job is its bound event: RaiseBoundEvent tells every
// bound handler, with no parameters; its per-frame update is the base update only.
#include "game/base/NamedBindingList.h"
#include "runtime/world/Actor.h"

class BoundEventActor : public Actor {
  GW_CLASS(BoundEventActor, Actor)

 public:
  BoundEventActor();

  NamedBindingList BoundEvent;  // the actor's first own member

  void RaiseBoundEvent();
  void TickBaseOnly(float deltaSeconds);
  void Tick(float deltaSeconds) override { TickBaseOnly(deltaSeconds); }
};
