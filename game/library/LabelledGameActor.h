#pragma once
// LabelledGameActor: a labelled part of a level that counts towards its counter display; the
// rules collect these as the level's counter targets.
#include "runtime/world/Actor.h"

class LabelledGameActor : public Actor {
  GW_CLASS(LabelledGameActor, Actor)
};
