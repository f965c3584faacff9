#pragma once
// SimpleActorB: a placed actor with no parts or members of its own that never ticks.
#include "runtime/world/Actor.h"

class SimpleActorB : public Actor {
  GW_CLASS(SimpleActorB, Actor)

 public:
  SimpleActorB();
};
