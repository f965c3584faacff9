#pragma once
// SimpleRootActor: a bare marker actor with one root component and no per-frame update; the NPC
// controllers place one as a point to move to.
#include "runtime/world/Actor.h"

class SimpleRootActor : public Actor {
  GW_CLASS(SimpleRootActor, Actor)

 public:
  // The name of the root component (our choice).
  static constexpr const char* RootName = "MarkerRoot";

  SimpleRootActor();
};
