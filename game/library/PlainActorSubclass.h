#pragma once
// PlainActorSubclass: a placed actor with no parts or members of its own, found by its class.
#include "runtime/world/Actor.h"

class PlainActorSubclass : public Actor {
  GW_CLASS(PlainActorSubclass, Actor)

 public:
  PlainActorSubclass();
};
