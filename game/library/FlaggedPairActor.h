#pragma once
// FlaggedPairActor: a placed actor that marks one of a pair of points; the NPC logic looks for
// the nearest one (FindNearestPairActorTask). A bare root, no per-frame update.
#include "runtime/world/Actor.h"

class FlaggedPairActor : public Actor {
  GW_CLASS(FlaggedPairActor, Actor)

 public:
  FlaggedPairActor();
};
